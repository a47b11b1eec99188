// The checks behind a cursor's warnings.
#include "model/CursorWarnings.h"

#include <algorithm>

#include "model/CursorBlock.h"
#include "model/CursorPlane.h"

namespace {

const int32 kLast = CursorPlane::kSize - 1;

} // namespace

CursorWarnings CursorWarnings::Of(const CursorBlock& block)
{
    CursorWarnings warnings;
    const CursorPlane mask = block.Mask();
    const CursorPlane image = block.Image();
    if (!(image & ~mask).IsEmpty())
        warnings.fKinds |= kHiddenImageBits;
    if (mask.IsEmpty()) {
        warnings.fKinds |= kNothingOpaque;
        return warnings;
    }
    const BPoint hotSpot = block.HotSpot();
    const int32 column = std::min(int32(hotSpot.x), kLast);
    const int32 row = std::min(int32(hotSpot.y), kLast);
    if (!mask.Bit(row, column))
        warnings.fKinds |= kHotSpotTransparent;

    // The hot spot's edge row (or column) is one the drawing reaches when any opaque cell lies
    // on it; a hot spot in a corner is on two edges and is warned about when either is empty.
    bool columnUsed[2] = {false, false};
    for (int32 r = 0; r < CursorPlane::kSize; r++) {
        columnUsed[0] = columnUsed[0] || mask.Bit(r, 0);
        columnUsed[1] = columnUsed[1] || mask.Bit(r, kLast);
    }
    const bool onEmptyEdge = (row == 0 && mask.Row(0) == 0) ||
                             (row == kLast && mask.Row(kLast) == 0) ||
                             (column == 0 && !columnUsed[0]) || (column == kLast && !columnUsed[1]);
    if (onEmptyEdge)
        warnings.fKinds |= kHotSpotOnEdge;
    return warnings;
}
