// Writing pictures to PNG files, so that a test can show what it drew.
#pragma once

#include "platform/support/SupportDefs.h"

class BBitmap;

// Writes a B_RGB32, B_RGBA32, B_CMAP8 (through the system palette) or B_GRAY8 bitmap as an
// 8-bit RGB PNG file, or with alpha an RGBA one that keeps the alpha of a B_RGBA32 bitmap
// (every other space is opaque). B_OK, B_BAD_VALUE for a bitmap it cannot write, or the error
// of the file.
status_t write_png(const BBitmap& bitmap, const char* path, bool alpha = false);

// Writes the bitmap into the folder named by the environment variable TALLIS_DUMP_DIR, under the
// given name, when the variable is set; B_OK without writing anything when it is not.
status_t dump_png(const BBitmap& bitmap, const char* name);
