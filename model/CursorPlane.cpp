// Cursor planes of one bit a cell: the bit area form and the whole-plane operations.
#include "model/CursorPlane.h"

#include "model/CellLine.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// Keeps a plane as sixteen 16-bit rows and works on whole rows with bit operations where it can,
// cell by cell where it cannot. Operations that read cells after others have been written build
// their result in a second plane. Region repeats Grown until nothing changes, and FloodFill
// applies the region it finds. The shapes are made as new planes and rely on Bit to ignore cells
// outside the grid, so their corners may lie anywhere beyond it.
static_assert(sizeof(CursorPlane) == CursorPlane::kBytes, "a plane is its 32 bytes of bits");
static_assert(std::is_trivially_copyable<CursorPlane>::value, "planes are copied as bytes");

namespace {

bool Inside(int32 row, int32 column)
{
    return row >= 0 && row < CursorPlane::kSize && column >= 0 && column < CursorPlane::kSize;
}

uint16 ColumnBit(int32 column)
{
    // Column 0 gives 0x8000 and column 15 gives 0x0001. The column must already be within 0 to 15;
    // Bit checks that with Inside first.
    return uint16(0x8000u >> column);
}

// Brings any count of cells into 0 to 15, so that a shift by -1 is one by 15.
int32 Wrapped(int32 count)
{
    // The remainder keeps the sign of the count, so -17 gives -1 and the added 16 makes it 15. The
    // second remainder is for counts that were not negative: 20 gives 4, then 20, then 4 again.
    return ((count % CursorPlane::kSize) + CursorPlane::kSize) % CursorPlane::kSize;
}

uint16 ReverseBits(uint16 bits)
{
    // Swaps neighbouring bits, then pairs, then groups of four, and last the two bytes. Column 0
    // travels 0x8000, 0x4000, 0x1000, 0x0100, 0x0001 and ends as column 15.
    bits = uint16(((bits & 0x5555u) << 1) | ((bits >> 1) & 0x5555u));
    bits = uint16(((bits & 0x3333u) << 2) | ((bits >> 2) & 0x3333u));
    bits = uint16(((bits & 0x0F0Fu) << 4) | ((bits >> 4) & 0x0F0Fu));
    return uint16((bits << 8) | (bits >> 8));
}

} // namespace

CursorPlane CursorPlane::FromBits(const uint8* bits)
{
    CursorPlane plane;
    // Putting the bytes together by shifts gives the same row on any byte order of the machine:
    // 0x80 followed by 0x01 is 0x8001, columns 0 and 15.
    for (int32 row = 0; row < kSize; row++)
        plane.fRows[row] = uint16((bits[2 * row] << 8) | bits[2 * row + 1]);
    return plane;
}

void CursorPlane::FillBits(uint8* bits) const
{
    for (int32 row = 0; row < kSize; row++) {
        bits[2 * row] = uint8(fRows[row] >> 8);
        bits[2 * row + 1] = uint8(fRows[row] & 0xFF);
    }
}

bool CursorPlane::Bit(const int32& row, const int32& column) const
{
    // Inside must come first: it keeps a row outside the plane from indexing fRows.
    return Inside(row, column) && (fRows[row] & ColumnBit(column)) != 0;
}

void CursorPlane::Bit(const int32& row, const int32& column, const bool& set)
{
    if (!Inside(row, column))
        return;
    if (set)
        fRows[row] = uint16(fRows[row] | ColumnBit(column));
    else
        fRows[row] = uint16(fRows[row] & ~ColumnBit(column));
}

void CursorPlane::Clear()
{
    *this = CursorPlane();
}

bool CursorPlane::IsEmpty() const
{
    return *this == CursorPlane();
}

int32 CursorPlane::CountSet() const
{
    int32 count = 0;
    for (uint16 bits : fRows)
        count += __builtin_popcount(bits);
    return count;
}

bool CursorPlane::operator==(const CursorPlane& other) const
{
    return memcmp(fRows, other.fRows, sizeof(fRows)) == 0;
}

CursorPlane CursorPlane::operator~() const
{
    CursorPlane result;
    // The complement is computed as an int, and the cast cuts it back to sixteen bits: 0x0001
    // becomes 0xFFFE.
    for (int32 row = 0; row < kSize; row++)
        result.fRows[row] = uint16(~fRows[row]);
    return result;
}

CursorPlane CursorPlane::operator&(const CursorPlane& other) const
{
    CursorPlane result(*this);
    return result &= other;
}

CursorPlane CursorPlane::operator|(const CursorPlane& other) const
{
    CursorPlane result(*this);
    return result |= other;
}

CursorPlane CursorPlane::operator^(const CursorPlane& other) const
{
    CursorPlane result(*this);
    return result ^= other;
}

CursorPlane& CursorPlane::operator&=(const CursorPlane& other)
{
    for (int32 row = 0; row < kSize; row++)
        fRows[row] = uint16(fRows[row] & other.fRows[row]);
    return *this;
}

CursorPlane& CursorPlane::operator|=(const CursorPlane& other)
{
    for (int32 row = 0; row < kSize; row++)
        fRows[row] = uint16(fRows[row] | other.fRows[row]);
    return *this;
}

CursorPlane& CursorPlane::operator^=(const CursorPlane& other)
{
    for (int32 row = 0; row < kSize; row++)
        fRows[row] = uint16(fRows[row] ^ other.fRows[row]);
    return *this;
}

void CursorPlane::Shift(const int32& rows, const int32& columns)
{
    const int32 down = Wrapped(rows);
    const int32 right = Wrapped(columns);
    // Rows go to a second plane, because writing in place would overwrite rows that are still to
    // be read.
    CursorPlane shifted;
    for (int32 row = 0; row < kSize; row++) {
        // Moving right takes a cell to a less significant bit; the low bits come round again.
        const uint32 bits = fRows[row];
        // With right at 1, a row of 0x0001 becomes 0x8000: the bit that falls off at column 15
        // returns at column 0.
        const uint16 turned =
            uint16(right == 0 ? bits : (bits >> right) | (bits << (kSize - right)));
        shifted.fRows[(row + down) % kSize] = turned;
    }
    *this = shifted;
}

void CursorPlane::MirrorLeftRight()
{
    for (uint16& bits : fRows)
        bits = ReverseBits(bits);
}

void CursorPlane::MirrorTopBottom()
{
    // Each pass exchanges two rows, so only half are visited; going through all sixteen would swap
    // every pair back.
    for (int32 row = 0; row < kSize / 2; row++) {
        const uint16 top = fRows[row];
        fRows[row] = fRows[kSize - 1 - row];
        fRows[kSize - 1 - row] = top;
    }
}

void CursorPlane::RotateClockwise()
{
    CursorPlane turned;
    for (int32 row = 0; row < kSize; row++) {
        for (int32 column = 0; column < kSize; column++) {
            // The target starts clear, so only set cells need carrying over: row 2, column 5 goes
            // to row 5, column 13.
            if (Bit(row, column))
                turned.Bit(column, kSize - 1 - row, true);
        }
    }
    *this = turned;
}

void CursorPlane::RotateCounterClockwise()
{
    CursorPlane turned;
    for (int32 row = 0; row < kSize; row++) {
        for (int32 column = 0; column < kSize; column++) {
            // Row 2, column 5 goes to row 10, column 2, the reverse of the clockwise turn.
            if (Bit(row, column))
                turned.Bit(kSize - 1 - column, row, true);
        }
    }
    *this = turned;
}

void CursorPlane::Invert()
{
    *this = ~*this;
}

void CursorPlane::Invert(const CursorPlane& where)
{
    *this ^= where;
}

CursorPlane CursorPlane::Region(const int32& row, const int32& column) const
{
    CursorPlane region;
    if (!Inside(row, column))
        return region;
    // The cells of the seed's value, grown into one neighbour at a time until nothing more
    // joins: at most one round per cell, each a few operations per row.
    const CursorPlane alike = Bit(row, column) ? *this : ~*this;
    region.Bit(row, column, true);
    for (;;) {
        // Masking after every single step stops the growth at cells of the other value, so it
        // cannot jump a wall one cell thick, nor pass between cells that touch only at a corner.
        const CursorPlane grown = region.Grown() & alike;
        if (grown == region)
            return region;
        region = grown;
    }
}

void CursorPlane::FloodFill(const int32& row, const int32& column, const bool& set)
{
    // The region is complete before any cell changes. For a cell outside the plane it is empty,
    // and both branches then leave the plane as it was.
    const CursorPlane region = Region(row, column);
    if (set)
        *this |= region;
    else
        *this &= ~region;
}

CursorPlane CursorPlane::Grown() const
{
    CursorPlane grown;
    for (int32 row = 0; row < kSize; row++) {
        const uint32 bits = fRows[row];
        // The wider type holds the bit that leaves at column 0 until the cast below drops it, so
        // nothing wraps: 0x8000 grows to 0xC000.
        uint32 near = bits | (bits << 1) | (bits >> 1);
        if (row > 0)
            near |= fRows[row - 1];
        if (row + 1 < kSize)
            near |= fRows[row + 1];
        grown.fRows[row] = uint16(near);
    }
    return grown;
}

CursorPlane CursorPlane::Mirrored(const bool& leftRight, const bool& topBottom) const
{
    CursorPlane result = *this;
    if (leftRight) {
        CursorPlane image = result;
        image.MirrorLeftRight();
        result |= image;
    }
    if (topBottom) {
        // This mirrors the result of the first step, so with both flags a cell at row 2, column 5
        // also sets row 2, column 10, row 13, column 5 and row 13, column 10.
        CursorPlane image = result;
        image.MirrorTopBottom();
        result |= image;
    }
    return result;
}

CursorPlane CursorPlane::Line(const int32& row0, const int32& column0, const int32& row1,
                              const int32& column1)
{
    CursorPlane plane;
    // The line is walked between its true ends and clipped cell by cell, since moving an end to
    // the plane's edge first could change its slope.
    ForEachCellOnLine(GridCell{row0, column0}, GridCell{row1, column1},
                      [&](const GridCell& cell) { plane.Bit(cell.row, cell.column, true); });
    return plane;
}

CursorPlane CursorPlane::Rectangle(const int32& row0, const int32& column0, const int32& row1,
                                   const int32& column1, const bool& filled)
{
    const int32 top = std::min(row0, row1);
    const int32 bottom = std::max(row0, row1);
    const int32 left = std::min(column0, column1);
    const int32 right = std::max(column0, column1);
    CursorPlane plane;
    for (int32 row = top; row <= bottom; row++) {
        for (int32 column = left; column <= right; column++) {
            // Edges are those of the box itself: with left at -2, column 0 is no edge, and an
            // outline stays open there.
            const bool onEdge = row == top || row == bottom || column == left || column == right;
            if (filled || onEdge)
                plane.Bit(row, column, true);
        }
    }
    return plane;
}

CursorPlane CursorPlane::Ellipse(const int32& row0, const int32& column0, const int32& row1,
                                 const int32& column1, const bool& filled)
{
    const int32 top = std::min(row0, row1);
    const int32 bottom = std::max(row0, row1);
    const int32 left = std::min(column0, column1);
    const int32 right = std::max(column0, column1);
    // In quarters of a cell, so that everything stays whole: the centre of the box, the half
    // axes through the centres of the outer cells widened by a quarter, and each cell's centre.
    const int64 centreX = 2 * (int64(left) + right);
    const int64 centreY = 2 * (int64(top) + bottom);
    // A box of columns 0 to 2 has its centre at 4 and a radius of 5.
    const int64 radiusX = 2 * (int64(right) - left) + 1;
    const int64 radiusY = 2 * (int64(bottom) - top) + 1;
    // Cells are judged inside or outside the plane alike: where the box goes on beyond the
    // plane, the plane's edge is no edge of the outline.
    auto inside = [&](int32 row, int32 column) {
        if (row < top || row > bottom || column < left || column > right)
            return false;
        const int64 dx = 4 * int64(column) - centreX;
        const int64 dy = 4 * int64(row) - centreY;
        // The ellipse equation multiplied out, which avoids division. In a box of three by three,
        // a corner gives 400 + 400 against 625 and is outside, while the middle of a side gives
        // 400 and is inside.
        return dx * dx * radiusY * radiusY + dy * dy * radiusX * radiusX <=
               radiusX * radiusX * radiusY * radiusY;
    };
    CursorPlane plane;
    for (int32 row = 0; row < kSize; row++) {
        for (int32 column = 0; column < kSize; column++) {
            if (!inside(row, column))
                continue;
            // A cell is on the outline when at least one of its four neighbours is outside the
            // ellipse. The test does arithmetic only and reads no plane, so rows and columns of -1
            // and 16 are allowed.
            const bool onEdge = !inside(row - 1, column) || !inside(row + 1, column) ||
                                !inside(row, column - 1) || !inside(row, column + 1);
            if (filled || onEdge)
                plane.Bit(row, column, true);
        }
    }
    return plane;
}
