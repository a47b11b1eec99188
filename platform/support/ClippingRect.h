// A rectangle of whole pixels, the unit of regions, clips and the parts of a window that the
// display is given to show.
#pragma once

#include "platform/support/SupportDefs.h"

// A rectangle of whole pixels, edges inclusive.
struct clipping_rect
{
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

inline bool is_valid(const clipping_rect& rect)
{
    return rect.left <= rect.right && rect.top <= rect.bottom;
}
clipping_rect intersection_of(const clipping_rect& a, const clipping_rect& b);
// The smallest rectangle holding both; an invalid one counts as nothing.
clipping_rect union_of(const clipping_rect& a, const clipping_rect& b);
