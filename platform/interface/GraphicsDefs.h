// Colour spaces, bitmap flags and the colour-mapped transparency index of the drawing kit.
#pragma once

#include "platform/support/SupportDefs.h"

// How a bitmap's pixels are laid out. B_RGB32 and B_RGBA32 pixels are one native-endian uint32
// each, 0xAARRGGBB (bytes B, G, R, A in memory on little-endian machines), the layout of a
// window's framebuffer, so a bitmap of that space can later be drawn into directly. In B_RGB32
// the top byte is unused. B_CMAP8 pixels are indices into the system palette, B_GRAY8 pixels
// grey levels from 0 (black) to 255 (white).
enum color_space : uint32
{
    B_NO_COLOR_SPACE = 0,
    B_RGB32 = 1,
    B_RGBA32 = 2,
    B_CMAP8 = 3,
    B_GRAY8 = 4,
};

// The palette index that is transparent when a B_CMAP8 bitmap is drawn with B_OP_OVER.
const uint8 B_TRANSPARENT_MAGIC_CMAP8 = 255;

// Asks a bitmap for the smallest row length its colour space allows, padded to 4 bytes.
const int32 B_ANY_BYTES_PER_ROW = -1;

// Bitmap creation flags, combined with |.
const uint32 B_BITMAP_CLEAR_TO_WHITE = 0x00000001;
const uint32 B_BITMAP_ACCEPTS_VIEWS = 0x00000002;
const uint32 B_BITMAP_IS_CONTIGUOUS = 0x00000004;
