// A rectangle whose edges are inclusive: (0, 0, 7, 7) covers 8 x 8 pixels, and a rectangle
// with right < left or bottom < top is not valid (the default one is (0, 0, -1, -1)).
#pragma once

#include <cstdint>

#include "platform/support/BPoint.h"

class BRect
{
public:
    float left;
    float top;
    float right;
    float bottom;

    constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(const BPoint& leftTop, const BPoint& rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
    {
    }

    void Set(float l, float t, float r, float b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    int32_t IntegerWidth() const;
    int32_t IntegerHeight() const;
    bool IsValid() const { return left <= right && top <= bottom; }

    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }

    bool Contains(const BPoint& point) const;
    bool Contains(const BRect& rect) const;
    bool Intersects(const BRect& rect) const;

    BRect& InsetBy(float dx, float dy);
    BRect& InsetBy(const BPoint& delta) { return InsetBy(delta.x, delta.y); }
    BRect& OffsetBy(float dx, float dy);
    BRect& OffsetBy(const BPoint& delta) { return OffsetBy(delta.x, delta.y); }
    BRect& OffsetTo(float x, float y);
    BRect& OffsetTo(const BPoint& point) { return OffsetTo(point.x, point.y); }
    BRect InsetByCopy(float dx, float dy) const;
    BRect OffsetByCopy(float dx, float dy) const;
    BRect OffsetToCopy(float x, float y) const;

    // The common area (invalid when the two do not meet) and the smallest rectangle holding both.
    BRect operator&(const BRect& other) const;
    BRect operator|(const BRect& other) const;

    bool operator==(const BRect& other) const;
    bool operator!=(const BRect& other) const { return !(*this == other); }

    void PrintToStream() const;
};
