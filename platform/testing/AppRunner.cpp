// The harness of GUI tests: an application on the in-memory screen, and a user's input.
#include "platform/testing/AppRunner.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/app/BApplication.h"
#include "platform/app/LooperRegistry.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/WindowLink.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/support/BAutolock.h"
#include "platform/testing/DumpPng.h"

namespace {

// Runs an application on its own thread against an in-memory screen and plays the user. The input
// methods fill a DisplayEvent and pass it to Inject, which turns units into pixels, stamps a time
// and hands it to the screen; they return without waiting for the effect, so a test calls WaitIdle
// before it looks. fButtons and fPressedWindow carry the held press from one call to the next and
// to the destructor. fEndLock guards the application's deletion against look-ups made from the
// test's thread. Start comes once, before input or look-ups.
int32 Round(float value)
{
    // The cast cuts towards zero, so the half is added away from it: 2.5 becomes 3 and -2.5
    // becomes -3.
    return int32(value >= 0 ? value + 0.5f : value - 0.5f);
}

} // namespace

AppRunner::AppRunner(int32 screenWidth, int32 screenHeight, int32 scale)
    : fScreen(nullptr), fScale(std::max(scale, int32(1))), fApp(nullptr), fEnded(false),
      fButtons(0), fPressedWindow(0), fLastWhen(0), fLastPress(0), fSecondPress(false)
{
    // An earlier server goes first; scale and factory must both be set before Get() below brings
    // up the new one.
    DisplayServer::Shutdown();
    // The scale is always given, so that the tests never follow the settings of the desktop
    // they run on.
    DisplayServer::SetNextScale(fScale);
    // At scale 2 a screen of 1024 x 768 units has 2048 x 1536 pixels. The factory wraps this
    // pointer in a unique_ptr, so whoever calls it owns the screen and fScreen merely borrows it;
    // the factory can therefore serve one call only.
    HeadlessBackend* screen = new HeadlessBackend(screenWidth * fScale, screenHeight * fScale);
    fScreen = screen;
    DisplayServer::SetBackendFactory([screen] { return std::unique_ptr<Backend>(screen); });
    DisplayServer::Get();
}

AppRunner::~AppRunner()
{
    // A test that stopped with a button held would leave a tracking loop waiting for its
    // release, and the window locked for good.
    if (fButtons != 0 && fPressedWindow != 0) {
        DisplayEvent release;
        release.type = DisplayEventType::MouseUp;
        release.window = fPressedWindow;
        Inject(release);
    }
    if (fThread.joinable()) {
        {
            // The application may be quitting by itself meanwhile: it is deleted only under
            // this lock, so it is still there when it is told to quit.
            std::lock_guard<std::mutex> guard(fEndLock);
            if (!fEnded && fApp != nullptr && fApp.load()->Lock())
                fApp.load()->Quit();
        }
        // Joined after fEndLock is released: the application's thread takes that lock once Run
        // returns, and would wait for ever if it were held here.
        fThread.join();
    }
    // The server goes after the application's thread has ended. The factory is cleared since it
    // still holds the pointer to this runner's screen.
    DisplayServer::Shutdown();
    DisplayServer::SetBackendFactory(nullptr);
    DisplayServer::SetNextScale(0);
}

void AppRunner::Start(const std::function<BApplication*()>& make,
                      const std::vector<std::string>& arguments)
{
    std::mutex lock;
    std::condition_variable made;
    bool ready = false;
    // make is copied, while lock, made, ready and arguments are reached by reference in Start's
    // frame, so Start has to stay until the thread is done with them. The application is made here
    // because its loop runs on this same thread.
    fThread = std::thread([&, make] {
        BApplication::SetArguments(arguments);
        BApplication* app = make();
        {
            std::lock_guard<std::mutex> guard(lock);
            fApp = app;
            ready = true;
        }
        made.notify_one();
        app->Run();
        // Held to the end of the thread function, so whoever takes fEndLock finds either a live
        // application or null. Ended() reads fEnded without the lock and can be true while the
        // delete is still under way.
        std::lock_guard<std::mutex> guard(fEndLock);
        fEnded = true;
        delete app;
        fApp = nullptr;
    });
    std::unique_lock<std::mutex> guard(lock);
    // The predicate covers a thread that was quicker: if ready was set before this wait began, the
    // notification has passed and nothing else would wake it.
    made.wait(guard, [&] { return ready; });
    guard.unlock();
    // The object exists now but its loop may not have begun, and idleness would mean little before
    // it does. A null fApp ends the wait too, for an application that quit at once.
    WaitFor([this] {
        std::lock_guard<std::mutex> guard(fEndLock);
        return fApp == nullptr || fApp.load()->Thread() >= 0;
    });
    WaitIdle();
}

bool AppRunner::Ended() const
{
    return fEnded;
}

bool AppRunner::WaitIdle(bigtime_t timeout)
{
    // Work moves between the display and the loopers by queues, so everything is done once
    // both sides are found quiet around a look at the loopers, twice in a row.
    auto displayQuiet = [this] {
        // With no server running the display never counts as quiet, so WaitIdle then runs to its
        // timeout and returns false.
        DisplayServer* server = DisplayServer::Running();
        return server != nullptr && server->IsIdle() && fScreen->IsQuiet();
    };
    int32 quietRounds = 0;
    return WaitFor(
        [&] {
            const bool quiet = displayQuiet() && LooperRegistry::AllIdle() && displayQuiet();
            // One busy look starts the count again: quiet, busy, quiet, quiet succeeds at the
            // fourth look, not the third.
            quietRounds = quiet ? quietRounds + 1 : 0;
            return quietRounds >= 2;
        },
        timeout);
}

bool AppRunner::WaitLooperIdle(const BLooper* looper, bigtime_t timeout)
{
    return WaitFor([&] { return LooperRegistry::IsIdle(looper); }, timeout);
}

bool AppRunner::WaitFor(const std::function<bool()>& condition, bigtime_t timeout)
{
    const bigtime_t deadline = system_time() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0,
    // and one that comes true during the last pause still counts.
    while (!condition()) {
        if (system_time() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

void AppRunner::VisitWindows(const std::function<bool(BWindow*)>& visit)
{
    BApplication::VisitWindows(visit);
}

std::vector<BWindow*> AppRunner::ListedWindows()
{
    return BApplication::Windows();
}

bool AppRunner::LockIfListed(BWindow* window, bigtime_t timeout)
{
    const bigtime_t deadline = system_time() + timeout;
    for (;;) {
        // Found in the list and locked without waiting, both under the list's lock: the window
        // is alive, and stays so while it is locked.
        bool listed = false;
        bool locked = false;
        BApplication::VisitWindows([&](BWindow* each) {
            // Only addresses are compared until the window is found in the list, so a pointer to a
            // deleted window is not followed.
            if (each != window)
                return true;
            listed = true;
            // A timeout of 0, because waiting here would keep the list locked for as long as
            // another thread holds the window.
            locked = window->LockWithTimeout(0) == B_OK;
            return false;
        });
        // A window that is not listed ends the wait at once with false; one locked elsewhere is
        // tried again until the deadline. On true the caller holds the window's lock and must
        // unlock it.
        if (locked || !listed || system_time() >= deadline)
            return locked;
        snooze(1000);
    }
}

BWindow* AppRunner::FindWindow(const char* title) const
{
    // Titles are read without the windows' locks: a window that waits for an alert's answer
    // keeps its lock for as long as the alert shows.
    std::lock_guard<std::mutex> guard(fEndLock);
    // fEndLock is taken before the window list's lock. A visitor run by VisitWindows must not call
    // FindWindow or the other look-ups that take fEndLock, as that would reverse the order.
    BWindow* found = nullptr;
    if (fApp == nullptr)
        return found;
    BApplication::VisitWindows([&](BWindow* window) {
        if (std::string(window->Title()) == title)
            found = window;
        return found == nullptr;
    });
    return found;
}

int32 AppRunner::CountWindows() const
{
    std::lock_guard<std::mutex> guard(fEndLock);
    return fApp != nullptr ? fApp.load()->CountWindows() : 0;
}

BView* AppRunner::FindView(BWindow* window, const char* name) const
{
    BAutolock lock(window);
    // The lock is released on return, so the view comes back unlocked. Null means either that no
    // view has the name or that the window could not be locked.
    return lock.IsLocked() ? window->FindView(name) : nullptr;
}

BPoint AppRunner::InWindow(BView* view, BPoint point) const
{
    BAutolock lock(view->Window());
    // If the window cannot be locked the point comes back unconverted, still in the view's
    // coordinates.
    return lock.IsLocked() ? view->ConvertToWindow(point) : point;
}

int32 AppRunner::NativeId(BWindow* window) const
{
    return window->Link()->Id();
}

void AppRunner::Inject(DisplayEvent event, bool inPixels)
{
    // At scale 2 the unit (10, 5) becomes the pixel (20, 10), the top left of its block. The event
    // is a copy, so a caller that sends the same one twice, as Type does, does not have it scaled
    // twice.
    if (!inPixels && event.type != DisplayEventType::ScreenChanged) {
        event.x *= fScale;
        event.y *= fScale;
    }
    // Presses are told apart by their times: the double-click interval is half a second.
    const bigtime_t kApart = 600000;
    const bigtime_t kTogether = 100000;
    bigtime_t when = std::max(system_time(), fLastWhen + 1);
    if (event.type == DisplayEventType::MouseDown) {
        // The second press of a double click comes soon after the first in this clock even
        // when the test was held up between them.
        when = fSecondPress ? fLastPress + kTogether : std::max(when, fLastPress + kApart);
        fSecondPress = false;
        fLastPress = when;
    }
    // The second press is timed from the first one and can fall before events already sent; the
    // maximum keeps fLastWhen from dropping with it.
    fLastWhen = std::max(fLastWhen, when);
    event.when = when;
    fScreen->Inject(event);
}

void AppRunner::MouseDown(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers)
{
    // Recorded before the event is sent, so that moves carry the buttons and the destructor can
    // release them in the right window. A second press replaces the held buttons, it does not add
    // to them.
    fButtons = buttons;
    fPressedWindow = NativeId(window);
    DisplayEvent event;
    event.type = DisplayEventType::MouseDown;
    event.window = NativeId(window);
    event.x = Round(where.x);
    event.y = Round(where.y);
    event.buttons = buttons;
    event.modifiers = modifiers;
    Inject(event);
}

void AppRunner::MouseMove(BWindow* window, BPoint where)
{
    DisplayEvent event;
    event.type = DisplayEventType::MouseMoved;
    event.window = NativeId(window);
    event.x = Round(where.x);
    event.y = Round(where.y);
    event.buttons = fButtons;
    Inject(event);
}

void AppRunner::MouseUp(BWindow* window, BPoint where)
{
    // All buttons are released together. fPressedWindow may keep its old value, since the
    // destructor looks at fButtons first.
    fButtons = 0;
    DisplayEvent event;
    event.type = DisplayEventType::MouseUp;
    event.window = NativeId(window);
    event.x = Round(where.x);
    event.y = Round(where.y);
    Inject(event);
}

void AppRunner::MouseLeave(BWindow* window)
{
    DisplayEvent event;
    event.type = DisplayEventType::MouseLeft;
    event.window = NativeId(window);
    event.buttons = fButtons;
    Inject(event);
}

void AppRunner::Wheel(BWindow* window, float notches)
{
    DisplayEvent event;
    event.type = DisplayEventType::Wheel;
    event.window = NativeId(window);
    event.buttons = fButtons;
    event.wheelY = notches;
    Inject(event);
}

void AppRunner::Drop(BWindow* window, BPoint where, const std::vector<std::string>& paths)
{
    DisplayEvent event;
    event.type = DisplayEventType::FileDropped;
    event.window = NativeId(window);
    event.x = int32(where.x);
    event.y = int32(where.y);
    event.paths = paths;
    Inject(event);
}

void AppRunner::Click(BWindow* window, BPoint where, uint32 modifiers)
{
    // The pointer is moved first, so the window learns where it is before the press arrives.
    MouseMove(window, where);
    MouseDown(window, where, B_PRIMARY_MOUSE_BUTTON, modifiers);
    MouseUp(window, where);
}

void AppRunner::DoubleClick(BWindow* window, BPoint where)
{
    Click(window, where);
    // Set between the two clicks: Inject clears the flag at the next MouseDown, so setting it
    // earlier would spend it on the first press. The move in between leaves it alone.
    fSecondPress = true;
    Click(window, where);
}

void AppRunner::Drag(BWindow* window, BPoint from, BPoint to, int32 steps)
{
    MouseMove(window, from);
    MouseDown(window, from);
    for (int32 step = 1; step <= steps; step++) {
        // t runs from 1 / steps to 1, so a drag from 0 to 80 in 8 steps moves to 10, 20 and so on
        // up to 80. With steps of 0 the loop is skipped and nothing is divided.
        const float t = float(step) / float(steps);
        MouseMove(window, BPoint(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    MouseUp(window, to);
}

void AppRunner::Click(BView* view, BPoint where, uint32 modifiers)
{
    Click(view->Window(), InWindow(view, where), modifiers);
}

void AppRunner::Type(BWindow* window, const char* text)
{
    for (const char* each = text; *each != '\0';) {
        // One UTF-8 character at a time.
        size_t length = 1;
        // UTF-8 continuation bytes have the top bits 10. For 0xC3 0xA9 the second byte matches and
        // length becomes 2.
        while (each[length] != '\0' && (uint8(each[length]) & 0xc0) == 0x80)
            length++;
        DisplayEvent event;
        event.type = DisplayEventType::KeyDown;
        event.window = NativeId(window);
        event.text.assign(each, length);
        // Only ASCII gets a key code: 'A' is sent as the key of 'a' with Shift and the text "A". A
        // longer character is carried by its text alone.
        if (length == 1 && uint8(*each) < 0x80) {
            event.key = kKeyPrintable + std::tolower(uint8(*each));
            if (std::isupper(uint8(*each)))
                event.modifiers = B_SHIFT_KEY;
        }
        Inject(event);
        event.type = DisplayEventType::KeyUp;
        Inject(event);
        each += length;
    }
}

void AppRunner::PressKey(BWindow* window, int32 key, uint32 modifiers)
{
    DisplayEvent event;
    event.type = DisplayEventType::KeyDown;
    event.window = NativeId(window);
    event.key = key;
    event.modifiers = modifiers;
    // The text follows from the key alone; modifiers do not change it.
    event.text = bytes_for_key(key);
    Inject(event);
    event.type = DisplayEventType::KeyUp;
    Inject(event);
}

void AppRunner::Shortcut(BWindow* window, char letter, uint32 modifiers)
{
    // 'S' and 's' give the same shortcut; Shift has to be asked for in modifiers.
    PressKey(window, kKeyPrintable + std::tolower(uint8(letter)), modifiers | B_COMMAND_KEY);
}

void AppRunner::CloseBox(BWindow* window)
{
    DisplayEvent event;
    event.type = DisplayEventType::CloseRequested;
    event.window = NativeId(window);
    Inject(event);
}

void AppRunner::ChangeScreen(int32 width, int32 height)
{
    // This does not pass through Inject, so the scale is applied here.
    fScreen->ChangeScreen(width * fScale, height * fScale);
}

void AppRunner::ClickPixel(BWindow* window, int32 x, int32 y)
{
    DisplayEvent event;
    // One event serves all three steps and is sent in pixels, which reaches places Click cannot:
    // at scale 2 Click lands on even pixels only, while this can hit pixel 3.
    event.window = NativeId(window);
    event.x = x;
    event.y = y;
    event.type = DisplayEventType::MouseMoved;
    Inject(event, true);
    fButtons = B_PRIMARY_MOUSE_BUTTON;
    fPressedWindow = event.window;
    event.type = DisplayEventType::MouseDown;
    event.buttons = fButtons;
    Inject(event, true);
    fButtons = 0;
    event.type = DisplayEventType::MouseUp;
    event.buttons = 0;
    Inject(event, true);
}

uint32 AppRunner::Pixel(BWindow* window, int32 x, int32 y) const
{
    return ScreenPixel(window, x * fScale, y * fScale);
}

uint32 AppRunner::ScreenPixel(BWindow* window, int32 x, int32 y) const
{
    uint32 pixel = 0;
    fScreen->PresentedPixel(NativeId(window), x, y, pixel);
    return pixel;
}

CursorData AppRunner::Pointer() const
{
    return fScreen->Cursor();
}

PointerImage AppRunner::ShownPointer() const
{
    return fScreen->Pointer();
}

std::vector<CursorData> AppRunner::PointerHistory() const
{
    return fScreen->CursorHistory();
}

void AppRunner::ClearPointerHistory()
{
    // The result is not looked at, so the history is cleared even when the wait timed out.
    WaitFor([] {
        DisplayServer* server = DisplayServer::Running();
        return server == nullptr || server->IsIdle();
    });
    fScreen->ClearCursorHistory();
}

BAlert* AppRunner::ShownAlert() const
{
    // The walk stays under the window list's lock, so no window it looks at is deleted
    // meanwhile; a window is cast only once it shows, when it is whole.
    std::lock_guard<std::mutex> guard(fEndLock);
    BAlert* found = nullptr;
    if (fApp == nullptr)
        return found;
    BApplication::VisitWindows([&](BWindow* window) {
        if (NativeState(window).shown)
            found = dynamic_cast<BAlert*>(window);
        return found == nullptr;
    });
    return found;
}

std::string AppRunner::ShownAlertText() const
{
    // An alert's text is set when it is made and never changes.
    std::lock_guard<std::mutex> guard(fEndLock);
    // The text is copied during the walk, so the caller needs no pointer to an alert that may
    // close. An alert with an empty text looks the same as none.
    std::string text;
    if (fApp == nullptr)
        return text;
    BApplication::VisitWindows([&](BWindow* window) {
        BAlert* alert = NativeState(window).shown ? dynamic_cast<BAlert*>(window) : nullptr;
        if (alert != nullptr)
            text = alert->Text();
        return alert == nullptr;
    });
    return text;
}

BAlert* AppRunner::WaitForAlert(bigtime_t timeout) const
{
    BAlert* alert = nullptr;
    // Each try assigns alert, so after a timeout it holds the null of the last look.
    WaitFor([&] { return (alert = ShownAlert()) != nullptr; }, timeout);
    return alert;
}

HeadlessBackend::WindowState AppRunner::NativeState(BWindow* window) const
{
    HeadlessBackend::WindowState state;
    fScreen->GetWindow(NativeId(window), state);
    return state;
}

void AppRunner::Dump(BWindow* window, const char* name) const
{
    if (getenv("TALLIS_DUMP_DIR") == nullptr)
        return;
    const HeadlessBackend::WindowState state = NativeState(window);
    // A BRect includes its right and bottom edges, so a width of 200 pixels ends at 199.
    BBitmap bitmap(BRect(0, 0, float(state.setup.width - 1), float(state.setup.height - 1)),
                   B_RGB32);
    uint32* bits = static_cast<uint32*>(bitmap.Bits());
    // Rows are stepped by the bitmap's own length in pixels, 4 bytes each, which may be more than
    // the width.
    const int32 stride = bitmap.BytesPerRow() / 4;
    for (int32 y = 0; y < state.setup.height; y++) {
        for (int32 x = 0; x < state.setup.width; x++)
            fScreen->PresentedPixel(NativeId(window), x, y, bits[y * stride + x]);
    }
    dump_png(bitmap, name);
}
