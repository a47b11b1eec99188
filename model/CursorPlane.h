// One 16 x 16 plane of a cursor at one bit a cell, and the operations on it that drawing and
// the transforms of a whole cursor are made of; a small value that needs no window.
#pragma once

#include "platform/support/SupportDefs.h"

// A set bit is a black image cell or a mask cell that shows. Cells are addressed row first, as
// everywhere in the model, and a row is 16 bits with column 0 in the most significant one,
// which is the layout of the bit areas of the cursor data block.
class CursorPlane
{
public:
    static constexpr int32 kSize = 16;         // rows, and columns
    static constexpr int32 kBytes = 2 * kSize; // the plane as a bit area of a cursor block

    constexpr CursorPlane() : fRows{} {}

    // The 32 bytes of a bit area: two a row from the top, the first holding columns 0 to 7.
    static CursorPlane FromBits(const uint8* bits);
    void FillBits(uint8* bits) const;

    // A cell outside the plane reads clear, and setting one changes nothing.
    bool Bit(const int32& row, const int32& column) const;
    void Bit(const int32& row, const int32& column, const bool& set);
    // A whole row (0 to 15) as sixteen bits, column 0 in the most significant one.
    uint16 Row(const int32& row) const { return fRows[row]; }
    void Row(const int32& row, const uint16& bits) { fRows[row] = bits; }

    void Clear();
    bool IsEmpty() const;
    int32 CountSet() const;

    bool operator==(const CursorPlane& other) const;
    bool operator!=(const CursorPlane& other) const { return !(*this == other); }
    CursorPlane operator~() const;
    CursorPlane operator&(const CursorPlane& other) const;
    CursorPlane operator|(const CursorPlane& other) const;
    CursorPlane operator^(const CursorPlane& other) const;
    CursorPlane& operator&=(const CursorPlane& other);
    CursorPlane& operator|=(const CursorPlane& other);
    CursorPlane& operator^=(const CursorPlane& other);

    // Moves every cell down by rows and right by columns (negative: up, left); what leaves at
    // one edge comes back in at the opposite one.
    void Shift(const int32& rows, const int32& columns);
    // Column c goes to column 15 - c.
    void MirrorLeftRight();
    // Row r goes to row 15 - r.
    void MirrorTopBottom();
    // A quarter turn clockwise: the cell at column x, row y goes to column 15 - y, row x.
    void RotateClockwise();
    // A quarter turn counter-clockwise: column x, row y goes to column y, row 15 - x.
    void RotateCounterClockwise();
    // Flips every cell, or only the cells that are set in where.
    void Invert();
    void Invert(const CursorPlane& where);
    // The cells that share the value of the cell at (row, column) and reach it through their
    // four neighbours, that cell included; empty for a cell outside the plane.
    CursorPlane Region(const int32& row, const int32& column) const;
    // Gives the region of (row, column) the value set (a fill of the clicked cell's colour).
    void FloodFill(const int32& row, const int32& column, const bool& set);
    // The plane with the four neighbours of every set cell set as well; nothing wraps.
    CursorPlane Grown() const;
    // The plane with its mirror images added: about the vertical centre line (column c and
    // column 15 - c), the horizontal one (row r and row 15 - r), or both, where a cell also
    // has its image through the centre.
    CursorPlane Mirrored(const bool& leftRight, const bool& topBottom) const;

    // The shapes that the drawing tools make, between two cells or within the box of two
    // corner cells given in any order; the parts outside the plane are left out.
    // The cells of the straight line from one cell to the other (ForEachCellOnLine).
    static CursorPlane Line(const int32& row0, const int32& column0, const int32& row1,
                            const int32& column1);
    // The cells of the box's outline, or of the whole box.
    static CursorPlane Rectangle(const int32& row0, const int32& column0, const int32& row1,
                                 const int32& column1, const bool& filled);
    // The ellipse that fits the box, as its outline or filled: a cell belongs to it when its
    // centre lies inside the ellipse through the centres of the box's outer cells, widened by a
    // quarter of a cell so that the cells at the ends of both axes have company. A box one cell
    // high or wide gives a straight line; one of three by three the plus sign.
    static CursorPlane Ellipse(const int32& row0, const int32& column0, const int32& row1,
                               const int32& column1, const bool& filled);

private:
    uint16 fRows[kSize];
};
