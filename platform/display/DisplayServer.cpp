// The display server's thread, its command queue, and the events it turns into messages.
#include "platform/display/DisplayServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/app/MessagePrivate.h"
#include "platform/display/ComposeCache.h"
#include "platform/display/InputMethodDeferral.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/display/sdl/SdlBackend.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/entry_ref.h"
#include "platform/support/AppIdentity.h"
#include "platform/support/Debug.h"

namespace {

// About 60 presents a second at most: drawing faster than that is never seen.
const bigtime_t kPresentInterval = 16000;
// Changes this small (a painted cell, a caret) show at once, whatever the rate: they cost
// little to copy, and the user waits for each of them.
const int64 kSmallPresent = 64 * 64;
// Presses this close together, in time and place, count as one double (or triple) click.
const bigtime_t kClickInterval = 500000;
// Measured on each axis by itself, in the event's pixels: a press 4 across and 4 down from the
// last still counts, one 5 away on either axis starts again at one click.
const int32 kClickDistance = 4;

// Guards gInstance and gFactory. Start holds it while it builds the server, so a factory must not
// call back into Start, Get or Running: the mutex is not recursive.
std::mutex gInstanceLock;
DisplayServer* gInstance = nullptr;
DisplayServer::BackendFactory gFactory;

std::unique_ptr<Backend> DefaultBackend()
{
    const char* display = app_setting("DISPLAY");
    if (display != nullptr && strcmp(display, "headless") == 0)
        return std::unique_ptr<Backend>(new HeadlessBackend(1024, 768));
    // Before SDL opens the display in the server's thread, while the program is still one
    // thread (the application's constructor starts the server first): both set environment
    // variables that Xlib reads as the display and its input method open.
    keep_compose_table();
    defer_input_method();
    return make_sdl_backend();
}

} // namespace

// The factory is read only when Start builds a server, so one set while a server exists takes
// effect after Shutdown and another Start. An empty function brings DefaultBackend back.
void DisplayServer::SetBackendFactory(BackendFactory factory)
{
    std::lock_guard<std::mutex> guard(gInstanceLock);
    gFactory = std::move(factory);
}

// The test and the construction share one lock, so threads that start together get a single
// server. It returns as soon as the display thread is launched, without waiting for the display to
// open.
void DisplayServer::Start()
{
    std::lock_guard<std::mutex> guard(gInstanceLock);
    if (gInstance != nullptr)
        return;
    gInstance = new DisplayServer(gFactory ? gFactory() : DefaultBackend());
}

// Starts the server if need be and blocks until Loop has reported how Open went. It returns only
// when the display is open; a failure ends the process with status 1.
DisplayServer& DisplayServer::Get()
{
    Start();
    DisplayServer* server = Running();
    std::unique_lock<std::mutex> guard(server->fLock);
    server->fReadyCondition.wait(guard, [server] { return server->fReady; });
    if (!server->fOpened) {
        // The reason is copied and the lock released before the slow part, so that other threads
        // waiting on the condition can wake and see the failure too.
        const std::string why = server->fOpenError;
        guard.unlock();
        // One caller says why and ends the program; any other waits here meanwhile.
        static std::mutex exiting;
        exiting.lock();
        fprintf(stderr, "%s: cannot open the display: %s.\n", program_invocation_short_name,
                why.c_str());
        // The server's thread has ended its loop; it is joined, so that no thread is left
        // behind as the program exits.
        if (server->fThread.joinable() && server->fThread.get_id() != std::this_thread::get_id())
            server->fThread.join();
        exit(1);
    }
    return *server;
}

// For callers that need not wait for the display: commands queued now stay in fCommands until Loop
// has opened the backend and reaches its first round.
DisplayServer& DisplayServer::Starting()
{
    Start();
    return *Running();
}

DisplayServer* DisplayServer::Running()
{
    std::lock_guard<std::mutex> guard(gInstanceLock);
    return gInstance;
}

// The pointer is cleared under the lock but the server deleted outside it: the destructor joins
// the display thread, and anything there that needed gInstanceLock would otherwise never finish.
void DisplayServer::Shutdown()
{
    DisplayServer* server;
    {
        std::lock_guard<std::mutex> guard(gInstanceLock);
        server = gInstance;
        gInstance = nullptr;
    }
    delete server;
}

// Testing the pointer and queueing under one lock keeps Shutdown from deleting the server in
// between, which calling Running and then DestroyWindow would not.
void DisplayServer::DestroyWindowIfRunning(int32 id)
{
    // Queueing holds the server's queue mutex and wakes the backend, both inside this lock:
    // the lock order is this one, then the queue's, then the backend's.
    std::lock_guard<std::mutex> guard(gInstanceLock);
    if (gInstance != nullptr)
        gInstance->DestroyWindow(id);
}

// The thread starts in the body, once the members are initialised, because Loop uses them at once.
DisplayServer::DisplayServer(std::unique_ptr<Backend> backend) : fBackend(std::move(backend))
{
    fThread = std::thread([this] { Loop(); });
}

// The flag is set before the wake, so a Loop sleeping without a time limit returns and finds it.
// Commands still queued when Loop sees the flag are not run.
DisplayServer::~DisplayServer()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fStopping = true;
    }
    fBackend->Wake();
    if (fThread.joinable())
        fThread.join();
}

// Body of the display thread, which opens, uses and closes the backend. Each round waits, runs
// queued commands, dispatches the events, gathers the present requests and presents what is due.
// Commands go before events, so an event for a window that was just destroyed finds no entry and
// is dropped.
void DisplayServer::Loop()
{
    std::string error;
    const status_t status = fBackend->Open(error);
    {
        std::lock_guard<std::mutex> guard(fLock);
        // The result is stored under the same lock as fReady, so Get cannot see a ready server
        // without its outcome or its screen size.
        fReady = true;
        fOpened = status == B_OK;
        fOpenError = error.empty() ? "no reason given" : error;
        if (fOpened) {
            fBackend->GetScreenSize(fScreenWidth, fScreenHeight);
            fScreenDepth = fBackend->GetScreenDepth();
        }
    }
    fReadyCondition.notify_all();
    if (status != B_OK)
        return;

    std::vector<DisplayEvent> events;
    for (;;) {
        bigtime_t timeout;
        {
            std::lock_guard<std::mutex> guard(fLock);
            if (fStopping)
                break;
            // Work that came in during the last round makes the timeout 0: the backend's events
            // are collected without sleeping. Only a round with nothing in hand and nothing
            // pending counts as waiting for IsIdle.
            const bool inHand = !fCommands.empty() || !fPresentRequests.empty();
            timeout = inHand ? 0 : WaitTimeout(system_time());
            fWaiting = !inHand && fPresentPending.empty();
        }
        events.clear();
        fBackend->WaitEvents(timeout, events);
        {
            std::lock_guard<std::mutex> guard(fLock);
            fWaiting = false;
        }
        RunCommands();
        for (const DisplayEvent& event : events)
            Dispatch(event);
        {
            std::lock_guard<std::mutex> guard(fLock);
            // fPresentRequests is shared with the threads that draw and needs the lock;
            // fPresentPending is used by the display thread alone. Both hold an id once, so a
            // window that asks ten times in a round is presented once.
            for (int32 id : fPresentRequests)
                fPresentPending.insert(id);
            fPresentRequests.clear();
        }
        PresentDue(system_time());
    }
    for (auto& entry : fWindows)
        fBackend->DestroyWindow(entry.first);
    fWindows.clear();
    fBackend->Close();
}

// Nothing pending means no time limit (-1). Otherwise it is the rest of the interval: with the
// last present at 100000, a call at 110000 gives 6000, and one at 120000 gives 0 rather than a
// negative number, which would mean no limit.
bigtime_t DisplayServer::WaitTimeout(bigtime_t now) const
{
    if (fPresentPending.empty())
        return -1;
    return std::max<bigtime_t>(0, fLastPresent + kPresentInterval - now);
}

// Hands work from any thread to the display thread, in the order queued. The wake follows the
// push, so the round that it starts finds the command.
void DisplayServer::Queue(std::function<void()> command)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fCommands.push_back(std::move(command));
    }
    fBackend->Wake();
}

void DisplayServer::RunCommands()
{
    std::deque<std::function<void()>> commands;
    {
        std::lock_guard<std::mutex> guard(fLock);
        // The queue is swapped out so that the commands run without fLock, which several of them
        // take themselves. A command queued by one of them waits for the next round.
        commands.swap(fCommands);
    }
    for (const auto& command : commands)
        command();
}

// Returns the link before the native window exists. Calls made with its id queue up behind the
// creation, so they find the window; if the backend cannot make it, no entry is added and they do
// nothing.
std::shared_ptr<WindowLink> DisplayServer::CreateWindow(const BMessenger& target,
                                                        const NativeWindowSetup& setup)
{
    int32 id;
    {
        std::lock_guard<std::mutex> guard(fLock);
        id = fNextId++;
    }
    auto link = std::make_shared<WindowLink>(id, target, setup.width, setup.height);
    Queue([this, link, setup] {
        if (!fBackend->CreateWindow(link->Id(), setup))
            return;
        Window& window = fWindows[link->Id()];
        window.link = link;
        window.setup = setup;
    });
    return link;
}

// Destroying an id twice is harmless, as the second command finds no entry. The order and the
// active window change under fLock because FrontWindow and ActiveWindow read them from other
// threads.
void DisplayServer::DestroyWindow(int32 id)
{
    Queue([this, id] {
        if (fWindows.erase(id) == 0)
            return;
        fBackend->DestroyWindow(id);
        fPresentPending.erase(id);
        std::lock_guard<std::mutex> guard(fLock);
        RemoveFromOrder(id);
        if (fActive == id)
            fActive = 0;
    });
}

// Showing a window that is already shown does nothing, so it does not bring it forward. Hiding
// takes it out of the order but leaves fActive alone, which changes with the Deactivated event or
// when the window is destroyed.
void DisplayServer::ShowWindow(int32 id, bool show)
{
    Queue([this, id, show] {
        auto found = fWindows.find(id);
        if (found == fWindows.end() || found->second.shown == show)
            return;
        Window& window = found->second;
        window.shown = show;
        fBackend->ShowWindow(id, show);
        if (show) {
            // Whatever the window drew while hidden is shown with it, at once.
            MarkAllDirty(window);
            Present(window);
        }
        std::lock_guard<std::mutex> guard(fLock);
        if (show)
            SetFront(id);
        else
            RemoveFromOrder(id);
    });
}

void DisplayServer::RaiseWindow(int32 id)
{
    Queue([this, id] {
        auto found = fWindows.find(id);
        if (found == fWindows.end() || !found->second.shown)
            return;
        // Restoring comes first, since a raise alone leaves a minimised window an icon. fActive is
        // not set here: it follows the backend's Activated event.
        fBackend->RestoreWindow(id);
        fBackend->RaiseWindow(id);
        std::lock_guard<std::mutex> guard(fLock);
        SetFront(id);
    });
}

void DisplayServer::MoveWindow(int32 id, int32 x, int32 y)
{
    Queue([this, id, x, y] {
        auto found = fWindows.find(id);
        if (found == fWindows.end())
            return;
        // The position is kept because DispatchDrop adds it to the drop point to get a place on
        // the screen.
        found->second.setup.x = x;
        found->second.setup.y = y;
        fBackend->MoveWindow(id, x, y);
    });
}

void DisplayServer::ResizeWindow(int32 id, int32 width, int32 height)
{
    Queue([this, id, width, height] {
        auto found = fWindows.find(id);
        if (found == fWindows.end())
            return;
        found->second.setup.width = width;
        found->second.setup.height = height;
        fBackend->ResizeWindow(id, width, height);
        // A resized native window may have dropped what it showed: show all of it again.
        ShowAllAgain(found->second);
    });
}

void DisplayServer::SetTitle(int32 id, const std::string& title)
{
    Queue([this, id, title] {
        auto found = fWindows.find(id);
        if (found == fWindows.end())
            return;
        found->second.setup.title = title;
        fBackend->SetTitle(id, title);
    });
}

void DisplayServer::SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                                  int32 maxHeight)
{
    Queue([this, id, minWidth, minHeight, maxWidth, maxHeight] {
        if (fWindows.count(id) != 0)
            fBackend->SetSizeLimits(id, minWidth, minHeight, maxWidth, maxHeight);
    });
}

// A window cannot own itself. The new owner counts from the next SetFront on; the present order is
// not rearranged.
void DisplayServer::SetOwner(int32 id, int32 owner)
{
    Queue([this, id, owner] {
        auto found = fWindows.find(id);
        if (found == fWindows.end() || owner == id)
            return;
        found->second.setup.owner = owner;
        fBackend->SetOwner(id, owner);
    });
}

// Requests go into a set rather than the command queue, so a thread that draws often does not pile
// up work. What to copy is read from the window's link when it is presented.
void DisplayServer::RequestPresent(int32 id)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fPresentRequests.insert(id);
    }
    fBackend->Wake();
}

// Reads exactly kCursorDataSize bytes from block and copies them before returning, so the caller
// may reuse its memory. Cursor gives the new block at once, even before the display thread has
// shown it.
void DisplayServer::SetCursor(const uint8* block)
{
    CursorData copy;
    memcpy(copy.data(), block, copy.size());
    {
        std::lock_guard<std::mutex> guard(fLock);
        fCursor = copy;
    }
    Queue([this, copy] { fBackend->SetCursor(copy.data()); });
}

void DisplayServer::StartTextInput()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        // Tested and set under one lock, so the backend is asked once however many threads or text
        // fields call.
        if (fTextInputStarted)
            return;
        fTextInputStarted = true;
    }
    Queue([this] { fBackend->StartTextInput(); });
}

void DisplayServer::SetClipboardText(const std::string& text)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        // Kept for ClipboardText, which falls back on it when the display thread does not answer
        // in time.
        fCopiedText = text;
    }
    Queue([this, text] { fBackend->SetClipboardText(text); });
}

// Blocks the caller while the display thread asks the backend, for three seconds at most. After
// that it gives the text this program last copied, which is empty if it copied none.
std::string DisplayServer::ClipboardText()
{
    ALWAYS_ASSERT(std::this_thread::get_id() != fThread.get_id(),
                  "the display thread cannot wait for its own answer");
    // The answer lives apart from the caller, so one that comes after the caller gave up
    // has somewhere to go.
    struct Answer
    {
        std::mutex lock;
        std::condition_variable done;
        bool given = false;
        std::string text;
    };
    auto answer = std::make_shared<Answer>();
    Queue([this, answer] {
        std::string text = fBackend->ClipboardText();
        std::lock_guard<std::mutex> guard(answer->lock);
        answer->text = std::move(text);
        answer->given = true;
        answer->done.notify_all();
    });
    std::unique_lock<std::mutex> guard(answer->lock);
    // The predicate covers an answer given before the wait began as well as a wake without one.
    if (answer->done.wait_for(guard, std::chrono::seconds(3), [&] { return answer->given; }))
        return answer->text;
    guard.unlock();
    std::lock_guard<std::mutex> own(fLock);
    return fCopiedText;
}

CursorData DisplayServer::Cursor() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fCursor;
}

BRect DisplayServer::ScreenFrame() const
{
    std::lock_guard<std::mutex> guard(fLock);
    // The right and bottom edges are the last pixels, not one past them: a screen of 1024 by 768
    // gives (0, 0, 1023, 767).
    return BRect(0, 0, float(fScreenWidth - 1), float(fScreenHeight - 1));
}

int32 DisplayServer::ScreenDepth() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fScreenDepth;
}

uint32 DisplayServer::Modifiers() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fModifiers;
}

int32 DisplayServer::ActiveWindow() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fActive;
}

// The front window may differ from the active one for a while: RaiseWindow changes the order at
// once, the focus only when the backend reports it. 0 when no window is in the order.
int32 DisplayServer::FrontWindow() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fOrder.empty() ? 0 : fOrder.front();
}

// fWaiting alone is not enough: a command or request may already be queued while Loop has yet to
// wake for it.
bool DisplayServer::IsIdle() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fWaiting && fCommands.empty() && fPresentRequests.empty();
}

// Runs on the display thread with fLock held, as it reads fWindows and changes fOrder. With D1 and
// D2 owned by A and the order B, D1, D2, A, raising A gives A, B, D1, D2; the walk from the back
// collects D2, then D1, and putting each in front ends with D1, D2, A, B.
void DisplayServer::SetFront(int32 id)
{
    RemoveFromOrder(id);
    fOrder.insert(fOrder.begin(), id);
    // The shown windows that it owns go in front of it, keeping their order among themselves.
    std::vector<int32> owned;
    for (auto it = fOrder.rbegin(); it != fOrder.rend(); ++it) {
        auto found = fWindows.find(*it);
        if (*it != id && found != fWindows.end() && found->second.setup.owner == id)
            owned.push_back(*it);
    }
    for (int32 window : owned) {
        RemoveFromOrder(window);
        fOrder.insert(fOrder.begin(), window);
    }
}

// The caller holds fLock. An id that is not in the order changes nothing.
void DisplayServer::RemoveFromOrder(int32 id)
{
    fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
}

// The id must be in fWindows, or at() throws. A modal window is never blocked, even by another
// modal one, so the first shown modal window found settles the answer.
bool DisplayServer::BlockedByModal(int32 id) const
{
    // While a modal window of the application is shown, the other windows take no input.
    for (const auto& entry : fWindows) {
        if (entry.second.shown && entry.second.setup.modal)
            return entry.first != id && !fWindows.at(id).setup.modal;
    }
    return false;
}

void DisplayServer::Dispatch(const DisplayEvent& event)
{
    if (event.type == DisplayEventType::ScreenChanged) {
        // The event carries the new size but not the depth, so the backend is asked for it.
        const int32 depth = fBackend->GetScreenDepth();
        {
            std::lock_guard<std::mutex> guard(fLock);
            fScreenWidth = event.width;
            fScreenHeight = event.height;
            fScreenDepth = depth;
        }
        BMessage message(B_SCREEN_CHANGED);
        message.AddRect("frame", BRect(0, 0, float(event.width - 1), float(event.height - 1)));
        message.AddInt32("mode", int32(color_space_for_depth(depth)));
        for (auto& entry : fWindows)
            entry.second.link->Target().SendMessage(&message);
        return;
    }
    // The window may have been destroyed by a command earlier in this round; its events then go
    // nowhere.
    auto found = fWindows.find(event.window);
    if (found == fWindows.end())
        return;
    Window& window = found->second;
    BMessage message;
    switch (event.type) {
    case DisplayEventType::MouseDown:
    case DisplayEventType::MouseUp:
    case DisplayEventType::MouseMoved:
    case DisplayEventType::MouseLeft:
        DispatchMouse(window, event);
        return;
    case DisplayEventType::KeyDown:
    case DisplayEventType::KeyUp:
        DispatchKey(window, event);
        return;
    case DisplayEventType::FileDropped:
        DispatchDrop(window, event);
        return;
    case DisplayEventType::Wheel:
        if (BlockedByModal(event.window))
            return;
        message.what = B_MOUSE_WHEEL_CHANGED;
        message.AddFloat("be:wheel_delta_x", event.wheelX);
        message.AddFloat("be:wheel_delta_y", event.wheelY);
        break;
    case DisplayEventType::Activated:
    case DisplayEventType::Deactivated: {
        const bool active = event.type == DisplayEventType::Activated;
        {
            std::lock_guard<std::mutex> guard(fLock);
            // When the focus passes from one window to another, the second's Activated may come
            // before the first's Deactivated. Clearing fActive only if it still names the losing
            // window keeps the late event from wiping out the new one.
            if (active) {
                fActive = event.window;
                SetFront(event.window);
            } else if (fActive == event.window) {
                fActive = 0;
            }
        }
        message.what = B_WINDOW_ACTIVATED;
        message.AddBool("active", active);
        break;
    }
    case DisplayEventType::Moved:
        window.setup.x = event.x;
        window.setup.y = event.y;
        message.what = B_WINDOW_MOVED;
        message.AddPoint("where", BPoint(float(event.x), float(event.y)));
        break;
    case DisplayEventType::Resized:
        window.setup.width = event.width;
        window.setup.height = event.height;
        ShowAllAgain(window);
        message.what = B_WINDOW_RESIZED;
        // Sent as the distance between the first and last pixel, as BRect measures: 640 pixels of
        // content go out as 639.
        message.AddInt32("width", event.width - 1);
        message.AddInt32("height", event.height - 1);
        break;
    case DisplayEventType::CloseRequested:
        if (BlockedByModal(event.window))
            return;
        message.what = B_QUIT_REQUESTED;
        break;
    case DisplayEventType::Exposed:
        // An uncovered window is shown again at once: nothing has drawn, so nothing floods.
        MarkAllDirty(window);
        Present(window);
        return;
    // Handled before the switch; named here so that the switch covers each event type.
    case DisplayEventType::ScreenChanged:
        return;
    }
    // Reached by the cases that break. Mouse, key and drop events have returned by now, their
    // messages having been built and sent by their own methods.
    message.AddInt64("when", event.when);
    window.link->Target().SendMessage(&message);
}

void DisplayServer::DispatchMouse(Window& window, const DisplayEvent& event)
{
    const int32 id = window.link->Id();
    {
        // Recorded before the modal test, so Modifiers stays right even when the event itself is
        // withheld from the window.
        std::lock_guard<std::mutex> guard(fLock);
        fModifiers = event.modifiers;
    }
    if (BlockedByModal(id)) {
        // A click on a window behind a modal one brings the modal one forward instead, restored
        // if the user minimised it (else nothing on the screen would take input).
        if (event.type == DisplayEventType::MouseDown) {
            for (auto& entry : fWindows) {
                if (entry.second.shown && entry.second.setup.modal) {
                    fBackend->RestoreWindow(entry.first);
                    fBackend->RaiseWindow(entry.first);
                }
            }
        }
        return;
    }
    BPoint where(float(event.x), float(event.y));
    // Leaving the window happens where the pointer last was in it.
    if (event.type == DisplayEventType::MouseLeft)
        window.link->GetMouse(&where, nullptr);
    window.link->SetMouse(where, event.buttons);

    BMessage message(B_MOUSE_MOVED);
    if (event.type == DisplayEventType::MouseDown) {
        message.what = B_MOUSE_DOWN;
        // Each press is compared with the one before it, not with the first: presses at 1000000,
        // 1300000 and 1700000 in one place count 1, 2 and 3, and one at 2300000, 600000 later, is
        // 1 again.
        const bool again = event.when - window.lastDown <= kClickInterval &&
                           std::abs(event.x - window.downX) <= kClickDistance &&
                           std::abs(event.y - window.downY) <= kClickDistance;
        window.clicks = again ? window.clicks + 1 : 1;
        window.lastDown = event.when;
        window.downX = event.x;
        window.downY = event.y;
        message.AddInt32("clicks", window.clicks);
    } else if (event.type == DisplayEventType::MouseUp) {
        message.what = B_MOUSE_UP;
    } else if (event.type == DisplayEventType::MouseLeft) {
        message.AddBool("_exited", true);
    }
    message.AddInt64("when", event.when);
    message.AddPoint("where", where);
    message.AddInt32("buttons", int32(event.buttons));
    message.AddInt32("modifiers", int32(event.modifiers));
    window.link->Target().SendMessage(&message);
}

void DisplayServer::DispatchKey(Window& window, const DisplayEvent& event)
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fModifiers = event.modifiers;
    }
    if (BlockedByModal(window.link->Id()))
        return;
    BMessage message(event.type == DisplayEventType::KeyDown ? B_KEY_DOWN : B_KEY_UP);
    message.AddInt64("when", event.when);
    message.AddInt32("key", event.key);
    message.AddInt32("modifiers", int32(event.modifiers));
    message.AddString("bytes", event.text.c_str());
    // The text goes out twice, whole and byte by byte. The bytes are signed: the two of a UTF-8 e
    // with an acute accent, 0xC3 and 0xA9, arrive as -61 and -87.
    for (char byte : event.text)
        message.AddInt8("byte", int8(byte));
    // Through uint8, so a first byte above 127 stays positive: 0xC3 gives 195.
    message.AddInt32("raw_char", event.text.empty() ? 0 : int32(uint8(event.text[0])));
    window.link->Target().SendMessage(&message);
}

void DisplayServer::DispatchDrop(Window& window, const DisplayEvent& event)
{
    if (BlockedByModal(window.link->Id()))
        return;
    // Files dropped together arrive as one message; what no longer exists is left out.
    BMessage message(B_SIMPLE_DATA);
    for (const std::string& path : event.paths) {
        entry_ref ref;
        struct stat st;
        // lstat looks at the link and not its target, so a dropped symbolic link counts as
        // existing even when it points nowhere.
        if (lstat(path.c_str(), &st) == 0 && get_ref_for_path(path.c_str(), &ref) == B_OK)
            message.AddRef("refs", &ref);
    }
    if (message.IsEmpty())
        return;
    // The event's point is relative to the content: a drop at (20, 30) on a window at (100, 50) is
    // at (120, 80) on the screen.
    const BPoint where(float(window.setup.x + event.x), float(window.setup.y + event.y));
    MessagePrivate::SetDropped(&message, where, BPoint(0, 0));
    window.link->Target().SendMessage(&message);
}

// Called at the end of each round. A large change that comes too soon stays in fPresentPending,
// and WaitTimeout then makes the next wait end when the interval does.
void DisplayServer::PresentDue(bigtime_t now)
{
    if (fPresentPending.empty())
        return;
    // The limit is for all pending windows together: two changes of 3000 pixels each make 6000,
    // over 4096, and wait for the interval.
    const bool small = PendingPixels() <= kSmallPresent;
    if (!small && now - fLastPresent < kPresentInterval)
        return;
    bool presented = false;
    for (int32 id : fPresentPending) {
        auto found = fWindows.find(id);
        if (found != fWindows.end())
            presented = Present(found->second) || presented;
    }
    // Hidden windows are dropped from the set too. Their area stays in the link, and ShowWindow
    // presents the whole window when it is shown.
    fPresentPending.clear();
    // Only what reached the screen counts against the rate, and small changes not at all.
    if (presented && !small)
        fLastPresent = now;
}

int64 DisplayServer::PendingPixels()
{
    int64 pixels = 0;
    for (int32 id : fPresentPending) {
        auto found = fWindows.find(id);
        // Hidden windows are left out, since Present would copy nothing for them and their area
        // would make a small change look large.
        if (found == fWindows.end() || !found->second.shown)
            continue;
        found->second.link->LockPixels();
        pixels += found->second.link->DirtyPixels();
        found->second.link->UnlockPixels();
    }
    return pixels;
}

void DisplayServer::MarkAllDirty(Window& window)
{
    window.link->LockPixels();
    window.link->MarkAllDirty();
    window.link->UnlockPixels();
}

// Unlike the Exposed case, this leaves the copying to PresentDue, so a stream of resize events is
// shown no faster than the present interval allows.
void DisplayServer::ShowAllAgain(Window& window)
{
    MarkAllDirty(window);
    fPresentPending.insert(window.link->Id());
}

bool DisplayServer::Present(Window& window)
{
    // A hidden window keeps its waiting area until it is shown.
    if (!window.shown)
        return false;
    std::vector<clipping_rect> rects;
    // The pixel lock is held from taking the rectangles until the backend has copied them, so both
    // belong to the same state of the buffer.
    window.link->LockPixels();
    window.link->TakeDirty(rects);
    if (!rects.empty())
        fBackend->Present(window.link->Id(), window.link->Pixels(), rects);
    window.link->UnlockPixels();
    // False when there was nothing to copy, so that PresentDue does not start a new interval for
    // it.
    return !rects.empty();
}
