// A colour value of the cursor model, copied component by component to and from rgb_color.
#pragma once

#include "platform/support/rgb_color.h"

class GColor
{
public:
    GColor();
    GColor(const rgb_color& color);
    GColor(const GColor& other);
    virtual ~GColor();

    GColor& operator=(const rgb_color& color);
    GColor& operator=(const GColor& other);

    bool operator==(const rgb_color& color) const;
    bool operator==(const GColor& other) const;
    bool operator!=(const GColor& other) const { return !(*this == other); }

    // Red in the highest byte, then green, blue, and alpha in the lowest byte.
    uint32 GetLongColor() const;
    rgb_color Color() const;

    virtual void PrintToStream() const;

    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;
};
