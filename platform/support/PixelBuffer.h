// A 32-bit pixel buffer as drawing and the display share it: what a painter draws into and what
// a backend shows, without either knowing the other.
#pragma once

#include "platform/support/SupportDefs.h"

// Pixels of 0xAARRGGBB in native byte order, rows of stride pixels (the layout of B_RGB32 and of
// a window framebuffer).
struct PixelBuffer
{
    uint32* pixels;
    int32 width;
    int32 height;
    int32 stride;
};
