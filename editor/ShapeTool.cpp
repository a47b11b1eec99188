// The line, rectangle and ellipse tools.
#include "editor/ShapeTool.h"

#include <algorithm>

#include "editor/BitmapEditView.h"
#include "model/BitRegion.h"
#include "model/CursorPlane.h"

namespace {

// Clamps row and column separately: in a plane of 32 by 32 cells, row -3 and column 40 become row
// 0 and column 31. The plane needs at least one row and one column, as std::clamp requires a low
// bound that is not above the high one.
GridCell Nearest(const BitmapEditView& view, const GridCell& cell)
{
    const BitRegion& plane = view.Plane();
    return GridCell{std::clamp<int32>(cell.row, 0, plane.Height() - 1),
                    std::clamp<int32>(cell.column, 0, plane.Width() - 1)};
}

} // namespace

ShapeTool::ShapeTool(Shape shape) : fShape(shape), fStart{0, 0} {}

const char* ShapeTool::StepLabel() const
{
    switch (fShape) {
    case kLine:
        return "Line";
    case kRectangle:
        return "Rectangle";
    case kFilledRectangle:
        return "Filled Rectangle";
    case kEllipse:
        return "Ellipse";
    case kFilledEllipse:
        return "Filled Ellipse";
    }
    // Reached only when fShape holds none of the enumerators.
    return "Draw";
}

CursorPlane ShapeTool::Cells(Shape shape, const GridCell& from, const GridCell& to)
{
    switch (shape) {
    case kLine:
        return CursorPlane::Line(from.row, from.column, to.row, to.column);
    // The empty and the filled form share one call and differ only in its last argument.
    case kRectangle:
    case kFilledRectangle:
        return CursorPlane::Rectangle(from.row, from.column, to.row, to.column,
                                      shape == kFilledRectangle);
    case kEllipse:
    case kFilledEllipse:
        return CursorPlane::Ellipse(from.row, from.column, to.row, to.column,
                                    shape == kFilledEllipse);
    }
    return CursorPlane();
}

void ShapeTool::Press(BitmapEditView& view, const GridCell& cell)
{
    // The start is stored already clamped, so the colour is asked for on a cell of the plane, and
    // ShowShape, which reads both fStart and fColor, comes last.
    fStart = Nearest(view, cell);
    fColor = view.StrokeColorAt(fStart);
    ShowShape(view, cell);
}

void ShapeTool::Drag(BitmapEditView& view, const GridCell&, const GridCell& to)
{
    ShowShape(view, to);
}

void ShapeTool::Release(BitmapEditView& view, const GridCell& cell)
{
    // Drawn once more, so that the shape ends on the cell of the release even if no Drag reported
    // it.
    ShowShape(view, cell);
}

// Each call starts again from the plane of the press, so a shape that shrinks or turns leaves
// nothing of the previous one behind. Only the moving end is clamped here, and the mirroring is
// applied to the finished cells.
void ShapeTool::ShowShape(BitmapEditView& view, const GridCell& cell)
{
    const CursorPlane shape = Cells(fShape, fStart, Nearest(view, cell))
                                  .Mirrored(view.MirrorsLeftRight(), view.MirrorsTopBottom());
    // The plane of the press with the shape on it: only the cells that differ from what the
    // view shows now are drawn again.
    BitRegion cells(view.PlaneAtPress());
    for (int32 row = 0; row < CursorPlane::kSize; row++) {
        for (int32 column = 0; column < CursorPlane::kSize; column++) {
            if (shape.Bit(row, column))
                cells.SetColor(row, column, fColor, nullptr);
        }
    }
    view.SetCells(cells);
}
