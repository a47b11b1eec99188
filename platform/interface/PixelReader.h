// Reading a bitmap's pixels as 0xAARRGGBB whatever its colour space, the one place that knows
// how each space lays out a pixel.
#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/support/SupportDefs.h"

class PixelReader
{
public:
    // B_CMAP8 reads through the system palette; with transparentIndex its
    // B_TRANSPARENT_MAGIC_CMAP8 reads as alpha 0 (as drawn under B_OP_OVER), without it as the
    // palette's opaque white. Every space but B_RGBA32 is otherwise opaque.
    explicit PixelReader(color_space space, bool transparentIndex = false);

    // False for a space that no bitmap is made in; such a reader reads nothing but 0.
    bool IsValid() const { return color_space_bytes_per_pixel(fSpace) != 0; }

    // The pixel at column x of a row that starts at row.
    uint32 Read(const uint8* row, int32 x) const
    {
        switch (fSpace) {
        case B_CMAP8:
            return fPalette[row[x]];
        case B_GRAY8: {
            const uint32 grey = row[x];
            return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
        }
        case B_RGB32:
            return reinterpret_cast<const uint32*>(row)[x] | 0xFF000000u;
        case B_RGBA32:
            return reinterpret_cast<const uint32*>(row)[x];
        case B_NO_COLOR_SPACE:
        case B_RGB24:
        case B_RGB16:
        case B_RGB15:
        case B_GRAY1:
            break;
        }
        return 0;
    }

private:
    color_space fSpace;
    // Filled for B_CMAP8 only: the other spaces never read it.
    uint32 fPalette[256];
};
