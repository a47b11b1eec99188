// A check box: a small square that shows a check mark while the control is on, with its label
// to the right; a click or the space bar turns it over and sends its message.
#pragma once

#include "platform/interface/BControl.h"

class BCheckBox : public BControl
{
public:
    BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BCheckBox() override;

    // The box darkens while pressed.
    void Draw(BRect update) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

protected:
    // A click turns the check box over.
    void Clicked() override;

private:
    // Turns the value over and sends the message.
    void Toggle();
    // The square, vertically centred at the left of the bounds.
    BRect BoxRect() const;
};
