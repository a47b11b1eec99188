// The display server: one thread that owns the backend (SDL, or an in-memory screen for tests),
// makes every call to it, turns its events into messages for the windows and shows what windows
// draw, at most about 60 times a second.
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Backend.h"
#include "platform/display/CursorData.h"
#include "platform/display/WindowLink.h"
#include "platform/support/BRect.h"

class BMessenger;

// Windows reach the server only through its own command queue, under a mutex of its own, and the
// server reaches windows only by posting messages: it never takes a looper's lock, so no window
// can deadlock against it, whatever the window holds.
class DisplayServer
{
public:
    typedef std::function<std::unique_ptr<Backend>()> BackendFactory;

    // The backend the next server starts with. Without one the server uses SDL, or the in-memory
    // screen when the program's setting <PREFIX>_DISPLAY is "headless".
    static void SetBackendFactory(BackendFactory factory);
    // Starts the server's thread, if it is not running, and returns at once.
    static void Start();
    // The running server, started and waited for if needed. When the display cannot be opened
    // the program cannot show anything: it says why and exits.
    static DisplayServer& Get();
    // The server, or null when none has been started.
    static DisplayServer* Running();
    // The server, started if needed, without waiting for its display: for commands that can
    // wait in its queue until the display is open.
    static DisplayServer& Starting();
    // Stops the thread and closes the backend; the next Start begins a new server. Only for
    // when no window is left (tests start each case on a fresh screen).
    static void Shutdown();
    // Destroys the native window if a server runs. A window's thread may still be deleting the
    // window as the last looper goes and the server is shut down: the server cannot go away
    // during this call.
    static void DestroyWindowIfRunning(int32 id);

    std::shared_ptr<WindowLink> CreateWindow(const BMessenger& target,
                                             const NativeWindowSetup& setup);
    void DestroyWindow(int32 id);
    void ShowWindow(int32 id, bool show);
    // Restores the window first when the user minimised it.
    void RaiseWindow(int32 id);
    void MoveWindow(int32 id, int32 x, int32 y);
    void ResizeWindow(int32 id, int32 width, int32 height);
    void SetTitle(int32 id, const std::string& title);
    void SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth, int32 maxHeight);
    // The window stays above its owner (0: it belongs to none), as Backend::SetOwner says.
    void SetOwner(int32 id, int32 owner);
    // Asks for the window's waiting area to be shown; called when the area stops being empty.
    void RequestPresent(int32 id);

    // The 68-byte cursor block shown as the pointer over all windows, and the last one set.
    void SetCursor(const uint8* block);
    CursorData Cursor() const;

    // The desktop's clipboard, as UTF-8 text. Setting waits for nothing; reading asks the display
    // and waits for its answer, which never needs a looper's lock, so a locked window may ask.
    // A display that does not answer in time gives what the program itself copied last.
    void SetClipboardText(const std::string& text);
    std::string ClipboardText();

    // A text field took the keyboard focus: the backend's input method is opened, the first
    // time (Backend::StartTextInput).
    void StartTextInput();

    BRect ScreenFrame() const;
    // The colours the main screen shows, in bits per pixel (Backend::GetScreenDepth).
    int32 ScreenDepth() const;
    // The modifier keys held, as of the last input event.
    uint32 Modifiers() const;
    // The window that has the keyboard focus, and the frontmost shown window (0 for none).
    int32 ActiveWindow() const;
    int32 FrontWindow() const;

    // Whether the server waits for its backend with no command, present or event in hand.
    bool IsIdle() const;

private:
    struct Window
    {
        std::shared_ptr<WindowLink> link;
        NativeWindowSetup setup;
        bool shown = false;
        bigtime_t lastDown = 0;
        int32 downX = 0;
        int32 downY = 0;
        int32 clicks = 0;
    };

    explicit DisplayServer(std::unique_ptr<Backend> backend);
    ~DisplayServer();

    void Loop();
    void Queue(std::function<void()> command);
    void RunCommands();
    void Dispatch(const DisplayEvent& event);
    void DispatchMouse(Window& window, const DisplayEvent& event);
    void DispatchKey(Window& window, const DisplayEvent& event);
    void DispatchDrop(Window& window, const DisplayEvent& event);
    bool BlockedByModal(int32 id) const;
    void PresentDue(bigtime_t now);
    // The pixels that the windows waiting for a present have changed.
    int64 PendingPixels();
    // The whole framebuffer waits to be shown: now (with a Present after) or at the next
    // present.
    void MarkAllDirty(Window& window);
    void ShowAllAgain(Window& window);
    // Shows the window's waiting area; false when nothing was shown.
    bool Present(Window& window);
    bigtime_t WaitTimeout(bigtime_t now) const;
    // Puts the window in front, and the shown windows that it owns in front of it.
    void SetFront(int32 id);
    void RemoveFromOrder(int32 id);

    std::unique_ptr<Backend> fBackend;
    std::thread fThread;

    // Guards everything below that both the server's thread and callers touch.
    mutable std::mutex fLock;
    std::condition_variable fReadyCondition;
    bool fReady = false;
    bool fOpened = false;
    std::string fOpenError;
    bool fStopping = false;
    bool fWaiting = false;
    bool fTextInputStarted = false;
    std::deque<std::function<void()>> fCommands;
    std::set<int32> fPresentRequests;
    int32 fNextId = 1;
    int32 fScreenWidth = 1024;
    int32 fScreenHeight = 768;
    int32 fScreenDepth = 24;
    uint32 fModifiers = 0;
    CursorData fCursor{};
    std::string fCopiedText;
    int32 fActive = 0;
    // Shown windows, frontmost first.
    std::vector<int32> fOrder;

    // Only on the server's thread.
    std::map<int32, Window> fWindows;
    std::set<int32> fPresentPending;
    bigtime_t fLastPresent = 0;
};
