// Rectangle arithmetic with inclusive edges.
#include "platform/support/BRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Computes sizes, tests and combinations of rectangles whose right and bottom edges belong to
// them. A width is therefore the distance between edges: from 0 to 9 it is 9, though ten pixel
// columns are covered, and fractions round up. InsetBy, OffsetBy and OffsetTo change the rectangle
// in place, and their Copy forms run them on a copy.
int32_t BRect::IntegerWidth() const
{
    return int32_t(std::ceil(right - left));
}

int32_t BRect::IntegerHeight() const
{
    return int32_t(std::ceil(bottom - top));
}

bool BRect::Contains(const BPoint& point) const
{
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(const BRect& rect) const
{
    return IsValid() && rect.IsValid() && rect.left >= left && rect.right <= right &&
           rect.top >= top && rect.bottom <= bottom;
}

bool BRect::Intersects(const BRect& rect) const
{
    if (!IsValid() || !rect.IsValid())
        return false;
    // Shared edges count: 0 to 9 meets 9 to 20, but not 10 to 20.
    return !(rect.right < left || rect.left > right || rect.bottom < top || rect.top > bottom);
}

BRect& BRect::InsetBy(float dx, float dy)
{
    // Nothing is clamped: 0 to 9 inset by 2 gives 2 to 7, inset by 5 gives the crossed 5 to 4, and
    // a negative inset grows it.
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
    return *this;
}

BRect& BRect::OffsetBy(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

BRect& BRect::OffsetTo(float x, float y)
{
    // The far edges come first because they need the old left and top.
    right = x + (right - left);
    bottom = y + (bottom - top);
    left = x;
    top = y;
    return *this;
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    return copy.InsetBy(dx, dy);
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    return copy.OffsetBy(dx, dy);
}

BRect BRect::OffsetToCopy(float x, float y) const
{
    BRect copy(*this);
    return copy.OffsetTo(x, y);
}

BRect BRect::operator&(const BRect& other) const
{
    // Rectangles that do not meet give crossed edges: 0 to 4 and 10 to 20 give left 10, right 4.
    return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom));
}

BRect BRect::operator|(const BRect& other) const
{
    // The result also covers the gap between the two: 0 to 4 and 10 to 20 give 0 to 20.
    return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                 std::max(bottom, other.bottom));
}

bool BRect::operator==(const BRect& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

void BRect::PrintToStream() const
{
    fprintf(stderr, "BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}
