// The edit window's name entry: a cursor name of at most 30 characters, which tells the window
// when it loses the focus so that a new name becomes one step of the window's history.
#pragma once

#include <functional>

#include "kit/LibEditEntry.h"

class CursorNameEntry : public LibEditEntry
{
public:
    CursorNameEntry(const BPoint& where, const float& width, const char* name, unsigned long mode);

    // Losing the focus calls the hook after the entry has let it go (the hook may hear of it
    // more than once).
    void MakeFocus(bool focused = true) override;
    void SetFocusLostHook(std::function<void()> hook) { fFocusLost = hook; }

private:
    std::function<void()> fFocusLost;
};
