// The in-memory screen: windows as records, focus handed on as a window manager would.
#include "platform/display/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Keeps windows, stacking order, focus, clipboard and cursor in memory and queues the events a
// real display would send. Calls change the records and Push events; WaitEvents hands them over in
// that order, and the query methods return copies for inspection. One mutex guards all of this.
// Public methods take it, while BringToFront, Focus, FocusNext and Push expect it held and would
// deadlock if they took it again.
DisplayEvent Event(DisplayEventType type, int32 window)
{
    DisplayEvent event;
    event.type = type;
    event.window = window;
    return event;
}

} // namespace

HeadlessBackend::HeadlessBackend(int32 width, int32 height) : fWidth(width), fHeight(height) {}

status_t HeadlessBackend::Open(std::string&)
{
    return B_OK;
}

void HeadlessBackend::Close()
{
    std::lock_guard<std::mutex> guard(fLock);
    fWindows.clear();
    fOrder.clear();
}

void HeadlessBackend::GetScreenSize(int32& width, int32& height)
{
    std::lock_guard<std::mutex> guard(fLock);
    width = fWidth;
    height = fHeight;
}

int32 HeadlessBackend::GetScreenDepth()
{
    std::lock_guard<std::mutex> guard(fLock);
    return fDepth;
}

bool HeadlessBackend::CreateWindow(int32 id, const NativeWindowSetup& setup)
{
    std::lock_guard<std::mutex> guard(fLock);
    // The window gets a record but no place in fOrder, so it cannot be hit or focused until
    // ShowWindow puts it there.
    Window& window = fWindows[id];
    window.state.setup = setup;
    window.pixels.assign(size_t(std::max(setup.width, 1)) * size_t(std::max(setup.height, 1)), 0);
    return true;
}

void HeadlessBackend::DestroyWindow(int32 id)
{
    std::lock_guard<std::mutex> guard(fLock);
    fWindows.erase(id);
    // The id must leave fOrder before FocusNext runs, whose fWindows[id] would otherwise create
    // the erased record again.
    fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
    if (fFocused == id) {
        // Cleared first so that Focus sends no Deactivated event for a window that no longer
        // exists.
        fFocused = 0;
        FocusNext();
    }
}

void HeadlessBackend::ShowWindow(int32 id, bool show)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    // Showing a window that is already shown neither raises it nor sends events; RaiseWindow does
    // that.
    if (found == fWindows.end() || found->second.state.shown == show)
        return;
    found->second.state.shown = show;
    // Hiding withdraws a minimised window too: shown again, it comes back as a window.
    found->second.state.minimized = false;
    fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
    if (show) {
        BringToFront(id);
        if (found->second.state.setup.acceptsFocus)
            Focus(id);
    } else if (fFocused == id) {
        // Sent here because FocusNext starts from no focus and may find no window to take it, yet
        // the hidden window must still learn that it lost the focus.
        Push(Event(DisplayEventType::Deactivated, id));
        fFocused = 0;
        FocusNext();
    }
}

void HeadlessBackend::RaiseWindow(int32 id)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    // Raising a minimised window leaves it an icon, as on a real screen.
    if (found == fWindows.end() || !found->second.state.shown || found->second.state.minimized)
        return;
    BringToFront(id);
    if (found->second.state.setup.acceptsFocus)
        Focus(id);
}

void HeadlessBackend::BringToFront(int32 id)
{
    fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
    fOrder.insert(fOrder.begin(), id);
    // Collected back to front, then each put at the front, so the owned windows keep their order.
    // With 5, 3, 7, 2 and both 5 and 3 owned by 2, raising 2 gives 2, 5, 3, 7, then 3, 2, 5, 7,
    // then 5, 3, 2, 7. The separate list is needed because moving entries invalidates the
    // iterators. Only windows owned directly by this one follow.
    std::vector<int32> owned;
    for (auto it = fOrder.rbegin(); it != fOrder.rend(); ++it) {
        auto found = fWindows.find(*it);
        if (*it != id && found != fWindows.end() && found->second.state.setup.owner == id)
            owned.push_back(*it);
    }
    for (int32 window : owned) {
        fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), window), fOrder.end());
        fOrder.insert(fOrder.begin(), window);
    }
}

void HeadlessBackend::RestoreWindow(int32 id)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found == fWindows.end() || !found->second.state.minimized)
        return;
    found->second.state.minimized = false;
    // The window comes back in front without the focus, and no event is sent; a RaiseWindow after
    // this gives it the focus.
    BringToFront(id);
}

void HeadlessBackend::Minimize(int32 id)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found == fWindows.end() || !found->second.state.shown || found->second.state.minimized)
        return;
    // The window still counts as shown, but outside fOrder it is passed over by WindowAt and
    // FocusNext until it is restored.
    found->second.state.minimized = true;
    fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), id), fOrder.end());
    if (fFocused == id) {
        Push(Event(DisplayEventType::Deactivated, id));
        fFocused = 0;
        FocusNext();
    }
}

void HeadlessBackend::Focus(int32 id)
{
    // Focusing the same window again sends nothing. Otherwise the old window's Deactivated goes
    // ahead of the new one's Activated. Whether the window accepts focus is for the caller to
    // check.
    if (fFocused == id)
        return;
    if (fFocused != 0)
        Push(Event(DisplayEventType::Deactivated, fFocused));
    fFocused = id;
    Push(Event(DisplayEventType::Activated, id));
}

void HeadlessBackend::FocusNext()
{
    // Takes the frontmost window that accepts focus. When none does, fFocused stays 0, as the
    // callers left it.
    for (int32 id : fOrder) {
        if (fWindows[id].state.setup.acceptsFocus) {
            Focus(id);
            return;
        }
    }
}

void HeadlessBackend::MoveWindow(int32 id, int32 x, int32 y)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found == fWindows.end())
        return;
    NativeWindowSetup& setup = found->second.state.setup;
    // A move to the same place sends no Moved event, so a caller that answers events with moves
    // does not go round in circles.
    if (setup.x == x && setup.y == y)
        return;
    setup.x = x;
    setup.y = y;
    DisplayEvent moved = Event(DisplayEventType::Moved, id);
    moved.x = x;
    moved.y = y;
    Push(moved);
}

void HeadlessBackend::ResizeWindow(int32 id, int32 width, int32 height)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found == fWindows.end())
        return;
    NativeWindowSetup& setup = found->second.state.setup;
    if (setup.width == width && setup.height == height)
        return;
    setup.width = width;
    setup.height = height;
    // The pixels must always match setup.width and setup.height, since Present and PresentedPixel
    // compute offsets from them. The old picture is dropped, and the window reads as zero until
    // the next present.
    found->second.pixels.assign(size_t(std::max(width, 1)) * size_t(std::max(height, 1)), 0);
    DisplayEvent resized = Event(DisplayEventType::Resized, id);
    resized.width = width;
    resized.height = height;
    Push(resized);
}

void HeadlessBackend::SetTitle(int32 id, const std::string& title)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found != fWindows.end())
        found->second.state.setup.title = title;
}

// Limits are ignored: ResizeWindow takes the size it is given.
void HeadlessBackend::SetSizeLimits(int32, int32, int32, int32, int32) {}

void HeadlessBackend::SetOwner(int32 id, int32 owner)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    // The stacking order does not change now; the new owner counts the next time BringToFront
    // runs.
    if (found != fWindows.end())
        found->second.state.setup.owner = owner;
}

void HeadlessBackend::Present(int32 id, const PixelBuffer& buffer,
                              const std::vector<clipping_rect>& rects)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found == fWindows.end())
        return;
    Window& window = found->second;
    // The window and the framebuffer can differ in size around a resize, so only the part both
    // have is copied. For a window 100 wide and a buffer 120 wide, right is held to 99.
    const int32 width = std::min(window.state.setup.width, buffer.width);
    const int32 height = std::min(window.state.setup.height, buffer.height);
    for (const clipping_rect& rect : rects) {
        const int32 left = std::max(rect.left, 0);
        const int32 right = std::min(rect.right, width - 1);
        for (int32 y = std::max(rect.top, 0); y <= std::min(rect.bottom, height - 1); y++) {
            // A rectangle wholly outside would give a negative length, which turns into a huge one
            // as size_t.
            if (left > right)
                break;
            // The two sides have different row lengths: the window's own width for the target, the
            // buffer's stride for the source.
            memcpy(&window.pixels[size_t(y) * size_t(window.state.setup.width) + size_t(left)],
                   &buffer.pixels[size_t(y) * size_t(buffer.stride) + size_t(left)],
                   size_t(right - left + 1) * sizeof(uint32));
        }
    }
    window.state.presents++;
}

void HeadlessBackend::SetCursor(const uint8* block, const PointerImage& pointer)
{
    std::lock_guard<std::mutex> guard(fLock);
    // Reads as many bytes as fCursor holds, so the block must be that long and not null.
    memcpy(fCursor.data(), block, fCursor.size());
    fPointer = pointer;
    fCursorChanges++;
    // The history keeps the newest kCursorHistoryLength cursors; the oldest goes before another is
    // added.
    if (fCursorHistory.size() == kCursorHistoryLength)
        fCursorHistory.pop_front();
    fCursorHistory.push_back(fCursor);
}

PointerImage HeadlessBackend::Pointer() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fPointer;
}

void HeadlessBackend::SetResourceDpi(double dpi)
{
    std::lock_guard<std::mutex> guard(fLock);
    fResourceDpi = dpi;
}

double HeadlessBackend::GetResourceDpi()
{
    std::lock_guard<std::mutex> guard(fLock);
    return fResourceDpi;
}

void HeadlessBackend::SetClipboardText(const std::string& text)
{
    std::lock_guard<std::mutex> guard(fLock);
    fClipboard = text;
}

std::string HeadlessBackend::ClipboardText()
{
    std::lock_guard<std::mutex> guard(fLock);
    return fClipboard;
}

void HeadlessBackend::WaitEvents(bigtime_t timeout, std::vector<DisplayEvent>& events)
{
    std::unique_lock<std::mutex> guard(fLock);
    // Asking for more events means that the caller is done with the batch it got last time.
    fDelivering = false;
    // A Wake or event that came before the wait is seen here at once, and a spurious wakeup goes
    // back to waiting.
    auto ready = [this] { return fWoken || !fEvents.empty(); };
    // A negative timeout waits without limit; zero only collects what is there.
    if (timeout < 0)
        fCondition.wait(guard, ready);
    else
        fCondition.wait_for(guard, std::chrono::microseconds(timeout), ready);
    fWoken = false;
    // Set under the same lock that empties the queue, so IsQuiet cannot find the queue empty while
    // the events are still being handled.
    if (!fEvents.empty())
        fDelivering = true;
    events.insert(events.end(), fEvents.begin(), fEvents.end());
    fEvents.clear();
}

void HeadlessBackend::Wake()
{
    {
        // Setting the flag under the lock keeps it from falling between the waiter's check and its
        // sleep, where the notification would be lost.
        std::lock_guard<std::mutex> guard(fLock);
        fWoken = true;
    }
    fCondition.notify_one();
}

void HeadlessBackend::Push(const DisplayEvent& event)
{
    fEvents.push_back(event);
    fCondition.notify_one();
}

void HeadlessBackend::Inject(const DisplayEvent& event)
{
    std::lock_guard<std::mutex> guard(fLock);
    // Pressing a window that does not have the focus gives it the focus and raises it, as
    // clicking does under a window manager.
    if (event.type == DisplayEventType::MouseDown && event.window != fFocused) {
        auto found = fWindows.find(event.window);
        if (found != fWindows.end() && found->second.state.shown) {
            // The focus events are queued ahead of the press, so the window is active by the time
            // it gets the click. A window that does not accept focus is raised all the same, and
            // the focus stays where it was.
            BringToFront(event.window);
            if (found->second.state.setup.acceptsFocus)
                Focus(event.window);
        }
    }
    Push(event);
}

void HeadlessBackend::ChangeScreen(int32 width, int32 height, int32 depth)
{
    std::lock_guard<std::mutex> guard(fLock);
    fWidth = width;
    // A depth of zero or less keeps the current one. The event carries only the size; the depth is
    // read with GetScreenDepth.
    fHeight = height;
    if (depth > 0)
        fDepth = depth;
    DisplayEvent changed = Event(DisplayEventType::ScreenChanged, 0);
    changed.width = width;
    changed.height = height;
    Push(changed);
}

bool HeadlessBackend::IsQuiet() const
{
    std::lock_guard<std::mutex> guard(fLock);
    // An empty queue is not enough: the last batch counts as in hand until WaitEvents is called
    // again.
    return fEvents.empty() && !fDelivering;
}

bool HeadlessBackend::GetWindow(int32 id, WindowState& state) const
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found == fWindows.end())
        return false;
    state = found->second.state;
    return true;
}

std::vector<int32> HeadlessBackend::Order() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fOrder;
}

int32 HeadlessBackend::WindowAt(int32 x, int32 y) const
{
    std::lock_guard<std::mutex> guard(fLock);
    // Going front to back, the first hit is the topmost window. The right and bottom edges are
    // outside: x 10 with width 100 covers 10 to 109.
    for (int32 id : fOrder) {
        const NativeWindowSetup& setup = fWindows.at(id).state.setup;
        if (x >= setup.x && x < setup.x + setup.width && y >= setup.y && y < setup.y + setup.height)
            return id;
    }
    return 0;
}

int32 HeadlessBackend::Focused() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fFocused;
}

bool HeadlessBackend::PresentedPixel(int32 id, int32 x, int32 y, uint32& pixel) const
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fWindows.find(id);
    if (found == fWindows.end())
        return false;
    const NativeWindowSetup& setup = found->second.state.setup;
    // On false the caller's pixel is left as it was. Coordinates are relative to the window, not
    // the screen.
    if (x < 0 || y < 0 || x >= setup.width || y >= setup.height)
        return false;
    pixel = found->second.pixels[size_t(y) * size_t(setup.width) + size_t(x)];
    return true;
}

CursorData HeadlessBackend::Cursor() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fCursor;
}

int32 HeadlessBackend::CursorChanges() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fCursorChanges;
}

std::vector<CursorData> HeadlessBackend::CursorHistory() const
{
    std::lock_guard<std::mutex> guard(fLock);
    // Oldest first, as a copy that later cursor changes do not touch.
    return std::vector<CursorData>(fCursorHistory.begin(), fCursorHistory.end());
}

void HeadlessBackend::ClearCursorHistory()
{
    std::lock_guard<std::mutex> guard(fLock);
    // The current cursor and the count of changes stay as they are.
    fCursorHistory.clear();
}
