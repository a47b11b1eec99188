// The cells of a straight line between two cells of a grid, as a stroke or a line tool paints
// them.
#pragma once

#include <cstdlib>

#include "platform/support/SupportDefs.h"

// A cell by row and column; either may lie outside a plane (a pointer beyond the grid).
struct GridCell
{
    int32 row;
    int32 column;

    bool operator==(const GridCell& other) const
    {
        return row == other.row && column == other.column;
    }
    bool operator!=(const GridCell& other) const { return !(*this == other); }
};

// Calls visit(cell) for every cell of the line from one cell to the other, both included, in
// order from the first, each once: one cell for every row or column the line spans, whichever
// are more (Bresenham's line), so the cells touch at least at a corner and none is skipped.
template <typename Visit>
void ForEachCellOnLine(const GridCell& from, const GridCell& to, Visit visit)
{
    const int32 dx = std::abs(to.column - from.column);
    const int32 dy = -std::abs(to.row - from.row);
    const int32 stepX = from.column < to.column ? 1 : -1;
    const int32 stepY = from.row < to.row ? 1 : -1;
    int32 error = dx + dy;
    GridCell cell = from;
    for (;;) {
        visit(cell);
        if (cell == to)
            return;
        const int32 twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cell.column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            cell.row += stepY;
        }
    }
}
