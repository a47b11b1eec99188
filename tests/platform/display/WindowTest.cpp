// Windows on the in-memory screen: placement, showing and hiding, activation, moves and
// resizes, and the close box.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

// Tests of a window's life on the in-memory screen, driven through an AppRunner that starts an
// application for each test. A typical test changes a window under its lock, or injects input as
// the user would, then calls WaitIdle and compares three views of the result: the window's own
// answers, the backend's NativeState and the pixels shown. Waiting comes before the check because
// the change reaches the screen and the hooks through other threads. Frames count inclusive
// coordinates while native sizes count pixels, so the two differ by one throughout.
const char* kSignature = "application/x-vnd.test-window";

// A window that writes down its hooks.
class RecordingWindow : public BWindow
{
public:
    RecordingWindow(BRect frame, const char* title, uint32 flags = 0)
        : BWindow(frame, title, B_TITLED_WINDOW, flags)
    {
    }

    // The hooks append to plain vectors without a lock of their own, so a test reads them only
    // after WaitIdle and while holding the window's lock.
    void WindowActivated(bool active) override { activations.push_back(active); }
    void FrameMoved(BPoint origin) override { moves.push_back(origin); }
    void FrameResized(float width, float height) override
    {
        // Width and height are stored in a point so that the whole record can be compared with one
        // vector; they are spans, one less than the pixel count.
        sizes.push_back(BPoint(width, height));
    }
    bool QuitRequested() override
    {
        // Counted before the answer is given, so a refused request shows up as well as a granted
        // one.
        quitRequests++;
        return allowQuit;
    }
    void ScreenChanged(BRect, color_space mode) override { screenModes.push_back(mode); }

    std::vector<bool> activations;
    std::vector<BPoint> moves;
    std::vector<BPoint> sizes;
    std::vector<color_space> screenModes;
    // These two are atomic because tests read the count and set the answer without taking the
    // window's lock.
    std::atomic<int32> quitRequests{0};
    std::atomic<bool> allowQuit{false};
};

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application has to be running before a test makes its first window.
        runner.Start([] { return new BApplication(kSignature); });
    }

    RecordingWindow* MakeWindow(BRect frame, const char* title, uint32 flags = 0)
    {
        RecordingWindow* window = new RecordingWindow(frame, title, flags);
        window->Show();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
        // method returns the window. After the wait the window has been shown and its first hooks
        // have run.
        EXPECT_TRUE(runner.WaitIdle());
        return window;
    }

    AppRunner runner;
};

TEST_F(WindowTest, AWindowAppearsWhereItsFrameSays)
{
    RecordingWindow* window = MakeWindow(BRect(20, 50, 300, 250), "Untitled 1");

    const HeadlessBackend::WindowState state = runner.NativeState(window);
    EXPECT_TRUE(state.shown);
    EXPECT_EQ(20, state.setup.x);
    EXPECT_EQ(50, state.setup.y);
    // The frame's right and bottom edges belong to the window: 300 - 20 + 1 = 281 wide and 250 -
    // 50 + 1 = 201 high.
    EXPECT_EQ(281, state.setup.width);
    EXPECT_EQ(201, state.setup.height);
    EXPECT_EQ("Untitled 1", state.setup.title);
    EXPECT_EQ(window, runner.FindWindow("Untitled 1"));
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(BRect(0, 0, 280, 200), window->Bounds());
    EXPECT_EQ(B_TITLED_WINDOW, window->Type());
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(window->IsFront());
    window->Unlock();
    // The first frame is drawn before the window is shown: the panel colour, not black.
    EXPECT_EQ(0xffd8d8d8u, runner.Pixel(window, 140, 100));
}

TEST_F(WindowTest, ShowingAndHidingNest)
{
    RecordingWindow* window = MakeWindow(BRect(10, 10, 109, 109), "Nest");
    ASSERT_TRUE(window->Lock());
    // MakeWindow has already shown it once, so this is the second Show. The first Hide only takes
    // that one back; it needs the second to hide the window.
    window->Show();
    window->Hide();
    EXPECT_FALSE(window->IsHidden());
    window->Hide();
    EXPECT_TRUE(window->IsHidden());
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(runner.NativeState(window).shown);

    // One Show is enough here, because the two Shows and two Hides before it cancel out.
    ASSERT_TRUE(window->Lock());
    window->Show();
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(runner.NativeState(window).shown);
}

TEST_F(WindowTest, AHiddenWindowKeepsDrawingAndShowsItWhenItAppears)
{
    RecordingWindow* window = MakeWindow(BRect(10, 10, 109, 109), "Hidden");
    BView* view = new BView(BRect(0, 0, 49, 49), "panel", B_FOLLOW_NONE, B_WILL_DRAW);
    ASSERT_TRUE(window->Lock());
    window->AddChild(view);
    window->Hide();
    view->SetViewColor(255, 0, 0);
    view->Invalidate();
    window->Unlock();
    // Lets the red be drawn while the window is still hidden, so that the later Show has to bring
    // up what was drawn in the meantime.
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    window->Show();
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0xffff0000u, runner.Pixel(window, 10, 10));
}

TEST_F(WindowTest, AWindowRunBeforeItIsShownShowsItsViewsAsTheyAreWhenItAppears)
{
    // As the edit window is made: run first, drawn while hidden, its views filled in under
    // its lock without a word, then shown.
    RecordingWindow* window = new RecordingWindow(BRect(10, 10, 109, 109), "Run first");
    BView* view = new BView(BRect(0, 0, 49, 49), "panel", B_FOLLOW_NONE, B_WILL_DRAW);
    window->AddChild(view);
    // Starts the window's loop without showing it, so the Invalidate below is handled while
    // nothing is on the screen.
    window->Run();
    ASSERT_TRUE(window->Lock());
    view->Invalidate();
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    // No Invalidate follows the new colour on purpose: blue can appear only if showing the window
    // draws its views afresh.
    view->SetViewColor(0, 0, 255);
    window->Show();
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0xff0000ffu, runner.Pixel(window, 10, 10));
}

TEST_F(WindowTest, ActivationMovesBetweenWindows)
{
    RecordingWindow* first = MakeWindow(BRect(10, 10, 109, 109), "First");
    RecordingWindow* second = MakeWindow(BRect(200, 10, 299, 109), "Second");

    ASSERT_TRUE(first->Lock());
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(first->IsFront());
    // True came when it was shown, false when the second window took over.
    EXPECT_EQ((std::vector<bool>{true, false}), first->activations);
    first->Activate();
    first->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    ASSERT_TRUE(first->Lock());
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(first->IsFront());
    first->Unlock();
    ASSERT_TRUE(second->Lock());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ((std::vector<bool>{true, false}), second->activations);
    second->Unlock();

    // Clicking a window behind gives it the focus too.
    runner.Click(second, BPoint(50, 50));
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(second->Lock());
    EXPECT_TRUE(second->IsActive());
    second->Unlock();
}

TEST_F(WindowTest, ActivatingAMinimisedWindowRestoresItRaisesItAndFocusesIt)
{
    RecordingWindow* first = MakeWindow(BRect(10, 10, 109, 109), "First");
    RecordingWindow* second = MakeWindow(BRect(200, 10, 299, 109), "Second");
    const int32 id = runner.NativeId(second);

    runner.Screen().Minimize(id);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(runner.NativeState(second).minimized);
    ASSERT_TRUE(first->Lock());
    // Minimising the active window hands activation to the one left.
    EXPECT_TRUE(first->IsActive());
    first->Unlock();

    ASSERT_TRUE(second->Lock());
    // A minimised window does not count as hidden, so Activate alone must bring it back, without a
    // Show.
    EXPECT_FALSE(second->IsHidden());
    EXPECT_FALSE(second->IsActive());
    second->Activate();
    second->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    EXPECT_FALSE(runner.NativeState(second).minimized);
    // Checked first because front() on an empty container is undefined.
    ASSERT_FALSE(runner.Screen().Order().empty());
    EXPECT_EQ(id, runner.Screen().Order().front());
    EXPECT_EQ(id, runner.Screen().Focused());
    ASSERT_TRUE(second->Lock());
    EXPECT_TRUE(second->IsActive());
    EXPECT_TRUE(second->IsFront());
    second->Unlock();
}

TEST_F(WindowTest, MovesAndResizesReachTheScreenAndTheHooks)
{
    RecordingWindow* window = MakeWindow(BRect(10, 10, 109, 89), "Moving");
    ASSERT_TRUE(window->Lock());
    window->MoveTo(BPoint(300, 200));
    window->ResizeTo(199, 149);
    // The frame answers with the new place and size at once, under the same lock and before the
    // screen has caught up: 300 + 199 = 499 and 200 + 149 = 349.
    EXPECT_EQ(BRect(300, 200, 499, 349), window->Frame());
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    const HeadlessBackend::WindowState state = runner.NativeState(window);
    EXPECT_EQ(300, state.setup.x);
    EXPECT_EQ(200, state.setup.y);
    EXPECT_EQ(200, state.setup.width);
    EXPECT_EQ(150, state.setup.height);
    ASSERT_TRUE(window->Lock());
    // The comparison is with the whole record, so a hook called twice for one change would fail as
    // surely as one not called.
    EXPECT_EQ(std::vector<BPoint>{BPoint(300, 200)}, window->moves);
    EXPECT_EQ(std::vector<BPoint>{BPoint(199, 149)}, window->sizes);
    window->Unlock();
    // The new area is drawn and shown.
    EXPECT_EQ(0xffd8d8d8u, runner.Pixel(window, 190, 140));
}

TEST_F(WindowTest, TheUsersResizeResizesTheWindow)
{
    RecordingWindow* window = MakeWindow(BRect(10, 10, 109, 89), "Dragged");
    DisplayEvent resized;
    resized.type = DisplayEventType::Resized;
    resized.window = runner.NativeId(window);
    // The event carries pixels: 151 from a left edge of 10 ends at 160, and 121 from a top of 10
    // ends at 130. The hook is told the spans, 150 and 120.
    resized.width = 151;
    resized.height = 121;
    runner.Screen().Inject(resized);
    ASSERT_TRUE(runner.WaitIdle());

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(BRect(10, 10, 160, 130), window->Frame());
    EXPECT_EQ(std::vector<BPoint>{BPoint(150, 120)}, window->sizes);
    window->Unlock();
}

TEST_F(WindowTest, SizeLimitsHoldForResizes)
{
    RecordingWindow* fixed = MakeWindow(BRect(10, 10, 109, 89), "Fixed", B_NOT_RESIZABLE);
    RecordingWindow* limited = MakeWindow(BRect(10, 10, 109, 89), "Limited");
    ASSERT_TRUE(fixed->Lock());
    fixed->SetSizeLimits(0, 1000, 0, 1000);
    EXPECT_EQ(BRect(10, 10, 109, 89), fixed->Frame());
    // The user may not resize it, the program may: the size it is given is then held.
    fixed->ResizeTo(300, 250);
    EXPECT_EQ(BRect(10, 10, 310, 260), fixed->Frame());
    float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    fixed->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    // Both ends of each limit are now the size just given, replacing the 0 to 1000 set above.
    EXPECT_EQ(300, minWidth);
    EXPECT_EQ(300, maxWidth);
    EXPECT_EQ(250, minHeight);
    EXPECT_EQ(250, maxHeight);
    fixed->Unlock();
    EXPECT_FALSE(runner.NativeState(fixed).setup.resizable);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(301, runner.NativeState(fixed).setup.width);
    EXPECT_EQ(251, runner.NativeState(fixed).setup.height);

    ASSERT_TRUE(limited->Lock());
    limited->SetSizeLimits(50, 150, 40, 120);
    // Too wide and too low at once: 300 is cut to 150, giving a right edge of 160, and 10 is
    // raised to 40, giving a bottom edge of 50.
    limited->ResizeTo(300, 10);
    EXPECT_EQ(BRect(10, 10, 160, 50), limited->Frame());
    limited->Unlock();
}

// The screen's colour space is the display's depth: the usual 24 bits of colour in 32-bit
// pixels are B_RGB32, high colour B_RGB16, a palette B_CMAP8; windows hear of each change.
TEST_F(WindowTest, TheScreensColorSpaceFollowsTheDisplaysDepth)
{
    RecordingWindow* window = MakeWindow(BRect(10, 10, 109, 89), "Depth");
    EXPECT_EQ(B_RGB32, BScreen().ColorSpace());
    const struct
    {
        int32 depth;
        color_space space;
    } cases[] = {{16, B_RGB16}, {15, B_RGB15}, {8, B_CMAP8}, {32, B_RGB32}, {24, B_RGB32}};
    std::vector<color_space> expected;
    for (const auto& each : cases) {
        // The size stays the same from one case to the next, so after the first only the depth
        // changes.
        runner.Screen().ChangeScreen(1024, 768, each.depth);
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(each.space, BScreen().ColorSpace()) << each.depth;
        // One entry per change, even for the last step from 32 to 24, where the colour space stays
        // B_RGB32: the hook is expected there too.
        expected.push_back(each.space);
    }
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(expected, window->screenModes);
    window->Unlock();
}

TEST_F(WindowTest, TheCloseBoxAsksTheWindow)
{
    RecordingWindow* window = MakeWindow(BRect(10, 10, 109, 89), "Closing");
    // Taken as a base, so the checks below don't depend on how many windows the runner counts
    // besides this one.
    const int32 windows = runner.CountWindows();

    runner.CloseBox(window);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(1, window->quitRequests.load());
    EXPECT_EQ(windows, runner.CountWindows());

    window->allowQuit = true;
    runner.CloseBox(window);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(windows - 1, runner.CountWindows());
    // Looked up by title, since the pointer must not be used once the window has agreed to quit.
    EXPECT_EQ(nullptr, runner.FindWindow("Closing"));
}

TEST_F(WindowTest, AWindowWithoutACloseBoxIgnoresIt)
{
    RecordingWindow* window = MakeWindow(BRect(10, 10, 109, 89), "Stays", B_NOT_CLOSABLE);
    // With quitting allowed, a request that got through would close the window; the count of 0
    // shows it was never even asked.
    window->allowQuit = true;
    runner.CloseBox(window);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0, window->quitRequests.load());
    EXPECT_FALSE(runner.NativeState(window).setup.closable);
}

TEST_F(WindowTest, TitlesAndTypes)
{
    // Each window is made from a look and a feel, and Type() must name the type that pair stands
    // for. The fourth pair, a titled look with a modal feel, matches no named type and gives
    // B_UNTYPED_WINDOW.
    struct Case
    {
        window_look look;
        window_feel feel;
        window_type type;
    } cases[] = {
        {B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_TITLED_WINDOW},
        {B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_DOCUMENT_WINDOW},
        {B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, B_MODAL_WINDOW},
        {B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, B_UNTYPED_WINDOW},
        {B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_BORDERED_WINDOW},
    };
    for (const Case& each : cases) {
        BWindow* window = new BWindow(BRect(0, 0, 10, 10), "Typed", each.look, each.feel, 0);
        EXPECT_EQ(each.type, window->Type());
        window->SetTitle("Renamed");
        EXPECT_STREQ("Renamed", window->Title());
        EXPECT_STREQ("Renamed", window->Name());
        // These windows are never shown, so the test ends each one itself, and nothing may touch
        // the pointer afterwards.
        window->Quit();
    }
}

} // namespace
