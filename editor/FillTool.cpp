// The flood fill.
#include "editor/FillTool.h"

#include "editor/BitmapEditView.h"
#include "model/BitRegion.h"
#include "model/CursorPlane.h"

// Works in three passes: marks the cells that match the clicked one, keeps the marked region
// joined to it, then recolours a copy of the plane and hands that to the view in one call.
void FillTool::Press(BitmapEditView& view, const GridCell& cell)
{
    // The reads below need a cell that the plane has, and a press may come from outside it.
    if (!view.HasCell(cell))
        return;
    const BitRegion& plane = view.Plane();
    // The plane's cells as bits: set where a cell has the clicked cell's colour.
    const GColor clicked = plane.GetColor(cell.row, cell.column);
    CursorPlane alike;
    for (int32 row = 0; row < CursorPlane::kSize; row++) {
        for (int32 column = 0; column < CursorPlane::kSize; column++)
            alike.Bit(row, column, plane.GetColor(row, column) == clicked);
    }
    const CursorPlane region = alike.Region(cell.row, cell.column);
    // Asked before SetCells, because the choice of colour depends on what the clicked cell holds
    // now.
    const GColor color = view.StrokeColorAt(cell);
    BitRegion cells(plane);
    for (int32 row = 0; row < CursorPlane::kSize; row++) {
        for (int32 column = 0; column < CursorPlane::kSize; column++) {
            if (region.Bit(row, column))
                cells.SetColor(row, column, color, nullptr);
        }
    }
    view.SetCells(cells);
}
