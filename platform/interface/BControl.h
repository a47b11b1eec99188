// A view the user acts on (a button, a check box): its label, its value, whether it takes
// input, the press of the mouse on it, and the message it sends to its target.
#pragma once

#include <string>

#include "platform/app/BInvoker.h"
#include "platform/interface/BView.h"

enum : int32
{
    B_CONTROL_OFF = 0,
    B_CONTROL_ON = 1,
};

class BControl : public BView, public BInvoker
{
public:
    // Takes the message. Without a target of its own the control aims at its window.
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    ~BControl() override;

    // Takes the colours of the view it sits on, and its window as the target when it has none.
    void AttachedToWindow() override;
    void MakeFocus(bool focus = true) override;
    // The focus shows only in the active window.
    void WindowActivated(bool active) override;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }
    // A disabled control is drawn greyed out and takes no input; Tab passes it by.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    // The message carries "when", "source" (the control) and "be:value".
    status_t Invoke(BMessage* message = nullptr) override;

    // A press on an enabled control takes the pointer until the button comes up; the control
    // is pressed while the pointer is over it, and a release over it is a click.
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    // A control taken out of its window mid-press forgets the press without a click.
    void DetachedFromWindow() override;

protected:
    // Whether a press is being tracked and the pointer is over the control.
    bool IsPressed() const { return fPressed; }
    // Called whenever IsPressed() changes; redraws the control.
    virtual void PressedChanged();
    // Called when a press ends over the control, after PressedChanged().
    virtual void Clicked();

private:
    void SetPressed(bool pressed);

    std::string fLabel;
    int32 fValue;
    bool fEnabled;
    // Whether the control takes part in keyboard navigation when it is enabled.
    bool fNavigable;
    bool fTracking;
    bool fPressed;
};
