// The window manager's side of the SDL backend's windows, in Xlib calls of its own.
#include "platform/display/sdl/X11Window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

XErrorHandler gOtherXErrorHandler = nullptr;
// The resource of the last error forgiven, so that a window drawn into again and again after it
// has gone is told of once, not at every frame.
std::atomic<unsigned long> gLastForgiven{0};

// Whether an error only says that a request named a window that has just gone, or one that is
// no longer shown: SDL ends its waits by sending an event to one of its windows (from the
// waking thread's own connection), asks where a window's frame lies (XTranslateCoordinates,
// through the window manager's frame when it moves one and as it reads every ConfigureNotify),
// and draws, focuses and maps, all of which can meet a window that our own destruction, the
// window manager tearing down its frame, or another program has just taken away. Such a request
// did nothing to a window that is not there, so nothing is lost.
bool AboutAGoneWindow(const XErrorEvent& error)
{
    switch (error.error_code) {
    case BadWindow:
    case BadDrawable:
        return true;
    case BadMatch:
        // The window is no longer viewable: unmapped, or its frame is being destroyed.
        return error.request_code == X_SetInputFocus;
    default:
        return false;
    }
}

// Xlib's default handler ends the program at any error (often only as SDL closes its
// connections at the end, when the last answers are read). Errors about gone windows are
// forgiven and told of on the standard error, but for the wake-ups, which meet a window being
// destroyed in the ordinary course; every other error goes on as before.
int IgnoreErrorsAboutGoneWindows(Display* display, XErrorEvent* error)
{
    if (!AboutAGoneWindow(*error))
        return gOtherXErrorHandler != nullptr ? gOtherXErrorHandler(display, error) : 0;
    if (error->request_code != X_SendEvent &&
        gLastForgiven.exchange(error->resourceid) != error->resourceid) {
        fprintf(stderr,
                "%s: X error %d of request %d.%d about window 0x%lx, gone or no longer shown: "
                "ignored.\n",
                program_invocation_short_name, int(error->error_code), int(error->request_code),
                int(error->minor_code), error->resourceid);
    }
    return 0;
}

} // namespace

namespace x11 {

void HandleXErrors()
{
    const XErrorHandler other = XSetErrorHandler(IgnoreErrorsAboutGoneWindows);
    if (other != IgnoreErrorsAboutGoneWindows)
        gOtherXErrorHandler = other;
}

// The X display and window under an SDL window, or false off X11.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

// SDL hides a window before it destroys it, and waits until X tells that the window has been
// unmapped; of a window that has gone X tells nothing more, so that word is queued first (SDL
// drops it, as of a window it no longer knows, when it does not wait for it).
void DestroyGoneWindow(SDL_Window* window)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (XWindowOf(window, display, xwindow)) {
        XEvent unmapped;
        std::memset(&unmapped, 0, sizeof(unmapped));
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = display;
        unmapped.xunmap.event = xwindow;
        unmapped.xunmap.window = xwindow;
        XPutBackEvent(display, &unmapped);
    }
    SDL_DestroyWindow(window);
}

// A window's frame names where its content goes; the window manager puts its title bar and
// borders around that, not at that place (static gravity, on X11).
void KeepContentAt(SDL_Window* window)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow))
        return;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr)
        return;
    long supplied = 0;
    XGetWMNormalHints(display, xwindow, hints, &supplied);
    hints->flags |= PWinGravity;
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(display, xwindow, hints);
    XFree(hints);
}

// What the window manager offers for a framed window (the Motif hints that window managers
// read): a window that may not be resized, zoomed or minimised gets no button for it.
void OfferActions(SDL_Window* window, const NativeWindowSetup& setup)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow))
        return;
    enum
    {
        kFunctions = 1 << 0,
        kDecorations = 1 << 1,
        // What the window may do.
        kResize = 1 << 1,
        kMove = 1 << 2,
        kMinimize = 1 << 3,
        kMaximize = 1 << 4,
        kClose = 1 << 5,
        // What its frame shows: window managers that draw buttons for what the window may not
        // do (Openbox among them) leave them out when the decorations say so.
        kBorder = 1 << 1,
        kResizeHandle = 1 << 2,
        kTitle = 1 << 3,
        kMenu = 1 << 4,
        kMinimizeButton = 1 << 5,
        kMaximizeButton = 1 << 6,
    };
    long hints[5] = {kFunctions | kDecorations, kMove, kBorder | kTitle | kMenu, 0, 0};
    if (setup.closable)
        hints[1] |= kClose;
    if (setup.resizable) {
        hints[1] |= kResize;
        hints[2] |= kResizeHandle;
    }
    if (setup.minimizable) {
        hints[1] |= kMinimize;
        hints[2] |= kMinimizeButton;
    }
    if (setup.resizable && setup.zoomable) {
        hints[1] |= kMaximize;
        hints[2] |= kMaximizeButton;
    }
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

// The window that another belongs to (a dialog's document window), or none: window managers keep
// a window above the one it is transient for, raise it with that one and place it over it.
void KeepAbove(SDL_Window* window, SDL_Window* owner)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!XWindowOf(window, display, xwindow))
        return;
    Display* ownerDisplay = nullptr;
    Window ownerWindow = 0;
    if (XWindowOf(owner, ownerDisplay, ownerWindow))
        XSetTransientForHint(display, xwindow, ownerWindow);
    else
        XDeleteProperty(display, xwindow, XA_WM_TRANSIENT_FOR);
}

// Whether the window manager keeps the window as an icon, as it says on the window itself
// (WM_STATE, or the hidden state of managers that only keep that). SDL's own flag follows the
// property events it has read so far, which may not yet include the minimising.
bool IsIconic(Display* display, Window xwindow)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    bool iconic = false;
    if (XGetWindowProperty(display, xwindow, wmState, 0, 1, False, wmState, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        iconic = format == 32 && count == 1 && reinterpret_cast<long*>(data)[0] == IconicState;
    }
    if (data != nullptr)
        XFree(data);
    if (iconic)
        return true;
    data = nullptr;
    const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    if (XGetWindowProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const long* atoms = reinterpret_cast<long*>(data);
        iconic = std::find(atoms, atoms + count, long(hidden)) != atoms + count;
    }
    if (data != nullptr)
        XFree(data);
    return iconic;
}

// Keeps the X server time of the user's last key or button press, which SDL reads but does
// not pass on: the X events reach the program only as system events (see the event filter).
void TrackUserTime(const XEvent& x, unsigned long& userTime)
{
    if (x.type == KeyPress)
        userTime = x.xkey.time;
    else if (x.type == ButtonPress)
        userTime = x.xbutton.time;
}

void Activate(Display* display, Window xwindow, unsigned long userTime, Window focused)
{
    XEvent request;
    std::memset(&request, 0, sizeof request);
    request.xclient.type = ClientMessage;
    request.xclient.window = xwindow;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1; // From an application.
    request.xclient.data.l[1] = long(userTime);
    request.xclient.data.l[2] = long(focused);
    XRaiseWindow(display, xwindow);
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

void MapRaised(Display* display, Window xwindow)
{
    XMapRaised(display, xwindow);
    XFlush(display);
}

XIM OpenInputMethod(Display* display)
{
    // As SDL does for its own: Xlib's input method takes the locale of the user's environment
    // (the program itself runs in the C locale) and the user's XMODIFIERS, put back by now.
    const std::string locale = setlocale(LC_CTYPE, nullptr);
    setlocale(LC_CTYPE, "");
    const char* before = XSetLocaleModifiers(nullptr);
    const std::string modifiers = before != nullptr ? before : "";
    XSetLocaleModifiers("");
    XIM inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    XSetLocaleModifiers(modifiers.c_str());
    setlocale(LC_CTYPE, locale.c_str());
    return inputMethod;
}

XIC CreateInputContext(XIM inputMethod, Window xwindow)
{
    return XCreateIC(inputMethod, XNClientWindow, xwindow, XNFocusWindow, xwindow, XNInputStyle,
                     XIMPreeditNothing | XIMStatusNothing, nullptr);
}

} // namespace x11
