// The pixel editor driven with the mouse as a user drives it: the toggling pencil with clicks
// and drags, presses on the last grid line, the hot-spot picker, the grid, and the pointer shape
// over the view.
#include "editor/BitmapEditView.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <mutex>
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

// What the tracking loop saw at each poll: the loop holds the window, so the test learns of
// its progress from here rather than by locking the window.
struct PollLog
{
    std::mutex lock;
    int polls = 0;
    BPoint last;
    // The plane's cells after the poll, row by row: true where black.
    std::array<bool, 256> black{};
};
PollLog sLog;

void Observe(BitmapEditView* view, BPoint where, uint32)
{
    std::lock_guard<std::mutex> guard(sLog.lock);
    sLog.polls++;
    sLog.last = where;
    for (int i = 0; i < 256; i++)
        sLog.black[size_t(i)] = view->Plane().GetColor(i / 16, i % 16) == black_color;
}

class BitmapEditViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BitmapEditView::sPollObserver = Observe;
        ResetLog();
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

    void TearDown() override { BitmapEditView::sPollObserver = nullptr; }

    static void ResetLog()
    {
        std::lock_guard<std::mutex> guard(sLog.lock);
        sLog.polls = 0;
        sLog.last = BPoint(-1, -1);
        sLog.black.fill(false);
    }

    static int Polls()
    {
        std::lock_guard<std::mutex> guard(sLog.lock);
        return sLog.polls;
    }

    // The centre of the cell, in the window.
    static BPoint Cell(int row, int column)
    {
        return BPoint(kLeft + 8 * float(column) + 4, kTop + 8 * float(row) + 4);
    }

    // Presses at the point and waits out the first poll, which only records the position:
    // the rest of more than one poll interval that a user makes before dragging.
    void Press(BPoint where)
    {
        ResetLog();
        runner.MouseDown(window, where);
        ASSERT_TRUE(AppRunner::WaitFor([] { return Polls() >= 1; }));
    }

    // Moves with the button held and waits until a poll has read the new position.
    void DragTo(BPoint where)
    {
        const BPoint inView(where.x - kLeft, where.y - kTop);
        runner.MouseMove(window, where);
        ASSERT_TRUE(AppRunner::WaitFor([&] {
            std::lock_guard<std::mutex> guard(sLog.lock);
            return sLog.last == inView;
        }));
    }

    void Release(BPoint where)
    {
        runner.MouseUp(window, where);
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The cells of a row as the tracking loop last saw them ('#' black, '.' white), up to
    // count columns.
    static std::string SeenRow(int row, int count)
    {
        std::lock_guard<std::mutex> guard(sLog.lock);
        std::string cells;
        for (int column = 0; column < count; column++)
            cells += sLog.black[size_t(row * 16 + column)] ? '#' : '.';
        return cells;
    }

    static int CountBlackSeen()
    {
        std::lock_guard<std::mutex> guard(sLog.lock);
        int count = 0;
        for (bool black : sLog.black)
            count += black ? 1 : 0;
        return count;
    }

    // The same, read from the plane once the window is free again.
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

TEST_F(BitmapEditViewTest, ADragPaintsEachCellEnteredAndDraggingBackTogglesThemAgain)
{
    Press(Cell(2, 0));
    EXPECT_EQ("#.....", SeenRow(2, 6));
    for (int column = 1; column <= 4; column++)
        DragTo(Cell(2, column));
    EXPECT_EQ("#####.", SeenRow(2, 6));
    // Moving inside a cell paints nothing more.
    DragTo(Cell(2, 4) + BPoint(2, 1));
    EXPECT_EQ("#####.", SeenRow(2, 6));
    // Back to the first cell: each cell left behind and entered again flips.
    for (int column = 3; column >= 0; column--)
        DragTo(Cell(2, column));
    Release(Cell(2, 0));
    EXPECT_EQ("....#.", PlaneRow(2, 6));
    EXPECT_EQ(1, CountBlack());
    // What the loop drew is what the screen shows.
    EXPECT_TRUE(ShowsPixel(Cell(2, 4), 0xff000000));
    EXPECT_TRUE(ShowsPixel(Cell(2, 0), 0xffffffff));
}

TEST_F(BitmapEditViewTest, ACellReachedBeforeTheFirstPollIsNotPainted)
{
    // The move arrives before the loop's first poll, which only records where the pointer is;
    // the cell is painted once it is entered again. The window is held while both events
    // arrive, so the loop starts only once the pointer's record has the move.
    ResetLog();
    window->Lock();
    runner.MouseDown(window, Cell(0, 0));
    runner.MouseMove(window, Cell(0, 1));
    const bool moved = AppRunner::WaitFor([&] {
        BPoint where;
        uint32 buttons = 0;
        window->Link()->GetMouse(&where, &buttons);
        return where == Cell(0, 1) && buttons != 0;
    });
    window->Unlock();
    ASSERT_TRUE(moved);
    ASSERT_TRUE(AppRunner::WaitFor([] { return Polls() >= 2; }));
    EXPECT_EQ("#.", SeenRow(0, 2));
    DragTo(Cell(1, 1));
    DragTo(Cell(0, 1));
    Release(Cell(0, 1));
    EXPECT_EQ("##", PlaneRow(0, 2));
}

TEST_F(BitmapEditViewTest, APressOnTheLastGridLinePaintsNothingButTheDragFromItDoes)
{
    // x = 128 in the view is the grid's closing line, inside the view but in no cell.
    const BPoint line(kLeft + 128, Cell(5, 15).y);
    Press(line);
    EXPECT_EQ(0, CountBlackSeen());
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
