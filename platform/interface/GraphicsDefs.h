// Colour spaces, bitmap flags and the colour-mapped transparency index of the drawing kit.
#pragma once

#include "platform/support/SupportDefs.h"
#include "platform/support/rgb_color.h"

// How a bitmap's pixels are laid out. B_RGB32 and B_RGBA32 pixels are one native-endian uint32
// each, 0xAARRGGBB (bytes B, G, R, A in memory on little-endian machines), the layout of a
// window's framebuffer, so a bitmap of that space can later be drawn into directly. In B_RGB32
// the top byte is unused. B_CMAP8 pixels are indices into the system palette, B_GRAY8 pixels
// grey levels from 0 (black) to 255 (white). The last four describe what a screen may show
// (BScreen::ColorSpace); no bitmap is made in them.
enum color_space : uint32
{
    B_NO_COLOR_SPACE = 0,
    B_RGB32 = 1,
    B_RGBA32 = 2,
    B_CMAP8 = 3,
    B_GRAY8 = 4,
    B_RGB24 = 5,
    B_RGB16 = 6,
    B_RGB15 = 7,
    B_GRAY1 = 8,
};

// The colour space of a screen that shows so many bits of colour per pixel: 24 (the usual
// display, whose pixels take 32 bits) and 32 are B_RGB32.
inline color_space color_space_for_depth(int32 bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return B_GRAY1;
    case 8:
        return B_CMAP8;
    case 15:
        return B_RGB15;
    case 16:
        return B_RGB16;
    default:
        return B_RGB32;
    }
}

// The bytes one pixel of the space takes in a bitmap; 0 for a space that no bitmap is made in.
int32 color_space_bytes_per_pixel(color_space space);

// The palette index that is transparent when a B_CMAP8 bitmap is drawn with B_OP_OVER.
const uint8 B_TRANSPARENT_MAGIC_CMAP8 = 255;

// Asks a bitmap for the smallest row length its colour space allows, padded to 4 bytes.
const int32 B_ANY_BYTES_PER_ROW = -1;

// Bitmap creation flags, combined with |.
const uint32 B_BITMAP_CLEAR_TO_WHITE = 0x00000001;
const uint32 B_BITMAP_ACCEPTS_VIEWS = 0x00000002;
const uint32 B_BITMAP_IS_CONTIGUOUS = 0x00000004;

// How a drawing call combines its colours with what is already there. Under B_OP_COPY every
// pixel is replaced; under B_OP_OVER the transparent pixels of a bitmap leave the destination as
// it is. Solid fills, lines and text look the same in both.
enum drawing_mode : uint32
{
    B_OP_COPY = 0,
    B_OP_OVER = 1,
};

// Eight rows of eight bits; a set bit is drawn in the high colour, a clear one in the low colour.
struct pattern
{
    uint8 data[8];
};

extern const pattern B_SOLID_HIGH;
extern const pattern B_SOLID_LOW;
extern const pattern B_MIXED_COLORS;

// The system palette of 256 colours that B_CMAP8 indices name.
struct color_map
{
    int32 id;
    rgb_color color_list[256];
};

// The system palette: a 6 x 6 x 6 colour cube (index 0 black, 215 white, exact red, green and
// blue), a ramp of greys holding every grey the program uses, its other named colours, and
// white at B_TRANSPARENT_MAGIC_CMAP8. Never null.
const color_map* system_colors();

// A view colour that means "do not fill the background": the view draws all of it itself.
const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
