// The solid patterns and the system palette.
#include "platform/interface/GraphicsDefs.h"

#include <cstdlib>

const pattern B_SOLID_HIGH = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
const pattern B_SOLID_LOW = {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
const pattern B_MIXED_COLORS = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

int32 color_space_bytes_per_pixel(color_space space)
{
    switch (space) {
    case B_RGB32:
    case B_RGBA32:
        return 4;
    case B_CMAP8:
    case B_GRAY8:
        return 1;
    case B_NO_COLOR_SPACE:
    case B_RGB24:
    case B_RGB16:
    case B_RGB15:
    case B_GRAY1:
        break;
    }
    return 0;
}

namespace {

// Every grey that the program's colour table names, so each is drawn exactly as given.
const uint8 kNamedGreys[] = {108, 128, 152, 160, 194, 216, 242};

// The program's other named colours, kept exact for the same reason, and two spares in the
// blues that a focus mark or selection needs.
const rgb_color kNamedColors[] = {
    {97, 130, 109, 255}, {10, 255, 10, 255},  {215, 230, 255, 255}, {140, 179, 240, 255},
    {77, 113, 191, 255}, {51, 102, 204, 255}, {230, 238, 250, 255},
};

const int kCubeSize = 216;
const int kRampSize = 32;

color_map MakeSystemPalette()
{
    color_map map = {};
    map.id = 1;
    int next = 0;
    // The cube: index = 36 red + 6 green + blue over the levels 0, 51, ..., 255.
    for (int red = 0; red < 6; red++) {
        for (int green = 0; green < 6; green++) {
            for (int blue = 0; blue < 6; blue++)
                map.color_list[next++] = {uint8(red * 51), uint8(green * 51), uint8(blue * 51),
                                          255};
        }
    }
    // The ramp: greys 8 apart, each named grey standing in for the step nearest to it, and one
    // light grey more at the end.
    uint8 ramp[kRampSize];
    for (int i = 0; i < kRampSize - 1; i++)
        ramp[i] = uint8(8 * (i + 1));
    for (uint8 grey : kNamedGreys) {
        int nearest = 0;
        for (int i = 1; i < kRampSize - 1; i++) {
            if (std::abs(ramp[i] - grey) < std::abs(ramp[nearest] - grey))
                nearest = i;
        }
        ramp[nearest] = grey;
    }
    ramp[kRampSize - 1] = 250;
    for (uint8 grey : ramp)
        map.color_list[next++] = {grey, grey, grey, 255};
    for (const rgb_color& color : kNamedColors)
        map.color_list[next++] = color;
    // What is left up to the transparent index is white, as is the transparent index itself:
    // under B_OP_COPY it shows white, under B_OP_OVER nothing.
    while (next < 256)
        map.color_list[next++] = {255, 255, 255, 255};
    static_assert(kCubeSize + kRampSize + sizeof(kNamedColors) / sizeof(kNamedColors[0]) <= 255,
                  "the palette has room for the cube, the ramp and the named colours");
    return map;
}

} // namespace

const color_map* system_colors()
{
    static const color_map map = MakeSystemPalette();
    return &map;
}
