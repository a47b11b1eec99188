// The SDL2 backend: native windows, window surfaces, the one-bit pointer, and the mouse, window
// and drop events (the keyboard is SdlKeyboard.cpp).
#include "platform/display/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>

#include "platform/display/InputMethodDeferral.h"
#include "platform/display/sdl/SdlBackendState.h"
#include "platform/display/sdl/X11Window.h"
#include "platform/display/sdl/XResources.h"
#include "platform/support/InputDefs.h"

namespace {

// SDL takes no maximum size of 0 for "none"; this is larger than any screen.
const int kNoSizeLimit = 32767;
// A batch stops after this many events, so that a flood of input cannot keep one WaitEvents
// from returning; the rest stay queued for the next call.
const int kMaxBatch = 4096;

uint32 buttons_for(Uint32 state)
{
    uint32 buttons = 0;
    if (state & SDL_BUTTON_LMASK)
        buttons |= B_PRIMARY_MOUSE_BUTTON;
    if (state & SDL_BUTTON_RMASK)
        buttons |= B_SECONDARY_MOUSE_BUTTON;
    if (state & SDL_BUTTON_MMASK)
        buttons |= B_TERTIARY_MOUSE_BUTTON;
    return buttons;
}

uint32 button_for(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return B_PRIMARY_MOUSE_BUTTON;
    case SDL_BUTTON_RIGHT:
        return B_SECONDARY_MOUSE_BUTTON;
    case SDL_BUTTON_MIDDLE:
        return B_TERTIARY_MOUSE_BUTTON;
    default:
        return 0;
    }
}

void store_pixel(Uint8* at, int bytes, Uint32 value)
{
    switch (bytes) {
    case 1:
        *at = Uint8(value);
        break;
    case 2: {
        const Uint16 v = Uint16(value);
        std::memcpy(at, &v, 2);
        break;
    }
    case 3:
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            at[0] = Uint8(value);
            at[1] = Uint8(value >> 8);
            at[2] = Uint8(value >> 16);
        } else {
            at[0] = Uint8(value >> 16);
            at[1] = Uint8(value >> 8);
            at[2] = Uint8(value);
        }
        break;
    default:
        std::memcpy(at, &value, 4);
        break;
    }
}

// The title a window shows on the desktop. A window without one (an alert, say) would get
// the window manager's stand-in ("Unnamed Window" and the like), so it shows the program's
// name instead, with a capital first letter: "Editor" for the executable editor.
std::string DesktopTitle(const std::string& title)
{
    if (!title.empty())
        return title;
    std::string name = program_invocation_short_name;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = char(name[0] - 'a' + 'A');
    return name;
}

} // namespace

void SdlBackend::State::Translate(const SDL_Event& e, std::vector<DisplayEvent>& events)
{
    if (contextTextReady && e.type != SDL_KEYDOWN) {
        contextTextReady = false;
        if ((keyMods & KMOD_CTRL) == 0 && !contextText.empty())
            EmitText(contextWindow, 0, contextText.c_str(), events);
        contextText.clear();
    }
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        buttons = buttons_for(e.motion.state);
        const int32 id = IdFor(e.motion.windowID);
        if (id == 0)
            break;
        DisplayEvent event = Make(DisplayEventType::MouseMoved, id);
        event.x = e.motion.x;
        event.y = e.motion.y;
        events.push_back(event);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down)
            buttons |= button_for(e.button.button);
        else
            buttons &= ~button_for(e.button.button);
        const int32 id = IdFor(e.button.windowID);
        if (id == 0 || button_for(e.button.button) == 0)
            break;
        DisplayEvent event =
            Make(down ? DisplayEventType::MouseDown : DisplayEventType::MouseUp, id);
        event.x = e.button.x;
        event.y = e.button.y;
        events.push_back(event);
        // While a button is held SDL keeps the pointer with the window and its leaving goes
        // unreported; a release outside is where it really leaves.
        if (!down && buttons == 0) {
            int width = 0, height = 0;
            SDL_GetWindowSize(WindowFor(id), &width, &height);
            if (event.x < 0 || event.y < 0 || event.x >= width || event.y >= height)
                events.push_back(Make(DisplayEventType::MouseLeft, id));
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        const int32 id = IdFor(e.wheel.windowID);
        if (id == 0)
            break;
        // SDL counts a turn away from the user as positive; the platform counts the other way.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        DisplayEvent event = Make(DisplayEventType::Wheel, id);
        event.wheelX = flip * e.wheel.preciseX;
        event.wheelY = -flip * e.wheel.preciseY;
        events.push_back(event);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(e.key, events);
        break;
    case SDL_TEXTINPUT:
        TranslateText(e.text, events);
        break;
    case SDL_SYSWMEVENT:
        if (e.syswm.msg != nullptr && e.syswm.msg->subsystem == SDL_SYSWM_X11)
            TranslateXEvent(e.syswm.msg->msg.x11.event, events);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindow(e.window, events);
        break;
    case SDL_DROPBEGIN: {
        const int32 id = IdFor(e.drop.windowID);
        dropWindow = id;
        dropPaths.clear();
        SDL_free(e.drop.file);
        break;
    }
    case SDL_DROPFILE: {
        const int32 id = IdFor(e.drop.windowID);
        if (id != 0 && e.drop.file != nullptr) {
            dropPaths.push_back(e.drop.file);
            // Without a begin (older SDL, some drivers) every file is a drop of its own.
            if (dropWindow != id)
                EmitDrop(id, events);
        }
        SDL_free(e.drop.file);
        break;
    }
    case SDL_DROPCOMPLETE:
        if (dropWindow != 0 && !dropPaths.empty())
            EmitDrop(dropWindow, events);
        dropWindow = 0;
        SDL_free(e.drop.file);
        break;
    case SDL_DROPTEXT:
        SDL_free(e.drop.file);
        break;
    default:
        // The wake-up event, SDL_QUIT (the server decides when the program ends) and what the
        // server does not use.
        break;
    }
}

void SdlBackend::State::TranslateWindow(const SDL_WindowEvent& window,
                                        std::vector<DisplayEvent>& events)
{
    const int32 id = IdFor(window.windowID);
    if (id == 0)
        return;
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // SDL matches the modifiers to the keyboard's when the focus comes back, not always
        // through key events.
        keyMods = Uint16(SDL_GetModState());
        FocusContext(id, true);
        events.push_back(Make(DisplayEventType::Activated, id));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        FocusContext(id, false);
        events.push_back(Make(DisplayEventType::Deactivated, id));
        break;
    case SDL_WINDOWEVENT_MOVED: {
        DisplayEvent event = Make(DisplayEventType::Moved, id);
        event.x = window.data1;
        event.y = window.data2;
        events.push_back(event);
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        DisplayEvent event = Make(DisplayEventType::Resized, id);
        event.width = window.data1;
        event.height = window.data2;
        events.push_back(event);
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        events.push_back(Make(DisplayEventType::CloseRequested, id));
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (buttons == 0)
            events.push_back(Make(DisplayEventType::MouseLeft, id));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        events.push_back(Make(DisplayEventType::Exposed, id));
        break;
    default:
        break;
    }
}

SdlBackend::SdlBackend() : fState(new State), fWakePending(false), fOpen(false), fWakeType(0) {}

SdlBackend::~SdlBackend()
{
    Close();
}

namespace {

bool is_set(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

// The platform needs X11: menus, panels and alerts are windows placed at screen coordinates,
// which SDL 2 cannot do on Wayland, where SDL's driver also crashes under some compositors. So
// SDL is held to its X11 driver whatever SDL_VIDEODRIVER says (a common setting on Wayland
// desktops, where XWayland names itself in DISPLAY), and without an X display the program says
// so rather than falling back to a driver that shows nothing.
bool choose_x11(std::string& error)
{
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (!is_set(display)) {
        error = std::string(program_invocation_short_name) +
                " needs X11 or XWayland, and DISPLAY names no X display";
        if (is_set(wayland)) {
            error += std::string(" (WAYLAND_DISPLAY names the Wayland display \"") + wayland +
                     "\", on which windows cannot be placed; run XWayland and set DISPLAY)";
        }
        return false;
    }
    const char* asked = getenv("SDL_VIDEODRIVER");
    static std::atomic<bool> told(false);
    if (is_set(asked) && strcasecmp(asked, "x11") != 0 && !told.exchange(true)) {
        fprintf(stderr,
                "%s: SDL_VIDEODRIVER=%s is not used: the program runs on X11, on the display "
                "\"%s\"%s.\n",
                program_invocation_short_name, asked, display,
                is_set(wayland) ? " (XWayland on this Wayland desktop)" : "");
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    return true;
}

// Why SDL could not start on the X display: SDL only says that its X11 driver is not
// available, so the display is opened here once more to learn the reason.
std::string x11_failure(const char* sdlError)
{
    const char* display = getenv("DISPLAY");
    std::string error =
        std::string("the X display \"") + (display != nullptr ? display : "") + "\"";
    errno = 0;
    Display* connection = XOpenDisplay(display);
    const int reason = errno;
    if (connection != nullptr) {
        XCloseDisplay(connection);
        return error + " opened, but SDL could not use it (" + sdlError + ")";
    }
    error += " could not be opened (";
    error += reason != 0 ? strerror(reason)
                         : "no X server answers to that name, or it refused this user";
    error += ")";
    if (is_set(getenv("WAYLAND_DISPLAY")))
        error += "; on a Wayland desktop, XWayland must be running";
    return error;
}

} // namespace

status_t SdlBackend::Open(std::string& error)
{
    if (fOpen)
        return B_OK;
    // Window surfaces go straight to the X server; through OpenGL they cost about 90 ms at
    // start and about 90 MB for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#ifdef SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#endif
    // SDL_QUIT is ignored, so SDL must not take SIGINT and SIGTERM away from the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A desktop program lets the screen saver run and leaves the compositor alone.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    if (!choose_x11(error))
        return B_ERROR;
    // Before SDL starts: it keeps the handler it finds and puts it back as it quits, when its
    // connections are closed and the last errors they hold are read.
    x11::HandleXErrors();
    const int initialised = SDL_Init(SDL_INIT_VIDEO);
    // SDL has read XMODIFIERS as it opened the display (and opened no input method when it was
    // hidden): the user's own goes back at once.
    restore_input_method_modifiers();
    if (initialised != 0) {
        error = x11_failure(SDL_GetError());
        return B_ERROR;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || strcmp(driver, "x11") != 0) {
        error = std::string("SDL started its \"") + (driver != nullptr ? driver : "") +
                "\" driver instead of X11";
        SDL_Quit();
        return B_ERROR;
    }
    const Uint32 wakeType = SDL_RegisterEvents(1);
    if (wakeType == Uint32(-1)) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return B_ERROR;
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    SDL_SetEventFilter(State::TakeWindowManagerEvents, fState.get());
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();

    *fState = State();
    fState->wakeType = wakeType;
    // Without an input method to wait for, SDL's own serves every window from the start.
    fState->inputMethodTried = !input_method_deferred();
    fState->keyMods = Uint16(SDL_GetModState());
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        fState->screenWidth = bounds.w;
        fState->screenHeight = bounds.h;
    }

    std::lock_guard<std::mutex> lock(fWakeLock);
    fWakeType = wakeType;
    fWakePending = false;
    fOpen = true;
    return B_OK;
}

void SdlBackend::Close()
{
    {
        std::lock_guard<std::mutex> lock(fWakeLock);
        if (!fOpen)
            return;
        fOpen = false;
    }
    for (auto& entry : fState->windows) {
        fState->DestroyContext(entry.first);
        SDL_DestroyWindow(entry.second);
    }
    fState->windows.clear();
    if (fState->inputMethod != nullptr) {
        XCloseIM(fState->inputMethod);
        fState->inputMethod = nullptr;
    }
    fState->ids.clear();
    fState->nativeIds.clear();
    SDL_SetEventFilter(nullptr, nullptr);
    if (fState->cursor != nullptr) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(fState->cursor);
        fState->cursor = nullptr;
    }
    SDL_StopTextInput();
    SDL_Quit();
}

void SdlBackend::GetScreenSize(int32& width, int32& height)
{
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        width = bounds.w;
        height = bounds.h;
    } else {
        width = fState->screenWidth;
        height = fState->screenHeight;
    }
}

int32 SdlBackend::GetScreenDepth()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.format == SDL_PIXELFORMAT_UNKNOWN)
        return 24;
    return int32(SDL_BITSPERPIXEL(mode.format));
}

bool SdlBackend::CreateWindow(int32 id, const NativeWindowSetup& setup)
{
    if (fState->windows.count(id) != 0)
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!setup.bordered && !setup.acceptsFocus) {
        // Menus and pop-ups: override-redirect on X11, so no window manager frames, places or
        // focuses them.
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_BORDERLESS;
    } else {
        if (setup.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (!setup.bordered)
            flags |= SDL_WINDOW_BORDERLESS;
    }
    if (setup.modal)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* window =
        SDL_CreateWindow(DesktopTitle(setup.title).c_str(), setup.x, setup.y,
                         std::max(setup.width, int32(1)), std::max(setup.height, int32(1)), flags);
    if (window == nullptr)
        return false;
    x11::KeepContentAt(window);
    if (setup.bordered)
        x11::OfferActions(window, setup);
    fState->windows[id] = window;
    fState->ids[SDL_GetWindowID(window)] = id;
    Display* display = nullptr;
    Window xwindow = 0;
    if (x11::XWindowOf(window, display, xwindow))
        fState->nativeIds[xwindow] = id;
    if (fState->inputMethod != nullptr)
        fState->MakeContext(id, window);
    else
        fState->OpenInputMethod();
    return true;
}

void SdlBackend::DestroyWindow(int32 id)
{
    SDL_Window* window = fState->WindowFor(id);
    if (window == nullptr)
        return;
    fState->ids.erase(SDL_GetWindowID(window));
    fState->windows.erase(id);
    // The DestroyNotify of our own destruction is of a window no longer listed.
    for (auto native = fState->nativeIds.begin(); native != fState->nativeIds.end(); ++native) {
        if (native->second == id) {
            fState->nativeIds.erase(native);
            break;
        }
    }
    fState->DestroyContext(id);
    SDL_DestroyWindow(window);
}

void SdlBackend::ShowWindow(int32 id, bool show)
{
    if (SDL_Window* window = fState->WindowFor(id)) {
        if (show)
            SDL_ShowWindow(window);
        else
            SDL_HideWindow(window);
    }
}

void SdlBackend::RaiseWindow(int32 id)
{
    SDL_Window* window = fState->WindowFor(id);
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11::XWindowOf(window, display, xwindow)) {
        if (window != nullptr)
            SDL_RaiseWindow(window);
        return;
    }
    // The program raises a window for the user's own action, so the request carries the time
    // of the user's last press: window managers that prevent focus stealing refuse a request
    // older than the user's last interaction elsewhere, and SDL would send the last press in
    // this very window (an old one, or none, for a dialog chosen from its document's menu) and
    // nothing at all for a window that is not mapped. A minimised window is restored by the
    // request too.
    Display* focusDisplay = nullptr;
    Window focused = 0;
    x11::XWindowOf(SDL_GetKeyboardFocus(), focusDisplay, focused);
    x11::Activate(display, xwindow, fState->userTime, focused);
}

void SdlBackend::RestoreWindow(int32 id)
{
    // Only a minimised window, as the window manager tells it rather than SDL's flag: SDL
    // restores nothing that it does not know to be minimised. Mapping it again is the
    // standard way back from an icon, and keeps a maximised window maximised.
    SDL_Window* window = fState->WindowFor(id);
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11::XWindowOf(window, display, xwindow)) {
        if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0)
            SDL_RestoreWindow(window);
        return;
    }
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0 ||
        x11::IsIconic(display, xwindow)) {
        x11::MapRaised(display, xwindow);
    }
}

void SdlBackend::MoveWindow(int32 id, int32 x, int32 y)
{
    if (SDL_Window* window = fState->WindowFor(id))
        SDL_SetWindowPosition(window, x, y);
}

void SdlBackend::ResizeWindow(int32 id, int32 width, int32 height)
{
    if (SDL_Window* window = fState->WindowFor(id))
        SDL_SetWindowSize(window, std::max(width, int32(1)), std::max(height, int32(1)));
}

void SdlBackend::SetTitle(int32 id, const std::string& title)
{
    if (SDL_Window* window = fState->WindowFor(id))
        SDL_SetWindowTitle(window, DesktopTitle(title).c_str());
}

void SdlBackend::SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                               int32 maxHeight)
{
    SDL_Window* window = fState->WindowFor(id);
    if (window == nullptr)
        return;
    // SDL refuses a minimum above the current maximum and the other way round, so the maximum
    // is lifted first and set last.
    const int minW = std::max(int(minWidth), 1);
    const int minH = std::max(int(minHeight), 1);
    SDL_SetWindowMaximumSize(window, kNoSizeLimit, kNoSizeLimit);
    SDL_SetWindowMinimumSize(window, minW, minH);
    const int maxW = maxWidth > 0 ? std::max(int(maxWidth), minW) : kNoSizeLimit;
    const int maxH = maxHeight > 0 ? std::max(int(maxHeight), minH) : kNoSizeLimit;
    SDL_SetWindowMaximumSize(window, maxW, maxH);
}

void SdlBackend::SetOwner(int32 id, int32 owner)
{
    if (SDL_Window* window = fState->WindowFor(id))
        x11::KeepAbove(window, owner != 0 ? fState->WindowFor(owner) : nullptr);
}

void SdlBackend::Present(int32 id, const PixelBuffer& buffer,
                         const std::vector<clipping_rect>& rects)
{
    SDL_Window* window = fState->WindowFor(id);
    if (window == nullptr || buffer.pixels == nullptr || rects.empty())
        return;
    // The surface is made again after every resize, so it is asked for each time.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return;
    const clipping_rect bounds{0, 0, std::min(buffer.width, int32(surface->w)) - 1,
                               std::min(buffer.height, int32(surface->h)) - 1};
    if (!is_valid(bounds))
        return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return;

    const SDL_PixelFormat* format = surface->format;
    const bool sameLayout =
        format->format == SDL_PIXELFORMAT_RGB888 || format->format == SDL_PIXELFORMAT_ARGB8888;
    const int bytes = format->BytesPerPixel;
    std::vector<SDL_Rect> updated;
    updated.reserve(rects.size());
    for (const clipping_rect& rect : rects) {
        const clipping_rect cut = intersection_of(rect, bounds);
        if (!is_valid(cut))
            continue;
        const int32 width = cut.right - cut.left + 1;
        for (int32 y = cut.top; y <= cut.bottom; y++) {
            const uint32* from =
                buffer.pixels + size_t(y) * size_t(buffer.stride) + size_t(cut.left);
            Uint8* to = static_cast<Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                        size_t(cut.left) * size_t(bytes);
            if (sameLayout) {
                std::memcpy(to, from, size_t(width) * 4);
                continue;
            }
            for (int32 x = 0; x < width; x++, to += bytes) {
                const uint32 pixel = from[x];
                store_pixel(
                    to, bytes,
                    SDL_MapRGB(format, Uint8(pixel >> 16), Uint8(pixel >> 8), Uint8(pixel)));
            }
        }
        updated.push_back(SDL_Rect{cut.left, cut.top, width, cut.bottom - cut.top + 1});
    }

    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window, updated.data(), int(updated.size()));
}

void SdlBackend::SetCursor(const uint8* block, const PointerImage& pointer)
{
    if (block == nullptr || pointer.width <= 0 || pointer.height <= 0)
        return;
    // The pointer's colours are image 1 + mask 1 black, image 0 + mask 1 white, mask 0
    // transparent, as SDL reads data and mask; its image holds no bit outside the mask, which
    // SDL would show inverted (or black).
    SDL_Cursor* cursor = SDL_CreateCursor(pointer.image.data(), pointer.mask.data(), pointer.width,
                                          pointer.height, pointer.hotX, pointer.hotY);
    if (cursor == nullptr)
        return;
    SDL_SetCursor(cursor);
    if (fState->cursor != nullptr)
        SDL_FreeCursor(fState->cursor);
    fState->cursor = cursor;
}

double SdlBackend::GetResourceDpi()
{
    return x11::ResourceDpi();
}

void SdlBackend::StartTextInput()
{
    fState->inputMethodWanted = true;
    fState->OpenInputMethod();
}

void SdlBackend::SetClipboardText(const std::string& text)
{
    SDL_SetClipboardText(text.c_str());
}

std::string SdlBackend::ClipboardText()
{
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::string();
    std::string copy(text);
    SDL_free(text);
    return copy;
}

void SdlBackend::WaitEvents(bigtime_t timeout, std::vector<DisplayEvent>& events)
{
    SDL_Event event;
    int got;
    if (timeout < 0) {
        got = SDL_WaitEvent(&event);
    } else {
        const bigtime_t ms = std::min<bigtime_t>((timeout + 999) / 1000, INT_MAX);
        got = SDL_WaitEventTimeout(&event, int(ms));
    }
    // Cleared before the queue is read: a Wake from now on pushes an event of its own, and one
    // that came before has its command seen by the server when this call returns.
    fWakePending = false;
    int count = 0;
    if (got != 0) {
        fState->Translate(event, events);
        count++;
    }
    while (count < kMaxBatch && SDL_PollEvent(&event) != 0) {
        fState->Translate(event, events);
        count++;
    }
    fState->CloseDestroyedWindows(events);

    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 &&
        (bounds.w != fState->screenWidth || bounds.h != fState->screenHeight)) {
        fState->screenWidth = bounds.w;
        fState->screenHeight = bounds.h;
        DisplayEvent changed = fState->Make(DisplayEventType::ScreenChanged, 0);
        changed.width = bounds.w;
        changed.height = bounds.h;
        events.push_back(changed);
    }
}

void SdlBackend::Wake()
{
    if (fWakePending.exchange(true))
        return;
    std::lock_guard<std::mutex> lock(fWakeLock);
    if (!fOpen)
        return;
    SDL_Event event;
    SDL_zero(event);
    event.type = fWakeType;
    // When the queue is full the push fails and the flag stays set: the thread is woken by the
    // queued events anyway, and clears the flag as it returns.
    SDL_PushEvent(&event);
}

std::unique_ptr<Backend> make_sdl_backend()
{
    return std::unique_ptr<Backend>(new SdlBackend);
}
