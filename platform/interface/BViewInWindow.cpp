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

// Holds the window-facing half of a view: input hooks that do nothing by default, and calls that
// pass on to the window for focus, redrawing, pointer grabs and outline tracking. Hiding is a
// counter in each view, and a view counts as hidden when it or an ancestor has a count above zero.
// Damage travels up the parents, clipped at each step, until the window collects it for its next
// update. Wheel turns climb the same chain until a view with a scroll bar takes them. Coordinate
// conversions go through the window's coordinates, and most calls do nothing or fall back to plain
// values while the view has no window.
BView* BView::Parent() const
{
    // The window's own top view is kept from callers, so a view added directly to a window reports
    // no parent. Walks that must reach the top view use fParent instead.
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
    // Only a lone Tab byte moves the focus; any other key is dropped here. With Command, Option or
    // Control held, Tab does nothing either, and Shift turns the direction around.
    if (fWindow == nullptr || numBytes != 1 || bytes[0] != B_TAB)
        return;
    if ((modifiers() & (B_COMMAND_KEY | B_OPTION_KEY | B_CONTROL_KEY)) != 0)
        return;
    fWindow->Navigate(this, (modifiers() & B_SHIFT_KEY) == 0);
}

void BView::MakeFocus(bool focus)
{
    if (fWindow == nullptr)
        return;
    // Giving up the focus works only for the view that has it, so MakeFocus(false) on another view
    // cannot take it away from its holder.
    if (focus && fWindow->fFocus != this)
        fWindow->SetFocus(this);
    else if (!focus && fWindow->fFocus == this)
        fWindow->SetFocus(nullptr);
}

bool BView::IsFocus() const
{
    return fWindow != nullptr && fWindow->fFocus == this;
}

void BView::Show()
{
    // A Show without a matching Hide is ignored, which keeps the count from going below zero.
    if (fHideLevel == 0)
        return;
    fHideLevel--;
    // After two Hides the count is 2, and the first Show only brings it to 1. The redraw waits for
    // the second, and comes after the decrement because Invalidate ignores a view whose count is
    // above zero.
    if (fHideLevel == 0) {
        TreeChanged();
        Invalidate();
    }
}

void BView::Hide()
{
    if (fHideLevel == 0) {
        // This has to come before the count rises, since Invalidate returns at once for a hidden
        // view and the old picture would stay on the screen.
        Invalidate();
        if (fWindow != nullptr && fWindow->fFocus != nullptr) {
            // Walking up from the focused view finds out whether it is this view or lies below it;
            // in both cases it would be hidden, so the window's focus is cleared.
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
    // The list of siblings is searched from the front, so the cost grows with the number of
    // children.
    const auto& siblings = fParent->fChildren;
    auto place = std::find(siblings.begin(), siblings.end(), this);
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
        // The vertical bar is the first choice. The horizontal one steps in when there is no
        // vertical bar, or when the turn is purely sideways: deltas of y 0 and x 1 with both bars
        // present turn the horizontal bar by 1. With only a horizontal bar, a y delta of 2 turns
        // that bar by 2.
        if (bar == nullptr || (deltaY == 0 && deltaX != 0 && fHorizontalBar != nullptr)) {
            bar = fHorizontalBar;
            delta = deltaY != 0 ? deltaY : deltaX;
        }
        if (bar != nullptr) {
            bar->TurnWheel(delta);
            return;
        }
        // Parent() is null just below the top view, so an unclaimed turn ends its climb there and
        // goes to the handler's default.
        if (BView* parent = Parent()) {
            parent->MessageReceived(message);
            return;
        }
    }
    BHandler::MessageReceived(message);
}

void BView::ScrollTo(BPoint where)
{
    // The early return also ends the exchange if a scroll bar answers TargetScrolled by scrolling
    // to the same point again.
    if (where == fOrigin)
        return;
    fOrigin = where;
    TreeChanged();
    Invalidate();
    if (fHorizontalBar != nullptr)
        fHorizontalBar->TargetScrolled(where.x);
    if (fVerticalBar != nullptr)
        fVerticalBar->TargetScrolled(where.y);
}

void BView::ScrollBy(float dx, float dy)
{
    ScrollTo(BPoint(fOrigin.x + dx, fOrigin.y + dy));
}

BScrollBar* BView::ScrollBar(orientation axis) const
{
    return axis == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
}

void BView::Invalidate(BRect rect)
{
    if (fWindow == nullptr || fHideLevel > 0)
        return;
    // Only what the view covers of itself and its ancestors can change.
    BRect area = rect & Bounds();
    // Each round moves the area into the parent's coordinates and cuts it to the parent's bounds.
    // At the top view it is in window coordinates, and an area scrolled out of sight on the way
    // becomes invalid and is dropped.
    for (const BView* view = this; view != nullptr && area.IsValid(); view = view->fParent) {
        area = view->ConvertToParent(area);
        if (view->fParent != nullptr)
            area = area & view->fParent->Bounds();
    }
    if (area.IsValid())
        fWindow->InvalidateArea(area);
}

void BView::Invalidate()
{
    Invalidate(Bounds());
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
    BPoint where(0, 0);
    uint32 held = 0;
    if (fWindow != nullptr && fWindow->Link() != nullptr) {
        fWindow->Link()->GetMouse(&where, &held);
        // A loop that polls the mouse also moves the tracking outline this way. The outline wants
        // window coordinates, so this happens before the point is converted for the view.
        fWindow->MoveTrackingOutline(where);
        where = ConvertFromWindow(where);
    }
    // Either pointer may be null. Without a window the answer is the point (0, 0) with no button
    // held.
    if (location != nullptr)
        *location = where;
    if (buttons != nullptr)
        *buttons = held;
}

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

BPoint BView::ConvertToWindow(BPoint point) const
{
    // The offset is where the view's own origin lies in the window: with an offset of (10, 20) the
    // point (3, 4) becomes (13, 24). The reverse conversion subtracts the same offset.
    const BPoint offset = TargetOffset();
    return BPoint(point.x + offset.x, point.y + offset.y);
}

BPoint BView::ConvertFromWindow(BPoint point) const
{
    const BPoint offset = TargetOffset();
    return BPoint(point.x - offset.x, point.y - offset.y);
}

BRect BView::ConvertToWindow(BRect rect) const
{
    const BPoint offset = TargetOffset();
    return rect.OffsetByCopy(offset.x, offset.y);
}

BRect BView::ConvertFromWindow(BRect rect) const
{
    const BPoint offset = TargetOffset();
    return rect.OffsetByCopy(-offset.x, -offset.y);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
    const BPoint inWindow = ConvertToWindow(point);
    // Without a window there is no screen position to add, and the point is returned as
    // ConvertToWindow gave it.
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
