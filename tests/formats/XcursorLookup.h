// libXcursor's own theme lookup, apart from the tests: its header brings Xlib's macros (None,
// Bool, Status), which clash with the test framework's names.
#pragma once

#include <cstdint>
#include <vector>

struct LookedUpCursor
{
    int images = 0; // how many images the lookup gave
    int width = 0;
    int xhot = 0;
    int yhot = 0;
    std::vector<uint32_t> pixels; // the first image's, premultiplied ARGB
};

// XcursorLibraryLoadImages(name, theme, size) on the XCURSOR_PATH of the environment; false
// when it finds nothing.
bool look_up_theme_cursor(const char* name, const char* theme, int size, LookedUpCursor& found);
