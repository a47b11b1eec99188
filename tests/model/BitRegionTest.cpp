// Cursor planes: shape, cells, hit testing, copying and colours.
#include <gtest/gtest.h>

#include "colors/ColorConstants.h"
#include "model/BitRegion.h"
#include "model/GColor.h"

namespace {

// The comparisons run between a GColor and a plain rgb_color as well as between two GColors, and
// alpha counts in them.
TEST(GColor, ValuesAndComparison)
{
    EXPECT_TRUE(GColor() == white_color);
    EXPECT_FALSE(GColor(black_color) == GColor(red_color));
    // The long form packs red in the top byte, then green, blue and alpha: 77, 113, 191 and 255
    // give 4D, 71, BF and FF.
    EXPECT_EQ(GColor(dark_blue_color).GetLongColor(), 0x4D71BFFFu);
    // Black in its three channels but one step short of opaque, so a comparison that skipped alpha
    // would wrongly pass it as black.
    const rgb_color translucent = {0, 0, 0, 254};
    EXPECT_FALSE(GColor(translucent) == black_color);
    GColor color(red_color);
    color = color;
    EXPECT_TRUE(color == red_color);
}

TEST(BitRegion, NewPlaneIsEmpty)
{
    BitRegion plane(8);
    EXPECT_EQ(plane.Width(), 0);
    EXPECT_EQ(plane.Height(), 0);
    EXPECT_FALSE(plane.IsCursor());
    EXPECT_FALSE(plane.ShowGrid());
    EXPECT_EQ(plane.HotSpot(), BPoint(0, 0));
    // WhichCell takes the point, row and column by reference. A plane has no cells until SetRegion
    // is called, so even a point near the origin finds none.
    BPoint point(3, 3);
    long row = -1, column = -1;
    EXPECT_FALSE(plane.WhichCell(point, row, column));
}

TEST(BitRegion, CellRectanglesTileTheGrid)
{
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    // CellAt takes the row first, and a rectangle includes its last pixel: row 2, column 3 starts
    // at x = 3 * 8 = 24 and y = 2 * 8 = 16 and ends at 31 and 23.
    EXPECT_EQ(plane.CellAt(0, 0).Rect(), BRect(0, 0, 7, 7));
    EXPECT_EQ(plane.CellAt(2, 3).Rect(), BRect(24, 16, 31, 23));
    EXPECT_EQ(plane.CellAt(15, 15).Rect(), BRect(120, 120, 127, 127));
    for (int row = 0; row < 16; row++)
        for (int column = 0; column < 16; column++)
            ASSERT_TRUE(plane.GetColor(row, column) == white_color);
    // RectAt takes a point, so the column comes first. Its rectangle reaches one pixel past the
    // cell, to the next grid line: 24 to 32 instead of 24 to 31.
    EXPECT_EQ(plane.RectAt(BPoint(3, 2)), BRect(24, 16, 32, 24));

    BitRegion shifted(8);
    // The third argument moves the whole grid along both axes: cell (1, 1) starts at 5 + 8 = 13.
    shifted.SetRegion(2, 2, 5);
    EXPECT_EQ(shifted.CellAt(1, 1).Rect(), BRect(13, 13, 20, 20));
}

TEST(BitRegion, ShrinkingAndEnlargingKeepsTheTopLeft)
{
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    for (int i = 0; i < 16; i++) {
        plane.SetColor(i, i, black_color, nullptr);
        plane.SetColor(i, 15 - i, red_color, nullptr);
    }
    // Cells cut off by the smaller shape are forgotten. Growing back must bring them in as white,
    // not with the colours they had before.
    plane.SetRegion(8, 8, 0);
    EXPECT_EQ(plane.Width(), 8);
    plane.SetRegion(16, 16, 0);
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            rgb_color expected = white_color;
            if (row < 8 && column < 8) {
                if (row == column)
                    expected = black_color;
                else if (column == 15 - row)
                    expected = red_color;
            }
            EXPECT_TRUE(plane.GetColor(row, column) == expected) << row << "," << column;
        }
    }
}

TEST(BitRegion, WhichCell)
{
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    // A hit moves the point to the middle of the cell's inclusive rectangle, so x = 8 becomes (8 +
    // 15) / 2 = 11.5. A miss leaves point, row and column as they were. The last pixel of 16 cells
    // is 127, so 128 misses, and 7.5 misses because it lies between the right edge 7 of one cell
    // and the left edge 8 of the next.
    struct Case
    {
        float x, y;
        bool found;
        long row, column;
        float centreX, centreY;
    } cases[] = {
        {8, 0, true, 0, 1, 11.5f, 3.5f},          {0, 0, true, 0, 0, 3.5f, 3.5f},
        {7, 7, true, 0, 0, 3.5f, 3.5f},           {127, 127, true, 15, 15, 123.5f, 123.5f},
        {127, 120, true, 15, 15, 123.5f, 123.5f}, {128, 5, false, -1, -1, 128, 5},
        {5, 128, false, -1, -1, 5, 128},          {-1, 5, false, -1, -1, -1, 5},
        {7.5f, 3, false, -1, -1, 7.5f, 3},
    };
    for (const Case& c : cases) {
        BPoint point(c.x, c.y);
        long row = -1, column = -1;
        EXPECT_EQ(plane.WhichCell(point, row, column), c.found) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(point, BPoint(c.centreX, c.centreY));
    }
}

TEST(BitRegion, CopyingMakesAnIndependentPlaneAtOffsetZero)
{
    BitRegion drawn(8);
    drawn.SetRegion(16, 16, 4);
    drawn.IsCursor(true);
    drawn.ShowGrid(true);
    drawn.HotSpot(BPoint(5, 6), nullptr);
    drawn.SetColor(3, 4, black_color, nullptr);

    BitRegion copy(8);
    copy = drawn;
    EXPECT_TRUE(copy.IsCursor());
    EXPECT_TRUE(copy.ShowGrid());
    EXPECT_EQ(copy.HotSpot(), BPoint(5, 6));
    // The source grid starts at 4, but assignment lays the copy's cells out from 0.
    EXPECT_EQ(copy.CellAt(0, 0).Rect(), BRect(0, 0, 7, 7));
    EXPECT_TRUE(copy.GetColor(3, 4) == black_color);

    // A later change to the source must not reach the copy, which would happen if the two shared
    // their cells.
    drawn.SetColor(3, 4, white_color, nullptr);
    EXPECT_TRUE(copy.GetColor(3, 4) == black_color);
    copy = copy;
    EXPECT_TRUE(copy.GetColor(3, 4) == black_color);
}

TEST(BitRegion, CopyImageNeedsTheSameShape)
{
    BitRegion source(8);
    source.SetRegion(16, 16, 0);
    source.SetColor(0, 0, black_color, nullptr);
    source.HotSpot(BPoint(9, 9), nullptr);

    BitRegion other(8);
    other.SetRegion(8, 16, 0);
    // The widths or heights differ, so the call leaves the target as it was instead of copying the
    // part that fits.
    other.CopyImage(source);
    EXPECT_TRUE(other.GetColor(0, 0) == white_color);

    BitRegion same(8);
    same.SetRegion(16, 16, 0);
    same.IsCursor(true);
    same.CopyImage(source);
    EXPECT_TRUE(same.GetColor(0, 0) == black_color);
    // CopyImage transfers colours alone: the hot spot (9, 9) stays behind and the target keeps its
    // own cursor flag.
    EXPECT_EQ(same.HotSpot(), BPoint(0, 0));
    EXPECT_TRUE(same.IsCursor());
}

// The grid does not restrict colours: a plane keeps any number of distinct colours, also when
// colours come and go far more often than the plane has cells.
TEST(BitRegion, KeepsEveryColourItIsGiven)
{
    BitRegion plane(8);
    plane.SetRegion(20, 20, 0);
    // Red and green hold the low and the next byte of n, so different n in the ranges used here
    // give different colours.
    auto colorOf = [](int n) { return make_color(uint8(n), uint8(n >> 8), uint8(n * 7), 255); };
    for (int i = 0; i < 400; i++)
        plane.SetColor(i / 20, i % 20, colorOf(i), nullptr);
    for (int i = 0; i < 400; i++)
        ASSERT_TRUE(plane.GetColor(i / 20, i % 20) == colorOf(i)) << i;

    BitRegion churn(8);
    churn.SetRegion(16, 16, 0);
    for (int i = 0; i < 5000; i++)
        churn.SetColor(i % 3, 0, colorOf(i + 1000), nullptr);
    // The last three writes, 4997 to 4999, land in rows 2, 0 and 1, so they are the final colours
    // of the three cells.
    for (int i = 4997; i < 5000; i++)
        EXPECT_TRUE(churn.GetColor(i % 3, 0) == colorOf(i + 1000));
    EXPECT_TRUE(churn.GetColor(5, 5) == white_color);

    churn.ClearColor();
    for (int row = 0; row < 16; row++)
        EXPECT_TRUE(churn.GetColor(row, 0) == white_color);
}

} // namespace
