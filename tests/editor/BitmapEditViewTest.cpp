// The pixel editor driven with the mouse as a user drives it: the toggling pencil with clicks
// and drags, presses on the last grid line, the hot-spot picker, the grid, and the pointer shape
// over the view.
#include "editor/BitmapEditView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "colors/ColorConstants.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/display/WindowLink.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using editor_test::Argb;
using editor_test::Block;

// The view's left top in its window.
const float kLeft = 10;
const float kTop = 10;

class BitmapEditViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-bitmap-edit"); });
        window = new BWindow(BRect(100, 100, 299, 299), "Editor", B_TITLED_WINDOW, 0);
        editor =
            new BitmapEditView(BRect(kLeft, kTop, kLeft + 128, kTop + 128), "image", 8, 16, 16);
        editor->ShowGrid(true);
        editor->IsCursor(true);
        window->AddChild(editor);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The centre of the cell, in the window.
    static BPoint Cell(int row, int column)
    {
        return BPoint(kLeft + 8 * float(column) + 4, kTop + 8 * float(row) + 4);
    }

    // Each event is handled before the next is sent: the view paints as the events arrive.
    void Press(BPoint where)
    {
        runner.MouseDown(window, where);
        ASSERT_TRUE(runner.WaitIdle());
    }

    void DragTo(BPoint where)
    {
        runner.MouseMove(window, where);
        ASSERT_TRUE(runner.WaitIdle());
    }

    void Release(BPoint where)
    {
        runner.MouseUp(window, where);
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Fills the plane from rows of '#' (black) and '.' (white).
    void SetRows(const std::vector<std::string>& rows)
    {
        window->Lock();
        BitRegion plane(editor->Plane());
        plane.ClearColor();
        for (size_t row = 0; row < rows.size(); row++) {
            for (size_t column = 0; column < rows[row].size(); column++) {
                if (rows[row][column] == '#')
                    plane.SetColor(long(row), long(column), black_color, nullptr);
            }
        }
        *editor = plane;
        editor->Invalidate();
        window->Unlock();
    }

    // The cells of a row ('#' black, '.' white), up to count columns.
    std::string PlaneRow(int row, int count)
    {
        std::string cells;
        window->Lock();
        for (int column = 0; column < count; column++)
            cells += editor->Plane().GetColor(row, column) == black_color ? '#' : '.';
        window->Unlock();
        return cells;
    }

    int CountBlack()
    {
        int count = 0;
        window->Lock();
        for (int i = 0; i < 256; i++)
            count += editor->Plane().GetColor(i / 16, i % 16) == black_color ? 1 : 0;
        window->Unlock();
        return count;
    }

    bool ShowsPixel(BPoint where, uint32 argb)
    {
        return editor_test::ShowsPixel(runner, window, where, argb);
    }

    AppRunner runner;
    BWindow* window = nullptr;
    BitmapEditView* editor = nullptr;
};

TEST_F(BitmapEditViewTest, ClicksPaintAndWithTheToggleFlagSetTurnABlackCellWhiteAgain)
{
    struct Case
    {
        bool toggle;
        const char* afterFirst;
        const char* afterSecond;
    };
    const Case cases[] = {{true, "#", "."}, {false, "#", "#"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle ? "toggle on" : "toggle off");
        window->Lock();
        editor->UndoIfSameColor(c.toggle);
        editor->Clear();
        window->Unlock();
        runner.Click(window, Cell(6, 9));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(c.afterFirst, PlaneRow(6, 16).substr(9, 1));
        runner.Click(window, Cell(6, 9));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(c.afterSecond, PlaneRow(6, 16).substr(9, 1));
        EXPECT_EQ(c.afterSecond[0] == '#' ? 1 : 0, CountBlack());
    }
}

// Strokes: where each starts decides its one colour, and it paints every cell of the straight
// lines between the pointer's positions, once.
TEST_F(BitmapEditViewTest, AStrokePaintsEveryCellItCrossesInTheColourDecidedWhereItStarts)
{
    struct Case
    {
        const char* name;
        bool toggle;
        std::string before;    // row 4
        std::vector<int> path; // the columns of row 4 the pointer visits
        std::string after;
    };
    const std::string white(16, '.');
    const Case cases[] = {
        // One move from the first cell to the last: all 16 cells, none skipped.
        {"fast across a row", true, white, {0, 15}, std::string(16, '#')},
        // Started on a white cell: black throughout, black cells stay black.
        {"over set and unset cells from white",
         true,
         "..#.##..#.......",
         {0, 9},
         "##########......"},
        // Started on a black cell: white throughout.
        {"over set and unset cells from black",
         true,
         "#.#.##..#.......",
         {0, 9},
         "................"},
        // Crossing cells again in the same stroke changes nothing more.
        {"doubling back", true, white, {0, 5, 2, 7, 1}, "########........"},
        {"doubling back from black", true, "########........", {0, 5, 2, 7, 1}, "................"},
        // With the toggle flag clear a stroke always paints black.
        {"toggle off from black", false, "#.#.............", {0, 4}, "#####..........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Lock();
        editor->UndoIfSameColor(c.toggle);
        window->Unlock();
        SetRows({"", "", "", "", c.before});
        Press(Cell(4, c.path[0]));
        for (size_t i = 1; i < c.path.size(); i++)
            DragTo(Cell(4, c.path[i]));
        Release(Cell(4, c.path.back()));
        EXPECT_EQ(c.after, PlaneRow(4, 16));
        EXPECT_EQ(int(std::count(c.after.begin(), c.after.end(), '#')), CountBlack());
    }
}

TEST_F(BitmapEditViewTest, ADiagonalStrokeFillsTheCellsOfTheLineBetweenSamples)
{
    struct Case
    {
        const char* name;
        int fromRow, fromColumn, toRow, toColumn;
        std::vector<std::string> rows; // rows 0 to 4 after the stroke
    };
    const Case cases[] = {
        {"45 degrees", 0, 0, 4, 4, {"#....", ".#...", "..#..", "...#.", "....#"}},
        {"shallow", 0, 0, 2, 8, {"##.......", "..####...", "......###", ".........", "........."}},
        // The middle row lies halfway between the columns: one of them, not both.
        {"steep, upwards", 4, 1, 0, 0, {"#....", "#....", "#....", ".#...", ".#..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRows({});
        Press(Cell(c.fromRow, c.fromColumn));
        DragTo(Cell(c.toRow, c.toColumn));
        Release(Cell(c.toRow, c.toColumn));
        int black = 0;
        for (size_t row = 0; row < c.rows.size(); row++) {
            EXPECT_EQ(c.rows[row], PlaneRow(int(row), int(c.rows[row].size()))) << "row " << row;
            black += int(std::count(c.rows[row].begin(), c.rows[row].end(), '#'));
        }
        EXPECT_EQ(black, CountBlack());
    }
    // What the stroke drew is what the screen shows.
    EXPECT_TRUE(ShowsPixel(Cell(4, 1), 0xff000000));
    EXPECT_TRUE(ShowsPixel(Cell(4, 2), 0xffffffff));
}

TEST_F(BitmapEditViewTest, AStrokeLeavingTheViewPaintsTheCellsOnItsWayAndKeepsThePointer)
{
    // Out through the right edge and back in at another row: the line between the two
    // samples crosses the grid, and the release outside the view still ends the stroke.
    Press(Cell(2, 13));
    DragTo(BPoint(kLeft + 150, Cell(2, 0).y));
    DragTo(Cell(2, 10));
    Release(BPoint(kLeft + 150, Cell(2, 0).y));
    EXPECT_EQ("..........######", PlaneRow(2, 16));
    window->Lock();
    EXPECT_FALSE(editor->IsStroking());
    window->Unlock();
}

TEST_F(BitmapEditViewTest, APressOnTheLastGridLinePaintsNothingButTheDragFromItDoes)
{
    // x = 128 in the view is the grid's closing line, inside the view but in no cell.
    const BPoint line(kLeft + 128, Cell(5, 15).y);
    Press(line);
    EXPECT_EQ(0, CountBlack());
    DragTo(Cell(5, 15));
    DragTo(Cell(5, 14));
    Release(Cell(5, 14));
    EXPECT_EQ("##", PlaneRow(5, 16).substr(14));
    EXPECT_EQ(2, CountBlack());
}

TEST_F(BitmapEditViewTest, HotSpotModeMovesTheMarkerAndPaintsNothing)
{
    window->Lock();
    editor->EditHotSpot(true);
    window->Unlock();
    const uint32 red = Argb(red_color);
    // The marker stands on the grid lines around its cell: cell (row 3, column 5) spans view
    // pixels 40 to 48 across and 24 to 32 down.
    const BPoint marker(kLeft + 40, kTop + 28);
    EXPECT_NE(red, runner.Pixel(window, int32(marker.x), int32(marker.y)));

    runner.Click(window, Cell(3, 5));
    ASSERT_TRUE(runner.WaitIdle());
    window->Lock();
    const BPoint hotSpot = editor->Plane().HotSpot();
    window->Unlock();
    EXPECT_EQ(BPoint(5, 3), hotSpot);
    EXPECT_TRUE(ShowsPixel(marker, red));
    EXPECT_TRUE(ShowsPixel(BPoint(kLeft, kTop + 4), Argb(light_grey_color)))
        << "the old marker at (0, 0) is erased";
    EXPECT_EQ(0, CountBlack());

    // Dragging on from the press neither paints nor moves the hot spot: there is no tracking.
    runner.Drag(window, Cell(3, 5), Cell(3, 9));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0, CountBlack());
    window->Lock();
    EXPECT_EQ(BPoint(5, 3), editor->Plane().HotSpot());
    window->Unlock();
}

TEST_F(BitmapEditViewTest, APlaneWithoutAHotSpotStaysPaintingInHotSpotMode)
{
    window->Lock();
    editor->IsCursor(false);
    editor->EditHotSpot(true);
    EXPECT_FALSE(editor->IsEditingHotSpot());
    window->Unlock();
    runner.Click(window, Cell(3, 5));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("#", PlaneRow(3, 16).substr(5, 1));
}

TEST_F(BitmapEditViewTest, WithoutTheGridCellsFillTheirWholeSquares)
{
    struct Case
    {
        bool grid;
        uint32 leftEdge;
    };
    const Case cases[] = {{true, Argb(light_grey_color)}, {false, 0xff000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid ? "grid" : "no grid");
        window->Lock();
        editor->ShowGrid(c.grid);
        editor->Clear();
        editor->Invalidate();
        window->Unlock();
        runner.Click(window, Cell(4, 1));
        ASSERT_TRUE(runner.WaitIdle());
        // The cell's own left column of pixels, x = 8 in the view, is where its grid line runs.
        EXPECT_TRUE(ShowsPixel(BPoint(kLeft + 8, kTop + 36), c.leftEdge));
        EXPECT_TRUE(ShowsPixel(Cell(4, 1), 0xff000000));
        // The centre line of the grid (the ninth) is darker than the others; without the grid
        // the closing line at x = 128 is not drawn either.
        if (c.grid) {
            EXPECT_TRUE(ShowsPixel(BPoint(kLeft + 64, kTop + 100), Argb(grey_color)));
            EXPECT_TRUE(ShowsPixel(BPoint(kLeft + 128, kTop + 60), Argb(light_grey_color)));
        } else {
            EXPECT_NE(Argb(light_grey_color),
                      runner.Pixel(window, int32(kLeft + 128), int32(kTop + 60)));
        }
    }
}

TEST_F(BitmapEditViewTest, ThePointerTakesTheViewCursorOnlyOnceOneIsSet)
{
    const BPoint outside(kLeft + 160, kTop + 60);
    const BPoint inside = Cell(7, 7);
    runner.MouseMove(window, outside);
    ASSERT_TRUE(runner.WaitIdle());
    window->Lock();
    be_app->SetCursor(Spinwheel0.Data());
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    runner.MouseMove(window, inside);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(Spinwheel0.Data()), runner.Pointer())
        << "no view cursor yet: the pointer stays";
    runner.MouseMove(window, outside);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(B_HAND_CURSOR), runner.Pointer()) << "leaving always shows the hand";

    window->Lock();
    editor->SetCurrentCursor(PencilCursor);
    window->Unlock();
    runner.MouseMove(window, inside);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(PencilCursor.Data()), runner.Pointer());
    runner.MouseLeave(window);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(B_HAND_CURSOR), runner.Pointer());
}

} // namespace
