// The pixel editor's pencil.
#include "editor/PencilTool.h"

#include "editor/BitmapEditView.h"

void PencilTool::Press(BitmapEditView& view, const GridCell& cell)
{
    // Settled once for the whole stroke: Drag reuses fColor and does not look at the cells again,
    // so a toggling stroke keeps its colour over mixed cells.
    fColor = view.DrawingColor();
    // HasCell guards the GetColor after it; a press outside the plane keeps the drawing colour.
    if (view.IsToggling() && view.HasCell(cell) &&
        view.Plane().GetColor(cell.row, cell.column) == view.DrawingColor())
        fColor = view.AlternateColor();
    view.PaintCell(cell, fColor);
}

void PencilTool::Drag(BitmapEditView& view, const GridCell& from, const GridCell& to)
{
    ForEachCellOnLine(from, to, [&](const GridCell& cell) { view.PaintCell(cell, fColor); });
}
