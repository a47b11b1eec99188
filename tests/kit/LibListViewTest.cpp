// The reorderable list: which presses start a drag, what a release reports and posts, leaving
// to cancel, scrolling near the edges, the outline and the pointer.
#include "kit/LibListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "kit/SlideArrow.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BStringItem.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

const uint32 kReordered = 2102;
const uint32 kInvoked = 'invk';
const uint32 kBlack = 0xff000000;
// The selection colour (0, 96, 200) inverted by the outline.
const uint32 kInvertedSelection = 0xffff9f37;
// The list's left top in the window.
const float kLeft = 10;
const float kTop = 10;

class ReorderWindow : public BWindow
{
public:
    ReorderWindow() : BWindow(BRect(100, 100, 339, 339), "Reorder", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kInvoked) {
            std::lock_guard<std::mutex> guard(lock);
            invoked++;
            return;
        }
        if (message->what != kReordered) {
            BWindow::MessageReceived(message);
            return;
        }
        EXPECT_TRUE(message->IsEmpty());
        std::lock_guard<std::mutex> guard(lock);
        posted++;
    }

    int32 Posted()
    {
        std::lock_guard<std::mutex> guard(lock);
        return posted;
    }
    int32 Invoked()
    {
        std::lock_guard<std::mutex> guard(lock);
        return invoked;
    }

    std::mutex lock;
    int32 posted = 0;
    int32 invoked = 0;
};

class RecordingList : public LibListView
{
public:
    RecordingList() : LibListView(BRect(kLeft, kTop, kLeft + 199, kTop + 199), "list") {}

    void ItemReordered(const int32& from, const int32& to) override
    {
        std::lock_guard<std::mutex> guard(lock);
        moves.push_back(std::make_pair(from, to));
    }

    std::vector<std::pair<int32, int32>> Moves()
    {
        std::lock_guard<std::mutex> guard(lock);
        return moves;
    }

    std::mutex lock;
    std::vector<std::pair<int32, int32>> moves;
};

// Keeps every value the bar is set to, readable while the drag holds the window.
class RecordingBar : public BScrollBar
{
public:
    explicit RecordingBar(BView* target)
        : BScrollBar(BRect(kLeft + 200, kTop, kLeft + 200 + B_V_SCROLL_BAR_WIDTH, kTop + 199),
                     "bar", target, 0, 0, B_VERTICAL)
    {
    }

    void ValueChanged(float value) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            values.push_back(value);
        }
        BScrollBar::ValueChanged(value);
    }

    std::vector<float> Values()
    {
        std::lock_guard<std::mutex> guard(lock);
        return values;
    }

    std::mutex lock;
    std::vector<float> values;
};

class LibListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-reorder"); });
    }

    void TearDown() override
    {
        if (window == nullptr)
            return;
        window->Lock();
        DeleteItems();
        window->Unlock();
    }

    // The list does not own its items: the test deletes them before the window goes.
    void DeleteItems()
    {
        while (BListItem* item = list->RemoveItem(int32(0)))
            delete item;
    }

    void CloseWindow()
    {
        window->Lock();
        DeleteItems();
        window->Quit();
        window = nullptr;
    }

    // A list of count items of height 16 (rows of 17), with or without a bar.
    void Show(int32 count, bool allow = true, bool withBar = true, uint32 command = kReordered)
    {
        window = new ReorderWindow;
        list = new RecordingList;
        window->AddChild(list);
        if (withBar) {
            bar = new RecordingBar(list);
            window->AddChild(bar);
        }
        for (int32 i = 0; i < count; i++) {
            BStringItem* item = new BStringItem(("Cursor " + std::to_string(i)).c_str());
            list->AddItem(item);
            item->SetHeight(16);
            item->SetWidth(list->Frame().right - list->Frame().left);
        }
        list->AllowReorder(allow, bar);
        list->SetReorderCommand(command);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // A point of the list as it shows (its visible coordinates), in the window.
    static BPoint At(float x, float y) { return BPoint(kLeft + x, kTop + y); }
    static BPoint Row(int32 index) { return At(60, 17 * float(index) + 8); }

    bool Dragging() const { return Pointer() == SlideArrowBlock(); }
    std::array<uint8, 68> Pointer() const { return runner.Pointer(); }
    static std::array<uint8, 68> SlideArrowBlock() { return Block(SlideArrow.Data()); }
    static std::array<uint8, 68> HandBlock() { return Block(B_HAND_CURSOR); }
    static std::array<uint8, 68> Block(const unsigned char* data)
    {
        std::array<uint8, 68> block;
        memcpy(block.data(), data, block.size());
        return block;
    }

    void Select(int32 index)
    {
        window->Lock();
        list->Select(index);
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Selects the item, presses on it (x in the list: presses at other places are no double
    // clicks; 2 above the row's middle) and moves down until the drag has begun (farther than
    // 4); the outline then starts from the pointer at fAnchor, 4 below the row's middle.
    void StartDrag(int32 index, float x = 60)
    {
        Select(index);
        const BPoint press(kLeft + x, Row(index).y - 2);
        runner.MouseDown(window, press);
        fAnchor = press + BPoint(0, 6);
        fStartTop = kTop + 17 * float(index);
        runner.MouseMove(window, fAnchor);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return Dragging(); }));
    }

    // A point k (1 to 3) to the right of the anchor at the height y (window coordinates).
    BPoint Beside(int32 k, float y) const { return BPoint(fAnchor.x + float(k), y); }

    // Moves the pointer (x within 3 right of the anchor's) and waits until the drag has read
    // it: the outline's left edge, over the rows' left margin, has followed.
    void Reading(BPoint where)
    {
        runner.MouseMove(window, where);
        const int32 x = int32(kLeft + where.x - fAnchor.x);
        const int32 y = int32(fStartTop + where.y - fAnchor.y + 8);
        ASSERT_TRUE(AppRunner::WaitFor([&] {
            const uint32 pixel = runner.Pixel(window, x, y);
            return pixel == kBlack || pixel == kInvertedSelection;
        })) << where.x
            << "," << where.y;
    }

    void Release(BPoint where)
    {
        runner.MouseUp(window, where);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return !Dragging(); }));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(HandBlock(), Pointer());
    }

    AppRunner runner;
    ReorderWindow* window = nullptr;
    RecordingList* list = nullptr;
    RecordingBar* bar = nullptr;
    BPoint fAnchor;
    float fStartTop = 0;
};

TEST_F(LibListViewTest, TheArrowIsTheBlockOfTheTable)
{
    const uint16 rows[16] = {0x0000, 0x0080, 0x01C0, 0x03E0, 0x07F0, 0x0080, 0x03E0, 0x0220,
                             0x0220, 0x0220, 0x03E0, 0x0080, 0x07F0, 0x03E0, 0x01C0, 0x0080};
    EXPECT_EQ(16, SlideArrow.Data()[0]);
    EXPECT_EQ(1, SlideArrow.Data()[1]);
    EXPECT_EQ(8, SlideArrow.Data()[2]);
    EXPECT_EQ(8, SlideArrow.Data()[3]);
    for (int32 row = 0; row < 16; row++) {
        EXPECT_EQ(rows[row] >> 8, SlideArrow.Data()[4 + 2 * row]) << row;
        EXPECT_EQ(rows[row] & 0xff, SlideArrow.Data()[5 + 2 * row]) << row;
        EXPECT_EQ(SlideArrow.Data()[4 + 2 * row], SlideArrow.Data()[36 + 2 * row]) << row;
        EXPECT_EQ(SlideArrow.Data()[5 + 2 * row], SlideArrow.Data()[37 + 2 * row]) << row;
    }
}

TEST_F(LibListViewTest, ReleasingOverAnotherItemReportsAndPostsTheCommand)
{
    struct Case
    {
        uint32 command;
        int32 posted;
    };
    for (const Case& c : {Case{kReordered, 1}, Case{0, 0}}) {
        Show(8, true, true, c.command);
        StartDrag(1);
        Reading(Row(4) + BPoint(1, 0));
        Release(Row(4) + BPoint(1, 0));
        const auto moves = list->Moves();
        ASSERT_EQ(1u, moves.size()) << c.command;
        EXPECT_EQ(std::make_pair(int32(1), int32(4)), moves[0]);
        EXPECT_EQ(c.posted, window->Posted()) << c.command;
        CloseWindow();
    }
}

TEST_F(LibListViewTest, ReleasingOnTheItemItselfOrBelowTheLastReportsNothing)
{
    Show(8);
    float x = 40;
    for (const float y : {Row(2).y + 2, kTop + 17 * 8 + 30}) {
        StartDrag(2, x);
        x += 20;
        Reading(Beside(1, y));
        Release(Beside(1, y));
        EXPECT_TRUE(list->Moves().empty()) << y;
        EXPECT_EQ(0, window->Posted());
    }
}

TEST_F(LibListViewTest, NoDragFromAnUnselectedItemOrWithReorderingOff)
{
    for (bool allow : {true, false}) {
        Show(8, allow);
        if (!allow)
            Select(3);
        runner.MouseDown(window, Row(3));
        runner.MouseMove(window, Row(3) + BPoint(0, 8));
        runner.MouseMove(window, Row(5));
        // The window is free: no drag loop holds it.
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_NE(SlideArrowBlock(), Pointer());
        runner.MouseUp(window, Row(5));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_TRUE(list->Moves().empty());
        EXPECT_EQ(0, window->Posted());
        window->Lock();
        EXPECT_EQ(3, list->CurrentSelection());
        window->Unlock();
        CloseWindow();
    }
}

TEST_F(LibListViewTest, APressOnTheSelectedItemDragsOnlyOnceThePointerHasMoved)
{
    Show(8);
    window->Lock();
    list->SetInvocationMessage(new BMessage(kInvoked));
    window->Unlock();
    Select(2);
    runner.Screen().ClearCursorHistory();
    const auto dragged = [&] {
        const auto history = runner.Screen().CursorHistory();
        return std::find(history.begin(), history.end(), SlideArrowBlock()) != history.end();
    };

    // A press and a release where it was, or a hand's tremble away (as far as a double click
    // may stray: 4 pixels), start no drag: the window stays free, and the arrow never shows.
    for (const BPoint tremble : {BPoint(0, 0), BPoint(3, 0), BPoint(-4, 4), BPoint(2, -4)}) {
        runner.MouseDown(window, Row(2));
        runner.MouseMove(window, Row(2) + tremble);
        ASSERT_TRUE(runner.WaitIdle()) << tremble.x << "," << tremble.y;
        runner.MouseUp(window, Row(2) + tremble);
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_FALSE(dragged()) << tremble.x << "," << tremble.y;
    }

    // A double click on it is the invocation, not a drag.
    runner.DoubleClick(window, Row(2));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(1, window->Invoked());
    EXPECT_FALSE(dragged());
    EXPECT_TRUE(list->Moves().empty());

    // Moved farther with the button held, it drags.
    StartDrag(2);
    Release(fAnchor);
    EXPECT_EQ(1, window->Invoked());
}

TEST_F(LibListViewTest, LeavingTheListCancelsTheDrag)
{
    Show(8);
    // Into the leftmost two units, or below the visible area, with the button held.
    float x = 40;
    for (const BPoint away : {At(2, 17 * 4 + 8), At(60, 200), At(250, 40)}) {
        StartDrag(1, x);
        x += 20;
        runner.MouseMove(window, away);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return !Dragging(); })) << away.x;
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(HandBlock(), Pointer());
        runner.MouseMove(window, Row(4));
        runner.MouseUp(window, Row(4));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_TRUE(list->Moves().empty());
        EXPECT_EQ(0, window->Posted());
    }
}

TEST_F(LibListViewTest, TheOutlineStartsOnTheItemsRow)
{
    Show(8);
    StartDrag(3);
    // The rectangle (0, 51, 199, 67) of the list, inverted over the selected row.
    const struct
    {
        float x, y;
        uint32 color;
    } pixels[] = {
        {0, 51, kInvertedSelection},   {199, 51, kInvertedSelection}, {0, 67, kInvertedSelection},
        {199, 67, kInvertedSelection}, {100, 51, kInvertedSelection}, {0, 50, 0xffffffff},
        {0, 68, 0xffffffff},           {100, 60, 0xff0060c8},
    };
    for (const auto& p : pixels) {
        const BPoint at = At(p.x, p.y);
        EXPECT_TRUE(AppRunner::WaitFor([&] {
            return runner.Pixel(window, int32(at.x), int32(at.y)) == p.color;
        })) << p.x
            << "," << p.y;
    }
    runner.Dump(window, "reorder-outline.png");
    Release(fAnchor);
    EXPECT_TRUE(list->Moves().empty());
}

TEST_F(LibListViewTest, NearTheEdgesTheListScrollsOneSmallStepAReading)
{
    // 40 rows of 17 in 200 pixels: the bar runs to 480.
    Show(40);
    StartDrag(1);
    runner.MouseMove(window, At(60, 195));
    ASSERT_TRUE(AppRunner::WaitFor([&] {
        const auto values = bar->Values();
        return !values.empty() && values.back() == 480;
    }));
    // At the end, more readings near the bottom move nothing.
    for (int32 k : {1, 2, 3})
        Reading(Beside(k, kTop + 195));
    std::vector<float> values = bar->Values();
    ASSERT_EQ(29u, values.size());
    for (size_t i = 0; i + 1 < values.size(); i++)
        EXPECT_EQ(17 * float(i + 1), values[i]) << i;
    EXPECT_EQ(480, values.back());

    // Near the top it comes back: the list holds 493 (one step past the end) itself.
    runner.MouseMove(window, At(60, 5));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return bar->Values().back() == 0; }));
    for (int32 k : {1, 2})
        Reading(Beside(k, kTop + 5));
    values = bar->Values();
    ASSERT_EQ(29u + 29u, values.size());
    for (size_t i = 29; i < values.size(); i++)
        EXPECT_EQ(493 - 17 * float(i - 28), values[i]) << i;
    Release(Beside(2, kTop + 5));
    // Released over the first row.
    const auto moves = list->Moves();
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(std::make_pair(int32(1), int32(0)), moves[0]);
}

TEST_F(LibListViewTest, WithoutAScrollBarTheEdgesDoNotScroll)
{
    Show(40, true, false);
    StartDrag(1);
    for (int32 k : {1, 2, 3})
        Reading(Beside(k, kTop + 195));
    Release(Beside(3, kTop + 195));
    window->Lock();
    EXPECT_EQ(0, list->Bounds().top);
    window->Unlock();
    // Unscrolled, the pointer was over row 11.
    const auto moves = list->Moves();
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(std::make_pair(int32(1), int32(11)), moves[0]);
}

} // namespace
