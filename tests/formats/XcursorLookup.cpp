// The lookup through libXcursor.
#include "XcursorLookup.h"

#include <X11/Xcursor/Xcursor.h>

// Asks libXcursor for the named cursor and copies the first image's width, hot spot and pixels
// into the caller's struct, so the result holds no pointer into the library's memory.
bool look_up_theme_cursor(const char* name, const char* theme, int size, LookedUpCursor& found)
{
    found = LookedUpCursor();
    XcursorImages* images = XcursorLibraryLoadImages(name, theme, size);
    if (images == nullptr)
        return false;
    found.images = images->nimage;
    if (images->nimage > 0) {
        const XcursorImage* image = images->images[0];
        found.width = int(image->width);
        found.xhot = int(image->xhot);
        found.yhot = int(image->yhot);
        found.pixels.assign(image->pixels, image->pixels + image->width * image->height);
    }
    // Comes after the copy because it frees the pixels too.
    XcursorImagesDestroy(images);
    return true;
}
