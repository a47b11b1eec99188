// Reading Xft.dpi: SDL's own display DPI falls back to the monitor's measured size, which is not
// what the desktop asked for, so the resource database is read here itself.
#include "platform/display/sdl/XResources.h"

#include <X11/Xlib.h>

#include "platform/support/InterfaceScale.h"

namespace x11 {

double ResourceDpi()
{
    // A connection of its own for one look: SDL's display is reachable only through a window,
    // and the database is the text that the server handed over as the connection opened.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    const double dpi = xft_dpi_in_resources(XResourceManagerString(display));
    XCloseDisplay(display);
    return dpi;
}

} // namespace x11
