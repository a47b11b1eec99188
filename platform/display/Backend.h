// The one contract between the display server and the things that show windows (SDL, or an
// in-memory screen for tests): native windows, their pixels, the pointer, and input events.
#pragma once

#include <string>
#include <vector>

#include "platform/display/PointerImage.h"
#include "platform/support/ClippingRect.h"
#include "platform/support/PixelBuffer.h"
#include "platform/support/SupportDefs.h"

// What a native window is made as. Positions and sizes are of the window's content (what its
// pixels cover), in screen pixels, without any decoration that a window manager adds. Every
// position and size that the backend takes or gives is in the screen's pixels; the server
// turns them into the program's units at the interface scale.
struct NativeWindowSetup
{
    int32 x = 0;
    int32 y = 0;
    int32 width = 1;
    int32 height = 1;
    std::string title;
    bool bordered = true;
    bool resizable = true;
    bool closable = true;
    bool minimizable = true;
    bool zoomable = true;
    // Whether the window takes the keyboard focus when it is shown or raised.
    bool acceptsFocus = true;
    // Modal for the application: it stays above the application's other windows.
    bool modal = false;
    // The window this one belongs to (0 for none), which it stays above, as a dialog stays
    // above its document: raising the owner raises this window with it.
    int32 owner = 0;
};

enum class DisplayEventType
{
    MouseDown,
    MouseUp,
    MouseMoved,
    // The pointer left the window (with no button held).
    MouseLeft,
    KeyDown,
    KeyUp,
    // The window got (Activated) or lost (Deactivated) the keyboard focus.
    Activated,
    Deactivated,
    // x, y: the new position of the content's left top on the screen.
    Moved,
    // width, height: the new size of the content.
    Resized,
    // The close box.
    CloseRequested,
    // Part of the window was uncovered and must be shown again: the server presents the whole
    // framebuffer again, without asking the window's thread to draw.
    Exposed,
    // The screen's size changed: width, height.
    ScreenChanged,
    // Files were dropped together on the window at x, y: paths are theirs, in the order given.
    FileDropped,
    // The mouse wheel turned over the window by wheelX, wheelY notches (wheelY > 0: towards the
    // user, the way a page scrolls down).
    Wheel,
};

struct DisplayEvent
{
    DisplayEventType type = DisplayEventType::MouseMoved;
    // The native window the event belongs to (0 for none, as for ScreenChanged).
    int32 window = 0;
    // The pointer in the window's coordinates (mouse events and drops), or a position or size.
    int32 x = 0;
    int32 y = 0;
    int32 width = 0;
    int32 height = 0;
    // The buttons held after the event (B_PRIMARY_MOUSE_BUTTON ...).
    uint32 buttons = 0;
    // The modifier keys held (B_SHIFT_KEY ...).
    uint32 modifiers = 0;
    // Key events: the key code (KeyCodes.h) and the UTF-8 bytes that the key gives, as B_KEY_DOWN
    // carries them. With Ctrl held a letter gives its own lower-case letter, not a control
    // character, so that shortcuts can be matched.
    int32 key = 0;
    std::string text;
    std::vector<std::string> paths;
    float wheelX = 0;
    float wheelY = 0;
    bigtime_t when = 0;
};

// Every call except Wake is made on the display server's thread, in any order the server likes,
// after a successful Open and before Close.
class Backend
{
public:
    virtual ~Backend() = default;

    // Connects to the display. A failure is reported with the reason in error.
    virtual status_t Open(std::string& error) = 0;
    virtual void Close() = 0;

    // The main screen's size in pixels.
    virtual void GetScreenSize(int32& width, int32& height) = 0;
    // The bits of colour per pixel that the main screen shows: 24 for the usual X11 display
    // (whose pixels take 32 bits), 16 or 15 for high colour, 8 for a palette.
    virtual int32 GetScreenDepth() = 0;

    // Ids are chosen by the server, start at 1 and are never reused. Windows start hidden.
    virtual bool CreateWindow(int32 id, const NativeWindowSetup& setup) = 0;
    virtual void DestroyWindow(int32 id) = 0;
    virtual void ShowWindow(int32 id, bool show) = 0;
    // Brings the window to the front and gives it the keyboard focus.
    virtual void RaiseWindow(int32 id) = 0;
    // Gives a window that the user minimised back its place on the screen (a raise alone leaves
    // it an icon). A window that is not minimised stays as it is: a maximised one keeps its size.
    virtual void RestoreWindow(int32 id) = 0;
    virtual void MoveWindow(int32 id, int32 x, int32 y) = 0;
    virtual void ResizeWindow(int32 id, int32 width, int32 height) = 0;
    virtual void SetTitle(int32 id, const std::string& title) = 0;
    // Limits for the user's resizing, in pixels of content.
    virtual void SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                               int32 maxHeight) = 0;
    // The window it belongs to (NativeWindowSetup::owner), 0 for none; set before the window is
    // first shown, as window managers read it when a window appears.
    virtual void SetOwner(int32 id, int32 owner) = 0;

    // Copies the rectangles (in the window's pixels, inside the buffer) of the window's
    // framebuffer to the screen. The buffer's size is the window's size as the window last set
    // it; it may differ for a moment from the native window's while the user resizes.
    virtual void Present(int32 id, const PixelBuffer& buffer,
                         const std::vector<clipping_rect>& rects) = 0;

    // Shows the 68-byte cursor block (size 16, depth 1, hot spot row and column, 32 bytes of
    // image rows, 32 bytes of mask rows, most significant bit leftmost) as the pointer over every
    // window of the program, as the server magnified it for the screen (pointer).
    virtual void SetCursor(const uint8* block, const PointerImage& pointer) = 0;

    // The dots per inch that the display's resources give (X11's Xft.dpi): 0 when they give
    // none, negative when the value is not a positive number.
    virtual double GetResourceDpi() { return 0; }

    // The desktop's clipboard, as UTF-8 text: what the program copies there, and what is there
    // now (empty when nothing is, or the owner of the clipboard does not answer).
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() = 0;

    // Text input is needed from now on (a text field took the keyboard focus): a backend that
    // leaves its input method unopened until then opens it now. Called once.
    virtual void StartTextInput() {}

    // Waits until an event comes, Wake is called or the timeout (microseconds; negative: none)
    // runs out, then appends the events that are there.
    virtual void WaitEvents(bigtime_t timeout, std::vector<DisplayEvent>& events) = 0;
    // May be called from any thread: makes a WaitEvents return soon. Wakes that come close
    // together may be merged, and none is ever lost.
    virtual void Wake() = 0;
};
