// The damage a new client's windows take, watched on one connection of its own.
#include "bench/startup/DrawingWatch.h"

#include <algorithm>

#include <X11/Xlib.h>
// The connection's resource-id mask, which tells the client an X id belongs to.
#include <X11/Xlibint.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
// Xlibint.h's own, which would hide std::min and std::max.
#undef min
#undef max

namespace {

// A window may be gone before its damage is made or let go: the answers to those requests are of
// no interest, and Xlib's default handler would end the program.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

struct DrawingWatch::Connection
{
    Display* display = nullptr;
    int damageEvent = 0;
};

DrawingWatch::DrawingWatch() : fConnection(new Connection), fClientMask(0) {}

DrawingWatch::~DrawingWatch()
{
    Close();
    delete fConnection;
}

bool DrawingWatch::Open(const std::string& displayName, std::string* error)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        *error = "cannot connect to " + displayName;
        return false;
    }
    int damageError = 0;
    if (!XDamageQueryExtension(display, &fConnection->damageEvent, &damageError)) {
        XCloseDisplay(display);
        *error = "the X server has no DAMAGE extension";
        return false;
    }
    fConnection->display = display;
    XSetErrorHandler(IgnoreErrors);
    fClientMask = ~display->resource_mask;
    fKnownClients.insert(ClientOf(display->resource_base));
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; i++)
            fKnownClients.insert(ClientOf(children[i]));
        XFree(children);
    }
    // Every top-level window is made as a child of the root, before the window manager frames it.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    return true;
}

unsigned long DrawingWatch::ClientOf(unsigned long xid) const
{
    return xid & fClientMask;
}

void DrawingWatch::Forget()
{
    if (fConnection->display != nullptr)
        XSync(fConnection->display, True);
}

bigtime_t DrawingWatch::TimeToDrawn(bigtime_t start, bigtime_t quiet, bigtime_t deadline,
                                    std::vector<bigtime_t>* timeline)
{
    Display* display = fConnection->display;
    if (display == nullptr)
        return -1;
    std::vector<Damage> damages;
    bigtime_t last = -1;
    for (;;) {
        const bigtime_t now = system_time();
        if (last >= 0 && now >= last + quiet)
            break;
        if (now >= deadline) {
            last = -1;
            break;
        }
        if (XPending(display) == 0) {
            const bigtime_t until = last >= 0 ? std::min(last + quiet, deadline) : deadline;
            pollfd wait{ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, int(std::max<bigtime_t>((until - now + 999) / 1000, 1)));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const bigtime_t seen = system_time();
        if (event.type == CreateNotify) {
            const XCreateWindowEvent& made = event.xcreatewindow;
            if (made.parent == DefaultRootWindow(display) &&
                fKnownClients.count(ClientOf(made.window)) == 0)
                // Every rectangle drawn is reported: reports of the damage's growth only, or only
                // of its first change, would miss a burst of drawing that ends before this
                // connection's next request reaches the server.
                damages.push_back(XDamageCreate(display, made.window, XDamageReportRawRectangles));
        } else if (event.type == fConnection->damageEvent + XDamageNotify) {
            last = seen;
            if (timeline != nullptr)
                timeline->push_back(seen - start);
        }
    }
    for (Damage damage : damages)
        XDamageDestroy(display, damage);
    XSync(display, False);
    return last >= 0 ? last - start : -1;
}

void DrawingWatch::Close()
{
    if (fConnection->display != nullptr) {
        XCloseDisplay(fConnection->display);
        fConnection->display = nullptr;
    }
}
