// Cells of a cursor plane.
#include "model/BitRect.h"

BitRect& BitRect::operator=(const BitRect& other)
{
    if (this != &other) {
        fRect = other.fRect;
        fColor = other.fColor;
    }
    return *this;
}

// Moves the cell without recolouring it: fColor keeps its value, unlike in the copy above.
BitRect& BitRect::operator=(const BRect& rect)
{
    fRect = rect;
    return *this;
}
