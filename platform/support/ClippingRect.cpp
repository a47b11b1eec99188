// The arithmetic of pixel rectangles, which regions, painters and backends share.
#include "platform/support/ClippingRect.h"

#include <algorithm>

// Combines two rectangles edge by edge; an intersection of rectangles that do not meet comes out
// invalid, which callers test with is_valid.
clipping_rect intersection_of(const clipping_rect& a, const clipping_rect& b)
{
    return clipping_rect{std::max(a.left, b.left), std::max(a.top, b.top),
                         std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

clipping_rect union_of(const clipping_rect& a, const clipping_rect& b)
{
    // Otherwise (0, 0, -1, -1) would stretch a union with (5, 5, 9, 9) to start at 0.
    if (!is_valid(a))
        return b;
    if (!is_valid(b))
        return a;
    return clipping_rect{std::min(a.left, b.left), std::min(a.top, b.top),
                         std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
