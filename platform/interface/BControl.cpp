// Controls: label, value, enabling, tracking a press, and the message they send.
#include "platform/interface/BControl.h"

#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"

// fNavigable remembers the B_NAVIGABLE the control was made with, because SetEnabled strips that
// flag while the control is disabled.
BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLabel(label != nullptr ? label : ""),
      fValue(B_CONTROL_OFF), fEnabled(true), fNavigable((flags & B_NAVIGABLE) != 0),
      fTracking(false), fPressed(false)
{
    SetMessage(message);
}

BControl::~BControl() {}

void BControl::AttachedToWindow()
{
    BView* parent = Parent();
    const rgb_color panel = parent != nullptr ? parent->ViewColor() : make_color(216, 216, 216);
    // A transparent parent has no colour to take over, so the control then keeps its own.
    if (panel != B_TRANSPARENT_COLOR) {
        SetViewColor(panel);
        SetLowColor(panel);
    }
    if (!HasTarget())
        SetTarget(Window());
    BView::AttachedToWindow();
}

void BControl::MakeFocus(bool focus)
{
    // The window tells the view that loses the focus only once the focus has moved on (Tab),
    // when IsFocus() is already false: losing it always redraws, so no mark stays behind.
    if (!focus || !IsFocus())
        Invalidate();
    BView::MakeFocus(focus);
}

void BControl::WindowActivated(bool active)
{
    if (IsFocus())
        Invalidate();
    BView::WindowActivated(active);
}

void BControl::SetLabel(const char* label)
{
    const std::string text = label != nullptr ? label : "";
    if (text == fLabel)
        return;
    fLabel = text;
    Invalidate();
}

void BControl::SetValue(int32 value)
{
    // Setting the value only redraws; the message goes out through Invoke alone.
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    // Reads the flag just before it is stripped, so a change made through SetFlags since the last
    // time is kept. The early return matters here: disabling twice would otherwise read the
    // stripped flag, and Tab would skip the control even once enabled again.
    if (!enabled)
        fNavigable = (Flags() & B_NAVIGABLE) != 0;
    SetFlags(enabled && fNavigable ? Flags() | B_NAVIGABLE : Flags() & ~uint32(B_NAVIGABLE));
    Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
    BMessage copy;
    if (!StampedCopy(message, this, copy))
        return B_BAD_VALUE;
    // The value goes into the copy, so be:value entries do not pile up in the message the control
    // keeps.
    copy.AddInt32("be:value", fValue);
    return BInvoker::Invoke(&copy);
}

void BControl::MouseDown(BPoint)
{
    if (!IsEnabled())
        return;
    fTracking = true;
    SetMouseEventMask(B_POINTER_EVENTS);
    SetPressed(true);
}

void BControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
    // Sliding off the control releases it but tracking goes on, so sliding back presses it again.
    if (fTracking)
        SetPressed(Bounds().Contains(where));
}

void BControl::MouseUp(BPoint where)
{
    if (!fTracking)
        return;
    // The press is undone before Clicked runs, so a BButton is back to B_CONTROL_OFF and its
    // message carries be:value 0.
    fTracking = false;
    SetPressed(false);
    if (Bounds().Contains(where))
        Clicked();
}

void BControl::DetachedFromWindow()
{
    fTracking = false;
    fPressed = false;
    BView::DetachedFromWindow();
}

void BControl::PressedChanged()
{
    Invalidate();
}

void BControl::Clicked() {}

void BControl::SetPressed(bool pressed)
{
    // MouseMoved calls this for each move, but PressedChanged must run only on a real change. The
    // field is set first because overrides such as BButton's read IsPressed().
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    PressedChanged();
}
