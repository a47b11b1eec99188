// Cursor planes drawn into a view: cells, the hot-spot marker and its moves.
#include "model/BitRegion.h"

#include "colors/ColorConstants.h"
#include "platform/interface/BView.h"
#include "platform/support/Debug.h"

void BitRegion::SetColor(const long& row, const long& column, const GColor& color, BView* view)
{
    fCells.Set(int32(row), int32(column), color.Color());
    if (view != nullptr)
        CellAt(row, column).Draw(view, fShowGrid);
}

void BitRegion::HotSpot(const BPoint& cell, BView* view)
{
    ALWAYS_ASSERT(!HasCells() || (cell.x >= 0 && cell.x < fCells.Width() && cell.y >= 0 &&
                                  cell.y < fCells.Height()),
                  "the hot spot must name a cell of the plane");
    const BPoint old = fHotSpot;
    if (view != nullptr)
        DrawHotSpot(view, false);
    fHotSpot.Set(float(long(cell.x)), float(long(cell.y)));
    if (view == nullptr)
        return;
    DrawHotSpot(view, true);
    // Erasing painted white over the grid lines and the old cell's edge: the view repaints
    // that area, which also draws the new marker again.
    view->Draw(RectAt(old));
}

void BitRegion::Draw(BView* view, BRect update) const
{
    if (!HasCells())
        return;
    for (long row = 0; row < fCells.Height(); row++) {
        for (long column = 0; column < fCells.Width(); column++) {
            const BitRect cell = CellAt(row, column);
            if (cell.Rect().Intersects(update))
                cell.Draw(view, fShowGrid);
        }
    }
    DrawHotSpot(view, true);
}

void BitRegion::DrawHotSpot(BView* view, const bool& on) const
{
    if (!fIsCursor || !HasCells())
        return;
    view->SetHighColor(lib_nearest_system_color(on ? red_color : white_color));
    view->StrokeRect(RectAt(fHotSpot), B_SOLID_HIGH);
}
