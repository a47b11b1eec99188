// One cell of a cursor plane: the rectangle it covers in the drawing view and its colour.
#pragma once

#include "model/GColor.h"
#include "platform/support/BRect.h"

class BView;

class BitRect
{
public:
    BitRect() = default;
    BitRect(const BitRect& other) = default;
    BitRect(const BRect& rect, const GColor& color) : fRect(rect), fColor(color) {}

    BitRect& operator=(const BitRect& other);
    BitRect& operator=(const BRect& rect);
    void SetColor(const GColor& color) { fColor = color; }
    // Fills the cell in its colour, which stays the view's high colour; with the grid on, the
    // cell's left column and top row of pixels are left for the grid lines. Defined in
    // BitRectDrawing.cpp (library tallis_model_drawing).
    void Draw(BView* view, const bool& grid) const;

    const BRect& Rect() const { return fRect; }
    const GColor& Color() const { return fColor; }

private:
    BRect fRect;
    GColor fColor;
};
