// Window placement on a 1024 x 768 screen and around other windows, Pop, the help request and
// the geometry helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "kit/LibWindow.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BView.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/testing/AppRunner.h"

namespace {

// An application that keeps the help requests it gets.
class HelpApp : public BApplication
{
public:
    HelpApp() : BApplication("application/x-vnd.test-libwindow") {}

    void MessageReceived(BMessage* message) override
    {
        // The message is copied into the list, so a test can read it after the application has
        // finished with the original. The base class still gets the message afterwards, as it does
        // every other one.
        if (message->what == 'help') {
            std::lock_guard<std::mutex> guard(lock);
            requests.push_back(*message);
        }
        BApplication::MessageReceived(message);
    }

    // Guards requests, which the application fills while handling messages and the tests read from
    // their own side. A test must not wait for the application while holding it, since a new help
    // request would block on the same lock.
    std::mutex lock;
    std::vector<BMessage> requests;
};

// A focus view that counts key presses and does nothing else with them, so a test can tell whether
// a key was passed on even when the window also acted on it. The counter is atomic because the
// test reads it without locking the window.
class KeyView : public BView
{
public:
    KeyView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}
    void KeyDown(const char*, int32) override { keys++; }
    std::atomic<int32> keys{0};
};

// Overrides the hook that lets a window add its own data to a help request: it fills the message
// it is handed and returns true. The last window test looks for that data nested in the request
// under "inserts".
class InsertingWindow : public LibWindow
{
public:
    InsertingWindow(BRect frame)
        : LibWindow(frame, "Inserting", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0,
                    B_CURRENT_WORKSPACE)
    {
    }
    bool InsertHelpRequest(BView*, BMessage& inserts) override
    {
        inserts.AddString("topic", "cells");
        return true;
    }
};

class LibWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application is built inside the callback, and app is set there as well, so app stays
        // null until the runner has called it.
        runner.Start([this] { return app = new HelpApp; });
    }

    // A 300 x 200 window (bounds (0, 0, 299, 199)).
    LibWindow* MakeWindow(window_look look, BRect frame = BRect(0, 0, 299, 199))
    {
        return new LibWindow(frame, "Placed", look, B_NORMAL_WINDOW_FEEL, 0, B_CURRENT_WORKSPACE);
    }

    // Moves the window and returns its new left top. A null relativeTo places it on the screen,
    // otherwise around that window. The tests call this before Show and take no lock; once a
    // window is shown they lock it before asking for its frame.
    BPoint Place(LibWindow* window, LibWindow::ScreenPosition where, BWindow* relativeTo)
    {
        window->SetPosition(where, relativeTo);
        return window->Frame().LeftTop();
    }

    AppRunner runner;
    HelpApp* app = nullptr;
};

TEST_F(LibWindowTest, PlacesOnTheScreen)
{
    LibWindow* titled = MakeWindow(B_TITLED_WINDOW_LOOK);
    LibWindow* bordered = MakeWindow(B_BORDERED_WINDOW_LOOK);
    // A 300 x 200 window has a width of 299 and a height of 199 in these coordinates, and the
    // screen ends at 1023 and 767. Centred gives (1023 - 299) / 2 = 362 and (767 - 199) / 2 = 284;
    // right and bottom keep a margin of 10, so 1023 - 299 - 10 = 714 and 767 - 199 - 10 = 558. The
    // look matters just in the top row: 30 with a title, 0 with a border.
    struct Case
    {
        LibWindow::ScreenPosition where;
        BPoint titled;
        BPoint bordered;
    } cases[] = {
        {LibWindow::TopLeft, BPoint(10, 30), BPoint(10, 0)},
        {LibWindow::TopCenter, BPoint(362, 30), BPoint(362, 0)},
        {LibWindow::TopRight, BPoint(714, 30), BPoint(714, 0)},
        {LibWindow::MiddleLeft, BPoint(10, 284), BPoint(10, 284)},
        {LibWindow::Center, BPoint(362, 284), BPoint(362, 284)},
        {LibWindow::MiddleRight, BPoint(714, 284), BPoint(714, 284)},
        {LibWindow::BottomLeft, BPoint(10, 558), BPoint(10, 558)},
        {LibWindow::BottomCenter, BPoint(362, 558), BPoint(362, 558)},
        {LibWindow::BottomRight, BPoint(714, 558), BPoint(714, 558)},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.titled, Place(titled, each.where, nullptr)) << each.where;
        EXPECT_EQ(each.bordered, Place(bordered, each.where, nullptr)) << each.where;
    }
    // The window keeps its size, and the screen shows where it went.
    EXPECT_EQ(BRect(0, 0, 299, 199), titled->Bounds());
    // The loop left the window at the bottom right, so it is centred again before it is shown.
    titled->SetPosition(LibWindow::Center, nullptr);
    titled->Show();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(362, runner.NativeState(titled).setup.x);
    EXPECT_EQ(284, runner.NativeState(titled).setup.y);
    bordered->Quit();
}

TEST_F(LibWindowTest, AWindowLargerThanTheScreenIsNotCorrected)
{
    // Centring gives (1023 - 1199) / 2 = -88 and (767 - 899) / 2 = -66. Negative results stay as
    // they are here, unlike in placement around another window.
    LibWindow* huge = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(0, 0, 1199, 899));
    EXPECT_EQ(BPoint(-88, -66), Place(huge, LibWindow::Center, nullptr));
    huge->Quit();
}

TEST_F(LibWindowTest, PlacesAroundAnotherWindowAndBackOntoTheScreen)
{
    LibWindow* window = MakeWindow(B_TITLED_WINDOW_LOOK);
    // 200 x 100 reference windows: in the middle of the screen, near its left top, near its
    // bottom.
    LibWindow* middle = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(400, 300, 600, 400));
    LibWindow* topLeft = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(20, 20, 220, 120));
    LibWindow* bottom = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(400, 600, 600, 700));
    // Beside the reference the gap is 20: 600 + 20 = 620 on the right, 400 - 299 - 20 = 81 on the
    // left. Above it is 30, so 300 - 199 - 30 = 71, and below it is 40, so 400 + 40 = 440.
    // Centring on an axis may give halves, as in 500 - 149.5 = 350.5, and these are not rounded.
    struct Case
    {
        LibWindow::ScreenPosition where;
        BWindow* reference;
        BPoint expected;
    } cases[] = {
        {LibWindow::MiddleRight, middle, BPoint(620, 250.5)},
        {LibWindow::MiddleLeft, middle, BPoint(81, 250.5)},
        {LibWindow::TopCenter, middle, BPoint(350.5, 71)},
        {LibWindow::BottomCenter, middle, BPoint(350.5, 440)},
        {LibWindow::Center, middle, BPoint(350.5, 250.5)},
        // Negative x and y become 5 and 25.
        {LibWindow::TopLeft, topLeft, BPoint(5, 25)},
        // Too low: the top goes to S.bottom - h - 5.
        {LibWindow::BottomCenter, bottom, BPoint(350.5, 563)},
        {LibWindow::BottomRight, bottom, BPoint(620, 563)},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.expected, Place(window, each.where, each.reference)) << each.where;
    // Too far right: the left goes to S.right - w - 5.
    LibWindow* right = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(800, 300, 1000, 400));
    // Uncorrected, the left would be 1000 + 20 = 1020 and the window would run off the screen; the
    // correction gives 1023 - 299 - 5 = 719.
    EXPECT_EQ(BPoint(719, 250.5), Place(window, LibWindow::MiddleRight, right));
    for (LibWindow* each : {window, middle, topLeft, bottom, right})
        each->Quit();
}

TEST_F(LibWindowTest, AScreenChangeCentresTheWindow)
{
    LibWindow* window = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(10, 10, 309, 209));
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());
    runner.ChangeScreen(800, 600);
    // The window must have handled the change before its frame is read. On the new screen the
    // centre is (799 - 299) / 2 = 250 and (599 - 199) / 2 = 200.
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(BPoint(250, 200), window->Frame().LeftTop());
    window->Unlock();
}

TEST_F(LibWindowTest, PopShowsAndBringsForward)
{
    LibWindow* first = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(10, 10, 109, 109));
    LibWindow* second = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(200, 10, 299, 109));
    // Neither window has been shown yet, so this first Pop has to show the window as well as bring
    // it to the front.
    first->Pop();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(first->Lock());
    EXPECT_FALSE(first->IsHidden());
    EXPECT_TRUE(first->IsFront());
    first->Unlock();

    second->Pop();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(second->Lock());
    EXPECT_TRUE(second->IsFront());
    second->Unlock();

    // Again on the front window: nothing changes, and it stays shown once (one Hide hides it).
    second->Pop();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(second->Lock());
    EXPECT_TRUE(second->IsFront());
    // Show and Hide calls are counted, so a Pop that called Show on a visible window would need a
    // second Hide, and the next check would fail.
    second->Hide();
    EXPECT_TRUE(second->IsHidden());
    second->Unlock();

    first->Pop();
    // The second window is hidden at this point and the first has just been popped, so the free
    // function has to both show it and move it forward.
    LibPopWindow(second);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(second->Lock());
    EXPECT_FALSE(second->IsHidden());
    EXPECT_TRUE(second->IsFront());
    second->Unlock();
    // Nothing is checked after this call: a null window passes if the call simply returns.
    LibPopWindow(nullptr);
}

// A floating window goes in front of its owner whenever the owner is activated, while the owner
// has the focus: Pop then gives the floating window the focus as well (as "Animate..." does
// for an open Animate dialog after a click in its document).
TEST_F(LibWindowTest, PopFocusesAFloatingWindowWhoseOwnerHasTheFocus)
{
    LibWindow* owner = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(10, 10, 309, 209));
    LibWindow* floating = new LibWindow(BRect(50, 50, 149, 99), "Floating", B_TITLED_WINDOW_LOOK,
                                        B_FLOATING_SUBSET_WINDOW_FEEL, 0, B_CURRENT_WORKSPACE);
    ASSERT_TRUE(floating->Lock());
    // The subset feel ties the floating window to particular owners, so it has to be added to this
    // one before the two are popped.
    ASSERT_EQ(B_OK, floating->AddToSubset(owner));
    floating->Unlock();
    owner->Pop();
    floating->Pop();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(floating->Lock());
    EXPECT_TRUE(floating->IsActive());
    floating->Unlock();

    ASSERT_TRUE(owner->Lock());
    // The first Pop already gave the floating window the focus. Activating the owner takes it away
    // again, and the checks below confirm that; without them the last expectations could hold even
    // if the second Pop did nothing.
    owner->Activate();
    owner->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(owner->Lock());
    EXPECT_TRUE(owner->IsActive());
    owner->Unlock();
    ASSERT_TRUE(floating->Lock());
    EXPECT_FALSE(floating->IsActive());
    EXPECT_FALSE(floating->IsFront());
    floating->Unlock();

    floating->Pop();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(floating->Lock());
    EXPECT_TRUE(floating->IsActive());
    EXPECT_TRUE(floating->IsFront());
    floating->Unlock();
}

// A floating window of a document comes before the document in the application's order each
// time the document is activated, also while the user has it minimised: Pop must bring it back
// and give it the focus even so.
TEST_F(LibWindowTest, PopRestoresAndFocusesAMinimisedFloatingWindow)
{
    LibWindow* document = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(10, 10, 309, 209));
    LibWindow* floating = new LibWindow(BRect(100, 100, 249, 179), "Floating", B_TITLED_WINDOW_LOOK,
                                        B_FLOATING_SUBSET_WINDOW_FEEL, 0, B_CURRENT_WORKSPACE);
    ASSERT_EQ(B_OK, floating->AddToSubset(document));
    document->Pop();
    floating->Pop();
    ASSERT_TRUE(runner.WaitIdle());
    // The screen knows windows by their native ids, so focus is compared by id here and through
    // IsActive at the end, which checks both the screen's view and the window's own.
    const int32 id = runner.NativeId(floating);
    ASSERT_EQ(id, runner.Screen().Focused());

    // Minimising goes through the screen, as when the user does it, and not through a call on the
    // window. The focus then passes to the document, which is the state Pop has to start from.
    runner.Screen().Minimize(id);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(runner.NativeState(floating).minimized);
    ASSERT_EQ(runner.NativeId(document), runner.Screen().Focused());

    floating->Pop();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(runner.NativeState(floating).minimized);
    EXPECT_EQ(id, runner.Screen().Focused());
    ASSERT_TRUE(floating->Lock());
    EXPECT_TRUE(floating->IsActive());
    floating->Unlock();
}

TEST_F(LibWindowTest, ShiftF1AsksForHelpAboutTheViewUnderThePointer)
{
    LibWindow* window = MakeWindow(B_TITLED_WINDOW_LOOK, BRect(10, 10, 209, 209));
    window->SetTitle("Editor");
    BView* outer = new BView(BRect(0, 0, 99, 99), "outer", B_FOLLOW_NONE, 0);
    BView* middle = new BView(BRect(10, 10, 89, 89), "middle", B_FOLLOW_NONE, 0);
    // Frames are relative to the parent, so this view covers 20 to 59 in the window on both axes.
    // The point (30, 30) used below therefore lies in all three nested views.
    KeyView* inner = new KeyView(BRect(10, 10, 49, 49), "inner");
    window->AddChild(outer);
    outer->AddChild(middle);
    middle->AddChild(inner);
    inner->MakeFocus(true);
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());

    // Before the pointer has been over any view, and without Shift, nothing is asked.
    runner.PressKey(window, kKeyF1, B_SHIFT_KEY);
    runner.MouseMove(window, BPoint(30, 30));
    runner.PressKey(window, kKeyF1);
    // Shift with a key other than F1 must not ask for help either.
    runner.PressKey(window, kKeyPrintable + 'h', B_SHIFT_KEY);
    ASSERT_TRUE(runner.WaitIdle());
    {
        // The inner block releases the lock before the next key press; held longer, it would stop
        // the application from storing the request that press causes.
        std::lock_guard<std::mutex> guard(app->lock);
        EXPECT_TRUE(app->requests.empty());
    }
    runner.PressKey(window, kKeyF1, B_SHIFT_KEY);
    ASSERT_TRUE(runner.WaitIdle());
    // Every key still reached the focus view.
    EXPECT_EQ(4, inner->keys.load());

    // Held to the end of the test because help refers to an element inside requests.
    std::lock_guard<std::mutex> guard(app->lock);
    ASSERT_EQ(1u, app->requests.size());
    const BMessage& help = app->requests[0];
    EXPECT_STREQ("Editor", help.GetString("window", ""));
    std::vector<std::string> views;
    const char* name;
    // The names are stored under one field and read by index until the lookup fails. They run from
    // the innermost view outwards.
    for (int32 i = 0; help.FindString("view", i, &name) == B_OK; i++)
        views.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"inner", "middle", "outer"}), views);
    EXPECT_FALSE(help.HasMessage("inserts"));
}

TEST_F(LibWindowTest, AWindowCanAddToTheHelpRequest)
{
    InsertingWindow* window = new InsertingWindow(BRect(10, 10, 209, 209));
    // The view gives the pointer something to be over; the previous test shows that no request is
    // made before that.
    window->AddChild(new BView(BRect(0, 0, 99, 99), "grid", B_FOLLOW_NONE, 0));
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());
    runner.MouseMove(window, BPoint(30, 30));
    runner.PressKey(window, kKeyF1, B_SHIFT_KEY);
    ASSERT_TRUE(runner.WaitIdle());

    std::lock_guard<std::mutex> guard(app->lock);
    ASSERT_EQ(1u, app->requests.size());
    BMessage inserts;
    ASSERT_EQ(B_OK, app->requests[0].FindMessage("inserts", &inserts));
    // The nested message carries no code of its own, just the fields the hook added.
    EXPECT_EQ(0u, inserts.what);
    EXPECT_STREQ("cells", inserts.GetString("topic", ""));
}

TEST(LibGeometryTest, Helpers)
{
    // The last two arguments are width and height, added to the left top: 10 + 30 = 40 and 20 + 40
    // = 60.
    EXPECT_EQ(BRect(10, 20, 40, 60), LibRect(10, 20, 30, 40));
    // The space left over is shared among the gaps, one more than there are buttons: (250 - 2 *
    // 100) / 3 gives 16. Buttons that are too wide give a negative gap, -50 / 3, and the fraction
    // is dropped towards zero in both cases, so it is -16 and not -17.
    EXPECT_EQ(16, LibHorzButtonSpacing(2, 100, 250));
    EXPECT_EQ(-16, LibHorzButtonSpacing(2, 150, 250));
    EXPECT_EQ(0, LibHorzButtonSpacing(3, 100, 300));

    // Each side is limited by itself, so a rectangle that does not fit shrinks instead of moving:
    // with the right at 1100 cut to 1023 - 5 = 1018, the left stays at 100. Left and top are
    // raised to 0, and the bottom is cut to 767 - 5 = 762.
    struct Case
    {
        BRect in;
        BRect out;
    } cases[] = {
        {BRect(100, 50, 400, 300), BRect(100, 50, 400, 300)},
        {BRect(100, 50, 1100, 400), BRect(100, 50, 1018, 400)},
        {BRect(-20, -10, 300, 900), BRect(0, 0, 300, 762)},
    };
    // Without a display the main screen is 1024 x 768.
    for (const Case& each : cases)
        EXPECT_EQ(each.out, LibFitInScreen(each.in));
}

} // namespace
