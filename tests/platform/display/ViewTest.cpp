// Views in a window: the tree with its clipping, resizing modes, hiding, and updates.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

// Builds small trees of plainly coloured views in a window and checks them by the pixels on the
// screen, by their frames and links, and by the hooks they received. The views are filled with
// their view colour and draw nothing more, so a pixel tells which view owns that spot. Tests add
// their views first, then show the window and wait until it is idle; later changes are made under
// the window's lock and followed by another wait before pixels are read. Frames include their last
// pixel, so a view from 0 to 49 is 50 pixels wide.
const uint32 kPanel = 0xffd8d8d8;

// A view that counts its Draw calls and keeps the last update rectangle.
class CountingView : public BView
{
public:
    CountingView(BRect frame, const char* name, const rgb_color& color,
                 uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP)
        : BView(frame, name, mode, B_WILL_DRAW | B_FRAME_EVENTS)
    {
        // This colour fills the view before Draw is called, which is why Draw itself has nothing
        // to paint.
        SetViewColor(color);
    }

    void Draw(BRect update) override
    {
        draws++;
        lastUpdate = update;
    }
    void AttachedToWindow() override { attached++; }
    void FrameResized(float width, float height) override { resized = BPoint(width, height); }

    // Atomic because the window's thread counts while a test may read without the lock. The plain
    // fields below are read only with the window locked.
    std::atomic<int32> draws{0};
    int32 attached = 0;
    BRect lastUpdate;
    BPoint resized;
};

class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-view"); });
        // The window stays hidden here, so that a test can build its tree before the first
        // drawing.
        window = new BWindow(BRect(100, 100, 299, 199), "Views", B_TITLED_WINDOW, 0);
    }

    void ShowAndSettle()
    {
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    AppRunner runner;
    BWindow* window;
};

TEST_F(ViewTest, ViewsDrawInsideTheirParentsAndUnderTheirChildren)
{
    CountingView* parent =
        new CountingView(BRect(10, 10, 109, 59), "parent", make_color(255, 0, 0));
    CountingView* child = new CountingView(BRect(5, 5, 24, 24), "child", make_color(0, 0, 255));
    // This one reaches out of its parent; what lies outside is cut off.
    CountingView* over = new CountingView(BRect(90, 40, 140, 80), "over", make_color(0, 255, 0));
    window->AddChild(parent);
    parent->AddChild(child);
    parent->AddChild(over);
    ShowAndSettle();

    EXPECT_EQ(0xffff0000u, runner.Pixel(window, 10, 10));
    EXPECT_EQ(0xff00ff00u, runner.Pixel(window, 109, 59));
    EXPECT_EQ(0xff0000ffu, runner.Pixel(window, 15, 15));
    // The child's last pixel: 10 for the parent plus 24. One further, at 35, the parent shows
    // again.
    EXPECT_EQ(0xff0000ffu, runner.Pixel(window, 34, 34));
    EXPECT_EQ(0xffff0000u, runner.Pixel(window, 35, 35));
    // The view starts at (100, 50) in the window and would reach (150, 90), but its parent ends at
    // (109, 59), so (115, 65) below shows the panel.
    EXPECT_EQ(0xff00ff00u, runner.Pixel(window, 105, 55));
    EXPECT_EQ(kPanel, runner.Pixel(window, 115, 65));
    EXPECT_EQ(kPanel, runner.Pixel(window, 9, 9));
    runner.Dump(window, "views.png");

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(1, parent->attached);
    // A view added straight to the window has no parent view, although it is attached.
    EXPECT_EQ(nullptr, parent->Parent());
    EXPECT_EQ(parent, child->Parent());
    EXPECT_EQ(over, child->NextSibling());
    EXPECT_EQ(child, over->PreviousSibling());
    EXPECT_EQ(window, child->Window());
    EXPECT_EQ(child, window->FindView("child"));
    EXPECT_EQ(child, window->FindView(BPoint(20, 20)));
    EXPECT_EQ(parent, window->FindView(BPoint(50, 20)));
    EXPECT_EQ(nullptr, window->FindView(BPoint(150, 90)));
    // The offsets add up: window 100, parent 10, child 5 and the point's own 5 make 120.
    EXPECT_EQ(BPoint(120, 120), child->ConvertToScreen(BPoint(5, 5)));
    EXPECT_EQ(BPoint(0, 0), child->ConvertFromScreen(BPoint(115, 115)));
    window->Unlock();
}

TEST_F(ViewTest, InvalidateDrawsOnlyThatAgain)
{
    CountingView* left = new CountingView(BRect(0, 0, 49, 49), "left", make_color(255, 255, 255));
    CountingView* right =
        new CountingView(BRect(100, 0, 149, 49), "right", make_color(255, 255, 255));
    window->AddChild(left);
    window->AddChild(right);
    ShowAndSettle();
    const int32 rightDraws = right->draws;

    ASSERT_TRUE(window->Lock());
    const int32 leftDraws = left->draws;
    // Both calls are made under one lock, so the window cannot draw between them and the
    // rectangles merge into (10, 10, 29, 24).
    left->Invalidate(BRect(10, 10, 19, 19));
    left->Invalidate(BRect(15, 15, 29, 24));
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    ASSERT_TRUE(window->Lock());
    // Both requests are drawn in one update.
    EXPECT_EQ(leftDraws + 1, left->draws);
    EXPECT_EQ(BRect(10, 10, 29, 24), left->lastUpdate);
    EXPECT_EQ(rightDraws, right->draws);
    window->Unlock();
}

TEST_F(ViewTest, AViewPaintedOutsideAnUpdateReachesTheScreen)
{
    CountingView* view = new CountingView(BRect(0, 0, 49, 49), "canvas", make_color(255, 255, 255));
    window->AddChild(view);
    ShowAndSettle();
    ASSERT_TRUE(window->Lock());
    view->SetHighColor(0, 0, 0);
    // The drawing is done outside Draw, yet it must reach the screen without an Invalidate. It
    // covers pixels 20 to 22, so 23 stays white.
    view->FillRect(BRect(20, 20, 22, 22));
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0xff000000u, runner.Pixel(window, 21, 21));
    EXPECT_EQ(0xffffffffu, runner.Pixel(window, 23, 23));
}

// The window grows by 40 and 20. A view that follows the right edge moves from 10 to 50, one that
// follows both edges keeps 10 and stretches from 29 to 69, and a centred one moves by half, 20 and
// 10.
TEST_F(ViewTest, ResizingModesFollowTheWindow)
{
    struct Case
    {
        uint32 mode;
        BRect after;
    } cases[] = {
        {B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
        {B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 30, 69, 49)},
        {B_FOLLOW_ALL, BRect(10, 10, 69, 49)},
        {B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 69, 29)},
        {B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 49, 39)},
        {B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
    };
    std::vector<CountingView*> views;
    for (const Case& each : cases) {
        views.push_back(
            new CountingView(BRect(10, 10, 29, 29), "mode", make_color(0, 0, 0), each.mode));
        window->AddChild(views.back());
    }
    ShowAndSettle();
    ASSERT_TRUE(window->Lock());
    window->ResizeBy(40, 20);
    // The frames are read under the same lock as the resize, so they must be right as soon as
    // ResizeBy returns.
    for (size_t i = 0; i < views.size(); i++)
        EXPECT_EQ(cases[i].after, views[i]->Frame()) << "case " << i;
    // Views with frame events hear of their new size.
    EXPECT_EQ(BPoint(59, 39), views[2]->resized);
    window->Unlock();
}

TEST_F(ViewTest, HiddenViewsAreNeitherDrawnNorHit)
{
    CountingView* view = new CountingView(BRect(0, 0, 49, 49), "hidden", make_color(255, 0, 0));
    window->AddChild(view);
    ShowAndSettle();
    EXPECT_EQ(0xffff0000u, runner.Pixel(window, 10, 10));

    ASSERT_TRUE(window->Lock());
    view->Hide();
    // Hiding nests: two calls to Hide and one to Show leave the view hidden, and only the second
    // Show brings it back.
    view->Hide();
    view->Show();
    EXPECT_TRUE(view->IsHidden());
    EXPECT_EQ(nullptr, window->FindView(BPoint(10, 10)));
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(kPanel, runner.Pixel(window, 10, 10));

    ASSERT_TRUE(window->Lock());
    view->Show();
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0xffff0000u, runner.Pixel(window, 10, 10));
}

TEST_F(ViewTest, TransparentViewsLeaveWhatIsUnder)
{
    CountingView* under = new CountingView(BRect(0, 0, 49, 49), "under", make_color(0, 0, 255));
    CountingView* glass = new CountingView(BRect(0, 0, 19, 19), "glass", B_TRANSPARENT_COLOR);
    window->AddChild(under);
    under->AddChild(glass);
    ShowAndSettle();
    // The parent does not draw under its child, and the child draws nothing itself: what the
    // framebuffer held (its first fill) stays.
    EXPECT_NE(0xff0000ffu, runner.Pixel(window, 10, 10));
    EXPECT_EQ(0xff0000ffu, runner.Pixel(window, 30, 30));
    // A transparent view is still asked to draw; it only gets no background.
    EXPECT_GT(glass->draws.load(), 0);
}

TEST_F(ViewTest, RemovedViewsLeaveTheWindowAndItsScreen)
{
    CountingView* view = new CountingView(BRect(0, 0, 49, 49), "gone", make_color(255, 0, 0));
    window->AddChild(view);
    ShowAndSettle();
    ASSERT_TRUE(window->Lock());
    // Removing the view hands it back to the test, which must then delete it. The window clears
    // its links at once, but the panel colour returns only with the next update.
    EXPECT_TRUE(view->RemoveSelf());
    EXPECT_EQ(nullptr, view->Window());
    EXPECT_EQ(nullptr, view->Looper());
    EXPECT_EQ(nullptr, window->FindView("gone"));
    window->Unlock();
    delete view;
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(kPanel, runner.Pixel(window, 10, 10));
}

} // namespace
