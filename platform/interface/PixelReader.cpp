// Pixel readers: the palette of a colour-mapped space, worked out once per reader.
#include "platform/interface/PixelReader.h"

#include "platform/interface/Painter.h"

PixelReader::PixelReader(color_space space, bool transparentIndex) : fSpace(space)
{
    if (space != B_CMAP8)
        return;
    const rgb_color* palette = system_colors()->color_list;
    for (int index = 0; index < 256; index++)
        fPalette[index] = pixel_for(palette[index]) | 0xFF000000u;
    if (transparentIndex)
        fPalette[B_TRANSPARENT_MAGIC_CMAP8] = 0;
}
