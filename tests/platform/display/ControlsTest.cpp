// Check boxes, boxes and string views: turning a check box over by mouse and keyboard, how it
// shows a press, what it sends, a disabled one, and how boxes and string views draw.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BWindow.h"
#include "platform/support/BAutolock.h"
#include "platform/testing/AppRunner.h"

namespace {

// Shows a window with a labelled box that holds two check boxes and a string view, and checks them
// through simulated input, sent messages and single pixels. ControlsWindow collects the value in
// each kToggled message, so a test sees every change the first check box reported, in order.
// Positions are given in a view's own coordinates and turned into window coordinates by the
// runner, because the controls sit inside the box. Each check waits until the application is idle,
// so that input has been handled and drawing is done.
const uint32 kToggled = 'tggl';

// A window that keeps the values its check box sends.
class ControlsWindow : public BWindow
{
public:
    ControlsWindow() : BWindow(BRect(100, 100, 399, 239), "Controls", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kToggled) {
            BWindow::MessageReceived(message);
            return;
        }
        std::lock_guard<std::mutex> guard(lock);
        // The default of -1 marks a message without a value, which neither on (1) nor off (0)
        // could be mistaken for.
        values.push_back(message->GetInt32("be:value", -1));
    }

    std::vector<int32> Values()
    {
        std::lock_guard<std::mutex> guard(lock);
        return values;
    }

    std::mutex lock;
    std::vector<int32> values;
};

class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-controls"); });
        window = new ControlsWindow;
        box = new BBox(BRect(10, 10, 289, 129), "box");
        box->SetLabel("Options");
        // Child frames are relative to the box, which itself starts at (10, 10). The top left
        // corner of check is therefore (20, 34) in the window.
        check =
            new BCheckBox(BRect(10, 24, 159, 43), "check", "Show the grid", new BMessage(kToggled));
        // This one has no message, so it adds nothing to the window's values. It starts switched
        // on so that its mark can be examined.
        other = new BCheckBox(BRect(10, 48, 159, 67), "other", "Disabled", nullptr);
        other->SetValue(B_CONTROL_ON);
        label = new BStringView(BRect(10, 76, 259, 91), "label", "Right aligned");
        label->SetAlignment(B_ALIGN_RIGHT);
        box->AddChild(check);
        box->AddChild(other);
        box->AddChild(label);
        window->AddChild(box);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    int32 Value(BCheckBox* view)
    {
        // The wait comes before the lock: a window locked by the test could not handle the input
        // that is being waited for.
        EXPECT_TRUE(runner.WaitIdle());
        BAutolock lock(window);
        return view->Value();
    }

    AppRunner runner;
    ControlsWindow* window;
    BBox* box;
    BCheckBox* check;
    BCheckBox* other;
    BStringView* label;
};

TEST_F(ControlsTest, AClickTurnsTheCheckBoxOverAndSendsItsValue)
{
    runner.Click(check, BPoint(60, 10));
    EXPECT_EQ(B_CONTROL_ON, Value(check));
    // Far enough from the first click not to make a double click of it.
    runner.Click(check, BPoint(5, 5));
    EXPECT_EQ(B_CONTROL_OFF, Value(check));
    // One message per click, each with the value after the change: on first, then off.
    EXPECT_EQ((std::vector<int32>{1, 0}), window->Values());

    // A release away from the box changes nothing.
    runner.MouseDown(window, runner.InWindow(check, BPoint(30, 10)));
    // The view is 20 pixels high, so a release at y = 60 is well below it.
    runner.MouseUp(window, runner.InWindow(check, BPoint(30, 60)));
    EXPECT_EQ(B_CONTROL_OFF, Value(check));
    EXPECT_EQ(2u, window->Values().size());
}

TEST_F(ControlsTest, TheBoxDarkensOnlyWhileThePressIsOverIt)
{
    // A point in the square field of the check box, (22, 40) in the window. Only its colour is
    // followed through the press.
    const BPoint inside = runner.InWindow(check, BPoint(2, 6));
    const uint32 field = runner.Pixel(window, int32(inside.x), int32(inside.y));
    runner.MouseDown(window, runner.InWindow(check, BPoint(30, 10)));
    ASSERT_TRUE(runner.WaitIdle());
    const uint32 pressed = runner.Pixel(window, int32(inside.x), int32(inside.y));
    EXPECT_NE(field, pressed);

    struct Step
    {
        BPoint where;
        uint32 expected;
    };
    // With the button held, the pointer goes below the view, back over it, and out past its left
    // edge. The field must be dark only for the middle step, which lies over the label and not
    // over the field itself.
    const Step steps[] = {
        {BPoint(30, 60), field},
        {BPoint(40, 12), pressed},
        {BPoint(-20, 10), field},
    };
    for (const Step& step : steps) {
        runner.MouseMove(window, runner.InWindow(check, step.where));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(step.expected, runner.Pixel(window, int32(inside.x), int32(inside.y)))
            << step.where.x << ", " << step.where.y;
    }
    // Back over the control, the release turns it over and the box is light again.
    runner.MouseMove(window, runner.InWindow(check, BPoint(30, 10)));
    runner.MouseUp(window, runner.InWindow(check, BPoint(30, 10)));
    EXPECT_EQ(B_CONTROL_ON, Value(check));
    EXPECT_EQ(field, runner.Pixel(window, int32(inside.x), int32(inside.y)));
    EXPECT_EQ((std::vector<int32>{1}), window->Values());
}

TEST_F(ControlsTest, TheSpaceBarTurnsTheFocusedCheckBoxOver)
{
    ASSERT_TRUE(window->Lock());
    check->MakeFocus(true);
    window->Unlock();
    runner.PressKey(window, kKeyPrintable + ' ');
    EXPECT_EQ(B_CONTROL_ON, Value(check));
    EXPECT_EQ((std::vector<int32>{1}), window->Values());
}

TEST_F(ControlsTest, ADisabledCheckBoxIsGreyAndDoesNothing)
{
    // This point lies on the mark of the switched-on box, drawn in black while the control is
    // enabled.
    const BPoint mark = runner.InWindow(other, BPoint(4, 10));
    const uint32 enabledMark = runner.Pixel(window, int32(mark.x), int32(mark.y));
    EXPECT_EQ(0xff000000u, enabledMark);
    runner.Dump(window, "controls-enabled.png");
    ASSERT_TRUE(window->Lock());
    other->SetEnabled(false);
    // With the focus on the disabled control, the space bar is tried as well as the click. Had
    // either one worked alone, the value would have turned to off.
    other->MakeFocus(true);
    window->Unlock();
    runner.Click(other, BPoint(5, 5));
    runner.PressKey(window, kKeyPrintable + ' ');
    EXPECT_EQ(B_CONTROL_ON, Value(other));
    EXPECT_NE(enabledMark, runner.Pixel(window, int32(mark.x), int32(mark.y)));
    runner.Dump(window, "controls.png");
}

TEST_F(ControlsTest, TabPassesADisabledControlBy)
{
    // With other disabled, check is the only stop and Tab leaves the focus there. With it enabled,
    // Tab moves on to it. Each round sets the focus back to check first.
    for (const bool enabled : {false, true}) {
        ASSERT_TRUE(window->Lock());
        other->SetEnabled(enabled);
        check->MakeFocus(true);
        window->Unlock();
        runner.PressKey(window, kKeyTab);
        ASSERT_TRUE(runner.WaitIdle());
        window->Lock();
        // The casts give both branches the common type that the comparison with CurrentFocus()
        // needs.
        EXPECT_EQ(enabled ? static_cast<BView*>(other) : static_cast<BView*>(check),
                  window->CurrentFocus())
            << enabled;
        window->Unlock();
    }
}

TEST_F(ControlsTest, BoxesDrawTheirBorderAndStringViewsTheirText)
{
    // The engraved border: a shadow line over a light one, on the left edge of the box.
    const BPoint edge = runner.InWindow(box, BPoint(0, 60));
    EXPECT_EQ(0xffa0a0a0u, runner.Pixel(window, int32(edge.x), int32(edge.y)));
    EXPECT_EQ(0xffffffffu, runner.Pixel(window, int32(edge.x) + 1, int32(edge.y)));
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(B_FANCY_BORDER, box->Border());
    box->SetBorder(B_NO_BORDER);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    // With no border, the background shows at the point where the shadow line was.
    EXPECT_EQ(0xffd8d8d8u, runner.Pixel(window, int32(edge.x), int32(edge.y)));

    // Right aligned: the text ends at the right end of the view, and its left part is empty.
    auto inked = [&](int32 fromX, int32 toX) {
        // Counts the pixels in the given columns of the label that differ from the background,
        // over its full height of 16 rows.
        int32 count = 0;
        for (int32 x = fromX; x <= toX; x++)
            for (int32 y = 0; y < 16; y++) {
                const BPoint point = runner.InWindow(label, BPoint(float(x), float(y)));
                if (runner.Pixel(window, int32(point.x), int32(point.y)) != 0xffd8d8d8u)
                    count++;
            }
        return count;
    };
    // The label is 250 pixels wide, so these ranges are its left half and its last 50 columns.
    EXPECT_EQ(0, inked(0, 120));
    EXPECT_GT(inked(200, 249), 0);
    ASSERT_TRUE(window->Lock());
    label->SetAlignment(B_ALIGN_LEFT);
    // The new text is short enough to end before column 60, so everything from there on must be
    // background again.
    label->SetText("Left");
    EXPECT_STREQ("Left", label->Text());
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_GT(inked(0, 40), 0);
    EXPECT_EQ(0, inked(60, 249));
}

} // namespace
