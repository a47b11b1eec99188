// The tools that draw a shape from the cell of the press to the cell under the pointer: the
// line, the rectangle and the ellipse, empty or filled.
#pragma once

#include "editor/EditTool.h"
#include "model/GColor.h"

class CursorPlane;

// While the button is held the shape follows the pointer over the plane as it was at the
// press; the release leaves the last one. A pointer beyond the plane counts as the nearest
// cell of its edge. The shape takes one colour, decided where it starts as the pencil's is,
// and is repeated about the centre lines that the view's mirror options name.
class ShapeTool : public EditTool
{
public:
    enum Shape
    {
        kLine,
        kRectangle,
        kFilledRectangle,
        kEllipse,
        kFilledEllipse,
    };

    explicit ShapeTool(Shape shape);

    const char* StepLabel() const override;
    void Press(BitmapEditView& view, const GridCell& cell) override;
    void Drag(BitmapEditView& view, const GridCell& from, const GridCell& to) override;
    void Release(BitmapEditView& view, const GridCell& cell) override;

    // The cells of the shape between two cells of the plane.
    static CursorPlane Cells(Shape shape, const GridCell& from, const GridCell& to);

private:
    void ShowShape(BitmapEditView& view, const GridCell& cell);

    Shape fShape;
    GridCell fStart;
    GColor fColor;
};
