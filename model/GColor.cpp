// Colour values of the cursor model.
#include "model/GColor.h"

#include <cstdio>

// Copies the four 8-bit components one by one between this type and rgb_color. Equality compares
// them the same way, alpha included, so two colours that differ only in alpha are unequal.
GColor::GColor() : red(255), green(255), blue(255), alpha(255) {}

GColor::GColor(const rgb_color& color)
    : red(color.red), green(color.green), blue(color.blue), alpha(color.alpha)
{
}

GColor::GColor(const GColor& other)
    : red(other.red), green(other.green), blue(other.blue), alpha(other.alpha)
{
}

GColor::~GColor() = default;

GColor& GColor::operator=(const rgb_color& color)
{
    red = color.red;
    green = color.green;
    blue = color.blue;
    alpha = color.alpha;
    return *this;
}

GColor& GColor::operator=(const GColor& other)
{
    if (this != &other) {
        red = other.red;
        green = other.green;
        blue = other.blue;
        alpha = other.alpha;
    }
    return *this;
}

bool GColor::operator==(const rgb_color& color) const
{
    return red == color.red && green == color.green && blue == color.blue && alpha == color.alpha;
}

bool GColor::operator==(const GColor& other) const
{
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

uint32 GColor::GetLongColor() const
{
    // Each component is widened to uint32 before its shift: a uint8 would be promoted to a signed
    // int, and a red of 128 or more would then reach the sign bit. Red 1, green 2, blue 3, alpha 4
    // give 0x01020304.
    return (uint32(red) << 24) | (uint32(green) << 16) | (uint32(blue) << 8) | uint32(alpha);
}

rgb_color GColor::Color() const
{
    return make_color(red, green, blue, alpha);
}

void GColor::PrintToStream() const
{
    fprintf(stderr, "GColor: r: %d, g: %d, b: %d, a: %d\n", red, green, blue, alpha);
}
