// Check boxes: the box and its check mark, the label, and turning over by mouse and keyboard.
#include "platform/interface/BCheckBox.h"

#include <cmath>

#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/InterfaceDefs.h"

using namespace control_look;

namespace {

// Counts pixels with both edges included, so BoxRect takes one off for the far edge: a box at left
// 0 spans 0 to 12.
const float kBoxSize = 13;
const float kLabelGap = 6;

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox() {}

BRect BCheckBox::BoxRect() const
{
    const BRect bounds = Bounds();
    // Centred on inclusive coordinates and floored so the edges fall on whole pixels: with top 0
    // and Height() 17 there are 18 rows, (18 - 13) / 2 is 2.5, and the box takes rows 2 to 14.
    const float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSize) / 2);
    return BRect(bounds.left, top, bounds.left + kBoxSize - 1, top + kBoxSize - 1);
}

void BCheckBox::Draw(BRect)
{
    const bool enabled = IsEnabled();
    const BRect box = BoxRect();
    BRect inside = box.InsetByCopy(1, 1);
    SetHighColor(!enabled ? kDisabledField : IsPressed() ? kPressedFace : kField);
    FillRect(inside);
    SetHighColor(enabled ? kEdge : kShadow);
    StrokeRect(box);
    // A shade along the top and left of the inside makes the box read as sunken.
    if (enabled && !IsPressed()) {
        BeginLineArray(2);
        AddLine(BPoint(inside.left, inside.top), BPoint(inside.right, inside.top), kPanel);
        AddLine(BPoint(inside.left, inside.top), BPoint(inside.left, inside.bottom), kPanel);
        EndLineArray();
    }

    if (Value() == B_CONTROL_ON) {
        // A tick two pixels thick: down from the left, then up to the right.
        const rgb_color mark = enabled ? kText : kDisabledText;
        const float x = box.left + 3;
        const float y = box.top + 6;
        BeginLineArray(4);
        AddLine(BPoint(x, y), BPoint(x + 2, y + 2), mark);
        AddLine(BPoint(x, y + 1), BPoint(x + 2, y + 3), mark);
        AddLine(BPoint(x + 3, y + 1), BPoint(x + 7, y - 3), mark);
        AddLine(BPoint(x + 3, y + 2), BPoint(x + 7, y - 2), mark);
        EndLineArray();
    }

    font_height height;
    GetFontHeight(&height);
    const BRect bounds = Bounds();
    const float x = box.right + kLabelGap;
    const float y =
        std::floor(bounds.top + (bounds.Height() + 1 + height.ascent - height.descent) / 2);
    SetHighColor(enabled ? kText : kDisabledText);
    DrawString(Label(), BPoint(x, y));

    // The keyboard focus shows as a line under the label, as on buttons.
    if (IsFocus() && enabled && Window() != nullptr && Window()->IsActive()) {
        SetHighColor(keyboard_navigation_color());
        const float line = std::floor(y + height.descent);
        const float width = StringWidth(Label());
        StrokeLine(BPoint(x, line), BPoint(std::floor(x + std::max(width, 1.0f) - 1), line));
    }
}

void BCheckBox::Clicked()
{
    Toggle();
}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
    // The space bar is used up here even when the control is disabled; other keys go on to
    // BControl.
    if (numBytes == 1 && bytes[0] == B_SPACE) {
        if (IsEnabled())
            Toggle();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

void BCheckBox::Toggle()
{
    // The value changes first because Invoke reports it as "be:value". Any value other than
    // B_CONTROL_ON turns to on.
    SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
}
