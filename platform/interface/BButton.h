// A push button: it highlights while pressed, sends its message when released over it, and as
// the window's default button it answers Enter wherever the focus is.
#pragma once

#include "platform/interface/BControl.h"

class BButton : public BControl
{
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BButton() override;

    void Draw(BRect update) override;
    // Enter and the space bar press the button.
    void KeyDown(const char* bytes, int32 numBytes) override;

    // Makes the button its window's default button (or stops it being that).
    virtual void MakeDefault(bool isDefault);
    bool IsDefault() const;

protected:
    // The button is on while it is pressed, and sends its message, off again, when clicked.
    void PressedChanged() override;
    void Clicked() override;
};
