// What the SDL backend asks of X11 and its window manager directly, for what SDL does not do:
// the hints a window gives the window manager, the window's state as the manager keeps it, the
// activation request, the handling of errors about windows that have gone, and the opening of
// Xlib's own input method.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include "platform/display/Backend.h"

namespace x11 {

// Forgives, from now on, the errors about windows that have just gone; every other error goes
// to the handler that was there before.
void HandleXErrors();

// Destroys an SDL window whose X window may already have gone, without SDL waiting for it.
void DestroyGoneWindow(SDL_Window* window);

// The window manager's hints of a new window: its frame goes around its content (static
// gravity), and the frame offers only the actions that the setup allows.
void KeepContentAt(SDL_Window* window);
void OfferActions(SDL_Window* window, const NativeWindowSetup& setup);

// Keeps the window above its owner (WM_TRANSIENT_FOR), or above nothing when owner is null.
void KeepAbove(SDL_Window* window, SDL_Window* owner);

// The X display and window under an SDL window, or false off X11.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow);

// Whether the window manager keeps the window as an icon.
bool IsIconic(Display* display, Window xwindow);

// Keeps in userTime the X server time of the user's last key or button press in x.
void TrackUserTime(const XEvent& x, unsigned long& userTime);

// Raises the window and asks the window manager to activate it (_NET_ACTIVE_WINDOW), for the
// user's press at userTime while focused had the focus (0 for none).
void Activate(Display* display, Window xwindow, unsigned long userTime, Window focused);

// Maps the window again above the others: the standard way back from an icon.
void MapRaised(Display* display, Window xwindow);

// Opens Xlib's own input method on the display in the user's locale and XMODIFIERS (the
// program runs in the C locale), or returns null.
XIM OpenInputMethod(Display* display);

// An input context of the window that composes text without showing anything of its own.
XIC CreateInputContext(XIM inputMethod, Window xwindow);

} // namespace x11
