// What will look wrong when a cursor becomes the pointer: the faults a comparison of a set's
// cursors warns about, found from the cursor block alone.
#pragma once

#include "platform/support/SupportDefs.h"

class CursorBlock;

// A set of warnings about one cursor. The opaque cells (the mask) are what the pointer shows,
// so they are the cursor's drawing; a hot spot outside the grid counts at its nearest cell, as
// everywhere in the model. A cursor with nothing opaque is warned about for that alone: every
// other warning would follow from it and say nothing more.
class CursorWarnings
{
public:
    enum Kind : uint32
    {
        // The hot spot lies on a transparent cell: the click lands where nothing is drawn.
        kHotSpotTransparent = 1 << 0,
        // The hot spot lies on the outermost row or column of the grid and the drawing never
        // reaches that row or column: most often a hot spot that was never placed.
        kHotSpotOnEdge = 1 << 1,
        // Image bits are set where the mask is clear: they are never shown.
        kHiddenImageBits = 1 << 2,
        // No cell is opaque: the pointer would vanish.
        kNothingOpaque = 1 << 3,
    };
    // Every kind, in the order a list of warnings shows them.
    static constexpr Kind kKinds[] = {kNothingOpaque, kHotSpotTransparent, kHotSpotOnEdge,
                                      kHiddenImageBits};

    constexpr CursorWarnings() : fKinds(0) {}
    static CursorWarnings Of(const CursorBlock& block);

    bool Has(const Kind& kind) const { return (fKinds & kind) != 0; }
    bool IsEmpty() const { return fKinds == 0; }
    uint32 Kinds() const { return fKinds; }

private:
    uint32 fKinds;
};
