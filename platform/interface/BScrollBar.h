// A scroll bar: arrows at both ends, a trough and a knob, whose value scrolls a target view.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/interface/BView.h"
#include "platform/interface/Orientation.h"

// The thickness of the bars, as their frames' width (vertical) or height (horizontal): a bar
// is one pixel more than that across.
const float B_V_SCROLL_BAR_WIDTH = 14;
const float B_H_SCROLL_BAR_HEIGHT = 14;

// The value runs from the range's minimum to its maximum; setting it scrolls the target along
// the bar's axis to that coordinate. A bar whose range is empty (max == min) is drawn disabled
// and takes no input. Pressing an arrow steps by the small step and repeats while the button is
// held; pressing the trough pages by the big step towards the pointer, repeating too; the knob,
// sized by the proportion of the content that is visible, follows the pointer when dragged. A
// notch of the wheel over the bar or its target scrolls by three small steps.
class BScrollBar : public BView
{
public:
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    ~BScrollBar() override;

    // A bar targets one view; the view learns of the bar (BView::ScrollBar) and the bar follows
    // it when it scrolls by other means. Null leaves the bar without target.
    void SetTarget(BView* target);
    BView* Target() const { return fTarget; }

    // The value is kept inside the range: a narrower range moves it (and the target).
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    void SetSteps(float smallStep, float bigStep);
    void GetSteps(float* smallStep, float* bigStep) const;
    void SetValue(float value);
    float Value() const { return float(fValue); }
    // The range and the value exactly: a float counts whole pixels exactly only up to 2^24,
    // and a target may be taller (a list of a million rows).
    void SetRangeExactly(double min, double max);
    void SetValueExactly(double value);
    double ValueExactly() const { return fValue; }
    // The visible part of the content, 0 to 1; it sizes the knob.
    void SetProportion(float proportion);
    float Proportion() const { return fProportion; }
    orientation Orientation() const { return fOrientation; }

    // Called when the value changes; the default scrolls the target to it.
    virtual void ValueChanged(float newValue);

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;
    void WindowActivated(bool active) override;

private:
    friend class BView;

    enum Part
    {
        kNothing,
        kDecrement,
        kIncrement,
        kPageDecrement,
        kPageIncrement,
        kKnob,
    };

    // Called by the target view.
    void TargetScrolled(double value);
    void TargetGone() { fTarget = nullptr; }
    void TurnWheel(float notches);

    bool IsEnabled() const { return fMax > fMin; }
    float Length() const;
    // The arrows' rectangles, the trough between them and the knob in it.
    BRect ArrowRect(bool increment) const;
    BRect TroughRect() const;
    BRect KnobRect() const;
    Part PartAt(BPoint where) const;
    // One step of the pressed part, while the pointer is still over it.
    void StepPressed();
    void StartRepeating();
    void StopRepeating();
    void DrawArrow(BRect rect, bool increment, bool pressed);

    BView* fTarget;
    orientation fOrientation;
    double fMin;
    double fMax;
    double fValue;
    float fSmallStep;
    float fBigStep;
    float fProportion;

    Part fPressed;
    // The knob drag: the pointer's distance from the knob's leading edge at the press.
    float fGrabOffset;
    BPoint fPointer;

    // While an arrow or the trough is held, a thread asks the window's thread for the next step
    // at a steady pace; the steps themselves happen in the window's thread.
    std::thread fRepeater;
    std::mutex fRepeatLock;
    std::condition_variable fRepeatWake;
    bool fRepeating;
};
