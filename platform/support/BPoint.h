// A point in a view's pixel coordinates: pixel centres lie on whole numbers, y grows downwards.
#pragma once

// A plain pair of floats passed and returned by value. The operators work on each coordinate
// separately, and the compound ones change the point in place and return it for chaining.
class BPoint
{
public:
    float x;
    float y;

    constexpr BPoint() : x(0), y(0) {}
    // Being constexpr, it lets B_ORIGIN be set before any dynamic initialisation runs.
    constexpr BPoint(float x_, float y_) : x(x_), y(y_) {}

    void Set(float x_, float y_)
    {
        x = x_;
        y = y_;
    }

    BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
    BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
    BPoint& operator+=(const BPoint& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    BPoint& operator-=(const BPoint& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    // Compares exactly, without tolerance, so rounding can make two computed points differ.
    bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const BPoint& other) const { return !(*this == other); }

    void PrintToStream() const;
};

extern const BPoint B_ORIGIN;
