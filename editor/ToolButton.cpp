// The edit window's picture buttons.
#include "editor/ToolButton.h"

#include <cmath>

#include "editor/ToolPicture.h"
#include "editor/ToolTipView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"

using namespace control_look;

// The picture is kept by reference and must outlive the button, while the tip is copied into a
// string of its own.
ToolButton::ToolButton(BRect frame, const char* name, const ToolPicture& picture, const char* tip,
                       BMessage* message)
    : BControl(frame, name, "", message, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fPicture(picture), fTip(tip)
{
}

ToolButton::~ToolButton() = default;

void ToolButton::Draw(BRect)
{
    const BRect face = Bounds();
    // Looks the same for a button that is on and for one that is being pushed, so a click gives
    // feedback before the window has changed the value.
    const bool down = Value() == B_CONTROL_ON || IsPressed();
    if (down) {
        SetHighColor(kPressedFace);
        FillRect(face);
        SetHighColor(kEdge);
        StrokeRect(face);
        // The shade along the top and left that makes a pressed button read as sunken.
        BeginLineArray(2);
        AddLine(BPoint(face.left + 1, face.top + 1), BPoint(face.right - 1, face.top + 1), kShadow);
        AddLine(BPoint(face.left + 1, face.top + 1), BPoint(face.left + 1, face.bottom - 1),
                kShadow);
        EndLineArray();
    } else {
        DrawRaised(this, face, kFace);
    }
    // Centred, and one pixel down and right while pressed, as a pushed face moves.
    const float offset = down ? 1 : 0;
    // Width() is one less than the number of pixels, hence the + 1. In a face 22 pixels wide a
    // picture of 16 starts at 3; one of 11 would start at 5.5, which floor turns into 5 to keep it
    // on whole pixels.
    const float left = std::floor(face.left + (face.Width() + 1 - float(fPicture.Width())) / 2);
    const float top = std::floor(face.top + (face.Height() + 1 - float(fPicture.Height())) / 2);
    fPicture.Draw(this, BPoint(left + offset, top + offset), IsEnabled());
}

void ToolButton::MouseDown(BPoint where)
{
    // Hidden before the base class handles the press, so the note is already down by then.
    ShowTip(false);
    BControl::MouseDown(where);
}

void ToolButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
    BControl::MouseMoved(where, transit, dragMessage);
    if (transit == B_ENTERED_VIEW)
        ShowTip(true);
    else if (transit == B_EXITED_VIEW)
        ShowTip(false);
}

void ToolButton::DetachedFromWindow()
{
    // Has to come before the base class call, while the window through which ShowTip finds the
    // note can still be reached.
    ShowTip(false);
    BControl::DetachedFromWindow();
}

void ToolButton::Clicked()
{
    // Sends the message and leaves the value alone; for the tool bar's buttons it is
    // ToolBar::ShowChoice that sets it.
    Invoke();
}

void ToolButton::ShowTip(bool show)
{
    // Without a window, or without an attached ToolTipView named "tooltip", there is nothing to
    // show or hide. The note's parent is needed for the conversion below.
    if (Window() == nullptr)
        return;
    ToolTipView* tip = dynamic_cast<ToolTipView*>(Window()->FindView("tooltip"));
    if (tip == nullptr || tip->Parent() == nullptr)
        return;
    if (!show) {
        // Only its own note: the pointer may have entered the next button already.
        if (tip->Text() == fTip)
            tip->HideTip();
        return;
    }
    // Goes by way of the screen because the button and the note may have different parents, and
    // ShowTip is given the frame in the coordinates of the note's parent.
    BRect frame = Bounds();
    frame = ConvertToScreen(frame);
    frame = tip->Parent()->ConvertFromScreen(frame);
    tip->ShowTip(fTip.c_str(), frame);
}
