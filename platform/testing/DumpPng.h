// Dumping pictures to PNG files, so that a test can show what it drew.
#pragma once

#include "platform/image/PngFile.h"
#include "platform/support/SupportDefs.h"

class BBitmap;

// Writes the bitmap into the folder named by the environment variable TALLIS_DUMP_DIR, under the
// given name, when the variable is set; B_OK without writing anything when it is not.
status_t dump_png(const BBitmap& bitmap, const char* name);
