// What a view does in a window: hooks, focus, hiding, invalidation, the pointer and the
// conversions to the screen.
#include <algorithm>
#include <cstring>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/display/WindowLink.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"

// A view added to a window has the hidden top view as its fParent, yet gets null here, so callers
// see it as a topmost one. Walks that must reach the window itself, as in Hide and
// InvalidateLocal, follow fParent instead.
BView* BView::Parent() const
{
    if (fParent != nullptr && fWindow != nullptr && fParent == fWindow->fTopView)
        return nullptr;
    return fParent;
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyUp(const char*, int32) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}

void BView::KeyDown(const char* bytes, int32 numBytes)
{
    if (fWindow == nullptr || numBytes != 1 || bytes[0] != B_TAB)
        return;
    // Shift is left out of this test because it only picks the direction below; Tab with one of
    // the other three modifiers moves no focus.
    if ((modifiers() & (B_COMMAND_KEY | B_OPTION_KEY | B_CONTROL_KEY)) != 0)
        return;
    fWindow->Navigate(this, (modifiers() & B_SHIFT_KEY) == 0);
}

// Acts only on a change: asking for the focus twice sets it once, and MakeFocus(false) on a view
// without the focus leaves the view that has it alone.
void BView::MakeFocus(bool focus)
{
    if (fWindow == nullptr)
        return;
    if (focus && fWindow->fFocus != this)
        fWindow->SetFocus(this);
    else if (!focus && fWindow->fFocus == this)
        fWindow->SetFocus(nullptr);
}

bool BView::IsFocus() const
{
    return fWindow != nullptr && fWindow->fFocus == this;
}

// Undoes one Hide. At level 0 it does nothing, so surplus calls are not saved up: after Hide,
// Hide, Show the level is 1 and the view stays hidden.
void BView::Show()
{
    if (fHideLevel == 0)
        return;
    fHideLevel--;
    if (fHideLevel == 0) {
        TreeChanged();
        // Works only now that the level is 0, since InvalidateLocal ignores a view with a raised
        // level.
        Invalidate();
    }
}

void BView::Hide()
{
    if (fHideLevel == 0) {
        // Comes before the level is raised, or InvalidateLocal would drop the request and the
        // view's old pixels would stay in the window.
        Invalidate();
        if (fWindow != nullptr && fWindow->fFocus != nullptr) {
            // Climbs from the focus view, so the focus is also dropped when it lies in a
            // descendant of the view being hidden.
            for (BView* view = fWindow->fFocus; view != nullptr; view = view->fParent) {
                if (view == this) {
                    fWindow->SetFocus(nullptr);
                    break;
                }
            }
        }
    }
    fHideLevel++;
    TreeChanged();
}

bool BView::IsHidden() const
{
    return HiddenInTree() || (fWindow != nullptr && fWindow->IsHidden());
}

bool BView::HiddenInTree() const
{
    for (const BView* view = this; view != nullptr; view = view->fParent) {
        if (view->fHideLevel > 0)
            return true;
    }
    return false;
}

BView* BView::NextSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    const auto& siblings = fParent->fChildren;
    auto place = std::find(siblings.begin(), siblings.end(), this);
    return place + 1 < siblings.end() ? *(place + 1) : nullptr;
}

BView* BView::PreviousSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    const auto& siblings = fParent->fChildren;
    auto place = std::find(siblings.begin(), siblings.end(), this);
    // The first child has nothing before it and gets null.
    return place != siblings.begin() && place != siblings.end() ? *(place - 1) : nullptr;
}

void BView::MessageReceived(BMessage* message)
{
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        float deltaY = 0;
        float deltaX = 0;
        message->FindFloat("be:wheel_delta_y", &deltaY);
        message->FindFloat("be:wheel_delta_x", &deltaX);
        BScrollBar* bar = fVerticalBar;
        float delta = deltaY;
        // The horizontal bar takes the turn when there is no vertical one, or when the turn is
        // purely sideways. With only a horizontal bar an ordinary turn works too: deltas of y 3
        // and x 0 give it 3.
        if (bar == nullptr || (deltaY == 0 && deltaX != 0 && fHorizontalBar != nullptr)) {
            bar = fHorizontalBar;
            delta = deltaY != 0 ? deltaY : deltaX;
        }
        if (bar != nullptr) {
            bar->TurnWheel(delta);
            return;
        }
        // Parent() is null below the window's top view, so the climb ends there and the message
        // takes the ordinary handler route.
        if (BView* parent = Parent()) {
            parent->MessageReceived(message);
            return;
        }
    }
    BHandler::MessageReceived(message);
}

// For example, an origin of 16777217 reads as 16777216 in a float; a bar that hands back 16777216
// changes nothing.
void BView::ScrollTo(BPoint where)
{
    // A float that names the origin already leaves it as it is: the scroll bars hand the value
    // back as a float when the view scrolls, and an exact origin must not be rounded by that.
    if (where.x == float(fOriginX) && where.y == float(fOriginY))
        return;
    ScrollToExactly(where.x, where.y);
}

void BView::ScrollToExactly(double x, double y)
{
    if (x == fOriginX && y == fOriginY)
        return;
    // The origin is stored before the bars are told, so a bar that calls ScrollTo in answer finds
    // it already in place and the exchange ends.
    fOriginX = x;
    fOriginY = y;
    TreeChanged();
    Invalidate();
    if (fHorizontalBar != nullptr)
        fHorizontalBar->TargetScrolled(x);
    if (fVerticalBar != nullptr)
        fVerticalBar->TargetScrolled(y);
}

void BView::ScrollBy(float dx, float dy)
{
    // Adds to the exact origin in double, so a step of 1 still counts where a float origin would
    // round it away.
    ScrollToExactly(fOriginX + dx, fOriginY + dy);
}

BScrollBar* BView::ScrollBar(orientation axis) const
{
    return axis == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
}

// Turns drawing coordinates into distances from the view's left top, in double. With origin and
// drawing offset both at 20000000, a top of 5 becomes 20000005 and then 5 again.
void BView::Invalidate(BRect rect)
{
    InvalidateLocal(rect.left + fDrawingOffsetX - fOriginX, rect.top + fDrawingOffsetY - fOriginY,
                    rect.right + fDrawingOffsetX - fOriginX,
                    rect.bottom + fDrawingOffsetY - fOriginY);
}

void BView::Invalidate()
{
    InvalidateLocal(0, 0, fFrame.Width(), fFrame.Height());
}

void BView::InvalidateLocal(double left, double top, double right, double bottom)
{
    // Checks just the view's own level; below a hidden ancestor the area is still recorded, and
    // DrawView skips that branch.
    if (fWindow == nullptr || fHideLevel > 0)
        return;
    // Only what the view covers of itself and its ancestors can change. The area goes up the
    // tree from each view's left top, so its numbers stay small whatever the views' origins.
    const auto clip = [](double l, double t, double r, double b, const BRect& frame) {
        return BRect(float(std::max(l, 0.0)), float(std::max(t, 0.0)),
                     float(std::min(r, double(frame.Width()))),
                     float(std::min(b, double(frame.Height()))));
    };
    BRect area = clip(left, top, right, bottom, fFrame);
    const BView* view = this;
    while (area.IsValid()) {
        const BView* parent = view->fParent;
        if (parent == nullptr) {
            // The view without a parent is the window's top view, so adding its frame's left top
            // gives window coordinates.
            area.OffsetBy(view->fFrame.left, view->fFrame.top);
            break;
        }
        // A child's frame is in its parent's scrolled coordinates, so the parent's origin comes
        // off: a child at 300 in a parent scrolled to 280 lies 20 below the parent's top.
        const double dx = double(view->fFrame.left) - parent->fOriginX;
        const double dy = double(view->fFrame.top) - parent->fOriginY;
        area =
            clip(area.left + dx, area.top + dy, area.right + dx, area.bottom + dy, parent->fFrame);
        view = parent;
    }
    if (area.IsValid())
        fWindow->InvalidateArea(area);
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
    BPoint where(0, 0);
    uint32 held = 0;
    if (fWindow != nullptr && fWindow->Link() != nullptr) {
        fWindow->Link()->GetMouse(&where, &held);
        // Needs the point in window coordinates, so it runs before the conversion. A loop that
        // polls here keeps the outline moving without returning to the message queue.
        fWindow->MoveTrackingOutline(where);
        where = ConvertFromWindow(where);
    }
    if (location != nullptr)
        *location = where;
    if (buttons != nullptr)
        *buttons = held;
}

// Only B_POINTER_EVENTS has an effect; other mask bits and the options are ignored.
void BView::SetMouseEventMask(uint32 mask, uint32)
{
    if (fWindow != nullptr && (mask & B_POINTER_EVENTS) != 0)
        fWindow->SetMouseGrab(this);
}

void BView::BeginRectTracking(BRect rect, uint32 how)
{
    if (fWindow != nullptr)
        fWindow->BeginTracking(ConvertToWindow(rect), how);
}

void BView::EndRectTracking()
{
    if (fWindow != nullptr)
        fWindow->EndTracking();
}

// The sum is made in double and narrowed last: a y of 20000010 in a view scrolled to 20000000
// comes out as exactly 10 below the view's top.
BPoint BView::ConvertToWindow(BPoint point) const
{
    double x = 0;
    double y = 0;
    TargetOrigin(&x, &y);
    return BPoint(float(point.x + x), float(point.y + y));
}

BPoint BView::ConvertFromWindow(BPoint point) const
{
    double x = 0;
    double y = 0;
    ConvertFromWindowExactly(point, &x, &y);
    return BPoint(float(x), float(y));
}

// Writes through both pointers without a test, so neither may be null.
void BView::ConvertFromWindowExactly(BPoint point, double* x, double* y) const
{
    double offsetX = 0;
    double offsetY = 0;
    TargetOrigin(&offsetX, &offsetY);
    *x = point.x - offsetX;
    *y = point.y - offsetY;
}

BRect BView::ConvertToWindow(BRect rect) const
{
    double x = 0;
    double y = 0;
    TargetOrigin(&x, &y);
    return BRect(float(rect.left + x), float(rect.top + y), float(rect.right + x),
                 float(rect.bottom + y));
}

BRect BView::ConvertFromWindow(BRect rect) const
{
    double x = 0;
    double y = 0;
    TargetOrigin(&x, &y);
    return BRect(float(rect.left - x), float(rect.top - y), float(rect.right - x),
                 float(rect.bottom - y));
}

// Goes by way of the window's coordinates. Without a window the result stays in the drawing
// target's coordinates.
BPoint BView::ConvertToScreen(BPoint point) const
{
    const BPoint inWindow = ConvertToWindow(point);
    return fWindow != nullptr ? fWindow->ConvertToScreen(inWindow) : inWindow;
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
    return ConvertFromWindow(fWindow != nullptr ? fWindow->ConvertFromScreen(point) : point);
}

BRect BView::ConvertToScreen(BRect rect) const
{
    const BRect inWindow = ConvertToWindow(rect);
    return fWindow != nullptr ? fWindow->ConvertToScreen(inWindow) : inWindow;
}

BRect BView::ConvertFromScreen(BRect rect) const
{
    return ConvertFromWindow(fWindow != nullptr ? fWindow->ConvertFromScreen(rect) : rect);
}
