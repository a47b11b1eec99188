// The layer's side of modifiers(): while a window dispatches an input message, modifiers() in
// that thread answers with the keys that were held when the event happened, not those held now
// (the display may already be several events further).
#pragma once

#include "platform/support/SupportDefs.h"

class DispatchModifiers
{
public:
    explicit DispatchModifiers(uint32 held);
    ~DispatchModifiers();

    DispatchModifiers(const DispatchModifiers&) = delete;
    DispatchModifiers& operator=(const DispatchModifiers&) = delete;

    // Whether a dispatch in this thread set them, and what they are.
    static bool Current(uint32* held);

private:
    bool fHadOuter;
    uint32 fOuter;
};
