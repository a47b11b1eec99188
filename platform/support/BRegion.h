// An area made of whole pixels: a set of disjoint rectangles, as a view's visible area or a
// window's update area.
#pragma once

#include <vector>

#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"
#include "platform/support/ClippingRect.h"
#include "platform/support/SupportDefs.h"

class BRegion
{
public:
    BRegion() = default;
    explicit BRegion(const BRect& rect);

    // A BRect stands for the pixels whose centres it holds: (0, 0, 7, 7) is 8 x 8 pixels and
    // (0.5, 0, 7.5, 0) is the seven pixels from 1 to 7 of row 0.
    void Set(const BRect& rect);
    void MakeEmpty() { fRects.clear(); }

    void Include(const BRect& rect);
    void Include(const clipping_rect& rect);
    void Include(const BRegion* region);
    void Exclude(const BRect& rect);
    void Exclude(const clipping_rect& rect);
    void Exclude(const BRegion* region);
    void IntersectWith(const BRegion* region);
    void OffsetBy(int32 dx, int32 dy);

    // The smallest rectangle holding the area; invalid when the area is empty.
    BRect Frame() const;
    int32 CountRects() const { return int32(fRects.size()); }
    BRect RectAt(int32 index) const;
    clipping_rect RectAtInt(int32 index) const { return fRects[size_t(index)]; }
    const std::vector<clipping_rect>& Rects() const { return fRects; }

    bool Contains(const BPoint& point) const;
    bool Intersects(const BRect& rect) const;

private:
    std::vector<clipping_rect> fRects;
};

// The pixels that a BRect covers: those whose centres it holds.
clipping_rect pixels_of(const BRect& rect);
