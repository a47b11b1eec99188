// A colour of four 8-bit components; alpha 255 is opaque.
#pragma once

#include "platform/support/SupportDefs.h"

// Holds a colour as four plain bytes without a constructor, so make_color can fill it from a
// braced list; a local declared without an initialiser has indeterminate components until set_to
// or an assignment fills them.
struct rgb_color
{
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;

    rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
    {
        red = r;
        green = g;
        blue = b;
        alpha = a;
        return *this;
    }
    // Alpha counts too: the same red, green and blue with alpha 255 and 0 are unequal.
    bool operator==(const rgb_color& other) const
    {
        return red == other.red && green == other.green && blue == other.blue &&
               alpha == other.alpha;
    }
    bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

inline rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
    rgb_color color = {red, green, blue, alpha};
    return color;
}
