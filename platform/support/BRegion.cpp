// Areas as lists of disjoint rectangles: excluding splits a rectangle into at most four.
#include "platform/support/BRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Turns BRects into whole-pixel rectangles and does the set arithmetic of an area on them. The
// BRect overloads convert through pixels_of and hand over to the clipping_rect ones, and the
// region overloads apply those one rectangle at a time. Include cuts the new rectangle out of the
// area before appending it, so Exclude, with Subtract, is what keeps the stored rectangles from
// overlapping.
int32 ToPixel(double value)
{
    // A quarter of the range leaves room for the one-pixel steps in Subtract, which would overflow
    // at the very ends of int32.
    const double limit = double(std::numeric_limits<int32>::max() / 4);
    // NaN fails every comparison, so the clamp below would turn it into the upper limit.
    if (std::isnan(value))
        return 0;
    return int32(std::max(-limit, std::min(limit, value)));
}

// Appends the parts of rect that lie outside cut.
void Subtract(const clipping_rect& rect, const clipping_rect& cut, std::vector<clipping_rect>& out)
{
    const clipping_rect common = intersection_of(rect, cut);
    if (!is_valid(common)) {
        out.push_back(rect);
        return;
    }
    // The strips above and below take the full width, and the side pieces only the common rows, so
    // no pixel is given twice. Cutting (3, 3, 5, 5) from (0, 0, 9, 9) gives (0, 0, 9, 2), (0, 6,
    // 9, 9), (0, 3, 2, 5) and (6, 3, 9, 5): 91 pixels of 100.
    if (rect.top < common.top)
        out.push_back(clipping_rect{rect.left, rect.top, rect.right, common.top - 1});
    if (common.bottom < rect.bottom)
        out.push_back(clipping_rect{rect.left, common.bottom + 1, rect.right, rect.bottom});
    if (rect.left < common.left)
        out.push_back(clipping_rect{rect.left, common.top, common.left - 1, common.bottom});
    if (common.right < rect.right)
        out.push_back(clipping_rect{common.right + 1, common.top, rect.right, common.bottom});
}

} // namespace

clipping_rect pixels_of(const BRect& rect)
{
    // Rounding inwards can leave nothing: edges 0.2 and 0.8 become 1 and 0, which is not valid.
    return clipping_rect{
        ToPixel(std::ceil(double(rect.left))), ToPixel(std::ceil(double(rect.top))),
        ToPixel(std::floor(double(rect.right))), ToPixel(std::floor(double(rect.bottom)))};
}

BRegion::BRegion(const BRect& rect)
{
    Set(rect);
}

void BRegion::Set(const BRect& rect)
{
    fRects.clear();
    Include(rect);
}

void BRegion::Include(const BRect& rect)
{
    Include(pixels_of(rect));
}

void BRegion::Include(const clipping_rect& rect)
{
    if (!is_valid(rect))
        return;
    Exclude(rect);
    fRects.push_back(rect);
}

void BRegion::Include(const BRegion* region)
{
    // Walking its own list would go wrong, since Include replaces fRects during the loop.
    if (region == nullptr || region == this)
        return;
    for (const clipping_rect& rect : region->fRects)
        Include(rect);
}

void BRegion::Exclude(const BRect& rect)
{
    Exclude(pixels_of(rect));
}

void BRegion::Exclude(const clipping_rect& cut)
{
    if (!is_valid(cut))
        return;
    std::vector<clipping_rect> rest;
    rest.reserve(fRects.size() + 4);
    for (const clipping_rect& rect : fRects)
        Subtract(rect, cut, rest);
    fRects.swap(rest);
}

void BRegion::Exclude(const BRegion* region)
{
    if (region == nullptr)
        return;
    if (region == this) {
        fRects.clear();
        return;
    }
    for (const clipping_rect& rect : region->fRects)
        Exclude(rect);
}

void BRegion::IntersectWith(const BRegion* region)
{
    if (region == nullptr || region == this)
        return;
    // Pieces of disjoint rectangles are disjoint too, so they are appended without going through
    // Include.
    std::vector<clipping_rect> common;
    for (const clipping_rect& a : fRects) {
        for (const clipping_rect& b : region->fRects) {
            const clipping_rect both = intersection_of(a, b);
            if (is_valid(both))
                common.push_back(both);
        }
    }
    fRects.swap(common);
}

void BRegion::OffsetBy(int32 dx, int32 dy)
{
    for (clipping_rect& rect : fRects) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
}

BRect BRegion::Frame() const
{
    if (fRects.empty())
        return BRect();
    clipping_rect frame = fRects.front();
    for (const clipping_rect& rect : fRects) {
        frame.left = std::min(frame.left, rect.left);
        frame.top = std::min(frame.top, rect.top);
        frame.right = std::max(frame.right, rect.right);
        frame.bottom = std::max(frame.bottom, rect.bottom);
    }
    // Float holds every whole number only up to 16777216; edges beyond that may be rounded.
    return BRect(float(frame.left), float(frame.top), float(frame.right), float(frame.bottom));
}

BRect BRegion::RectAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fRects.size())
        return BRect();
    const clipping_rect& rect = fRects[size_t(index)];
    return BRect(float(rect.left), float(rect.top), float(rect.right), float(rect.bottom));
}

bool BRegion::Contains(const BPoint& point) const
{
    for (const clipping_rect& rect : fRects) {
        // Pixel centres lie on whole coordinates. The far side is open, so x = 7.5 belongs to
        // pixel 8 and not also to 7.
        if (point.x >= float(rect.left) - 0.5f && point.x < float(rect.right) + 0.5f &&
            point.y >= float(rect.top) - 0.5f && point.y < float(rect.bottom) + 0.5f)
            return true;
    }
    return false;
}

bool BRegion::Intersects(const BRect& rect) const
{
    const clipping_rect pixels = pixels_of(rect);
    for (const clipping_rect& own : fRects) {
        if (is_valid(intersection_of(own, pixels)))
            return true;
    }
    return false;
}
