// Scrolling: a scrolled view draws and hears the pointer in scrolled coordinates, its children
// move with it, and a scroll bar's arrows, trough, knob and the wheel scroll its target.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

// Places a 100 by 100 view and a vertical scroll bar side by side in a window and checks that the
// two keep each other in step. Scrolling the view moves the bar's value, and working the bar moves
// the top of the view's bounds. Tests send input through the runner or post wheel messages, wait
// until the value arrives, and then compare bounds and pixels. The fixture's helpers lock the
// window just for the read or change, so that its thread can go on working while a test waits.
const uint32 kWhite = 0xffffffff;
const uint32 kBlack = 0xff000000;
const uint32 kRed = 0xffff0000;

// White, with a black square at (10, 10, 19, 19) of its own coordinates; keeps its last press.
class Content : public BView
{
public:
    explicit Content(BRect frame) : BView(frame, "content", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        // The background is filled with this colour before Draw runs, so Draw only has to add the
        // square.
        SetViewColor(255, 255, 255);
    }

    void Draw(BRect) override
    {
        SetHighColor(0, 0, 0);
        FillRect(BRect(10, 10, 19, 19));
    }

    void MouseDown(BPoint where) override
    {
        pressX = where.x;
        pressY = where.y;
    }

    // Atomic because the window's thread writes them while the test polls; -1 stands for no press
    // yet.
    std::atomic<float> pressX{-1};
    std::atomic<float> pressY{-1};
};

class ScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-scroll"); });
        window = new BWindow(BRect(50, 50, 249, 249), "Scroll", B_TITLED_WINDOW, 0);
        content = new Content(BRect(0, 0, 99, 99));
        child = new BView(BRect(50, 50, 59, 59), "child", B_FOLLOW_NONE, B_WILL_DRAW);
        child->SetViewColor(255, 0, 0);
        content->AddChild(child);
        window->AddChild(content);
        bar = new BScrollBar(BRect(100, 0, 100 + B_V_SCROLL_BAR_WIDTH, 99), "bar", content, 0, 200,
                             B_VERTICAL);
        // A press on an arrow moves the value by 10, one in the trough by 50.
        bar->SetSteps(10, 50);
        bar->SetProportion(0.3f);
        window->AddChild(bar);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Takes the lock just for the read, so it can be polled from WaitFor while the window works
    // between the calls.
    float Value()
    {
        window->Lock();
        const float value = bar->Value();
        window->Unlock();
        return value;
    }

    // The top of the bounds is how far the view is scrolled down, so it should equal the bar's
    // value.
    float ContentTop()
    {
        window->Lock();
        const float top = content->Bounds().top;
        window->Unlock();
        return top;
    }

    void SetValue(float value)
    {
        window->Lock();
        bar->SetValue(value);
        window->Unlock();
        // Waits after unlocking; with the lock held the window could not handle its messages and
        // become idle.
        ASSERT_TRUE(runner.WaitIdle());
    }

    BRect Knob()
    {
        // The knob is drawn raised, in the light face colour, in the trough.
        BRect knob;
        // Walks down one column in the middle of the bar, through the 70 rows of trough between
        // the arrows. The first row of the knob's colour starts the rectangle and later ones
        // stretch it. Without a match it stays as constructed, which is invalid, and callers use
        // that to tell that no knob is drawn.
        for (int32 y = 15; y < 85; y++) {
            if (runner.Pixel(window, 107, y) == 0xffececec) {
                if (!knob.IsValid())
                    knob = BRect(100, y, 114, y);
                knob.bottom = y;
            }
        }
        return knob;
    }

    AppRunner runner;
    BWindow* window = nullptr;
    Content* content = nullptr;
    BView* child = nullptr;
    BScrollBar* bar = nullptr;
};

TEST_F(ScrollTest, AScrolledViewAndItsChildrenDrawShiftedAndHearScrolledPoints)
{
    window->Lock();
    content->ScrollTo(5, 8);
    // Scrolling moves the origin of the bounds and leaves the size alone: 0 to 99 becomes 5 to 104
    // across and 8 to 107 down.
    EXPECT_EQ(content->Bounds(), BRect(5, 8, 104, 107));
    EXPECT_EQ(content->ConvertToWindow(BPoint(5, 8)), BPoint(0, 0));
    EXPECT_EQ(content->ConvertFromWindow(BPoint(0, 0)), BPoint(5, 8));
    // The child stays at (50, 50) in its parent and shows at 50 - 5 = 45 and 50 - 8 = 42 in the
    // window.
    EXPECT_EQ(child->ConvertToWindow(BPoint(0, 0)), BPoint(45, 42));
    EXPECT_EQ(content->ConvertToScreen(BPoint(5, 8)), BPoint(50, 50));
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    // The square from 10 to 19 appears at 5 to 14 across and 2 to 11 down. Both corners are
    // probed, then the pixels just outside them.
    EXPECT_EQ(kBlack, runner.Pixel(window, 5, 2));
    EXPECT_EQ(kBlack, runner.Pixel(window, 14, 11));
    EXPECT_EQ(kWhite, runner.Pixel(window, 15, 11));
    EXPECT_EQ(kWhite, runner.Pixel(window, 4, 2));
    EXPECT_EQ(kRed, runner.Pixel(window, 45, 42));
    EXPECT_EQ(kRed, runner.Pixel(window, 54, 51));
    EXPECT_EQ(kWhite, runner.Pixel(window, 55, 52));
    // The view's frame stays: nothing is drawn beyond it.
    EXPECT_NE(kWhite, runner.Pixel(window, 100 + B_V_SCROLL_BAR_WIDTH + 1, 50));

    runner.Click(window, BPoint(20, 30));
    // The press at (20, 30) is heard as (25, 38), the scroll offset added. It is handled on the
    // window's thread, hence the wait.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return content->pressX == 25; }));
    EXPECT_EQ(38, content->pressY);

    // The scroll bar followed the view.
    EXPECT_EQ(8, Value());
}

TEST_F(ScrollTest, ArrowsTroughAndKnobMoveTheValueAndTheTarget)
{
    // Each press steps at once; its end shows in the value and in the target's bounds.
    struct Case
    {
        const char* what;
        float start;
        BPoint press;
        // The value stays within the range, so the up arrow at 0 leaves it at 0. The trough
        // presses lie clear of the knob: at 0 it fills rows 15 to 35 and the press is at 80, at
        // 200 it fills 64 to 84 and the press is at 20.
        float expected;
    };
    const Case cases[] = {
        {"down arrow", 0, BPoint(107, 95), 10},
        {"up arrow", 100, BPoint(107, 4), 90},
        {"up arrow at the start", 0, BPoint(107, 4), 0},
        {"trough under the knob", 0, BPoint(107, 80), 50},
        {"trough over the knob", 200, BPoint(107, 20), 150},
    };
    for (const Case& c : cases) {
        SetValue(c.start);
        runner.MouseDown(window, c.press);
        // The button is released as soon as the value is seen, because a held arrow goes on
        // stepping.
        ASSERT_TRUE(AppRunner::WaitFor([&] { return Value() == c.expected; })) << c.what;
        runner.MouseUp(window, c.press);
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(c.expected, ContentTop()) << c.what;
    }
}

TEST_F(ScrollTest, AHeldArrowRepeatsUntilTheEnd)
{
    runner.MouseDown(window, BPoint(107, 95));
    // One press has to make 20 steps of 10 and then stop at the end of the range.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return Value() == 200; }));
    runner.MouseUp(window, BPoint(107, 95));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(200, ContentTop());
}

TEST_F(ScrollTest, DraggingTheKnobFollowsThePointer)
{
    const BRect knob = Knob();
    ASSERT_TRUE(knob.IsValid());
    // The trough is 70 pixels long and the knob 30% of it (21 pixels, 18 inside its edge and
    // light line): 49 pixels of travel for 200.
    EXPECT_EQ(18, knob.Height() + 1);
    // Takes hold 5 pixels below the knob's visible top; the value follows the distance moved from
    // there, not the pointer's position itself.
    const BPoint grab(107, knob.top + 5);
    runner.MouseDown(window, grab);
    runner.MouseMove(window, BPoint(107, grab.y + 49));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return Value() == 200; }));
    // 14 of the 49 pixels of travel give about 57.14, so the value is not rounded to whole steps.
    const float expected = 14.0f / 49 * 200;
    // At x = 130 the pointer has left the bar, and the drag still goes on, following y alone.
    runner.MouseMove(window, BPoint(130, grab.y + 14));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return std::fabs(Value() - expected) < 0.01f; }));
    runner.MouseUp(window, BPoint(130, grab.y + 14));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_NEAR(expected, ContentTop(), 0.01f);
    EXPECT_EQ(knob.top + 14, Knob().top);
}

TEST_F(ScrollTest, ABarWithoutRangeTakesNoInput)
{
    window->Lock();
    bar->SetRange(0, 0);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    // An empty range takes the knob away, and the press below on the down arrow then has no
    // effect.
    EXPECT_FALSE(Knob().IsValid());
    runner.Click(window, BPoint(107, 95));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0, Value());
}

TEST_F(ScrollTest, TheWheelOverTheBarTheTargetOrItsChildScrollsThreeSteps)
{
    BHandler* targets[] = {bar, content, child};
    float expected = 0;
    for (BHandler* target : targets) {
        BMessage wheel(B_MOUSE_WHEEL_CHANGED);
        wheel.AddFloat("be:wheel_delta_y", 1);
        // Posted straight to the handler, so the pointer's position plays no part in who receives
        // it.
        window->PostMessage(&wheel, target);
        // One turn is three steps of 10. The values add up to 30, 60 and 90 over the three
        // targets, and the turn of -2 below takes 60 off again.
        expected += 30;
        ASSERT_TRUE(AppRunner::WaitFor([&] { return Value() == expected; })) << target->Name();
    }
    BMessage back(B_MOUSE_WHEEL_CHANGED);
    back.AddFloat("be:wheel_delta_y", -2);
    window->PostMessage(&back, content);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return Value() == 30; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(30, ContentTop());
}

TEST_F(ScrollTest, AScrollViewHoldsItsTargetInsideTheBorderWithTheBarAtItsRight)
{
    BView* target = new BView(BRect(20, 120, 119, 169), "target", B_FOLLOW_ALL, B_WILL_DRAW);
    BScrollView* scroll =
        new BScrollView("scroll", target, B_FOLLOW_NONE, 0, false, true, B_FANCY_BORDER);
    window->Lock();
    window->AddChild(scroll);
    // The frame grows around the target, which keeps its place on screen. The border is 2 pixels
    // wide: left 20 - 2 = 18, top 118, bottom 171. To the right the bar's own pixels are added
    // before the border.
    EXPECT_EQ(BRect(18, 118, 121 + B_V_SCROLL_BAR_WIDTH + 1, 171), scroll->Frame());
    EXPECT_EQ(BRect(2, 2, 101, 51), target->Frame());
    ASSERT_NE(nullptr, scroll->ScrollBar(B_VERTICAL));
    EXPECT_EQ(nullptr, scroll->ScrollBar(B_HORIZONTAL));
    EXPECT_EQ(target, scroll->ScrollBar(B_VERTICAL)->Target());
    // The link runs both ways: the bar knows its target, and the target can find its bar.
    EXPECT_EQ(scroll->ScrollBar(B_VERTICAL), target->ScrollBar(B_VERTICAL));
    EXPECT_EQ(BRect(102, 2, 102 + B_V_SCROLL_BAR_WIDTH, 51),
              scroll->ScrollBar(B_VERTICAL)->Frame());
    EXPECT_EQ(target, scroll->Target());
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    runner.Dump(window, "scroll-view.png");
}

} // namespace
