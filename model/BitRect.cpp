// Cells of a cursor plane.
#include "model/BitRect.h"

#include "platform/interface/BView.h"

// Assigns and paints one cell; assigning a plain rectangle moves the cell and keeps its colour.
BitRect& BitRect::operator=(const BitRect& other)
{
    if (this != &other) {
        fRect = other.fRect;
        fColor = other.fColor;
    }
    return *this;
}

BitRect& BitRect::operator=(const BRect& rect)
{
    fRect = rect;
    return *this;
}

void BitRect::Draw(BView* view, const bool& grid) const
{
    BRect rect = fRect;
    // With the grid on, a cell spanning 8 to 15 is filled from 9 to 15.
    if (grid) {
        rect.left += 1;
        rect.top += 1;
    }
    view->SetHighColor(fColor.Color());
    view->FillRect(rect, B_SOLID_HIGH);
}
