// Buttons: a click sends the message, leaving before the release does not, disabled buttons
// do nothing, and the default button answers Enter wherever the focus is.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

// Drives real buttons in a window with simulated mouse and keyboard input and checks both what
// they send and how they look. ButtonWindow stores the "source" pointer of each kPressed message,
// so a test can tell which button was pressed, how often and in what order. The fixture builds the
// window with two buttons and waits until it is idle. Tests send input through the runner, wait
// for idleness again, and then read the sources or single pixels. They lock the window before they
// change its views, since the window runs on its own thread.
const uint32 kPressed = 'prss';

// A window that keeps the messages its buttons send.
class ButtonWindow : public BWindow
{
public:
    ButtonWindow() : BWindow(BRect(100, 100, 399, 199), "Buttons", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kPressed) {
            BWindow::MessageReceived(message);
            return;
        }
        // Stays null if the message has no "source", so such a message is still kept and fails the
        // comparison with the expected button.
        void* source = nullptr;
        message->FindPointer("source", &source);
        std::lock_guard<std::mutex> guard(lock);
        sources.push_back(source);
        EXPECT_TRUE(message->HasInt64("when"));
    }

    std::vector<const void*> Sources()
    {
        std::lock_guard<std::mutex> guard(lock);
        return sources;
    }

    // Guards sources, which the window's thread fills and the test's thread reads.
    std::mutex lock;
    std::vector<const void*> sources;
};

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-button"); });
        window = new ButtonWindow;
        // The two buttons share the rows 10 to 29; ok takes the columns 10 to 89 and cancel 100 to
        // 179. So (50, 20) hits ok, (140, 20) hits cancel, and (150, 80) hits neither.
        ok = new BButton(BRect(10, 10, 89, 29), "ok", "OK", new BMessage(kPressed));
        cancel = new BButton(BRect(100, 10, 179, 29), "cancel", "Cancel", new BMessage(kPressed));
        window->AddChild(ok);
        window->AddChild(cancel);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    typedef std::vector<const void*> Sources;

    AppRunner runner;
    ButtonWindow* window;
    BButton* ok;
    BButton* cancel;
};

TEST_F(ButtonTest, AClickSendsTheMessageToTheWindow)
{
    runner.Click(window, BPoint(50, 20));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Sources{ok}, window->Sources());
}

TEST_F(ButtonTest, TheButtonHighlightsWhilePressedAndCountsOnlyAReleaseOverIt)
{
    // This point is (20, 4) in the button's own coordinates. Its colour before the press is the
    // reference for all later comparisons.
    const uint32 face = runner.Pixel(window, 30, 14);
    runner.MouseDown(window, BPoint(50, 20));
    ASSERT_TRUE(runner.WaitIdle());
    const uint32 pressed = runner.Pixel(window, 30, 14);
    EXPECT_NE(face, pressed);
    // Out of the button: it lets go of its highlight, and a release there sends nothing.
    runner.MouseMove(window, BPoint(150, 80));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(face, runner.Pixel(window, 30, 14));
    runner.MouseUp(window, BPoint(150, 80));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(window->Sources().empty());

    // Out and back in: the release counts.
    runner.MouseDown(window, BPoint(50, 20));
    runner.MouseMove(window, BPoint(150, 80));
    runner.MouseMove(window, BPoint(60, 22));
    runner.MouseUp(window, BPoint(60, 22));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Sources{ok}, window->Sources());
    EXPECT_EQ(face, runner.Pixel(window, 30, 14));
}

TEST_F(ButtonTest, ADisabledButtonDoesNothing)
{
    ASSERT_TRUE(window->Lock());
    ok->SetEnabled(false);
    // Being the default as well as disabled, the button is tried with both the click and Enter
    // below.
    ok->MakeDefault(true);
    window->Unlock();
    runner.Click(window, BPoint(50, 20));
    runner.PressKey(window, kKeyEnter);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(window->Sources().empty());
}

TEST_F(ButtonTest, TheDefaultButtonAnswersEnterWhereverTheFocusIs)
{
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(nullptr, window->DefaultButton());
    window->SetDefaultButton(ok);
    EXPECT_TRUE(ok->IsDefault());
    // The focus goes to the other button, so a press of ok can only come from its being the
    // default.
    cancel->MakeFocus(true);
    window->Unlock();
    runner.PressKey(window, kKeyEnter);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Sources{ok}, window->Sources());

    // The space bar presses the focused button; one default at a time.
    runner.PressKey(window, kKeyPrintable + ' ');
    ASSERT_TRUE(window->Lock());
    // Making cancel the default takes that role from ok, without a call on ok itself.
    cancel->MakeDefault(true);
    EXPECT_FALSE(ok->IsDefault());
    EXPECT_EQ(cancel, window->DefaultButton());
    // A null button leaves the window with no default, which the last Enter below needs.
    window->SetDefaultButton(nullptr);
    EXPECT_EQ(nullptr, window->DefaultButton());
    window->Unlock();
    runner.PressKey(window, kKeyEnter);
    ASSERT_TRUE(runner.WaitIdle());
    // Without a default, Enter goes to the focus: the cancel button.
    EXPECT_EQ((Sources{ok, cancel, cancel}), window->Sources());
}

TEST_F(ButtonTest, TheDefaultButtonWearsARing)
{
    // The top left corner of ok's frame, where the ring has to show.
    const uint32 before = runner.Pixel(window, 10, 10);
    ASSERT_TRUE(window->Lock());
    ok->MakeDefault(true);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_NE(before, runner.Pixel(window, 10, 10));
    runner.Dump(window, "buttons.png");
}

// The pixels of the focus colour inside the button's frame (in the window).
int32 FocusPixels(AppRunner& runner, BWindow* window, BRect frame)
{
    int32 count = 0;
    // Both edges of a BRect belong to it, hence the <= in both loops: the frame (10, 50, 89, 69)
    // covers 80 by 20 pixels.
    for (int32 y = int32(frame.top); y <= int32(frame.bottom); y++) {
        for (int32 x = int32(frame.left); x <= int32(frame.right); x++) {
            // Only exact matches count; pixels blended with another colour do not.
            if (runner.Pixel(window, x, y) == 0xff0060c8u)
                count++;
        }
    }
    return count;
}

TEST_F(ButtonTest, TheFocusShowsInsideButtonsOfEverySize)
{
    // The ordinary 20-pixel button, and the 16-pixel buttons of the edit window whose labels
    // leave no room below them.
    const struct
    {
        BRect frame;
        const char* label;
    } cases[] = {
        {BRect(10, 50, 89, 69), "Apply"},
        {BRect(100, 50, 120, 65), ">"},
        {BRect(130, 50, 180, 65), "Clear"},
    };
    // Each button is counted without the focus, with it, and without it again. The first zero
    // shows that the colour comes from the focus alone, the last that the mark is wiped away.
    for (const auto& each : cases) {
        BButton* button = new BButton(each.frame, each.label, each.label, new BMessage(kPressed));
        ASSERT_TRUE(window->Lock());
        window->AddChild(button);
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(0, FocusPixels(runner, window, each.frame)) << each.label;

        ASSERT_TRUE(window->Lock());
        button->MakeFocus(true);
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
        // A lower bound is enough to tell a mark from none, and it leaves the mark's shape open.
        EXPECT_GE(FocusPixels(runner, window, each.frame), 3) << each.label;

        ASSERT_TRUE(window->Lock());
        button->MakeFocus(false);
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(0, FocusPixels(runner, window, each.frame)) << each.label;
    }
}

TEST_F(ButtonTest, TabTakesTheFocusMarkAlongToTheNextButton)
{
    ASSERT_TRUE(window->Lock());
    ok->MakeFocus(true);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    // Without this check, the zero expected after Tab would also hold if the mark had never been
    // drawn.
    ASSERT_GE(FocusPixels(runner, window, BRect(10, 10, 89, 29)), 3);

    runner.PressKey(window, kKeyTab);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_TRUE(cancel->IsFocus());
    window->Unlock();
    EXPECT_EQ(0, FocusPixels(runner, window, BRect(10, 10, 89, 29)));
    EXPECT_GE(FocusPixels(runner, window, BRect(100, 10, 179, 29)), 3);
}

// A looper apart from the window that counts the button messages reaching it.
class Receiver : public BLooper
{
public:
    Receiver() : BLooper("receiver") {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kPressed)
            received++;
    }
    // Atomic because the looper's thread counts while the test polls.
    std::atomic<int32> received{0};
};

TEST_F(ButtonTest, AButtonCanAimAtAnotherTarget)
{
    Receiver* receiver = new Receiver;
    receiver->Run();
    ASSERT_TRUE(window->Lock());
    cancel->SetTarget(receiver);
    window->Unlock();
    runner.Click(window, BPoint(140, 20));
    // Polls the count, as the message is handled on the receiver's own thread.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return receiver->received == 1; }));
    EXPECT_TRUE(window->Sources().empty());
    // In the Be API a looper must be locked for Quit(), which also deletes it, so the pointer is
    // not used afterwards.
    receiver->Lock();
    receiver->Quit();
}

} // namespace
