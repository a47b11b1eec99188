// The one-bit cursor plane: its bit-area form and the operations that drawing and the
// transforms of a cursor are made of, on small sets of cells.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/CursorBlocks.h"
#include "model/CursorPlane.h"

namespace {

// A cell as (row, column).
typedef std::pair<int, int> Cell;
typedef std::vector<Cell> Cells;

// Starts from a clear plane and sets one cell at a time, so the order of the list and a cell given
// twice make no difference. A cell outside the plane leaves nothing behind.
CursorPlane PlaneOf(const Cells& cells)
{
    CursorPlane plane;
    for (const Cell& cell : cells)
        plane.Bit(cell.first, cell.second, true);
    return plane;
}

// The cells come out row by row, and from left to right within a row. The tests compare this list
// with ==, so expected lists must be written in the same order: {2, 12} stands before {13, 3}, and
// {4, 5} before {5, 4}.
Cells CellsOf(const CursorPlane& plane)
{
    Cells cells;
    for (int row = 0; row < CursorPlane::kSize; row++)
        for (int column = 0; column < CursorPlane::kSize; column++)
            if (plane.Bit(row, column))
                cells.push_back(Cell(row, column));
    return cells;
}

// A plane drawn as rows of '#' (set) and '.' (clear); rows not given are clear.
CursorPlane Drawn(std::initializer_list<const char*> rows)
{
    CursorPlane plane;
    int row = 0;
    for (const char* text : rows) {
        // A short row leaves the cells to its right clear. An empty string draws nothing but still
        // counts as a row, so {"", ".####"} draws in row 1.
        for (int column = 0; text[column] != '\0'; column++)
            plane.Bit(row, column, text[column] == '#');
        row++;
    }
    return plane;
}

TEST(CursorPlane, BitsLieWhereTheBlockHasThem)
{
    // Each row takes two bytes, with the leftmost cell in the highest bit. The byte is row * 2 +
    // column / 8 and its value is 0x80 >> (column % 8). Row 7, column 3 gives byte 14 and 0x80 >>
    // 3 = 0x10; row 15, column 15 gives byte 31 and 0x01.
    struct Case
    {
        int row, column, byte;
        uint8 value;
    } cases[] = {{0, 0, 0, 0x80}, {0, 7, 0, 0x01},  {0, 8, 1, 0x80},
                 {1, 0, 2, 0x80}, {7, 3, 14, 0x10}, {15, 15, 31, 0x01}};
    for (const Case& c : cases) {
        // Left uninitialised, so the loop below passes only if FillBits writes the zero bytes as
        // well as the one that holds the cell.
        uint8 bits[CursorPlane::kBytes];
        PlaneOf({{c.row, c.column}}).FillBits(bits);
        for (int i = 0; i < CursorPlane::kBytes; i++)
            EXPECT_EQ(bits[i], i == c.byte ? c.value : 0) << c.row << "," << c.column << " " << i;
        // The way back: the same bytes read by FromBits must give the one cell again, which ties
        // both directions to one layout.
        EXPECT_EQ(CellsOf(CursorPlane::FromBits(bits)), Cells({{c.row, c.column}}));
    }
}

TEST(CursorPlane, CellsOutsideReadClearAndTakeNothing)
{
    CursorPlane plane;
    // One step past each of the four edges, and one cell far outside in both directions.
    for (const Cell& cell : Cells{{-1, 0}, {0, -1}, {16, 0}, {0, 16}, {100, 100}}) {
        plane.Bit(cell.first, cell.second, true);
        EXPECT_FALSE(plane.Bit(cell.first, cell.second));
    }
    // Reading the outside cells back cannot show a write that landed on some cell inside, by
    // wrapping or clamping. Only a look at the whole plane can.
    EXPECT_TRUE(plane.IsEmpty());
    plane.Bit(3, 4, true);
    EXPECT_FALSE(plane.IsEmpty());
    EXPECT_EQ(plane.CountSet(), 1);
    // Clearing the only set cell must bring the plane back to empty, so IsEmpty goes by the cells
    // and not by whether anything was ever written.
    plane.Bit(3, 4, false);
    EXPECT_TRUE(plane.IsEmpty());
}

TEST(CursorPlane, CopyCompareAndClear)
{
    const CursorPlane pencil = PencilCursor.Image();
    CursorPlane copy = pencil;
    EXPECT_EQ(copy, pencil);
    // This relies on the top-left cell of the pencil being clear; were it set, the copy would stay
    // equal and the next check would fail.
    copy.Bit(0, 0, true);
    EXPECT_NE(copy, pencil) << "one cell tells two planes apart";
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    // A cleared plane and a newly made one are equal, so Clear leaves no trace of the earlier
    // picture.
    EXPECT_EQ(copy, CursorPlane());
}

TEST(CursorPlane, BitwiseOperators)
{
    // The planes share one cell and each has one of its own, so &, | and ^ all give different
    // results and cannot be mistaken for one another.
    const CursorPlane a = PlaneOf({{0, 0}, {1, 1}});
    const CursorPlane b = PlaneOf({{1, 1}, {2, 2}});
    EXPECT_EQ(CellsOf(a & b), Cells({{1, 1}}));
    EXPECT_EQ(CellsOf(a | b), Cells({{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(CellsOf(a ^ b), Cells({{0, 0}, {2, 2}}));
    // The plane has 16 * 16 = 256 cells and two of them are set in a, which leaves 254.
    EXPECT_EQ((~a).CountSet(), 254);
    EXPECT_FALSE((~a).Bit(1, 1));
}

// Each operation moves single cells where its rule says, edges and corners included.
TEST(CursorPlane, OperationsMoveCells)
{
    // Shift takes rows first and then columns, positive meaning down and right, and goes round at
    // the edges: column 7 shifted by 9 is 16, which is column 0. The mirrors take a column or row
    // n to 15 - n, so column 3 goes to 12.
    struct Case
    {
        const char* name;
        // Takes the plane by reference and changes it in place. Grown returns a new plane instead,
        // so its cases assign the result back.
        std::function<void(CursorPlane&)> operation;
        Cells before;
        Cells after;
    } cases[] = {
        {"shift right", [](CursorPlane& p) { p.Shift(0, 1); }, {{2, 3}}, {{2, 4}}},
        {"shift right wraps", [](CursorPlane& p) { p.Shift(0, 1); }, {{2, 15}}, {{2, 0}}},
        {"shift left wraps", [](CursorPlane& p) { p.Shift(0, -1); }, {{2, 0}}, {{2, 15}}},
        {"shift down wraps", [](CursorPlane& p) { p.Shift(1, 0); }, {{15, 3}}, {{0, 3}}},
        {"shift up wraps", [](CursorPlane& p) { p.Shift(-1, 0); }, {{0, 3}}, {{15, 3}}},
        {"shift by a whole turn", [](CursorPlane& p) { p.Shift(16, -32); }, {{5, 6}}, {{5, 6}}},
        {"shift across a byte", [](CursorPlane& p) { p.Shift(0, 9); }, {{1, 7}}, {{1, 0}}},
        {"mirror left-right", [](CursorPlane& p) { p.MirrorLeftRight(); }, {{2, 3}}, {{2, 12}}},
        {"mirror left-right at the edge",
         [](CursorPlane& p) { p.MirrorLeftRight(); },
         {{0, 0}},
         {{0, 15}}},
        {"mirror top-bottom", [](CursorPlane& p) { p.MirrorTopBottom(); }, {{2, 3}}, {{13, 3}}},
        // Column x, row y goes to column 15 - y, row x.
        {"clockwise", [](CursorPlane& p) { p.RotateClockwise(); }, {{2, 3}}, {{3, 13}}},
        {"clockwise, top-left corner",
         [](CursorPlane& p) { p.RotateClockwise(); },
         {{0, 0}},
         {{0, 15}}},
        {"clockwise, bottom-left corner",
         [](CursorPlane& p) { p.RotateClockwise(); },
         {{15, 0}},
         {{0, 0}}},
        // Column x, row y goes to column y, row 15 - x.
        {"counter-clockwise",
         [](CursorPlane& p) { p.RotateCounterClockwise(); },
         {{2, 3}},
         {{12, 2}}},
        {"counter-clockwise, top-left corner",
         [](CursorPlane& p) { p.RotateCounterClockwise(); },
         {{0, 0}},
         {{15, 0}}},
        {"invert where",
         [](CursorPlane& p) {
             // With a plane as argument only the cells set in it are flipped: (1, 1) goes from set
             // to clear, (4, 4) from clear to set, and (2, 2) is not in the argument and stays.
             p.Invert(PlaneOf({{1, 1}, {4, 4}}));
         },
         {{1, 1}, {2, 2}},
         {{2, 2}, {4, 4}}},
        {"grown",
         [](CursorPlane& p) { p = p.Grown(); },
         {{5, 5}},
         {{4, 5}, {5, 4}, {5, 5}, {5, 6}, {6, 5}}},
        {"grown at a corner does not wrap",
         [](CursorPlane& p) { p = p.Grown(); },
         {{0, 15}},
         {{0, 14}, {0, 15}, {1, 15}}},
        {"grown across a byte",
         [](CursorPlane& p) { p = p.Grown(); },
         {{15, 7}},
         {{14, 7}, {15, 6}, {15, 7}, {15, 8}}},
    };
    for (const Case& c : cases) {
        CursorPlane plane = PlaneOf(c.before);
        c.operation(plane);
        EXPECT_EQ(CellsOf(plane), c.after) << c.name;
    }
}

// On a real picture: each operation undone by its opposite, and the four quarter turns.
TEST(CursorPlane, OperationsUndoEachOther)
{
    // The half-turn case checks two routes against each other. A clockwise turn takes (row,
    // column) to (column, 15 - row), so two of them give (15 - row, 15 - column), which is what
    // the two mirrors do together.
    struct Case
    {
        const char* name;
        std::function<void(CursorPlane&)> there;
        std::function<void(CursorPlane&)> back;
    } cases[] = {
        {"shift", [](CursorPlane& p) { p.Shift(3, -5); }, [](CursorPlane& p) { p.Shift(-3, 5); }},
        {"mirror left-right", [](CursorPlane& p) { p.MirrorLeftRight(); },
         [](CursorPlane& p) { p.MirrorLeftRight(); }},
        {"mirror top-bottom", [](CursorPlane& p) { p.MirrorTopBottom(); },
         [](CursorPlane& p) { p.MirrorTopBottom(); }},
        {"turn", [](CursorPlane& p) { p.RotateClockwise(); },
         [](CursorPlane& p) { p.RotateCounterClockwise(); }},
        {"half turns", [](CursorPlane& p) { p.RotateClockwise(), p.RotateClockwise(); },
         [](CursorPlane& p) { p.MirrorLeftRight(), p.MirrorTopBottom(); }},
        {"invert", [](CursorPlane& p) { p.Invert(); }, [](CursorPlane& p) { p.Invert(); }},
    };
    const CursorPlane pencil = PencilCursor.Image();
    for (const Case& c : cases) {
        CursorPlane plane = pencil;
        c.there(plane);
        // Without this check an operation that does nothing would pass, as its opposite would then
        // have nothing to undo. It needs a picture that none of the operations maps onto itself.
        EXPECT_NE(plane, pencil) << c.name << " changes the picture";
        c.back(plane);
        EXPECT_EQ(plane, pencil) << c.name;
    }
    // Four clockwise turns bring each cell home: (2, 3) goes to (3, 13), (13, 12), (12, 2) and
    // back to (2, 3).
    CursorPlane turned = pencil;
    for (int i = 0; i < 4; i++)
        turned.RotateClockwise();
    EXPECT_EQ(turned, pencil);
}

TEST(CursorPlane, FloodFillTakesTheFourConnectedRegionOfTheClickedCell)
{
    // A closed box beside an open one.
    const CursorPlane picture = Drawn({
        "#####...####....",
        "#...#...#..#....",
        "#...#...#.......",
        "#####...####....",
    });
    // The fill spreads through cells of the clicked cell's colour and gives them the colour in
    // set. The second box has a gap at row 2, column 11, so a fill begun inside it runs out over
    // the background. It stops at both outlines and cannot enter the closed box, whose inside,
    // rows 1 and 2 of columns 1 to 3, is all that stays clear.
    struct Case
    {
        const char* name;
        Cell cell;
        bool set;
        CursorPlane expected;
    } cases[] = {
        {"inside the closed box",
         {1, 1},
         true,
         Drawn({"#####...####....", "#####...#..#....", "#####...#.......", "#####...####...."})},
        {"the closed box itself, cleared",
         {0, 0},
         false,
         Drawn({"........####....", "........#..#....", "........#.......", "........####...."})},
        {"an open box lets the fill out", {1, 9}, true, ~Drawn({"", ".###", ".###", ""})},
        {"the colour it has already", {1, 1}, false, picture},
        {"outside the plane", {16, 0}, true, picture},
    };
    for (const Case& c : cases) {
        CursorPlane plane = picture;
        plane.FloodFill(c.cell.first, c.cell.second, c.set);
        EXPECT_EQ(CellsOf(plane), CellsOf(c.expected)) << c.name;
    }
    // Region gives the connected cells as a plane of their own. With nothing drawn there is no
    // border to stop at, so it takes all 16 * 16 cells.
    EXPECT_EQ(CursorPlane().Region(7, 7).CountSet(), 256) << "an empty plane is one region";
}

TEST(CursorPlane, FloodFillNeverCrossesADiagonalStep)
{
    // A wall from the top-right corner to the bottom-left one, each cell touching the next
    // only at a corner: the top-left half is filled, the wall and the rest stay.
    CursorPlane wall;
    // The wall is made of the cells whose row and column add up to 15.
    for (int row = 0; row < CursorPlane::kSize; row++)
        wall.Bit(row, 15 - row, true);
    CursorPlane expected = wall;
    // The cells above the wall have a sum below 15: 15 of them in row 0, 14 in row 1, and none in
    // row 15.
    for (int row = 0; row < CursorPlane::kSize; row++)
        for (int column = 0; column + row < 15; column++)
            expected.Bit(row, column, true);
    CursorPlane plane = wall;
    plane.FloodFill(0, 0, true);
    EXPECT_EQ(CellsOf(plane), CellsOf(expected));
    // 15 + 14 + ... + 1 = 120 filled cells and the 16 of the wall. A fill that slipped through a
    // corner would reach the other half and give 256.
    EXPECT_EQ(plane.CountSet(), 120 + 16);
}

// The shapes of the drawing tools, each within the box of two corner cells.
TEST(CursorPlane, ShapesFillTheirBox)
{
    // The shapes take row, column, row, column of two opposite corners, both included and in
    // either order. What lies beyond the plane is cut off, not moved to the edge: the rectangle
    // from (-3, 14) to (1, 20) shows just its left side in column 14 and its bottom side in row 1.
    struct Case
    {
        const char* name;
        CursorPlane shape;
        CursorPlane expected;
    } cases[] = {
        {"line across", CursorPlane::Line(1, 1, 1, 4), Drawn({"", ".####"})},
        {"line down", CursorPlane::Line(3, 0, 0, 0), Drawn({"#", "#", "#", "#"})},
        {"diagonal line", CursorPlane::Line(0, 0, 3, 3), Drawn({"#", ".#", "..#", "...#"})},
        {"steep line, one cell a row", CursorPlane::Line(0, 0, 3, 1),
         Drawn({"#", "#", ".#", ".#"})},
        {"line of one cell", CursorPlane::Line(2, 2, 2, 2), Drawn({"", "", "..#"})},
        {"line beyond the plane", CursorPlane::Line(0, 13, 0, 20), Drawn({".............###"})},
        {"rectangle", CursorPlane::Rectangle(1, 1, 3, 4, false),
         Drawn({"", ".####", ".#..#", ".####"})},
        {"rectangle from the other corner", CursorPlane::Rectangle(3, 4, 1, 1, false),
         Drawn({"", ".####", ".#..#", ".####"})},
        {"filled rectangle", CursorPlane::Rectangle(3, 1, 1, 4, true),
         Drawn({"", ".####", ".####", ".####"})},
        {"rectangle of one cell", CursorPlane::Rectangle(2, 2, 2, 2, false),
         Drawn({"", "", "..#"})},
        {"rectangle one cell high", CursorPlane::Rectangle(0, 5, 0, 1, false), Drawn({".#####"})},
        {"rectangle beyond the plane", CursorPlane::Rectangle(-3, 14, 1, 20, false),
         Drawn({"..............#.", "..............##"})},
        {"circle of five", CursorPlane::Ellipse(0, 0, 4, 4, false),
         Drawn({".###.", "#...#", "#...#", "#...#", ".###."})},
        {"filled circle of five", CursorPlane::Ellipse(4, 4, 0, 0, true),
         Drawn({".###.", "#####", "#####", "#####", ".###."})},
        {"circle of four", CursorPlane::Ellipse(0, 0, 3, 3, false),
         Drawn({".##.", "#..#", "#..#", ".##."})},
        {"circle of three is a plus", CursorPlane::Ellipse(0, 0, 2, 2, true),
         Drawn({".#.", "###", ".#."})},
        {"circle of two is the box", CursorPlane::Ellipse(0, 0, 1, 1, false), Drawn({"##", "##"})},
        {"ellipse", CursorPlane::Ellipse(0, 0, 2, 6, false),
         Drawn({"..###..", "##...##", "..###.."})},
        {"filled ellipse", CursorPlane::Ellipse(0, 6, 2, 0, true),
         Drawn({"..###..", "#######", "..###.."})},
        {"ellipse one cell high is a line", CursorPlane::Ellipse(1, 0, 1, 4, false),
         Drawn({"", "#####"})},
        // The part of a circle of five centred on the top-left cell: where the box goes on
        // beyond the plane, the plane's edge draws no outline.
        {"ellipse beyond the plane", CursorPlane::Ellipse(-2, -2, 2, 2, false),
         Drawn({"..#", "..#", "##."})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellsOf(c.shape), CellsOf(c.expected)) << c.name;
    // The whole plane.
    EXPECT_EQ(CursorPlane::Rectangle(0, 0, 15, 15, true).CountSet(), 256);
    // Four sides of 16 cells with the four corners counted once: 4 * 16 - 4 = 60.
    EXPECT_EQ(CursorPlane::Rectangle(15, 15, 0, 0, false).CountSet(), 60);
    const CursorPlane circle = CursorPlane::Ellipse(0, 0, 15, 15, false);
    // Mirrored adds images to what is there, so the result equals the circle only if each image
    // falls on a cell already set.
    EXPECT_EQ(circle, circle.Mirrored(true, true)) << "a circle is its own mirror image";
    // A gap in the outline would let the region started at (7, 7) run out to the corners of the
    // plane, and it would no longer match the filled circle less its outline.
    EXPECT_EQ(circle.Region(7, 7), CursorPlane::Ellipse(0, 0, 15, 15, true) & ~circle)
        << "the outline closes";
}

TEST(CursorPlane, MirroredAddsTheImagesAboutTheCentreLines)
{
    // A column c has its image at 15 - c, so 7 goes to 8 and 1 to 14. With both directions on, one
    // cell becomes four, the diagonal image (13, 12) included. Cells that are already each other's
    // images stay as they are and do not cancel out.
    struct Case
    {
        const char* name;
        bool leftRight, topBottom;
        Cells before;
        Cells after;
    } cases[] = {
        {"neither", false, false, {{2, 3}}, {{2, 3}}},
        {"left and right", true, false, {{2, 3}}, {{2, 3}, {2, 12}}},
        {"top and bottom", false, true, {{2, 3}}, {{2, 3}, {13, 3}}},
        {"both", true, true, {{2, 3}}, {{2, 3}, {2, 12}, {13, 3}, {13, 12}}},
        {"a cell beside the centre line", true, false, {{0, 7}}, {{0, 7}, {0, 8}}},
        {"a cell and its image", true, false, {{4, 1}, {4, 14}}, {{4, 1}, {4, 14}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellsOf(PlaneOf(c.before).Mirrored(c.leftRight, c.topBottom)), c.after) << c.name;
}

} // namespace
