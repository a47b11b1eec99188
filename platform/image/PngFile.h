// Writing bitmaps to PNG files through libpng: the resource compiler's icons and the pictures
// that tests and screenshots leave behind.
#pragma once

#include "platform/support/SupportDefs.h"

class BBitmap;

// Writes a B_RGB32, B_RGBA32, B_CMAP8 (through the system palette) or B_GRAY8 bitmap as an
// 8-bit RGB PNG file, or with alpha an RGBA one that keeps the alpha of a B_RGBA32 bitmap
// (every other space is opaque). B_OK, B_BAD_VALUE for a bitmap it cannot write, B_NO_MEMORY,
// the error of the file, or B_ERROR when libpng refuses without one.
status_t write_png(const BBitmap& bitmap, const char* path, bool alpha = false);
