// The hot-spot comparison as its user meets it: the Cursor menu's command, the cursors drawn
// over each other at their hot spots, the legend that shows and hides them, the warnings, and
// the switch test that makes each cursor in turn the pointer and gives the pointer back when
// the pointer leaves its area, the window closes or the document closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/TallisApp.h"
#include "compare/CompareWin.h"
#include "compare/HotSpotLegend.h"
#include "compare/HotSpotOverlay.h"
#include "compare/SwitchArea.h"
#include "document/TalsWindow.h"
#include "kit/LibEditReal.h"
#include "model/CursorBlock.h"
#include "platform/app/AppDefs.h"
#include "platform/kernel/LayerThread.h"
#include "platform/testing/AppRunner.h"
#include "tests/animation/AnimationTestSupport.h"
#include "tests/app/AppTestSupport.h"

namespace {

using animation_test::Block;
using animation_test::BlockOf;
using animation_test::Watcher;
using app_test::ScratchFolder;

const char* const kTitle = "Set.tals";
const char* const kWindowTitle = "Compare Hot Spots";
const Block kHand = BlockOf(B_HAND_CURSOR);

// A cursor drawn row by row from the top: '#' black and opaque, 'o' white and opaque, 'x' an
// image bit under a clear mask, '.' transparent.
CursorBlock Drawn(const std::vector<std::string>& rows, int column, int row)
{
    CursorPlane image;
    CursorPlane mask;
    for (size_t r = 0; r < rows.size(); r++) {
        for (size_t c = 0; c < rows[r].size(); c++) {
            image.Bit(int32(r), int32(c), rows[r][c] == '#' || rows[r][c] == 'x');
            mask.Bit(int32(r), int32(c), rows[r][c] == '#' || rows[r][c] == 'o');
        }
    }
    CursorBlock block;
    block.Image(image);
    block.Mask(mask);
    block.HotSpot(BPoint(float(column), float(row)));
    return block;
}

// Three cursors whose hot spots lie in three places. Tip: the hot spot at the top left, with
// a black cell to its right and a white one below that. Hand: the hot spot at column 5, row 5, with
// a black cell below it. Ring: hollow at its hot spot (7, 7).
const CursorBlock kTip = Drawn({"##", ".o"}, 0, 0);
const CursorBlock kHandShape = Drawn({"", "", "", "", "", ".....#", ".....#", ".....o"}, 5, 5);
const CursorBlock kRing =
    Drawn({"", "", "", "", "", "", "......###", "......#.#", "......###"}, 7, 7);

struct Named
{
    std::string name;
    CursorBlock block;
};

class CompareHotSpotsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (runner.App() != nullptr)
            app_test::ThrowAwayDocuments(runner);
        set_snooze_observer(nullptr);
    }

    // Starts the program with the document of the cursors, and with the other documents.
    TalsWindow* Launch(const std::vector<Named>& cursors,
                       const std::vector<std::string>& others = {})
    {
        std::string bytes = app_test::DocumentBytes(0);
        for (const Named& cursor : cursors)
            bytes += app_test::CursorRecord(cursor.name, cursor.block.Data());
        app_test::WriteBytes(folder.Join(kTitle), bytes);
        std::vector<std::string> arguments = {folder.Join(kTitle)};
        for (const std::string& other : others)
            arguments.push_back(app_test::WriteDocument(folder.Join(other), 1));
        runner.Start([] { return new TallisApp; }, arguments);
        for (const std::string& other : others) {
            if (app_test::WaitForDocument(runner, other) == nullptr)
                return nullptr;
        }
        return app_test::WaitForDocument(runner, kTitle);
    }

    TalsWindow* LaunchSet()
    {
        return Launch({{"Tip", kTip}, {"Hand", kHandShape}, {"Ring", kRing}});
    }

    // "Compare Hot Spots..." in the document's Cursor menu, and the window once it shows (one
    // other than the window given, which may still be closing).
    CompareWin* Open(TalsWindow* document, BWindow* other = nullptr)
    {
        document->PostMessage(TalsWindow::kCompareHotSpots);
        BWindow* window = nullptr;
        AppRunner::WaitFor([&] {
            window = nullptr;
            for (BWindow* each : AppRunner::ListedWindows()) {
                if (each != other && app_test::TitleOf(each) == kWindowTitle)
                    window = each;
            }
            return window != nullptr && runner.NativeState(window).shown;
        });
        runner.WaitIdle();
        return window != nullptr && runner.NativeState(window).shown
                   ? dynamic_cast<CompareWin*>(window)
                   : nullptr;
    }

    // The screen's pixel at the middle of the overlay's cell (columns and rows from the
    // common hot spot).
    uint32 CellPixel(CompareWin* window, int32 column, int32 row)
    {
        window->Lock();
        const BRect cell = window->Overlay()->CellFrame(column, row);
        window->Unlock();
        const BPoint middle(std::floor((cell.left + cell.right) / 2),
                            std::floor((cell.top + cell.bottom) / 2));
        const BPoint where = runner.InWindow(window->Overlay(), middle);
        return runner.Pixel(window, int32(where.x), int32(where.y));
    }

    void ClickLegendRow(CompareWin* window, int32 row)
    {
        runner.Click(window->Legend(), BPoint(40, float(row) * 18 + 8));
        ASSERT_TRUE(runner.WaitIdle());
    }

    BPoint InArea(CompareWin* window) { return runner.InWindow(window->Switch(), BPoint(30, 30)); }

    // The blocks set as the pointer since the history was cleared, each given as the index of
    // its cursor in the set (the hand as -1, anything else as -2), repeats of one block
    // following each other counted once: setting the same pointer again shows nothing new.
    std::vector<int> Shown() const
    {
        const Block set[] = {BlockOf(kTip.Data()), BlockOf(kHandShape.Data()),
                             BlockOf(kRing.Data())};
        std::vector<int> shown;
        for (const Block& block : runner.PointerHistory()) {
            int index = block == kHand ? -1 : -2;
            for (int i = 0; i < 3; i++) {
                if (block == set[i])
                    index = i;
            }
            if (shown.empty() || shown.back() != index)
                shown.push_back(index);
        }
        return shown;
    }

    bool WaitForPointer(const CursorBlock& block)
    {
        const Block wanted = BlockOf(block.Data());
        return AppRunner::WaitFor([&] { return runner.Pointer() == wanted; });
    }
    bool WaitForHand()
    {
        return AppRunner::WaitFor([&] { return runner.Pointer() == kHand; });
    }

    ScratchFolder folder;
    AppRunner runner;
};

uint8 Red(uint32 pixel)
{
    return uint8(pixel >> 16);
}
uint8 Green(uint32 pixel)
{
    return uint8(pixel >> 8);
}
uint8 Blue(uint32 pixel)
{
    return uint8(pixel);
}

} // namespace

TEST_F(CompareHotSpotsTest, TheCommandIsOfferedWhileTheDocumentHoldsACursor)
{
    TalsWindow* document = Launch({});
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(app_test::ItemEnabled(document, TalsWindow::kCompareHotSpots), false);
    app_test::AddCursor(document, "One");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(app_test::ItemEnabled(document, TalsWindow::kCompareHotSpots), true);

    // The window floats above its document, which stays in front of it after a click, and
    // has a close box.
    CompareWin* window = Open(document);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(runner.NativeState(window).setup.closable);
    EXPECT_TRUE(app_test::InFrontOf(runner, window, document));
    runner.Click(document, BPoint(5, 60));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(app_test::InFrontOf(runner, window, document));
}

TEST_F(CompareHotSpotsTest, TheCursorsLieOverEachOtherAtTheirHotSpotsAndTheLegendHidesThem)
{
    TalsWindow* document = Launch({{"Tip", kTip}, {"Hand", kHandShape}});
    ASSERT_NE(nullptr, document);
    CompareWin* window = Open(document);
    ASSERT_NE(nullptr, window);
    runner.Dump(window, "compare-two.png");

    // Tip's colour is the first, a blue; Hand's the second, a green.
    const uint32 tipAlone = CellPixel(window, 1, 0);
    const uint32 handAlone = CellPixel(window, 0, 1);
    const uint32 both = CellPixel(window, 0, 0);
    const uint32 neither = CellPixel(window, 3, 3);
    EXPECT_EQ(neither, 0xffffffffu);
    EXPECT_GT(Blue(tipAlone), Green(tipAlone));
    EXPECT_GT(Green(tipAlone), Red(tipAlone));
    EXPECT_GT(Green(handAlone), Blue(handAlone));
    EXPECT_GT(Green(handAlone), Red(handAlone));
    // Where both are black at the common hot spot, the two colours blend.
    EXPECT_NE(both, tipAlone);
    EXPECT_NE(both, handAlone);
    EXPECT_LT(Red(both), Red(tipAlone));
    // Hand's white cell two rows below its hot spot is drawn fainter than its black ones.
    const uint32 handWhite = CellPixel(window, 0, 2);
    EXPECT_GT(Red(handWhite), Red(handAlone));
    EXPECT_NE(handWhite, 0xffffffffu);

    // A click on "Hand" in the legend hides it: the hot spot shows Tip alone, and Hand's own
    // cells are white; a second click brings it back as it was.
    ClickLegendRow(window, 1);
    EXPECT_FALSE(window->Cursors()[1].shown);
    EXPECT_EQ(CellPixel(window, 0, 0), tipAlone);
    EXPECT_EQ(CellPixel(window, 0, 1), 0xffffffffu);
    EXPECT_EQ(CellPixel(window, 1, 0), tipAlone);
    ClickLegendRow(window, 1);
    EXPECT_TRUE(window->Cursors()[1].shown);
    EXPECT_EQ(CellPixel(window, 0, 0), both);
    EXPECT_EQ(CellPixel(window, 0, 1), handAlone);

    // Hiding Tip leaves Hand alone at the hot spot.
    ClickLegendRow(window, 0);
    EXPECT_EQ(CellPixel(window, 0, 0), handAlone);
    EXPECT_EQ(CellPixel(window, 1, 0), 0xffffffffu);
}

TEST_F(CompareHotSpotsTest, TheWarningsNameEachCursorAndWhatWillLookWrong)
{
    struct Case
    {
        std::vector<Named> cursors;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {{{"Tip", kTip}, {"Hand", kHandShape}}, {"No warnings"}},
        {{{"Tip", kTip},
          {"Ring", kRing},
          {"Ghost", CursorBlock()},
          {"Stray", Drawn({"", "", "", "", "", "", "", "....#"}, 0, 0)},
          {"Leaky", Drawn({"#x", "##"}, 0, 0)}},
         {"Ring: hot spot on a transparent pixel", "Ghost: no opaque pixel",
          "Stray: hot spot on a transparent pixel",
          "Stray: hot spot on the grid's edge, away from the drawing",
          "Leaky: image bits where the mask is clear (never shown)"}},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        AppRunner own;
        std::string bytes = app_test::DocumentBytes(0);
        for (const Named& cursor : c.cursors)
            bytes += app_test::CursorRecord(cursor.name, cursor.block.Data());
        app_test::WriteBytes(scratch.Join(kTitle), bytes);
        own.Start([] { return new TallisApp; }, {scratch.Join(kTitle)});
        TalsWindow* document = app_test::WaitForDocument(own, kTitle);
        ASSERT_NE(nullptr, document);
        document->PostMessage(TalsWindow::kCompareHotSpots);
        BWindow* found = nullptr;
        ASSERT_TRUE(AppRunner::WaitFor([&] {
            found = own.FindWindow(kWindowTitle);
            return found != nullptr && own.NativeState(found).shown;
        }));
        ASSERT_TRUE(own.WaitIdle());
        CompareWin* window = dynamic_cast<CompareWin*>(found);
        ASSERT_NE(nullptr, window);
        window->Lock();
        EXPECT_EQ(window->Warnings(), c.warnings);
        window->Unlock();
        app_test::ThrowAwayDocuments(own);
    }
}

TEST_F(CompareHotSpotsTest, SpaceOverTheAreaMakesEachShownCursorThePointerInTurn)
{
    TalsWindow* document = LaunchSet();
    ASSERT_NE(nullptr, document);
    CompareWin* window = Open(document);
    ASSERT_NE(nullptr, window);
    runner.ClearPointerHistory();

    // Space away from the area changes nothing.
    runner.MouseMove(window, BPoint(5, 5));
    runner.Type(window, " ");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Shown(), std::vector<int>{});

    runner.MouseMove(window, InArea(window));
    ASSERT_TRUE(WaitForPointer(kTip));
    for (int press = 0; press < 3; press++)
        runner.Type(window, " ");
    ASSERT_TRUE(WaitForPointer(kTip));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 0}));
    window->Lock();
    EXPECT_TRUE(window->Switch()->IsActive());
    EXPECT_EQ(window->Switch()->Current(), 0);
    window->Unlock();

    // Leaving the area gives the pointer back.
    runner.MouseMove(window, BPoint(5, 5));
    ASSERT_TRUE(WaitForHand());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 0, -1}));

    // A hidden cursor takes no turn.
    ClickLegendRow(window, 1);
    runner.ClearPointerHistory();
    runner.MouseMove(window, InArea(window));
    ASSERT_TRUE(WaitForPointer(kTip));
    runner.Type(window, " ");
    ASSERT_TRUE(WaitForPointer(kRing));
    runner.Type(window, " ");
    ASSERT_TRUE(WaitForPointer(kTip));

    // The pointer leaving the window from the area gives it back as well.
    runner.MouseLeave(window);
    ASSERT_TRUE(WaitForHand());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 0, -1}));
}

TEST_F(CompareHotSpotsTest, ByTimeTheCursorsTakeTurnsEveryIntervalUntilThePointerLeaves)
{
    TalsWindow* document = LaunchSet();
    ASSERT_NE(nullptr, document);
    CompareWin* window = Open(document);
    ASSERT_NE(nullptr, window);
    window->Lock();
    EXPECT_EQ(std::string(window->IntervalEntry()->Text()), "500");
    window->Unlock();
    runner.Click(runner.FindView(window, "timed"), BPoint(5, 5));
    ASSERT_TRUE(runner.WaitIdle());

    Watcher watch("SwitchTest", false);
    runner.ClearPointerHistory();
    runner.MouseMove(window, InArea(window));
    ASSERT_TRUE(watch.WaitForSnoozes(4)) << "the turn starts again after the last cursor";
    runner.MouseMove(window, BPoint(5, 5));
    ASSERT_TRUE(WaitForHand());
    for (bigtime_t asked : watch.Durations())
        EXPECT_EQ(asked, 500000);
    std::vector<int> shown = Shown();
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown.back(), -1);
    shown.pop_back();
    for (size_t i = 0; i < shown.size(); i++)
        EXPECT_EQ(shown[i], int(i % 3)) << testing::PrintToString(shown);

    // Another interval holds from the next test on.
    window->Lock();
    window->IntervalEntry()->SetText("200");
    window->Unlock();
    Watcher faster("SwitchTest", false);
    runner.MouseMove(window, InArea(window));
    ASSERT_TRUE(faster.WaitForSnoozes(2));
    runner.MouseMove(window, BPoint(5, 5));
    ASSERT_TRUE(WaitForHand());
    for (bigtime_t asked : faster.Durations())
        EXPECT_EQ(asked, 200000);
}

TEST_F(CompareHotSpotsTest, ClosingTheWindowGivesThePointerBack)
{
    TalsWindow* document = LaunchSet();
    ASSERT_NE(nullptr, document);
    for (const bool timed : {false, true}) {
        CompareWin* window = Open(document);
        ASSERT_NE(nullptr, window);
        if (timed) {
            runner.Click(runner.FindView(window, "timed"), BPoint(5, 5));
            ASSERT_TRUE(runner.WaitIdle());
        }
        runner.MouseMove(window, InArea(window));
        ASSERT_TRUE(WaitForPointer(kTip));
        if (!timed) {
            runner.Type(window, " ");
            ASSERT_TRUE(WaitForPointer(kHandShape));
        }
        runner.CloseBox(window);
        ASSERT_TRUE(app_test::WaitUntilGone(runner, window));
        ASSERT_TRUE(WaitForHand()) << (timed ? "by time" : "by Space");
        EXPECT_TRUE(app_test::IsListed(runner, document));
    }
}

TEST_F(CompareHotSpotsTest, ClosingTheDocumentClosesTheWindowAndGivesThePointerBack)
{
    // Another document keeps the program running once this one has closed.
    TalsWindow* document =
        Launch({{"Tip", kTip}, {"Hand", kHandShape}, {"Ring", kRing}}, {"Other.tals"});
    ASSERT_NE(nullptr, document);
    CompareWin* window = Open(document);
    ASSERT_NE(nullptr, window);
    runner.MouseMove(window, InArea(window));
    ASSERT_TRUE(WaitForPointer(kTip));
    runner.Type(window, " ");
    ASSERT_TRUE(WaitForPointer(kHandShape));
    runner.CloseBox(document);
    ASSERT_TRUE(app_test::WaitUntilGone(runner, document));
    ASSERT_TRUE(app_test::WaitUntilGone(runner, window));
    EXPECT_TRUE(WaitForHand());
    EXPECT_EQ(app_test::CountDocuments(runner), 1);
}

TEST_F(CompareHotSpotsTest, OpeningAgainComparesTheCursorsAsTheyAreNow)
{
    TalsWindow* document = LaunchSet();
    ASSERT_NE(nullptr, document);
    CompareWin* first = Open(document);
    ASSERT_NE(nullptr, first);
    app_test::AddCursor(document, "Fourth");
    ASSERT_TRUE(runner.WaitIdle());
    CompareWin* second = Open(document, first);
    ASSERT_TRUE(app_test::WaitUntilGone(runner, first));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(app_test::CountWindowsTitled(runner, kWindowTitle), 1);
    second->Lock();
    ASSERT_EQ(second->Cursors().size(), 4u);
    EXPECT_EQ(second->Cursors()[3].name, "Fourth");
    second->Unlock();
}
