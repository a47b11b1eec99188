// A window at interface scale 2 on the in-memory screen: what a tracking loop paints at the
// pointer lands on the pointer's unit, a tracking outline inverts whole blocks and leaves
// nothing, and the screen's size and the window's frame stay in units.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/app/BApplication.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

const uint32 kWhite = 0xffffffff;
const uint32 kBlack = 0xff000000;
const int32 kScale = 2;

// Paints the unit under the pointer black on every poll and keeps an outline around it, until
// the buttons are released.
class PaintingView : public BView
{
public:
    explicit PaintingView(BRect frame) : BView(frame, "painting", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        SetViewColor(255, 255, 255);
    }

    void MouseDown(BPoint where) override
    {
        pressed = where;
        BeginRectTracking(BRect(where.x - 5, where.y - 5, where.x + 5, where.y + 5));
        running = true;
        uint32 buttons = 1;
        while (buttons != 0) {
            snooze(20000);
            GetMouse(&where, &buttons, true);
            SetHighColor(0, 0, 0);
            FillRect(BRect(where, where));
            polls++;
        }
        EndRectTracking();
        running = false;
    }

    BPoint pressed;
    std::atomic<bool> running{false};
    std::atomic<int32> polls{0};
};

class ScaledWindowTest : public ::testing::Test
{
protected:
    ScaledWindowTest() : runner(640, 480, kScale) {}

    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-scaled-window"); });
        window = new BWindow(BRect(50, 40, 249, 189), "Scaled", B_TITLED_WINDOW, 0);
        view = new PaintingView(BRect(0, 0, 199, 149));
        window->AddChild(view);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Whether the screen shows the colour over the unit's whole block, waiting for it.
    bool BlockShows(int32 x, int32 y, uint32 color)
    {
        return AppRunner::WaitFor([&] {
            for (int32 dy = 0; dy < kScale; dy++) {
                for (int32 dx = 0; dx < kScale; dx++) {
                    if (runner.ScreenPixel(window, x * kScale + dx, y * kScale + dy) != color)
                        return false;
                }
            }
            return true;
        });
    }

    AppRunner runner;
    BWindow* window = nullptr;
    PaintingView* view = nullptr;
};

TEST_F(ScaledWindowTest, TheScreenAndTheFrameAreInUnitsAndTheWindowInPixels)
{
    EXPECT_EQ(BRect(0, 0, 639, 479), BScreen().Frame());
    const HeadlessBackend::WindowState state = runner.NativeState(window);
    EXPECT_EQ(100, state.setup.x);
    EXPECT_EQ(80, state.setup.y);
    EXPECT_EQ(400, state.setup.width);
    EXPECT_EQ(300, state.setup.height);

    // The user drags the window to an odd pixel and makes it an odd size: the frame takes the
    // units under its left top, and enough units to cover its pixels.
    DisplayEvent moved;
    moved.type = DisplayEventType::Moved;
    moved.window = runner.NativeId(window);
    moved.x = 301;
    moved.y = 203;
    runner.Screen().Inject(moved);
    DisplayEvent resized;
    resized.type = DisplayEventType::Resized;
    resized.window = moved.window;
    resized.width = 501;
    resized.height = 300;
    runner.Screen().Inject(resized);
    ASSERT_TRUE(runner.WaitIdle());
    window->Lock();
    const BRect frame = window->Frame();
    window->Unlock();
    EXPECT_EQ(BRect(150, 101, 150 + 250, 101 + 149), frame);

    // A change of the screen's mode is told in whole units.
    runner.Screen().ChangeScreen(1921, 1081);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(BRect(0, 0, 959, 539), BScreen().Frame());
}

TEST_F(ScaledWindowTest, ALoopPaintsTheUnitUnderThePointerAndItsOutlineLeavesNothing)
{
    // The pointer at the last pixel of each unit it visits, with the button held.
    auto send = [&](DisplayEventType type, int32 x, int32 y, uint32 buttons) {
        DisplayEvent event;
        event.type = type;
        event.window = runner.NativeId(window);
        event.x = x * kScale + kScale - 1;
        event.y = y * kScale + kScale - 1;
        event.buttons = buttons;
        runner.Screen().Inject(event);
    };
    send(DisplayEventType::MouseMoved, 20, 30, 0);
    send(DisplayEventType::MouseDown, 20, 30, 1);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return view->polls > 0; }));
    EXPECT_EQ(BPoint(20, 30), view->pressed);
    EXPECT_TRUE(BlockShows(20, 30, kBlack));
    // The outline's corners are inverted, each a whole block.
    EXPECT_TRUE(BlockShows(15, 25, kBlack));
    EXPECT_TRUE(BlockShows(25, 35, kBlack));
    EXPECT_TRUE(BlockShows(16, 26, kWhite));

    send(DisplayEventType::MouseMoved, 60, 40, 1);
    EXPECT_TRUE(BlockShows(60, 40, kBlack));
    EXPECT_TRUE(BlockShows(65, 45, kBlack)) << "the outline moved along";
    EXPECT_TRUE(BlockShows(15, 25, kWhite)) << "and left its old place";
    EXPECT_TRUE(view->running);
    send(DisplayEventType::MouseUp, 60, 40, 0);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !view->running; }));
    ASSERT_TRUE(runner.WaitIdle());
    int32 black = 0;
    for (int32 y = 0; y < 150 * kScale; y++) {
        for (int32 x = 0; x < 200 * kScale; x++)
            black += runner.ScreenPixel(window, x, y) == kBlack;
    }
    // Only what the loop painted stays, in whole blocks: the two units, and perhaps a poll's
    // on the way.
    EXPECT_EQ(0, black % (kScale * kScale));
    EXPECT_GE(black, 2 * kScale * kScale);
    EXPECT_TRUE(BlockShows(65, 45, kWhite));
}

} // namespace
