// Windows: their native window, framebuffer and updates, and the routing of input to views.
#include "platform/interface/BWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/WindowLink.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BView.h"
#include "platform/interface/DrawingTarget.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuTracker.h"
#include "platform/interface/MenuWindow.h"
#include "platform/interface/ModifierState.h"
#include "platform/support/Debug.h"

namespace {

// Asks the window's own thread to draw what waits to be drawn.
const uint32 kUpdateMessage = '_UPD';
// The starting maximum. TellSizeLimits sends 0 to the display in place of a maximum this large or
// larger.
const float kNoLimit = 32768;

// Halves round away from zero: 10.5 gives 11 and -10.5 gives -11.
int32 RoundToInt(float value)
{
    return int32(std::lround(value));
}

} // namespace

// The framebuffer as views see it: every drawing call holds the pixel lock for its own length,
// and the first change after a present asks the display server for the next one.
class BWindow::Surface : public DrawingTarget
{
public:
    explicit Surface(BWindow* window) : fWindow(window) {}

    // On true the pixel lock stays held until EndDrawing, so the two calls must be paired; on
    // false nothing was locked. The buffer is read under the lock.
    bool BeginDrawing(PixelBuffer& buffer) override
    {
        WindowLink* link = fWindow->fLink.get();
        if (link == nullptr)
            return false;
        link->LockPixels();
        buffer = link->Pixels();
        return true;
    }

    // The dirty area is added while the pixels are still locked, but the present is requested
    // after the unlock, so the server is not called with the lock held. An invalid rectangle means
    // nothing was painted and only unlocks.
    void EndDrawing(const clipping_rect& touched) override
    {
        WindowLink* link = fWindow->fLink.get();
        const bool ask = is_valid(touched) && link->AddDirty(touched);
        link->UnlockPixels();
        if (ask)
            DisplayServer::Get().RequestPresent(link->Id());
    }

    bool IsLockedByCaller() const override
    {
        return fWindow->LockingThread() == find_thread(nullptr);
    }

    // Points at a region local to DrawUpdate while an update runs and is null otherwise, so it
    // must not be kept beyond the update.
    const BRegion* DrawingLimit() const override { return fWindow->fDrawingArea; }

    int32 Scale() const override
    {
        const WindowLink* link = fWindow->fLink.get();
        return link != nullptr ? link->Scale() : 1;
    }

private:
    // Not owned; the window owns this surface through fSurface.
    BWindow* fWindow;
};

// The view under all of a window's views: it covers the window and gives it its panel colour.
class BWindow::TopView : public BView
{
public:
    // Follows the window's size on all sides. ApplySize also passes its view colour to the link
    // when the framebuffer changes size.
    explicit TopView(BRect bounds) : BView(bounds, "", B_FOLLOW_ALL, B_WILL_DRAW)
    {
        SetViewColor(216, 216, 216);
    }
};

// Translates the window type into a look and a feel; Type() makes the reverse translation, so a
// pair changed here must change there too. A type not listed becomes an ordinary titled window.
BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspaces)
    : BLooper(title)
{
    window_look look = B_TITLED_WINDOW_LOOK;
    window_feel feel = B_NORMAL_WINDOW_FEEL;
    switch (type) {
    case B_MODAL_WINDOW:
        look = B_MODAL_WINDOW_LOOK;
        feel = B_MODAL_APP_WINDOW_FEEL;
        break;
    case B_DOCUMENT_WINDOW:
        look = B_DOCUMENT_WINDOW_LOOK;
        break;
    case B_BORDERED_WINDOW:
        look = B_BORDERED_WINDOW_LOOK;
        break;
    case B_FLOATING_WINDOW:
        look = B_FLOATING_WINDOW_LOOK;
        feel = B_FLOATING_APP_WINDOW_FEEL;
        break;
    default:
        break;
    }
    Init(frame, title, look, feel, flags, workspaces);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspaces)
    : BLooper(title)
{
    Init(frame, title, look, feel, flags, workspaces);
}

// Both constructors end here. The order matters: the fields first, then the link, the surface and
// the top view that draws through it, and the application's window list last, so that nobody finds
// the window there half built.
void BWindow::Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                   uint32 workspaces)
{
    fTitle = title != nullptr ? title : "";
    fFrame = frame;
    fLook = look;
    fFeel = feel;
    fSubsetWindow = 0;
    fFlags = flags;
    fWorkspaces = workspaces;
    // A window starts hidden, one level deep; the first Show brings the level to 0.
    fShowLevel = 1;
    fEverShown = false;
    fActive = false;
    fMinWidth = 0;
    fMaxWidth = kNoLimit;
    fMinHeight = 0;
    fMaxHeight = kNoLimit;
    fFocus = nullptr;
    fLastMouseMoved = nullptr;
    fMouseGrab = nullptr;
    fDefaultButton = nullptr;
    fUpdatePosted = false;
    fDrawingArea = nullptr;
    fQuitting = false;
    fKeyMenuBar = nullptr;
    fMenuTracker = nullptr;
    fSwallowPress = false;
    // Lies outside the window until the first mouse message gives a real position.
    fPointer = BPoint(-1, -1);

    NativeWindowSetup setup;
    setup.x = RoundToInt(frame.left);
    setup.y = RoundToInt(frame.top);
    // A frame's edges are inclusive, so a width of 99 means 100 pixels. The outer max keeps an
    // empty or inverted frame at one pixel.
    setup.width = std::max(RoundToInt(frame.Width()) + 1, 1);
    setup.height = std::max(RoundToInt(frame.Height()) + 1, 1);
    setup.title = fTitle;
    setup.bordered = look != B_NO_BORDER_WINDOW_LOOK;
    // A window fixed in just one direction still counts as resizable; its size limits then hold
    // that direction.
    setup.resizable =
        (flags & B_NOT_RESIZABLE) == 0 && (flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE)) !=
                                              (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE);
    setup.closable = (flags & B_NOT_CLOSABLE) == 0;
    setup.minimizable = (flags & B_NOT_MINIMIZABLE) == 0;
    setup.zoomable = (flags & B_NOT_ZOOMABLE) == 0;
    setup.acceptsFocus = (flags & B_AVOID_FOCUS) == 0;
    setup.modal = feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL ||
                  feel == B_MODAL_SUBSET_WINDOW_FEEL;
    fLink = DisplayServer::Get().CreateWindow(BMessenger(this), setup);

    fSurface.reset(new Surface(this));
    fTopView = new TopView(Bounds());
    fTopView->SetDrawingTarget(fSurface.get(), nullptr, this);
    AddHandler(fTopView);
    // Pins the fixed directions to the present size. It has to wait until here because
    // SetSizeLimits uses the link and may reach ApplySize, which needs the surface and the top
    // view.
    if ((flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE)) != 0)
        SetSizeLimits(fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);
    BApplication::AddWindow(this, this);
}

BWindow::~BWindow()
{
    // Set before the views go, so that InvalidateArea ignores whatever they ask for while they are
    // being deleted.
    fQuitting = true;
    BApplication::RemoveWindow(this);
    // Takes the whole view tree with it. The surface and the link are members and still exist
    // while the views leave.
    delete fTopView;
    fTopView = nullptr;
    // The window owns the messages of its shortcuts.
    for (auto& shortcut : fShortcuts)
        delete shortcut.second.message;
    DisplayServer::DestroyWindowIfRunning(fLink->Id());
    BApplication::WindowGone();
}

void BWindow::Quit()
{
    // The caller may hold the lock already; otherwise it is taken here, since everything below
    // changes the window's state.
    if (LockingThread() != find_thread(nullptr))
        Lock();
    // Out of the list first, while locked: from here on nobody finds the window to lock it.
    BApplication::RemoveWindow(this);
    if (fMenuTracker != nullptr)
        fMenuTracker->Close();
    if (!IsHidden()) {
        // Drops any surplus Show calls at once, so the window counts as hidden however often it
        // was shown.
        fShowLevel = 1;
        DisplayServer::Get().ShowWindow(fLink->Id(), false);
    }
    fQuitting = true;
    if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != nullptr)
        be_app->PostMessage(B_QUIT_REQUESTED);
    // Comes last: quitting ends the looper, and the window must not be used after it.
    BLooper::Quit();
}

BRect BWindow::Bounds() const
{
    return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

// Finds the type whose look and feel the constructor would have set. Both must match: a modal look
// with a normal feel is B_UNTYPED_WINDOW.
window_type BWindow::Type() const
{
    switch (fLook) {
    case B_TITLED_WINDOW_LOOK:
        return fFeel == B_NORMAL_WINDOW_FEEL ? B_TITLED_WINDOW : B_UNTYPED_WINDOW;
    case B_DOCUMENT_WINDOW_LOOK:
        return fFeel == B_NORMAL_WINDOW_FEEL ? B_DOCUMENT_WINDOW : B_UNTYPED_WINDOW;
    case B_MODAL_WINDOW_LOOK:
        return fFeel == B_MODAL_APP_WINDOW_FEEL ? B_MODAL_WINDOW : B_UNTYPED_WINDOW;
    case B_BORDERED_WINDOW_LOOK:
        return fFeel == B_NORMAL_WINDOW_FEEL ? B_BORDERED_WINDOW : B_UNTYPED_WINDOW;
    case B_FLOATING_WINDOW_LOOK:
        return fFeel == B_FLOATING_APP_WINDOW_FEEL ? B_FLOATING_WINDOW : B_UNTYPED_WINDOW;
    default:
        return B_UNTYPED_WINDOW;
    }
}

void BWindow::SetTitle(const char* title)
{
    fTitle = title != nullptr ? title : "";
    SetName(fTitle.c_str());
    DisplayServer::Get().SetTitle(fLink->Id(), fTitle);
}

// The window is on screen at level 0 or below. Unlike a view's, surplus calls count: from the
// initial 1, two Shows give -1, so one Hide leaves the window visible at 0 and the second hides
// it. The first Show invalidates the top view, so the caller must hold the window's lock.
void BWindow::Show()
{
    if (fShowLevel <= 0) {
        fShowLevel--;
        return;
    }
    fShowLevel--;
    if (fShowLevel > 0)
        return;
    const bool first = !fEverShown;
    fEverShown = true;
    if (first) {
        // The first frame is drawn before the window appears, so it never shows empty, nor,
        // for a window run before it is shown, what it drew before its views were filled in.
        fTopView->Invalidate();
        // Draws directly, as the looper may not be running yet. The update message that Invalidate
        // posted later finds an empty area and does nothing.
        DrawUpdate();
    }
    DisplayServer::Get().ShowWindow(fLink->Id(), true);
    // A negative thread means the looper has not been run, so the first Show also starts the
    // window's message loop.
    if (Thread() < 0)
        Run();
}

void BWindow::Hide()
{
    // Only the step from 0 to 1 takes the window off the screen; other calls just count.
    fShowLevel++;
    if (fShowLevel == 1)
        DisplayServer::Get().ShowWindow(fLink->Id(), false);
}

// Only raises: a call with false, or on a hidden window, does nothing.
void BWindow::Activate(bool active)
{
    if (active && !IsHidden())
        DisplayServer::Get().RaiseWindow(fLink->Id());
}

// This window is the floating or modal one, and the argument becomes its owner. It has one owner
// at a time, with 0 for none: the same owner again is B_OK, another is refused until
// RemoveFromSubset.
status_t BWindow::AddToSubset(BWindow* window)
{
    if (window == nullptr || window == this ||
        (fFeel != B_FLOATING_SUBSET_WINDOW_FEEL && fFeel != B_MODAL_SUBSET_WINDOW_FEEL))
        return B_BAD_VALUE;
    const int32 id = window->fLink->Id();
    if (fSubsetWindow == id)
        return B_OK;
    if (fSubsetWindow != 0)
        return B_NOT_ALLOWED;
    fSubsetWindow = id;
    DisplayServer::Get().SetOwner(fLink->Id(), id);
    return B_OK;
}

status_t BWindow::RemoveFromSubset(BWindow* window)
{
    if (window == nullptr || fSubsetWindow == 0 || window->fLink->Id() != fSubsetWindow)
        return B_BAD_VALUE;
    fSubsetWindow = 0;
    DisplayServer::Get().SetOwner(fLink->Id(), 0);
    return B_OK;
}

bool BWindow::IsFront() const
{
    // A floating window goes in front of its owner whenever the owner is activated, but while
    // the owner has the focus the floating window is not the one the user is working in.
    const int32 id = fLink->Id();
    const int32 active = DisplayServer::Get().ActiveWindow();
    // An active id of 0 leaves the decision to the front order alone.
    return !IsHidden() && DisplayServer::Get().FrontWindow() == id && (active == 0 || active == id);
}

void BWindow::MoveTo(BPoint origin)
{
    // The frame changes at once, without waiting for the display's report; the FrameMoved hook
    // runs only when B_WINDOW_MOVED arrives.
    fFrame.OffsetTo(origin);
    DisplayServer::Get().MoveWindow(fLink->Id(), RoundToInt(origin.x), RoundToInt(origin.y));
}

void BWindow::MoveBy(float dx, float dy)
{
    MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}

void BWindow::ResizeTo(float width, float height)
{
    // A window that the user may not resize in a direction is still sized by the program: the
    // limits that hold its size for the user move to the new size, and the display is told
    // before it is asked for the size, which it would otherwise hold to the old limits.
    const bool fixedWidth = (fFlags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0;
    const bool fixedHeight = (fFlags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0;
    // A fixed direction skips the limits, which hold the old size: with a fixed width of 200,
    // ResizeTo(300, h) sets both the minimum and the maximum width to 300 below.
    width = fixedWidth ? std::max(width, 0.0f) : std::max(fMinWidth, std::min(fMaxWidth, width));
    height =
        fixedHeight ? std::max(height, 0.0f) : std::max(fMinHeight, std::min(fMaxHeight, height));
    if (width == fFrame.Width() && height == fFrame.Height())
        return;
    if (fixedWidth || fixedHeight) {
        if (fixedWidth)
            fMinWidth = fMaxWidth = width;
        if (fixedHeight)
            fMinHeight = fMaxHeight = height;
        TellSizeLimits();
    }
    ApplySize(width, height, true);
}

void BWindow::ResizeBy(float dx, float dy)
{
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// Shared by sizes that the program sets and sizes that the display reports. For a report
// tellDisplay is false, so the size is not sent back to where it came from.
void BWindow::ApplySize(float width, float height, bool tellDisplay)
{
    // The frame comes first because InvalidateArea clips to Bounds(); with the old frame a newly
    // gained strip would never be drawn.
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    const int32 pixelWidth = std::max(RoundToInt(width) + 1, 1);
    const int32 pixelHeight = std::max(RoundToInt(height) + 1, 1);
    const bool ask = fLink->Resize(pixelWidth, pixelHeight, pixel_for(fTopView->ViewColor()));
    fTopView->ResizeTo(width, height);
    // The views' cached painters belong to the old pixels. This marks them out of date before the
    // whole window is invalidated.
    fSurface->Changed();
    fTopView->Invalidate();
    if (tellDisplay)
        DisplayServer::Get().ResizeWindow(fLink->Id(), pixelWidth, pixelHeight);
    if (ask)
        DisplayServer::Get().RequestPresent(fLink->Id());
}

// A maximum below its minimum is raised to it: 100 and 50 become 100 and 100. Fixed directions
// ignore the arguments, and a current size outside the new limits is corrected at once.
void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    fMinWidth = std::max(minWidth, 0.0f);
    fMaxWidth = std::max(maxWidth, fMinWidth);
    fMinHeight = std::max(minHeight, 0.0f);
    fMaxHeight = std::max(maxHeight, fMinHeight);
    // A window that cannot be resized in a direction keeps its size in it.
    if ((fFlags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0)
        fMinWidth = fMaxWidth = fFrame.Width();
    if ((fFlags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0)
        fMinHeight = fMaxHeight = fFrame.Height();
    TellSizeLimits();
    const float width = std::max(fMinWidth, std::min(fMaxWidth, fFrame.Width()));
    const float height = std::max(fMinHeight, std::min(fMaxHeight, fFrame.Height()));
    if (width != fFrame.Width() || height != fFrame.Height())
        ApplySize(width, height, true);
}

// The display counts pixels, one more than a frame's width or height: a minimum of 99 is sent as
// 100.
void BWindow::TellSizeLimits()
{
    DisplayServer::Get().SetSizeLimits(fLink->Id(), RoundToInt(fMinWidth) + 1,
                                       RoundToInt(fMinHeight) + 1,
                                       fMaxWidth >= kNoLimit ? 0 : RoundToInt(fMaxWidth) + 1,
                                       fMaxHeight >= kNoLimit ? 0 : RoundToInt(fMaxHeight) + 1);
}

// A null pointer skips that value.
void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const
{
    if (minWidth != nullptr)
        *minWidth = fMinWidth;
    if (maxWidth != nullptr)
        *maxWidth = fMaxWidth;
    if (minHeight != nullptr)
        *minHeight = fMinHeight;
    if (maxHeight != nullptr)
        *maxHeight = fMaxHeight;
}

// Leaves the work to the button's MakeDefault and does not write fDefaultButton itself; null
// withdraws the present default button.
void BWindow::SetDefaultButton(BButton* button)
{
    if (button != nullptr)
        button->MakeDefault(true);
    else if (fDefaultButton != nullptr)
        fDefaultButton->MakeDefault(false);
}

// The window's children are really the top view's; the other child calls pass through it in the
// same way.
void BWindow::AddChild(BView* child, BView* before)
{
    fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
    return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
    return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
    return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
    // Starts with the top view's children, so the top view itself is never the result.
    for (int32 i = 0; i < fTopView->CountChildren(); i++) {
        if (BView* found = fTopView->ChildAt(i)->FindView(name))
            return found;
    }
    return nullptr;
}

// Uses the frame as the window knows it; a move made by the user counts once HandleMoved has taken
// it in.
BPoint BWindow::ConvertToScreen(BPoint point) const
{
    return BPoint(point.x + fFrame.left, point.y + fFrame.top);
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
    return BPoint(point.x - fFrame.left, point.y - fFrame.top);
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
    return rect.OffsetByCopy(fFrame.left, fFrame.top);
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
    return rect.OffsetByCopy(-fFrame.left, -fFrame.top);
}

void BWindow::WindowActivated(bool) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::ScreenChanged(BRect, color_space) {}

void BWindow::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    // The window's own routing below is just for messages addressed to the window; one for another
    // handler goes straight to the looper.
    if (handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    // Noted before the menus filter the message, so DispatchWheel knows the pointer's place even
    // after events that a menu took.
    if (IsMouseMessage(message->what))
        message->FindPoint("where", &fPointer);
    if (FilterForMenus(message))
        return;
    switch (message->what) {
    case kUpdateMessage:
        DrawUpdate();
        return;
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED: {
        // The block limits the life of held to this one dispatch, so the event's modifiers do not
        // outlast it.
        DispatchModifiers held(uint32(message->GetInt32("modifiers", 0)));
        DispatchMouse(message);
        return;
    }
    case B_KEY_DOWN:
    case B_KEY_UP: {
        DispatchModifiers held(uint32(message->GetInt32("modifiers", 0)));
        DispatchKey(message);
        return;
    }
    case B_WINDOW_ACTIVATED: {
        bool active = false;
        message->FindBool("active", &active);
        // Stored before the hooks run, so they already see the new state. The window's own hook
        // comes before those of its views.
        fActive = active;
        WindowActivated(active);
        std::vector<BView*> views;
        CollectViews(fTopView, views);
        for (BView* view : views)
            view->WindowActivated(active);
        return;
    }
    case B_MOUSE_WHEEL_CHANGED:
        DispatchWheel(message);
        return;
    case B_WINDOW_MOVED:
        HandleMoved(message);
        return;
    case B_WINDOW_RESIZED:
        HandleResized(message);
        return;
    case B_SCREEN_CHANGED: {
        // The server tells the screen's bits per pixel; the colour space is the drawing kit's.
        BRect frame;
        int32 depth = 32;
        message->FindRect("frame", &frame);
        message->FindInt32("depth", &depth);
        ScreenChanged(frame, color_space_for_depth(depth));
        return;
    }
    case B_QUIT_REQUESTED:
        // The close box of a window that has none does nothing.
        if ((fFlags & B_NOT_CLOSABLE) != 0 && message->HasInt64("when"))
            return;
        // A request without "when" gets this far even in a window that is not closable, so the
        // program can still close it.
        break;
    default:
        if (message->WasDropped()) {
            // A drop goes to the view it landed on.
            BView* view = FindView(ConvertFromScreen(message->DropPoint()));
            BLooper::DispatchMessage(message, view != nullptr ? view : handler);
            return;
        }
        break;
    }
    BLooper::DispatchMessage(message, handler);
}

bool BWindow::IsMouseMessage(uint32 what)
{
    return what == B_MOUSE_DOWN || what == B_MOUSE_UP || what == B_MOUSE_MOVED;
}

// Returns true when the message is used up and must not be dispatched. An open menu sees the
// message first; once it has closed, the rest of the press that closed it is held back from the
// views.
bool BWindow::FilterForMenus(BMessage* message)
{
    if (fMenuTracker != nullptr) {
        DispatchModifiers held(uint32(message->GetInt32("modifiers", 0)));
        if (fMenuTracker->Filter(message)) {
            // Filter may close the menu, which is why fMenuTracker is tested again. If that
            // happened on a press with a button still down, its moves and release are still to
            // come and have to be swallowed.
            if (message->what == B_MOUSE_DOWN && fMenuTracker == nullptr)
                fSwallowPress = message->GetInt32("buttons", 0) != 0;
            return true;
        }
        return false;
    }
    // The pointer's reports from a menu that has closed meanwhile.
    if (message->what == MenuWindow::kPointerMessage)
        return true;
    // The rest of a press that closed a menu (its moves and its release) goes nowhere; the
    // next press is the user's again.
    if (!fSwallowPress || !IsMouseMessage(message->what))
        return false;
    // A new press means the old one is over, so it goes through normally.
    if (message->what == B_MOUSE_DOWN) {
        fSwallowPress = false;
        return false;
    }
    // A release, or a move with no button held, ends the swallowing but is itself still swallowed.
    if (message->what == B_MOUSE_UP || message->GetInt32("buttons", 0) == 0)
        fSwallowPress = false;
    return true;
}

// The wheel goes to the view under the last known pointer position, not to the focus view; with no
// view there the window gets it.
void BWindow::DispatchWheel(BMessage* message)
{
    if (BView* view = FindView(fPointer))
        view->MessageReceived(message);
    else
        MessageReceived(message);
}

void BWindow::HandleMoved(BMessage* message)
{
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK)
        return;
    // The frame is updated before the hook, so conversions to the screen made in FrameMoved use
    // the new place.
    fFrame.OffsetTo(where);
    FrameMoved(where);
}

void BWindow::HandleResized(BMessage* message)
{
    int32 width = 0;
    int32 height = 0;
    // Both values are needed. They are in the frame's terms, where 99 stands for 100 pixels, since
    // ApplySize adds the one.
    if (message->FindInt32("width", &width) != B_OK ||
        message->FindInt32("height", &height) != B_OK) {
        return;
    }
    // The display's own report of a size that the window set changes nothing but the hook.
    if (float(width) != fFrame.Width() || float(height) != fFrame.Height())
        ApplySize(float(width), float(height), false);
    FrameResized(float(width), float(height));
}

// Joins a view and its descendants to the window: parents are told on the way down, and
// AllAttached follows once the whole branch is in.
void BWindow::ViewAttached(BView* view)
{
    std::vector<BView*> attached;
    std::function<void(BView*)> attach = [&](BView* each) {
        // An AttachedToWindow hook may add children that join the window by themselves; skipping
        // them here keeps their hooks from running twice.
        if (each->Looper() == this)
            return;
        // Made a handler before its hook, so the hook can already use the looper.
        AddHandler(each);
        attached.push_back(each);
        // The first menu bar to join becomes the key menu bar, and later ones leave it in place.
        if (fKeyMenuBar == nullptr) {
            if (BMenuBar* bar = dynamic_cast<BMenuBar*>(each))
                fKeyMenuBar = bar;
        }
        each->AttachedToWindow();
        // The count is read again on each round, because the hooks may change the children.
        for (int32 i = 0; i < each->CountChildren(); i++)
            attach(each->ChildAt(i));
    };
    attach(view);
    // Walked backwards, so children hear it before their parents.
    for (auto each = attached.rbegin(); each != attached.rend(); ++each)
        (*each)->AllAttached();
}

void BWindow::ViewDetached(BView* view)
{
    std::vector<BView*> views;
    CollectViews(view, views);
    // The window's pointers to leaving views are cleared before a hook runs, so no hook finds the
    // window still referring to them. The focus is simply cleared, without going through SetFocus.
    for (BView* each : views) {
        if (fFocus == each)
            fFocus = nullptr;
        if (fLastMouseMoved == each)
            fLastMouseMoved = nullptr;
        if (fMouseGrab == each)
            fMouseGrab = nullptr;
        if (static_cast<BView*>(fDefaultButton) == each)
            fDefaultButton = nullptr;
        if (static_cast<BView*>(fKeyMenuBar) == each)
            fKeyMenuBar = nullptr;
        // Ends a running outline whichever view leaves, not just the one that began it.
        if (fTracking.active)
            EndTracking();
    }
    for (BView* each : views)
        each->DetachedFromWindow();
    for (auto each = views.rbegin(); each != views.rend(); ++each)
        (*each)->AllDetached();
    // Last, so the views still belong to the looper while their hooks run.
    for (BView* each : views)
        RemoveHandler(each);
}

void BWindow::InvalidateArea(BRect windowRect)
{
    if (fQuitting)
        return;
    ALWAYS_ASSERT(LockingThread() == find_thread(nullptr),
                  "a view is invalidated only by the thread that holds its window's lock");
    // Parts outside the window are cut off, and an area wholly outside posts nothing.
    const BRect area = windowRect & Bounds();
    if (!area.IsValid())
        return;
    fUpdateArea.Include(area);
    // One message serves all areas gathered until DrawUpdate clears the flag, so a hundred calls
    // in a row cause one update.
    if (!fUpdatePosted) {
        fUpdatePosted = true;
        PostMessage(kUpdateMessage);
    }
}

void BWindow::UpdateIfNeeded()
{
    // Without the lock this does nothing; the posted message still brings the update later.
    if (LockingThread() == find_thread(nullptr))
        DrawUpdate();
}

void BWindow::DrawUpdate()
{
    // Cleared before drawing, so that a Draw which invalidates again posts a new message instead
    // of being forgotten.
    fUpdatePosted = false;
    if (fUpdateArea.CountRects() == 0)
        return;
    BRegion area;
    // The pending region is emptied before drawing; areas invalidated meanwhile collect for the
    // next update and do not alter the one in progress.
    std::swap(area, fUpdateArea);
    const bool tracking = fTracking.active;
    // Inverting the outline a second time restores the pixels under it. It must come off before
    // the views paint, or the later inversion would leave traces where old and new pixels meet.
    if (tracking)
        InvertOutline(fTracking.drawn);
    fDrawingArea = &area;
    // Makes the views' painters take up the update area as their limit; the second call, once
    // fDrawingArea is null, makes them drop it again.
    fSurface->Changed();
    DrawView(fTopView, area);
    fDrawingArea = nullptr;
    fSurface->Changed();
    // Tested again because a Draw may have ended the tracking.
    if (tracking && fTracking.active)
        InvertOutline(fTracking.drawn);
}

// Paints a view and then its children over it. A hidden view, or one outside the area, is skipped
// together with its whole branch.
void BWindow::DrawView(BView* view, const BRegion& area)
{
    if (view->fHideLevel > 0)
        return;
    const BRect frame = view->TargetFrame();
    if (!area.Intersects(frame))
        return;
    view->FillViewColor();
    // Draw gets the rectangle around the whole update area, cut to the view. Dirty corners at (0,
    // 0, 9, 9) and (90, 90, 99, 99) give (0, 0, 99, 99), while the surface's DrawingLimit still
    // holds the exact region.
    view->Draw(view->ConvertFromWindow(area.Frame() & frame));
    // Draw may add or remove children; walk what is there afterwards.
    for (int32 i = 0; i < view->CountChildren(); i++)
        DrawView(view->ChildAt(i), area);
}
