// Push buttons: their look, their value while pressed, and the default button.
#include "platform/interface/BButton.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/InterfaceDefs.h"

using namespace control_look;

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::~BButton() {}

void BButton::Draw(BRect)
{
    BRect face = Bounds();
    // The default button wears a dark ring around its face.
    if (IsDefault()) {
        SetHighColor(kDefaultRing);
        StrokeRect(face);
    }
    face.InsetBy(1, 1);
    const bool pressed = Value() == B_CONTROL_ON;
    if (pressed) {
        SetHighColor(kPressedFace);
        FillRect(face);
        SetHighColor(kEdge);
        StrokeRect(face);
    } else {
        DrawRaised(this, face, kFace);
    }

    font_height height;
    GetFontHeight(&height);
    const float width = StringWidth(Label());
    const float x = face.left + (face.Width() - width) / 2 + 1;
    const float y = face.top + (face.Height() + height.ascent - height.descent) / 2 + 1;
    SetLowColor(pressed ? kPressedFace : kFace);
    SetHighColor(IsEnabled() ? kText : kDisabledText);
    DrawString(Label(), BPoint(std::floor(x), std::floor(y)));

    // The keyboard focus shows as a line under the label, on the bottom edge of the face at the
    // lowest: a small button (the 16-pixel ones of the edit window) has no row for it below the
    // label's descent, where the line would fall outside the button.
    if (IsFocus() && IsEnabled() && Window() != nullptr && Window()->IsActive()) {
        SetHighColor(keyboard_navigation_color());
        const float line = std::min(std::floor(y + height.descent), face.bottom);
        StrokeLine(BPoint(std::floor(x), line), BPoint(std::floor(x + width - 1), line));
    }
}

void BButton::PressedChanged()
{
    SetValue(IsPressed() ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::Clicked()
{
    Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
    // A disabled button still swallows these two keys; any other key goes on to BControl.
    if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)) {
        if (IsEnabled())
            Invoke();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

void BButton::MakeDefault(bool isDefault)
{
    BWindow* window = Window();
    // The window holds the default button, so this does nothing until the button has been added to
    // one.
    if (window == nullptr || isDefault == IsDefault())
        return;
    if (isDefault) {
        // The old default clears the window's field and redraws itself without its ring. This has
        // to come before the assignment below, which it would otherwise undo.
        if (BButton* old = window->DefaultButton())
            old->MakeDefault(false);
        window->fDefaultButton = this;
    } else {
        window->fDefaultButton = nullptr;
    }
    Invalidate();
}

bool BButton::IsDefault() const
{
    return Window() != nullptr && Window()->DefaultButton() == this;
}
