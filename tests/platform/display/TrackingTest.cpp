// Loops that follow the pointer inside MouseDown: what they draw shows at once, and a tracking
// outline follows the pointer and leaves nothing behind.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/app/BApplication.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

const uint32 kWhite = 0xffffffff;
const uint32 kBlack = 0xff000000;

// Paints the pixel under the pointer black on every poll, or moves an outline, until the
// buttons are released.
class TrackingView : public BView
{
public:
    TrackingView(BRect frame, bool outline)
        : BView(frame, "tracking", B_FOLLOW_NONE, B_WILL_DRAW), fOutline(outline)
    {
        SetViewColor(255, 255, 255);
    }

    void MouseDown(BPoint where) override
    {
        if (fOutline)
            BeginRectTracking(BRect(where.x - 5, where.y - 5, where.x + 5, where.y + 5));
        running = true;
        uint32 buttons = 1;
        while (buttons != 0) {
            snooze(20000);
            GetMouse(&where, &buttons, true);
            if (!fOutline) {
                SetHighColor(0, 0, 0);
                FillRect(BRect(where, where));
            }
            polls++;
        }
        if (fOutline)
            EndRectTracking();
        running = false;
    }

    std::atomic<bool> running{false};
    std::atomic<int32> polls{0};

private:
    bool fOutline;
};

class TrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-tracking"); });
    }

    TrackingView* Show(bool outline)
    {
        window = new BWindow(BRect(50, 50, 249, 249), "Tracking", B_TITLED_WINDOW, 0);
        TrackingView* view = new TrackingView(BRect(0, 0, 199, 199), outline);
        window->AddChild(view);
        window->Show();
        EXPECT_TRUE(runner.WaitIdle());
        return view;
    }

    // Waits for the screen to show the colour at (x, y) while the loop still runs.
    bool ScreenShows(int32 x, int32 y, uint32 color)
    {
        return AppRunner::WaitFor([&] { return runner.Pixel(window, x, y) == color; });
    }

    AppRunner runner;
    BWindow* window = nullptr;
};

TEST_F(TrackingTest, WhatALoopDrawsReachesTheScreenWhileItRuns)
{
    TrackingView* view = Show(false);
    runner.MouseDown(window, BPoint(20, 20));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return view->polls > 0; }));
    runner.MouseMove(window, BPoint(60, 40));
    EXPECT_TRUE(ScreenShows(60, 40, kBlack));
    runner.MouseMove(window, BPoint(90, 90));
    EXPECT_TRUE(ScreenShows(90, 90, kBlack));
    EXPECT_TRUE(view->running);
    runner.MouseUp(window, BPoint(90, 90));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return !view->running; }));
}

TEST_F(TrackingTest, AnOutlineFollowsThePointerAndLeavesNothing)
{
    TrackingView* view = Show(true);
    runner.MouseMove(window, BPoint(50, 50));
    runner.MouseDown(window, BPoint(50, 50));
    // The outline's corners are inverted: white becomes black.
    EXPECT_TRUE(ScreenShows(45, 45, kBlack));
    EXPECT_TRUE(ScreenShows(55, 55, kBlack));
    EXPECT_EQ(kWhite, runner.Pixel(window, 50, 50));

    runner.MouseMove(window, BPoint(100, 80));
    EXPECT_TRUE(ScreenShows(95, 75, kBlack));
    EXPECT_TRUE(ScreenShows(105, 85, kBlack));
    EXPECT_TRUE(ScreenShows(45, 45, kWhite));
    EXPECT_TRUE(view->running);

    runner.MouseUp(window, BPoint(100, 80));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !view->running; }));
    ASSERT_TRUE(runner.WaitIdle());
    for (int32 y = 0; y < 200; y += 1) {
        for (int32 x = 0; x < 200; x += 1)
            ASSERT_EQ(kWhite, runner.Pixel(window, x, y)) << x << "," << y;
    }
}

} // namespace
