// What the X server's resource database says about the screen: Xft.dpi, which desktops set to
// tell X11 programs how large to draw.
#pragma once

namespace x11 {

// Xft.dpi of the resource database (the root window's RESOURCE_MANAGER) of the display named by
// DISPLAY: 0 when there is none (or no display), negative when it is not a positive number.
double ResourceDpi();

} // namespace x11
