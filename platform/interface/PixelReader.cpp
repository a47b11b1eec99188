// Pixel readers: the palette of a colour-mapped space, worked out once per reader.
#include "platform/interface/PixelReader.h"

PixelReader::PixelReader(color_space space, bool transparentIndex) : fSpace(space)
{
    if (space != B_CMAP8)
        return;
    const rgb_color* palette = system_colors()->color_list;
    for (int index = 0; index < 256; index++) {
        const rgb_color& colour = palette[index];
        fPalette[index] = 0xFF000000u | uint32(colour.red) << 16 | uint32(colour.green) << 8 |
                          uint32(colour.blue);
    }
    if (transparentIndex)
        fPalette[B_TRANSPARENT_MAGIC_CMAP8] = 0;
}
