// Runs an application object on the in-memory screen and drives it as a user would: finds
// windows and views, clicks, drags, types, and reads back what the screen shows.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/CursorData.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/OS.h"
#include "platform/support/BPoint.h"

class BAlert;
class BLooper;
class BApplication;
class BView;
class BWindow;

// One runner per test: it starts a fresh screen, makes the application on a thread of its own
// (where the application's loop runs, as the main thread runs it in the program), and at the end
// quits the application, its windows and the screen.
//
// Input goes to a window in that window's coordinates, through the display server, exactly as
// the display's events do. Pointers to windows and views are the test's to keep valid: use them
// while the test knows they exist, and look them up again after anything that may close them.
//
// At an interface scale s the screen has s times the pixels across and down, so that the
// program's units make a screen of the given size, and input and Pixel stay in the window's
// units; ClickPixel, ScreenPixel, NativeState, ShownPointer and Dump are in the screen's pixels.
class AppRunner
{
public:
    explicit AppRunner(int32 screenWidth = 1024, int32 screenHeight = 768, int32 scale = 1);
    ~AppRunner();

    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // Makes the application with the factory on the application's thread, runs it with the
    // given launch arguments, and waits until it is idle.
    void Start(const std::function<BApplication*()>& make,
               const std::vector<std::string>& arguments = std::vector<std::string>());
    // Null once the application has ended.
    BApplication* App() const { return fApp; }
    // Whether the application's loop has ended (it quit).
    bool Ended() const;

    // Waits until every looper and the display have nothing left to do; false when that did not
    // happen within the timeout.
    bool WaitIdle(bigtime_t timeout = 20000000);
    // Waits until the one looper has nothing left to do (or has gone), whatever the others do.
    static bool WaitLooperIdle(const BLooper* looper, bigtime_t timeout = 20000000);
    // Waits until the condition holds (checked between short pauses); false at the timeout.
    static bool WaitFor(const std::function<bool()>& condition, bigtime_t timeout = 20000000);

    // Windows come and go in their own threads while a test looks at them. Every look-up below
    // walks the window list under its lock, so no window is deleted while it is looked at; a
    // pointer that a look-up returns is the test's to use only while it knows the window stays.
    // Calls visit for each window, oldest first, until it returns false. visit runs under the
    // list's lock: it must not lock a window (or wait for anything a window's thread does).
    static void VisitWindows(const std::function<bool(BWindow*)>& visit);
    // The windows now, oldest first; use them through LockIfListed, since any may go meanwhile.
    static std::vector<BWindow*> ListedWindows();
    // Locks the window if it is still one of the application's windows, waiting up to the
    // timeout while it is locked elsewhere; false when it has gone or stayed locked.
    static bool LockIfListed(BWindow* window, bigtime_t timeout = 2000000);

    // The first window with the title, or null.
    BWindow* FindWindow(const char* title) const;
    // The alert on the screen, or null; WaitForAlert waits until one is shown.
    BAlert* ShownAlert() const;
    BAlert* WaitForAlert(bigtime_t timeout = 20000000) const;
    // The text of the alert on the screen, or "" when none shows; safe while an alert closes.
    std::string ShownAlertText() const;
    int32 CountWindows() const;
    // The view of the window with the name (the window is locked to look), or null.
    BView* FindView(BWindow* window, const char* name) const;
    // A point of the view, in its window's coordinates.
    BPoint InWindow(BView* view, BPoint point) const;

    // Mouse input, in the window's coordinates. The buttons of MouseDown stay held until
    // MouseUp; MouseMove moves with what is held.
    void MouseDown(BWindow* window, BPoint where, uint32 buttons = 0x01, uint32 modifiers = 0);
    void MouseMove(BWindow* window, BPoint where);
    void MouseUp(BWindow* window, BPoint where);
    void MouseLeave(BWindow* window);
    // The wheel turns by notches over the window where the pointer is (positive: towards the
    // user, scrolling the content up).
    void Wheel(BWindow* window, float notches);
    // Files dropped together from the file manager at a point of the window.
    void Drop(BWindow* window, BPoint where, const std::vector<std::string>& paths);
    // Input carries times of the runner's own clock, which never goes back and runs ahead of the
    // real one where it must: every press is a new click (however quickly presses follow each
    // other), and the two of DoubleClick are a double click (however slowly the test runs).
    void Click(BWindow* window, BPoint where, uint32 modifiers = 0);
    void DoubleClick(BWindow* window, BPoint where);
    // Presses at from, moves in steps to to, and releases there.
    void Drag(BWindow* window, BPoint from, BPoint to, int32 steps = 8);
    // The same, at a point of a view (its own coordinates).
    void Click(BView* view, BPoint where, uint32 modifiers = 0);

    // Keys go to the window as if it had the keyboard focus. Type sends one key press for each
    // character of the UTF-8 text (Shift held for capitals); PressKey sends one key (KeyCodes.h)
    // with modifiers; Shortcut sends Ctrl (B_COMMAND_KEY) and the letter.
    void Type(BWindow* window, const char* text);
    void PressKey(BWindow* window, int32 key, uint32 modifiers = 0);
    void Shortcut(BWindow* window, char letter, uint32 modifiers = 0);
    // The window's close box.
    void CloseBox(BWindow* window);
    // The screen changes size (in units).
    void ChangeScreen(int32 width, int32 height);
    // A click of the first button at a pixel of the window on the screen.
    void ClickPixel(BWindow* window, int32 x, int32 y);

    // The interface scale the screen runs at.
    int32 Scale() const { return fScale; }
    // What the screen shows of a window (0xAARRGGBB), after the last present: at a unit (its
    // block's top left pixel), and at a pixel of the screen.
    uint32 Pixel(BWindow* window, int32 x, int32 y) const;
    uint32 ScreenPixel(BWindow* window, int32 x, int32 y) const;
    // The 68-byte block of the pointer the screen shows.
    CursorData Pointer() const;
    // The pointer as the screen shows it, magnified.
    PointerImage ShownPointer() const;
    // Every block the screen was given as the pointer since the last clearing, oldest first (the
    // newest HeadlessBackend::kCursorHistoryLength of them). The display server hands each one
    // on in order, so every frame of an animation is here.
    std::vector<CursorData> PointerHistory() const;
    // Clears the history once the server has handed on every pointer asked for before the call
    // (they travel through its queue, so one set just before would otherwise arrive after).
    void ClearPointerHistory();
    HeadlessBackend& Screen() const { return *fScreen; }
    int32 NativeId(BWindow* window) const;
    // The native window's record (place, size, shown) on the screen.
    HeadlessBackend::WindowState NativeState(BWindow* window) const;

    // Writes what the screen shows of the window to a PNG file named name in the folder of
    // TALLIS_DUMP_DIR, when that variable is set.
    void Dump(BWindow* window, const char* name) const;

private:
    // Positions in units are turned into the screen's pixels unless inPixels says they are.
    void Inject(DisplayEvent event, bool inPixels = false);

    HeadlessBackend* fScreen;
    int32 fScale;
    std::atomic<BApplication*> fApp;
    std::thread fThread;
    std::atomic<bool> fEnded;
    // Held while the application is deleted at the end of its loop (fApp is null afterwards),
    // and by the look-ups that go through it.
    mutable std::mutex fEndLock;
    uint32 fButtons;
    int32 fPressedWindow;
    // The runner's input clock: the time of the last event and of the last press, and whether
    // the next press completes a double click.
    bigtime_t fLastWhen;
    bigtime_t fLastPress;
    bool fSecondPress;
};
