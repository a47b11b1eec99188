// The action strip: every button's place from its index, relabelling by view name, the default
// button, the engraved line and the commands its buttons send.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "colors/ColorConstants.h"
#include "kit/ActionView.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"

namespace {

// Checks a strip of buttons in two ways. The placement test builds strips without a window and
// compares the frames of their children. The others work on a live dialog: SetUp starts the
// application and makes the window, Build adds the buttons and shows it, and the test then clicks,
// relabels or reads pixels. Commands come back through a list that the window's thread fills and
// the test's thread reads, so a mutex guards it. Other access to the window's views is made under
// the window's lock or through the runner.
const uint32 kCancel = 'cncl';
const uint32 kAnimate = 'anim';

// Packs a colour as 0xAARRGGBB with full alpha, the form the runner's pixels are compared in; the
// colour's own alpha is ignored. For example 255, 0, 16 gives 0xffff0010.
uint32 PixelOf(const rgb_color& color)
{
    return 0xff000000u | uint32(color.red) << 16 | uint32(color.green) << 8 | uint32(color.blue);
}

// The rows expect one gap, (right - count * width) / (count + 1), before each button. With 150 and
// two of 60 that is 30 / 3 = 10, so they start at 10 and at 10 + 60 + 10 = 80. The column expects
// buttons centred, (100 - 80) / 2 = 10 from the left, with tops 35 apart: 20 of height and a gap
// of 15.
TEST(ActionView, EachButtonsPlaceFollowsFromItsIndex)
{
    struct Case
    {
        const char* name;
        orientation direction;
        short count;
        short width;
        float right; // of the strip, which starts at the left edge
        std::vector<BRect> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"a row with gaps of 10", B_HORIZONTAL, 2, 60, 150,
         {BRect(10, 10, 70, 30), BRect(80, 10, 140, 30)}},
        // Only the low bytes count: 0x102 buttons of 0x13c are 2 of 60.
        {"the low bytes of count and width", B_HORIZONTAL, 0x102, 0x13c, 150,
         {BRect(10, 10, 70, 30), BRect(80, 10, 140, 30)}},
        // The right edge is truncated: 150.9 spreads like 150.
        {"a fractional right edge", B_HORIZONTAL, 2, 60, 150.9f,
         {BRect(10, 10, 70, 30), BRect(80, 10, 140, 30)}},
        // (150 - 200) / 3 truncates to -16: the buttons overlap and start left of the strip.
        {"buttons wider than the row", B_HORIZONTAL, 2, 100, 150,
         {BRect(-16, 10, 84, 30), BRect(68, 10, 168, 30)}},
        {"a column", B_VERTICAL, 3, 80, 100,
         {BRect(10, 10, 90, 30), BRect(10, 45, 90, 65), BRect(10, 80, 90, 100)}},
    };
    // clang-format on
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ActionView strip(BRect(0, 0, each.right, 120), "actions", each.count, each.width,
                         each.direction);
        for (size_t i = 0; i < each.expected.size(); i++)
            strip.CreateButton(short(i), "button", "Label", kCancel);
        // Asserted rather than expected, because the loop below dereferences a child for each
        // expected frame.
        ASSERT_EQ(int32(each.expected.size()), strip.CountChildren());
        for (size_t i = 0; i < each.expected.size(); i++)
            EXPECT_EQ(each.expected[i], strip.ChildAt(int32(i))->Frame()) << "button " << i;
    }
}

// A dialog with a strip of two buttons along its bottom, which keeps the commands it receives.
class DialogWindow : public BWindow
{
public:
    // A BRect includes its right and bottom edges, so this window is 150 by 100 pixels and the
    // strip, from row 60 to 99, fills its lowest 40 rows.
    DialogWindow() : BWindow(BRect(100, 100, 249, 199), "Dialog", B_TITLED_WINDOW, 0)
    {
        strip = new ActionView(BRect(0, 60, 149, 99), "actions", 2, 60, B_HORIZONTAL);
        AddChild(strip);
    }

    // Runs in the window's thread. The two commands are recorded and go no further; any other
    // message must reach BWindow, which handles the window's own.
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kCancel || message->what == kAnimate) {
            std::lock_guard<std::mutex> guard(lock);
            received.push_back(message->what);
            return;
        }
        BWindow::MessageReceived(message);
    }

    // Returns a copy, so the caller can compare it while further messages arrive.
    std::vector<uint32> Received()
    {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }

    ActionView* strip;
    // Guards received, and is separate from the window's own lock.
    std::mutex lock;
    std::vector<uint32> received;
};

class ActionViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A BWindow needs a running application, so this comes first. The window stays hidden
        // until Build, which lets a test add views of its own before anything is drawn.
        runner.Start([] { return new BApplication("application/x-vnd.test-actionview"); });
        window = new DialogWindow;
    }

    // With both false, the second of the strip's two places stays empty. MakeDefault comes after
    // the buttons because it chooses among those already there, and the wait lets the first
    // drawing finish before a test looks.
    void Build(bool both)
    {
        window->strip->CreateButton(0, "cancel", "Cancel", kCancel);
        if (both)
            window->strip->CreateButton(1, "animate", "Animate", kAnimate);
        window->strip->MakeDefault();
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Gives null both when no view has the name and when the view found is not a button.
    BButton* Button(const char* name)
    {
        return dynamic_cast<BButton*>(runner.FindView(window, name));
    }

    AppRunner runner;
    DialogWindow* window;
};

TEST_F(ActionViewTest, TheLastButtonIsTheDefaultAndClicksSendTheirCommands)
{
    Build(true);
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(Button("animate"), window->DefaultButton());
    window->Unlock();
    // The lock is released before this, since the window's thread needs it to handle the clicks.
    // The points are in each button's own coordinates.
    runner.Click(Button("cancel"), BPoint(20, 10));
    runner.Click(Button("animate"), BPoint(20, 10));
    // The commands arrive as messages, so the list is complete only once the window is idle.
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ((std::vector<uint32>{kCancel, kAnimate}), window->Received());
    runner.Dump(window, "action-row.png");
}

// The strip was made for two buttons but gets just the one at index 0. That one must not become
// the default in place of the missing last one.
TEST_F(ActionViewTest, WithFewerButtonsThanItsCountNoneIsTheDefault)
{
    Build(false);
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(nullptr, window->DefaultButton());
    window->Unlock();
}

TEST_F(ActionViewTest, SetLabelChangesOnlyAButtonOfThatName)
{
    ASSERT_TRUE(window->Lock());
    // A child that has the name asked for but is no button: SetLabel has to check the kind of view
    // as well as its name.
    window->strip->AddChild(new BView(BRect(0, 0, 1, 1), "plain", B_FOLLOW_NONE, 0));
    window->Unlock();
    Build(true);
    ASSERT_TRUE(window->Lock());
    window->strip->SetLabel("nothing", "Stop");
    window->strip->SetLabel("plain", "Stop");
    EXPECT_STREQ("Cancel", Button("cancel")->Label());
    EXPECT_STREQ("Animate", Button("animate")->Label());
    window->strip->SetLabel("animate", "Stop");
    EXPECT_STREQ("Stop", Button("animate")->Label());
    EXPECT_STREQ("Cancel", Button("cancel")->Label());
    window->Unlock();
}

TEST_F(ActionViewTest, AnEngravedLineFacesTheContent)
{
    ASSERT_TRUE(window->Lock());
    // The column covers x from 100 to 149 above the row, so its line starts at x = 100 and the
    // row's at y = 60.
    ActionView* column = new ActionView(BRect(100, 0, 149, 59), "side", 1, 30, B_VERTICAL);
    window->AddChild(column);
    window->Unlock();
    Build(true);
    // The expected colours go through the same nearest-system-colour lookup as the kit's palette,
    // so that they are compared as colours the strip can show.
    const uint32 dark = PixelOf(lib_nearest_system_color(dark_grey_color));
    const uint32 light = PixelOf(lib_nearest_system_color(light_grey_color));
    const uint32 grey = PixelOf(lib_nearest_system_color(grey_color));
    // The row: across its top.
    for (int32 x : {0, 5, 149}) {
        EXPECT_EQ(dark, runner.Pixel(window, x, 60)) << x;
        EXPECT_EQ(light, runner.Pixel(window, x, 61)) << x;
        EXPECT_EQ(grey, runner.Pixel(window, x, 62)) << x;
    }
    // The column: down its left side.
    for (int32 y : {0, 30, 59}) {
        EXPECT_EQ(dark, runner.Pixel(window, 100, y)) << y;
        EXPECT_EQ(light, runner.Pixel(window, 101, y)) << y;
        EXPECT_EQ(grey, runner.Pixel(window, 102, y)) << y;
    }
}

} // namespace
