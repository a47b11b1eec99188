// Cells of a cursor plane drawn into a view.
#include "model/BitRect.h"

#include "platform/interface/BView.h"

void BitRect::Draw(BView* view, const bool& grid) const
{
    BRect rect = fRect;
    if (grid) {
        rect.left += 1;
        rect.top += 1;
    }
    view->SetHighColor(fColor.Color());
    view->FillRect(rect, B_SOLID_HIGH);
}
