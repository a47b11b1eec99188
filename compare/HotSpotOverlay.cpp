// The overlay's grid, its blended cells and the mark of the common hot spot.
#include "compare/HotSpotOverlay.h"

#include <algorithm>

#include "colors/ColorConstants.h"
#include "model/CursorPlane.h"

namespace {

const int32 kLast = CursorPlane::kSize - 1;
const int32 kMargin = 8;
// How strongly a cursor's black and white opaque cells take its colour, in 256ths.
const int32 kBlackStrength = 150;
const int32 kWhiteStrength = 56;
const rgb_color kBackground = {255, 255, 255, 255};
const rgb_color kGridLine = {224, 224, 224, 255};
const rgb_color kMark = {230, 0, 0, 255};

int32 HotColumn(const CursorBlock& block)
{
    return std::min(int32(block.HotSpot().x), kLast);
}

int32 HotRow(const CursorBlock& block)
{
    return std::min(int32(block.HotSpot().y), kLast);
}

uint8 Mix(uint8 under, uint8 over, int32 strength)
{
    return uint8((int32(under) * (256 - strength) + int32(over) * strength) / 256);
}

rgb_color Blend(const rgb_color& under, const rgb_color& over, int32 strength)
{
    return rgb_color{Mix(under.red, over.red, strength), Mix(under.green, over.green, strength),
                     Mix(under.blue, over.blue, strength), 255};
}

} // namespace

HotSpotOverlay::HotSpotOverlay(BRect frame, const std::vector<ComparedCursor>& cursors)
    : BView(frame, "overlay", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fCursors(cursors),
      fLeft(0), fTop(0), fRight(kLast), fBottom(kLast), fCell(kLargestCell)
{
    for (size_t i = 0; i < fCursors.size(); i++) {
        const CursorBlock& block = fCursors[i].block;
        const int32 left = -HotColumn(block);
        const int32 top = -HotRow(block);
        if (i == 0) {
            fLeft = left;
            fTop = top;
            fRight = left + kLast;
            fBottom = top + kLast;
        }
        fLeft = std::min(fLeft, left);
        fTop = std::min(fTop, top);
        fRight = std::max(fRight, left + kLast);
        fBottom = std::max(fBottom, top + kLast);
    }
    const int32 columns = fRight - fLeft + 1;
    const int32 rows = fBottom - fTop + 1;
    const int32 width = int32(frame.Width()) + 1;
    const int32 height = int32(frame.Height()) + 1;
    // A margin all round keeps the ticks of the hot spot's mark outside the grid.
    fCell = std::max(int32(1), std::min({kLargestCell, (width - 2 * kMargin) / columns,
                                         (height - 2 * kMargin) / rows}));
    fOrigin = BPoint(float((width - columns * fCell) / 2), float((height - rows * fCell) / 2));
    SetViewColor(lib_nearest_system_color(grey_color));
    Compose();
}

HotSpotOverlay::~HotSpotOverlay() {}

BRect HotSpotOverlay::CellFrame(const int32& column, const int32& row) const
{
    const float left = fOrigin.x + float((column - fLeft) * fCell);
    const float top = fOrigin.y + float((row - fTop) * fCell);
    return BRect(left, top, left + float(fCell - 1), top + float(fCell - 1));
}

void HotSpotOverlay::Compose()
{
    const int32 columns = fRight - fLeft + 1;
    fCells.assign(size_t(columns * (fBottom - fTop + 1)), kBackground);
    for (const ComparedCursor& cursor : fCursors) {
        if (!cursor.shown)
            continue;
        const CursorPlane image = cursor.block.Image();
        const CursorPlane mask = cursor.block.Mask();
        // The cursor's cell (r, c) lies at (r - hot row, c - hot column) from the common hot
        // spot, which is (-fTop, -fLeft) cells into the grid.
        const int32 down = -HotRow(cursor.block) - fTop;
        const int32 across = -HotColumn(cursor.block) - fLeft;
        for (int32 r = 0; r < CursorPlane::kSize; r++) {
            if (mask.Row(r) == 0)
                continue;
            for (int32 c = 0; c < CursorPlane::kSize; c++) {
                if (!mask.Bit(r, c))
                    continue;
                rgb_color& cell = fCells[size_t((r + down) * columns + c + across)];
                cell = Blend(cell, cursor.color, image.Bit(r, c) ? kBlackStrength : kWhiteStrength);
            }
        }
    }
}

void HotSpotOverlay::CursorsChanged()
{
    Compose();
    Invalidate();
}

void HotSpotOverlay::Draw(BRect update)
{
    const int32 columns = fRight - fLeft + 1;
    for (int32 row = fTop; row <= fBottom; row++) {
        for (int32 column = fLeft; column <= fRight; column++) {
            const BRect frame = CellFrame(column, row);
            if (!frame.Intersects(update))
                continue;
            SetHighColor(fCells[size_t((row - fTop) * columns + column - fLeft)]);
            FillRect(frame);
        }
    }
    // The grid's lines lie on the last pixel row and column of each cell, where they leave the
    // cell's colour showing in the rest of it.
    if (fCell >= 4) {
        SetHighColor(kGridLine);
        const BRect first = CellFrame(fLeft, fTop);
        const BRect last = CellFrame(fRight, fBottom);
        for (int32 column = fLeft; column <= fRight; column++) {
            const float x = CellFrame(column, fTop).right;
            StrokeLine(BPoint(x, first.top), BPoint(x, last.bottom));
        }
        for (int32 row = fTop; row <= fBottom; row++) {
            const float y = CellFrame(fLeft, row).bottom;
            StrokeLine(BPoint(first.left, y), BPoint(last.right, y));
        }
    }
    // The common hot spot: a frame around its cell and ticks at the grid's four sides that
    // point at its row and column.
    SetHighColor(kMark);
    BRect hot = CellFrame(0, 0);
    hot.InsetBy(-1, -1);
    StrokeRect(hot);
    hot.InsetBy(-1, -1);
    StrokeRect(hot);
    const BRect grid(CellFrame(fLeft, fTop).LeftTop(), CellFrame(fRight, fBottom).RightBottom());
    const float x = (hot.left + hot.right) / 2;
    const float y = (hot.top + hot.bottom) / 2;
    const float tick = 6;
    StrokeLine(BPoint(x, grid.top - tick), BPoint(x, grid.top - 1));
    StrokeLine(BPoint(x, grid.bottom + 1), BPoint(x, grid.bottom + tick));
    StrokeLine(BPoint(grid.left - tick, y), BPoint(grid.left - 1, y));
    StrokeLine(BPoint(grid.right + 1, y), BPoint(grid.right + tick, y));
}
