// Scroll bars: geometry, drawing, the pointer's presses and drags, and the held-press repeat.
#include "platform/interface/BScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/kernel/OS.h"

using namespace control_look;

namespace {

// A held arrow or trough asks for its next step with this message.
const uint32 kRepeatStep = '_SBR';
// The first repeat comes after a pause, so a click steps once; then steps follow steadily.
const int kRepeatDelayMs = 300;
// Together with the delay this puts the steps of a held press at about 0, 300, 350, 400 ms and so
// on.
const int kRepeatIntervalMs = 50;
// The knob never gets shorter than this, so it can still be caught.
const float kMinKnobLength = 14;

const rgb_color kTrough = {200, 200, 200, 255};

} // namespace

// The value starts at min, and max is raised to min if it is lower. SetTarget reads fTarget as the
// old target, so fTarget has to be null before the body runs. Nothing is scrolled here: the target
// is linked but stays where it is.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW),
      fTarget(nullptr), fOrientation(direction), fMin(min), fMax(std::max(min, max)), fValue(min),
      fSmallStep(1), fBigStep(10), fProportion(0), fPressed(kNothing), fGrabOffset(0),
      fPointer(0, 0), fRepeating(false)
{
    SetViewColor(kTrough);
    SetTarget(target);
}

BScrollBar::~BScrollBar()
{
    // The repeat thread uses this object's lock, condition and flag, so it has to be joined before
    // they go. Destroying a std::thread that is still joinable would also end the program.
    StopRepeating();
    SetTarget(nullptr);
}

// The link runs both ways: the bar holds the view, and the view holds the bar in one slot per
// orientation. The old view's slot is cleared before the new one is filled, so giving the same
// target again ends with the link intact.
void BScrollBar::SetTarget(BView* target)
{
    if (fTarget != nullptr) {
        BScrollBar*& slot =
            fOrientation == B_VERTICAL ? fTarget->fVerticalBar : fTarget->fHorizontalBar;
        if (slot == this)
            slot = nullptr;
    }
    fTarget = target;
    if (fTarget != nullptr) {
        BScrollBar*& slot =
            fOrientation == B_VERTICAL ? fTarget->fVerticalBar : fTarget->fHorizontalBar;
        // A bar that already held this slot loses its target, so two bars do not drive the same
        // axis of one view.
        if (slot != nullptr && slot != this)
            slot->fTarget = nullptr;
        slot = this;
    }
}

void BScrollBar::SetRange(float min, float max)
{
    SetRangeExactly(min, max);
}

void BScrollBar::SetRangeExactly(double min, double max)
{
    // A max below min collapses to an empty range: (10, 4) becomes 10 to 10, which IsEnabled
    // reports as disabled.
    max = std::max(min, max);
    if (min == fMin && max == fMax)
        return;
    fMin = min;
    fMax = max;
    Invalidate();
    // The old value is clamped again, which works only once the new ends are stored. With value
    // 80, a new range of 0 to 50 gives 50 and calls ValueChanged; value 20 would stay without a
    // call.
    SetValueExactly(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const
{
    if (min != nullptr)
        *min = float(fMin);
    if (max != nullptr)
        *max = float(fMax);
}

void BScrollBar::SetSteps(float smallStep, float bigStep)
{
    fSmallStep = smallStep;
    fBigStep = bigStep;
}

void BScrollBar::GetSteps(float* smallStep, float* bigStep) const
{
    if (smallStep != nullptr)
        *smallStep = fSmallStep;
    if (bigStep != nullptr)
        *bigStep = fBigStep;
}

void BScrollBar::SetValue(float value)
{
    SetValueExactly(value);
}

void BScrollBar::SetValueExactly(double value)
{
    // Comparisons with NaN are false, so the clamp below would turn it into fMax and jump to the
    // end.
    if (std::isnan(value))
        return;
    value = std::max(fMin, std::min(fMax, value));
    if (value == fValue)
        return;
    // Stored before ValueChanged runs, so an override that reads the value sees the new one, and a
    // nested call with the same value returns at the test above instead of looping.
    fValue = value;
    Invalidate();
    ValueChanged(float(value));
}

void BScrollBar::SetProportion(float proportion)
{
    proportion = std::max(0.0f, std::min(1.0f, proportion));
    if (proportion == fProportion)
        return;
    fProportion = proportion;
    Invalidate();
}

// The argument is a float and may have lost digits: 16777217 arrives as 16777216. Since that
// equals fValue rounded the same way, the exact 16777217 is what the target is scrolled to.
void BScrollBar::ValueChanged(float newValue)
{
    if (fTarget == nullptr)
        return;
    // The value as the bar holds it, unless an override handed on another.
    const double value = newValue == float(fValue) ? fValue : double(newValue);
    // The other axis is handed its present origin, so it does not move.
    if (fOrientation == B_VERTICAL)
        fTarget->ScrollToExactly(fTarget->ScrollOriginX(), value);
    else
        fTarget->ScrollToExactly(value, fTarget->ScrollOriginY());
}

// ValueChanged is called here too, so overrides also hear of scrolls that did not start at the
// bar. The equality test ends the round trip when the target reports back the value it was just
// given.
void BScrollBar::TargetScrolled(double value)
{
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
    ValueChanged(float(value));
}

void BScrollBar::TurnWheel(float notches)
{
    // A positive count raises the value: two notches with a small step of 1 add 6, clamped at the
    // range's end.
    if (IsEnabled())
        SetValueExactly(fValue + double(notches) * 3 * fSmallStep);
}

float BScrollBar::Length() const
{
    const BRect bounds = Bounds();
    // A rectangle's edges are both inside it, so the pixel count is one more than Height() or
    // Width(): a height of 199 is 200 pixels.
    return fOrientation == B_VERTICAL ? bounds.Height() + 1 : bounds.Width() + 1;
}

BRect BScrollBar::ArrowRect(bool increment) const
{
    // Square arrows as wide as the bar, smaller when the bar is too short for two.
    const BRect bounds = Bounds();
    const float across = fOrientation == B_VERTICAL ? bounds.Width() + 1 : bounds.Height() + 1;
    // A bar 15 pixels across and 200 long gets arrows of 15; one only 20 long gets two of 10 and
    // no trough between them.
    const float size = std::min(across, std::floor(Length() / 2));
    if (fOrientation == B_VERTICAL) {
        return increment ? BRect(bounds.left, bounds.bottom - size + 1, bounds.right, bounds.bottom)
                         : BRect(bounds.left, bounds.top, bounds.right, bounds.top + size - 1);
    }
    return increment ? BRect(bounds.right - size + 1, bounds.top, bounds.right, bounds.bottom)
                     : BRect(bounds.left, bounds.top, bounds.left + size - 1, bounds.bottom);
}

BRect BScrollBar::TroughRect() const
{
    const BRect before = ArrowRect(false);
    const BRect after = ArrowRect(true);
    const BRect bounds = Bounds();
    // For 200 pixels with arrows of 15, the arrows cover 0 to 14 and 185 to 199, and the trough 15
    // to 184, which is 170 pixels.
    if (fOrientation == B_VERTICAL)
        return BRect(bounds.left, before.bottom + 1, bounds.right, after.top - 1);
    return BRect(before.right + 1, bounds.top, after.left - 1, bounds.bottom);
}

BRect BScrollBar::KnobRect() const
{
    const BRect trough = TroughRect();
    const float length = fOrientation == B_VERTICAL ? trough.Height() + 1 : trough.Width() + 1;
    // Callers test the result with IsValid(), as the default rectangle stands for "no knob". An
    // empty range must leave here, because the position below divides by fMax - fMin.
    if (!IsEnabled() || length < 4)
        return BRect();
    // In a trough of 170 a proportion of 0.25 gives 42 pixels, while 0.05 gives 8 and is raised to
    // 14. A proportion of 0 counts as not set and gives the minimum. The trough's own length is
    // the last limit.
    float knob = fProportion > 0 ? std::floor(length * fProportion) : kMinKnobLength;
    knob = std::min(length, std::max(kMinKnobLength, knob));
    // The knob's leading edge travels over the trough less the knob's length. With 170 and 42 that
    // is 128 pixels, so value 50 of 0 to 100 sits at 64, and the maximum at 128 puts the knob's
    // last pixel on the trough's last.
    const float position = float(std::floor((fValue - fMin) / (fMax - fMin) * (length - knob)));
    if (fOrientation == B_VERTICAL)
        return BRect(trough.left, trough.top + position, trough.right,
                     trough.top + position + knob - 1);
    return BRect(trough.left + position, trough.top, trough.left + position + knob - 1,
                 trough.bottom);
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const
{
    if (ArrowRect(false).Contains(where))
        return kDecrement;
    if (ArrowRect(true).Contains(where))
        return kIncrement;
    const BRect knob = KnobRect();
    if (knob.IsValid() && knob.Contains(where))
        return kKnob;
    if (!TroughRect().Contains(where))
        return kNothing;
    // Without a knob there is no side to page towards, so the trough takes no press.
    if (!knob.IsValid())
        return kNothing;
    const bool before = fOrientation == B_VERTICAL ? where.y < knob.top : where.x < knob.left;
    return before ? kPageDecrement : kPageIncrement;
}

void BScrollBar::DrawArrow(BRect rect, bool increment, bool pressed)
{
    DrawRaised(this, rect, pressed ? kPressedFace : kFace);
    // A solid triangle pointing away from the trough, drawn as rows of shrinking lines.
    const rgb_color ink = IsEnabled() ? kText : kDisabledText;
    const float centreX = std::floor((rect.left + rect.right) / 2);
    const float centreY = std::floor((rect.top + rect.bottom) / 2);
    const int32 rows = std::max(1, int32(std::min(rect.Width(), rect.Height()) / 4));
    BeginLineArray(rows);
    for (int32 row = 0; row < rows; row++) {
        // Row 0 is the tip.
        const float offset = float(row) - float(rows - 1) / 2;
        // Spreads the rows around the centre: 3 rows give -1, 0 and 1. A decrement arrow adds
        // this, putting the tip first; an increment arrow subtracts it, putting the tip last.
        const float along = std::floor(offset + 0.5f);
        if (fOrientation == B_VERTICAL) {
            const float y = increment ? centreY - along : centreY + along;
            AddLine(BPoint(centreX - row, y), BPoint(centreX + row, y), ink);
        } else {
            const float x = increment ? centreX - along : centreX + along;
            AddLine(BPoint(x, centreY - row), BPoint(x, centreY + row), ink);
        }
    }
    EndLineArray();
}

void BScrollBar::Draw(BRect)
{
    const BRect trough = TroughRect();
    SetHighColor(IsEnabled() ? kTrough : kPanel);
    FillRect(trough);
    // A line of the edge colour along the trough's two long sides ties it to the arrows.
    SetHighColor(kShadow);
    if (fOrientation == B_VERTICAL) {
        StrokeLine(trough.LeftTop(), trough.LeftBottom());
        StrokeLine(trough.RightTop(), trough.RightBottom());
    } else {
        StrokeLine(trough.LeftTop(), trough.RightTop());
        StrokeLine(trough.LeftBottom(), trough.RightBottom());
    }
    DrawArrow(ArrowRect(false), false, fPressed == kDecrement);
    DrawArrow(ArrowRect(true), true, fPressed == kIncrement);

    const BRect knob = KnobRect();
    if (!knob.IsValid())
        return;
    DrawRaised(this, knob, fPressed == kKnob ? kPressedFace : kFace);
    // Three grip lines across the middle of a knob long enough to hold them.
    const float length = fOrientation == B_VERTICAL ? knob.Height() : knob.Width();
    // This length is one less than the pixel count, so a knob of the minimum 14 pixels measures 13
    // and still gets its grip.
    if (length < 12)
        return;
    const float middleX = std::floor((knob.left + knob.right) / 2);
    const float middleY = std::floor((knob.top + knob.bottom) / 2);
    // Room for three pairs, each a dark line with a light one a pixel after it; the count must
    // match the AddLine calls in the loop.
    BeginLineArray(6);
    for (int32 i = -1; i <= 1; i++) {
        const float d = float(i) * 3;
        if (fOrientation == B_VERTICAL) {
            AddLine(BPoint(knob.left + 4, middleY + d), BPoint(knob.right - 4, middleY + d),
                    kShadow);
            AddLine(BPoint(knob.left + 4, middleY + d + 1), BPoint(knob.right - 4, middleY + d + 1),
                    kLight);
        } else {
            AddLine(BPoint(middleX + d, knob.top + 4), BPoint(middleX + d, knob.bottom - 4),
                    kShadow);
            AddLine(BPoint(middleX + d + 1, knob.top + 4), BPoint(middleX + d + 1, knob.bottom - 4),
                    kLight);
        }
    }
    EndLineArray();
}

// Works from fPointer, which the callers must set first. Leaving the pressed part only skips
// steps; the repeat goes on, so they resume when the pointer comes back.
void BScrollBar::StepPressed()
{
    switch (fPressed) {
    case kDecrement:
        if (!ArrowRect(false).Contains(fPointer))
            return;
        SetValueExactly(fValue - fSmallStep);
        break;
    case kIncrement:
        if (!ArrowRect(true).Contains(fPointer))
            return;
        SetValueExactly(fValue + fSmallStep);
        break;
    case kPageDecrement:
    case kPageIncrement: {
        // Paging stops once the knob has come to the pointer.
        if (PartAt(fPointer) != fPressed)
            return;
        SetValueExactly(fPressed == kPageDecrement ? fValue - fBigStep : fValue + fBigStep);
        break;
    }
    default:
        break;
    }
}

void BScrollBar::MouseDown(BPoint where)
{
    // A further button pressed during a press is ignored, so the part and grab offset of the first
    // one stand.
    if (!IsEnabled() || fPressed != kNothing)
        return;
    fPressed = PartAt(where);
    if (fPressed == kNothing)
        return;
    fPointer = where;
    // Asks for pointer events outside the view as well, so a drag can leave the bar and the
    // release still arrives.
    SetMouseEventMask(B_POINTER_EVENTS);
    if (fPressed == kKnob) {
        const BRect knob = KnobRect();
        fGrabOffset = fOrientation == B_VERTICAL ? where.y - knob.top : where.x - knob.left;
    } else {
        // The first step happens at once, in this thread; the repeat thread supplies the later
        // ones.
        StepPressed();
        StartRepeating();
    }
    Invalidate();
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fPressed == kNothing)
        return;
    // Recorded for every pressed part, since StepPressed checks it for held arrows and the trough.
    fPointer = where;
    if (fPressed != kKnob)
        return;
    const BRect trough = TroughRect();
    const BRect knob = KnobRect();
    const float troughLength =
        fOrientation == B_VERTICAL ? trough.Height() + 1 : trough.Width() + 1;
    const float knobLength = fOrientation == B_VERTICAL ? knob.Height() + 1 : knob.Width() + 1;
    const float travel = troughLength - knobLength;
    // A knob that fills the trough cannot move, and the division below needs a travel above zero.
    if (travel <= 0)
        return;
    const float leading =
        (fOrientation == B_VERTICAL ? where.y - trough.top : where.x - trough.left) - fGrabOffset;
    // The reverse of KnobRect's position. A knob from 79 grabbed at 90 has offset 11; with the
    // trough at 15, moving to 122 gives 96 of 128 pixels of travel, so 75 in a range of 0 to 100.
    // Positions beyond the trough are clamped by SetValueExactly.
    SetValueExactly(fMin + double(leading) / travel * (fMax - fMin));
}

void BScrollBar::MouseUp(BPoint)
{
    if (fPressed == kNothing)
        return;
    StopRepeating();
    fPressed = kNothing;
    Invalidate();
}

void BScrollBar::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kRepeatStep: {
        // A step request may still be queued after the release has joined the thread; it is
        // dropped here.
        if (fPressed == kNothing || fPressed == kKnob)
            return;
        uint32 buttons = 0;
        BPoint where;
        GetMouse(&where, &buttons, false);
        if (buttons == 0) {
            // The release is still on its way: the press ends with it.
            return;
        }
        fPointer = where;
        StepPressed();
        return;
    }
    case B_MOUSE_WHEEL_CHANGED: {
        float delta = 0;
        // A missing or zero vertical turn falls back to the horizontal one, so either wheel moves
        // a bar of either orientation.
        if (message->FindFloat("be:wheel_delta_y", &delta) != B_OK || delta == 0)
            message->FindFloat("be:wheel_delta_x", &delta);
        TurnWheel(delta);
        return;
    }
    default:
        BView::MessageReceived(message);
    }
}

void BScrollBar::WindowActivated(bool active)
{
    // Losing the window's activation ends the press as a release would, so the repeat thread does
    // not keep running.
    if (!active && fPressed != kNothing)
        MouseUp(fPointer);
    BView::WindowActivated(active);
}

void BScrollBar::StartRepeating()
{
    // Assigning to a std::thread that is still joinable would end the program, so an earlier one
    // is joined first.
    StopRepeating();
    fRepeating = true;
    const BMessenger self(this);
    fRepeater = std::thread([this, self] {
        std::unique_lock<std::mutex> hold(fRepeatLock);
        int waitMs = kRepeatDelayMs;
        while (fRepeating) {
            // Returns true when a stop was asked for, which ends the thread without waiting out
            // the interval, and false when the time ran out and a step is due.
            if (fRepeatWake.wait_for(hold, std::chrono::milliseconds(waitMs),
                                     [this] { return !fRepeating; }))
                break;
            // The lock is not held during the send, so StopRepeating can clear the flag meanwhile;
            // the loop tests it again once the lock is back.
            hold.unlock();
            self.SendMessage(kRepeatStep);
            hold.lock();
            waitMs = kRepeatIntervalMs;
        }
    });
}

void BScrollBar::StopRepeating()
{
    {
        // Changing the flag under the lock keeps the wake-up from falling between the thread's
        // test of it and its sleep.
        std::lock_guard<std::mutex> hold(fRepeatLock);
        fRepeating = false;
    }
    fRepeatWake.notify_all();
    // The join comes after the lock is released, because the thread needs that lock to finish.
    // With no thread started, or one already joined, there is nothing to wait for, so repeated
    // calls do no harm.
    if (fRepeater.joinable())
        fRepeater.join();
}
