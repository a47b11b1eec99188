// The shared faces and bevels of the layer's controls.
#include "platform/interface/ControlLook.h"

#include "platform/interface/BView.h"

namespace control_look {

// Draws the faces and frames of controls in the shared colours. DrawRaised paints from back to
// front, fill, outline, then highlight, and leaves the view's high colour at kEdge.
void DrawRaised(BView* view, BRect rect, const rgb_color& face)
{
    view->SetHighColor(face);
    view->FillRect(rect);
    view->SetHighColor(kEdge);
    view->StrokeRect(rect);
    // In anything smaller, the highlight one pixel in would land on the outline.
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    view->BeginLineArray(2);
    view->AddLine(BPoint(rect.left + 1, rect.top + 1), BPoint(rect.right - 1, rect.top + 1),
                  kLight);
    view->AddLine(BPoint(rect.left + 1, rect.top + 1), BPoint(rect.left + 1, rect.bottom - 1),
                  kLight);
    view->EndLineArray();
}

void DrawSunken(BView* view, BRect rect)
{
    view->BeginLineArray(4);
    view->AddLine(BPoint(rect.left, rect.top), BPoint(rect.right, rect.top), kShadow);
    view->AddLine(BPoint(rect.left, rect.top), BPoint(rect.left, rect.bottom), kShadow);
    // The light sides start one pixel in, so the top right and bottom left corners stay in shadow.
    view->AddLine(BPoint(rect.right, rect.top + 1), BPoint(rect.right, rect.bottom), kLight);
    view->AddLine(BPoint(rect.left + 1, rect.bottom), BPoint(rect.right, rect.bottom), kLight);
    view->EndLineArray();
}

} // namespace control_look
