// The edit window's history as its user meets it: every kind of change is one step that Ctrl+Z
// takes back and Ctrl+Shift+Z or Ctrl+Y makes again, wherever the focus is; a new change drops
// what was undone; a typed name is a step of its own; "Test" follows the cursor.
#include "editor/CursorEditWin.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "colors/ColorConstants.h"
#include "editor/BitmapEditView.h"
#include "editor/CursorEditView.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/app/BApplication.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BCheckBox.h"
#include "platform/testing/AppRunner.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using editor_test::BlockOf;

// The cursor as the user sees it: the name and the 68 bytes of both planes.
struct Shown
{
    std::string name;
    std::array<uint8, 68> block;

    // The block includes the header, so a moved hot spot counts as a difference even when no cell
    // changed, and so does a new name alone.
    bool operator==(const Shown& other) const { return name == other.name && block == other.block; }
};

// GoogleTest prints the values of a failed comparison with this operator. Each byte is cast to
// int, as it would otherwise come out as a character.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    out << "'" << shown.name << "' ";
    for (uint8 byte : shown.block)
        out << std::hex << int(byte) << ' ';
    // The number base stays set on a stream, so it goes back to decimal for whatever is printed
    // next.
    return out << std::dec;
}

// The members are public because the table of changes below uses lambdas that reach them through
// an EditHistoryTest&; a derived test class may not use protected members that way.
class EditHistoryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-edit-history"); });
        OpenWindow();
    }

    void TearDown() override { CloseWindow(); }

    // A new window, filled as the application fills it.
    void OpenWindow()
    {
        window = new CursorEditWin();
        window->Run();
        window->Lock();
        window->Show();
        window->Unlock();
        // A cursor to start from: the pencil, named, as the application fills the window.
        BitRegion image(8);
        image.SetRegion(16, 16, 0);
        image.ShowGrid(true);
        image.IsCursor(true);
        // The mask is copied once size and grid are set, so that it shares them, and then gives up
        // the hot spot, which belongs to the image alone.
        BitRegion mask(image);
        mask.IsCursor(false);
        PencilCursor.ToPlanes(image, mask);
        window->Image(image);
        window->Mask(mask);
        window->Name("Pen");
        // From here the history is empty and the pencil is its starting point. The tests count on
        // that when they expect an empty undo label after taking back their own steps.
        window->KeepAsUnchanged();
        window->Lock();
        window->EditView()->ImageEditor()->Invalidate();
        window->EditView()->MaskEditor()->Invalidate();
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
    }

    void CloseWindow()
    {
        // Quit() needs the lock and destroys the window, so nothing is unlocked afterwards.
        if (window != nullptr && window->Lock())
            window->Quit();
        // With the pointer cleared, a second call does nothing, and a test may close the window
        // itself before TearDown runs.
        window = nullptr;
    }

    static BPoint ImageCell(int row, int column)
    {
        return BPoint(5 + 8 * float(column) + 4, 55 + 8 * float(row) + 4);
    }
    static BPoint MaskCell(int row, int column) { return ImageCell(row, column) + BPoint(158, 0); }

    void ClickView(const char* name)
    {
        BView* control = runner.FindView(window, name);
        ASSERT_NE(nullptr, control) << name;
        runner.Click(control, BPoint(4, 4));
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Needs at least one point, as the first and last are read unchecked; a single point gives a
    // plain click. The events are sent without waiting in between, and only the finished stroke is
    // waited for.
    void Stroke(const std::vector<BPoint>& points)
    {
        runner.MouseDown(window, points.front());
        for (size_t i = 1; i < points.size(); i++)
            runner.MouseMove(window, points[i]);
        runner.MouseUp(window, points.back());
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The shortcut goes to the window and not to a chosen view, so it meets whatever has the
    // focus. Ctrl is implied: 'z' without modifiers is Ctrl+Z.
    void Key(char letter, uint32 modifiers = 0)
    {
        runner.Shortcut(window, letter, modifiers);
        ASSERT_TRUE(runner.WaitIdle());
    }
    void Undo() { Key('z'); }
    void Redo() { Key('z', B_SHIFT_KEY); }

    Shown Now()
    {
        window->Lock();
        // Name and planes are read under one lock, so they belong to the same moment.
        Shown shown{window->Name(), BlockOf(window->Image(), window->Mask())};
        window->Unlock();
        return shown;
    }

    // Gives an empty string when there is nothing to undo, so one comparison checks both the label
    // and whether a step is left.
    std::string UndoLabel()
    {
        window->Lock();
        const std::string label = window->CanUndo() ? window->UndoLabel() : "";
        window->Unlock();
        return label;
    }

    bool CanRedo()
    {
        window->Lock();
        const bool can = window->CanRedo();
        window->Unlock();
        return can;
    }

    AppRunner runner;
    CursorEditWin* window = nullptr;
};

TEST_F(EditHistoryTest, EveryKindOfChangeIsOneStepThatUndoTakesBackAndRedoMakesAgain)
{
    struct Case
    {
        const char* label;
        std::function<void(EditHistoryTest&)> change;
    };
    // Each label is the text that UndoLabel() must give after the change, not just a name for the
    // case.
    const Case cases[] = {
        {"Draw", [](EditHistoryTest& t) { t.runner.Click(t.window, ImageCell(8, 8)); }},
        // A whole stroke, through many cells of both colours, is one step.
        {"Draw",
         [](EditHistoryTest& t) {
             // The stroke runs down the diagonal, back along the bottom row and up again, four
             // samples in one press.
             t.Stroke({MaskCell(0, 0), MaskCell(15, 15), MaskCell(15, 0), MaskCell(3, 9)});
         }},
        {"Clear Image", [](EditHistoryTest& t) { t.ClickView("image_clear"); }},
        {"Clear Mask", [](EditHistoryTest& t) { t.ClickView("mask_clear"); }},
        {"Copy Image to Mask", [](EditHistoryTest& t) { t.ClickView("copy"); }},
        {"Move Hot Spot",
         [](EditHistoryTest& t) {
             // Switching the mode on must not be a step itself: a single undo has to empty the
             // history.
             t.ClickView("hotspot");
             t.runner.Click(t.window, ImageCell(12, 3));
         }},
        // The name as it was when the entry lost the focus (Tab moves it on).
        {"Rename",
         [](EditHistoryTest& t) {
             t.ClickView("name");
             // The caret goes to the end first, so that "cil" turns "Pen" into "Pencil".
             t.runner.PressKey(t.window, kKeyEnd);
             t.runner.Type(t.window, "cil");
             t.runner.PressKey(t.window, kKeyTab);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new window, so that neither earlier steps nor a "hotspot" box left on
        // can affect it.
        CloseWindow();
        OpenWindow();
        const Shown before = Now();
        c.change(*this);
        ASSERT_TRUE(runner.WaitIdle());
        const Shown after = Now();
        // A change without effect would let the comparisons after undo and redo pass for nothing.
        ASSERT_FALSE(after == before) << "the change changed nothing";
        EXPECT_EQ(c.label, UndoLabel());

        Undo();
        EXPECT_EQ(before, Now());
        EXPECT_EQ("", UndoLabel()) << "one step, not more";
        Redo();
        EXPECT_EQ(after, Now());
        // Taken back once more, so that Ctrl+Y has the same step to redo as Ctrl+Shift+Z had.
        Undo();
        Key('y');
        EXPECT_EQ(after, Now()) << "Ctrl+Y redoes too";
        EXPECT_FALSE(CanRedo());
    }
}

TEST_F(EditHistoryTest, ANewChangeAfterUndoDropsTheStepsUndone)
{
    const Shown start = Now();
    runner.Click(window, ImageCell(1, 1));
    ASSERT_TRUE(runner.WaitIdle());
    const Shown first = Now();
    runner.Click(window, ImageCell(2, 2));
    ASSERT_TRUE(runner.WaitIdle());
    Undo();
    EXPECT_EQ(first, Now());
    EXPECT_TRUE(CanRedo());
    // The click at (2, 2) has been undone when this one is drawn, so the history becomes (1, 1),
    // (3, 3) and the step for (2, 2) is gone.
    runner.Click(window, ImageCell(3, 3));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(CanRedo());
    const Shown third = Now();
    Redo();
    EXPECT_EQ(third, Now()) << "nothing left to redo";
    Undo();
    EXPECT_EQ(first, Now());
    Undo();
    EXPECT_EQ(start, Now());
    // One undo more than there are steps must leave the cursor alone.
    Undo();
    EXPECT_EQ(start, Now()) << "nothing left to undo";
}

TEST_F(EditHistoryTest, TheHistoryHasNoDepthLimit)
{
    const Shown start = Now();
    // 16 columns by 4 rows make 64 clicks, each on a cell of its own, to be matched by exactly 64
    // undos.
    for (int column = 0; column < 16; column++) {
        for (int row = 0; row < 4; row++)
            runner.Click(window, MaskCell(row, column));
    }
    ASSERT_TRUE(runner.WaitIdle());
    // The shortcuts are sent directly and not through Undo(), which would wait after each one.
    for (int i = 0; i < 64; i++)
        runner.Shortcut(window, 'z');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(start, Now());
    EXPECT_EQ("", UndoLabel());
}

TEST_F(EditHistoryTest, CtrlZInTheNameEntryTakesBackTheTypingThenTheDrawing)
{
    runner.Click(window, ImageCell(5, 5));
    ASSERT_TRUE(runner.WaitIdle());
    const Shown drawn = Now();
    ClickView("name");
    runner.PressKey(window, kKeyEnd);
    runner.Type(window, "Tip");
    ASSERT_TRUE(runner.WaitIdle());
    const Shown typed = Now();
    ASSERT_EQ("PenTip", typed.name);

    // The keys reach the window while the entry has the focus.
    Undo();
    // The entry has not lost the focus since the typing, yet the three letters go as one step and
    // the drawn cell stays.
    EXPECT_EQ(drawn, Now());
    Undo();
    EXPECT_EQ("Pen", Now().name);
    // The second undo reaches past the entry to the drawing, although the focus is still in the
    // name.
    EXPECT_FALSE(Now().block == drawn.block);
    Redo();
    Redo();
    EXPECT_EQ(typed, Now());
}

TEST_F(EditHistoryTest, WithTestOnThePointerShowsTheCursorAfterEachUndoAndRedo)
{
    // Two steps, so that the cursor undone to is neither the one "Test" started with nor the
    // one drawn last.
    ClickView("test");
    runner.Click(window, ImageCell(0, 15));
    runner.Click(window, ImageCell(15, 0));
    ASSERT_TRUE(runner.WaitIdle());
    const Shown drawn = Now();
    Undo();
    const Shown undone = Now();
    // The pointer may follow a little after the window is idle, so the comparison is repeated
    // until it holds or the wait gives up.
    EXPECT_TRUE(AppRunner::WaitFor([&] {
        const auto pointer = runner.Pointer();
        return std::equal(pointer.begin(), pointer.end(), undone.block.begin());
    })) << "the pointer shows the cursor undone";
    Redo();
    EXPECT_TRUE(AppRunner::WaitFor([&] {
        const auto pointer = runner.Pointer();
        return std::equal(pointer.begin(), pointer.end(), drawn.block.begin());
    })) << "the pointer shows the cursor redone";
}

TEST_F(EditHistoryTest, UndoDuringAStrokeEndsItAndTakesItBack)
{
    const Shown start = Now();
    // The button is not released before the undo, so the stroke along row 9 is still open when
    // Ctrl+Z arrives.
    runner.MouseDown(window, ImageCell(9, 0));
    runner.MouseMove(window, ImageCell(9, 6));
    ASSERT_TRUE(runner.WaitIdle());
    Undo();
    EXPECT_EQ(start, Now());
    // The button is still down: the stroke has ended, so the pointer paints nothing more.
    runner.MouseMove(window, ImageCell(12, 6));
    runner.MouseUp(window, ImageCell(12, 6));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(start, Now());
    Redo();
    EXPECT_FALSE(Now() == start) << "the stroke up to the undo comes back";
    // The rest of the drag must not have left a step of its own behind the one redone.
    EXPECT_FALSE(CanRedo());
}

TEST_F(EditHistoryTest, KeepAsUnchangedStartsAnEmptyHistory)
{
    runner.Click(window, ImageCell(4, 4));
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_EQ("Draw", UndoLabel());
    window->KeepAsUnchanged();
    EXPECT_EQ("", UndoLabel());
    // Only the steps are forgotten: the drawn cell stays, and the undo that follows has nothing to
    // take back.
    const Shown kept = Now();
    Undo();
    EXPECT_EQ(kept, Now());
}

} // namespace
