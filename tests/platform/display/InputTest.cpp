// Input in windows: mouse presses and moves with their transits, polling the pointer, keys,
// modifiers, shortcuts, focus and keyboard navigation, the pointer's picture, modal windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/storage/BPath.h"
#include "platform/testing/AppRunner.h"
#include "tests/document/TempFolder.h"

namespace {

// A view that writes down what reaches it, as text ("down 5,6 b1 c1").
class InputView : public BView
{
public:
    // The default flags leave out B_NAVIGABLE, so a view takes part in Tab navigation only if a
    // test asks for it.
    InputView(BRect frame, const char* name, uint32 flags = B_WILL_DRAW)
        : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, flags)
    {
    }

    void MouseDown(BPoint where) override
    {
        // The hook is given only the position; buttons and clicks are read from the message being
        // handled. A missing field would show up as 0 in the event.
        int32 buttons = 0, clicks = 0;
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
        Add("down " + Point(where) + " b" + std::to_string(buttons) + " c" +
            std::to_string(clicks));
        // In the Be API, a mask set during MouseDown lasts until the buttons are released, so it
        // has to be asked for again at each press.
        if (grab)
            SetMouseEventMask(B_POINTER_EVENTS);
    }
    void MouseUp(BPoint where) override { Add("up " + Point(where)); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
    {
        // Indexed by the transit code, so the order of the names must follow the values of the
        // constants.
        static const char* names[] = {"entered", "inside", "exited", "outside"};
        Add(std::string(names[transit]) + " " + Point(where));
    }
    void KeyDown(const char* bytes, int32 numBytes) override
    {
        int32 key = 0;
        Window()->CurrentMessage()->FindInt32("key", &key);
        // The length comes from numBytes, because one key can send several bytes, as a UTF-8
        // letter does.
        Add("key " + std::string(bytes, size_t(numBytes)) + " " + std::to_string(key) + " m" +
            std::to_string(modifiers()));
        // The base class handles Tab navigation. It is called after the event is noted, so "key
        // \t" comes before the "unfocus" it causes.
        BView::KeyDown(bytes, numBytes);
    }
    void MakeFocus(bool focus) override
    {
        // Noted for both directions: the view losing the focus gets a call with false. The base
        // class makes the actual change.
        Add(focus ? "focus" : "unfocus");
        BView::MakeFocus(focus);
    }

    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fEvents;
    }
    void Clear()
    {
        // Lets a test drop the events of its own preparation, such as the "focus" from MakeFocus.
        std::lock_guard<std::mutex> guard(fLock);
        fEvents.clear();
    }

    // Read on the window's thread without a lock, so it has to be set before the press is sent.
    bool grab = false;

private:
    static std::string Point(BPoint point)
    {
        // Fractions are cut off, which keeps the expected texts to whole numbers.
        return std::to_string(int(point.x)) + "," + std::to_string(int(point.y));
    }
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(fLock);
        fEvents.push_back(event);
    }

    // Guards fEvents, which the window's thread fills and the test's thread reads.
    std::mutex fLock;
    std::vector<std::string> fEvents;
};

typedef std::vector<std::string> Events;

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-input"); });
        window = new BWindow(BRect(100, 100, 299, 199), "Input", B_TITLED_WINDOW, 0);
        // The two views lie side by side, left in the columns 0 to 49 and right in 50 to 99, both
        // in the rows 0 to 49. The rest of the 200 by 100 window is bare, so (150, 80) hits no
        // view.
        left = new InputView(BRect(0, 0, 49, 49), "left", B_WILL_DRAW | B_NAVIGABLE);
        right = new InputView(BRect(50, 0, 99, 49), "right", B_WILL_DRAW | B_NAVIGABLE);
        window->AddChild(left);
        window->AddChild(right);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    AppRunner runner;
    BWindow* window;
    InputView* left;
    InputView* right;
};

TEST_F(InputTest, MovesReportTheirTransits)
{
    runner.MouseMove(window, BPoint(10, 10));
    runner.MouseMove(window, BPoint(12, 11));
    // Crossing from left to right gives two events for one move: left hears "exited 60,11" and
    // right, which starts at x = 50, hears "entered 10,11".
    runner.MouseMove(window, BPoint(60, 11));
    runner.MouseMove(window, BPoint(150, 80));
    runner.MouseMove(window, BPoint(70, 20));
    runner.MouseLeave(window);
    ASSERT_TRUE(runner.WaitIdle());

    // Each view hears where the pointer went, in its own coordinates.
    EXPECT_EQ((Events{"entered 10,10", "inside 12,11", "exited 60,11"}), left->Events());
    // The exit at (150, 80) is reported as 100,80, outside the view's own frame. Leaving the
    // window brings no new position, so the last "exited" repeats 20,20.
    EXPECT_EQ((Events{"entered 10,11", "exited 100,80", "entered 20,20", "exited 20,20"}),
              right->Events());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(nullptr, window->LastMouseMovedView());
    window->Unlock();
}

TEST_F(InputTest, PressesGoToTheViewUnderThePointerInItsCoordinates)
{
    // In right's coordinates x = 60 becomes 10, and the secondary button shows as b2.
    runner.MouseDown(window, BPoint(60, 5), B_SECONDARY_MOUSE_BUTTON);
    runner.MouseUp(window, BPoint(61, 6));
    runner.DoubleClick(window, BPoint(20, 30));
    ASSERT_TRUE(runner.WaitIdle());

    // Keeps only the presses and releases, since the views also note other events. Here
    // rfind(text, 0) == 0 means that the event begins with the text.
    auto presses = [](Events events) {
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [](const std::string& e) {
                                        return e.rfind("down", 0) != 0 && e.rfind("up", 0) != 0;
                                    }),
                     events.end());
        return events;
    };
    // A double click arrives as two full presses, of which the second carries the click count 2.
    EXPECT_EQ((Events{"down 10,5 b2 c1", "up 11,6"}), presses(right->Events()));
    EXPECT_EQ((Events{"down 20,30 b1 c1", "up 20,30", "down 20,30 b1 c2", "up 20,30"}),
              presses(left->Events()));
}

TEST_F(InputTest, AViewThatTakesThePointerHearsOfItEverywhere)
{
    // Set before the press, so that the view asks for all pointer events while it handles
    // MouseDown.
    left->grab = true;
    runner.MouseDown(window, BPoint(10, 10));
    runner.MouseMove(window, BPoint(70, 10));
    runner.MouseMove(window, BPoint(80, 10));
    runner.MouseMove(window, BPoint(20, 10));
    runner.MouseUp(window, BPoint(75, 15));
    ASSERT_TRUE(runner.WaitIdle());

    EXPECT_EQ(
        (Events{"down 10,10 b1 c1", "exited 70,10", "outside 80,10", "entered 20,10", "up 75,15"}),
        left->Events());
    // While the pointer is taken, the view beneath it hears neither the moves nor the release.
    EXPECT_TRUE(right->Events().empty());
}

// A view whose MouseDown follows the pointer by polling, as editors do while a button is held.
class PollingView : public BView
{
public:
    explicit PollingView(BRect frame) : BView(frame, "polling", B_FOLLOW_NONE, B_WILL_DRAW) {}

    void MouseDown(BPoint) override
    {
        BPoint where;
        // Starts as pressed so that the loop polls at least once; from then on GetMouse supplies
        // the real state.
        uint32 buttons = 1;
        while (buttons != 0) {
            // Rests 20 ms between polls so that the loop does not keep a processor busy.
            snooze(20000);
            GetMouse(&where, &buttons, true);
            // Packs both coordinates into one atomic number, so the test never sees x from one
            // poll with y from another: (30, 10) becomes 30010.
            last = int32(where.x) * 1000 + int32(where.y);
            polls++;
        }
        done = true;
    }

    std::atomic<int32> last{0};
    std::atomic<int32> polls{0};
    std::atomic<bool> done{false};
};

TEST_F(InputTest, GetMouseSeesThePointerMoveWhileTheWindowPolls)
{
    // The view starts at y = 60 in the window, so 60 is taken from every y the polling reports.
    PollingView* view = new PollingView(BRect(0, 60, 99, 99));
    ASSERT_TRUE(window->Lock());
    window->AddChild(view);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    runner.MouseDown(window, BPoint(5, 65));
    // Waits until the loop is really running, so that the moves below fall into a MouseDown that
    // has not returned.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return view->polls > 0; }));
    runner.MouseMove(window, BPoint(30, 70));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return view->last == 30 * 1000 + 10; }));
    // Outside the view and the window too: the pointer is the window's while a button is held.
    runner.MouseMove(window, BPoint(250, 90));
    // The window is 200 pixels wide, so x = 250 is beyond it, and y = 90 is 30 in the view.
    EXPECT_TRUE(AppRunner::WaitFor([&] { return view->last == 250 * 1000 + 30; }));
    EXPECT_FALSE(view->done);
    runner.MouseUp(window, BPoint(250, 90));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return view->done.load(); }));
    // The window can become idle only because MouseDown has returned and its thread handles
    // messages again.
    EXPECT_TRUE(runner.WaitIdle());
}

TEST_F(InputTest, KeysGoToTheFocusWithTheirModifiers)
{
    ASSERT_TRUE(window->Lock());
    right->MakeFocus(true);
    EXPECT_TRUE(right->IsFocus());
    EXPECT_EQ(right, window->CurrentFocus());
    window->Unlock();
    // Drops the "focus" event from above, so the list holds keys only.
    right->Clear();

    // The last two bytes are one letter in UTF-8, which must arrive as a single key event.
    runner.Type(window, "aB\xc3\xa9");
    runner.PressKey(window, kKeyEnter);
    runner.PressKey(window, kKeyF1, B_SHIFT_KEY);
    ASSERT_TRUE(runner.WaitIdle());

    // The expected codes belong to the small letters: a capital B has the code of 'b' and differs
    // by its bytes and the shift modifier, m1.
    const std::string a = std::to_string(kKeyPrintable + 'a');
    const std::string b = std::to_string(kKeyPrintable + 'b');
    // The accented letter has no key code and reports 0. Enter sends a newline with code 16, and
    // F1 sends the byte 0x10 with code 2 and, here, shift.
    EXPECT_EQ((Events{"key a " + a + " m0", "key B " + b + " m1", "key \xc3\xa9 0 m0",
                      "key \n 16 m0", "key \x10 2 m1"}),
              right->Events());
    EXPECT_TRUE(left->Events().empty());
}

TEST_F(InputTest, TabWalksThroughTheNavigableViews)
{
    // Two views that Tab has to pass by: plain is not navigable, and hidden is navigable but
    // hidden. Only last joins left and right as a stop.
    InputView* plain = new InputView(BRect(0, 60, 9, 69), "plain");
    InputView* hidden = new InputView(BRect(10, 60, 19, 69), "hidden", B_NAVIGABLE);
    InputView* last = new InputView(BRect(20, 60, 29, 69), "last", B_NAVIGABLE);
    ASSERT_TRUE(window->Lock());
    window->AddChild(plain);
    window->AddChild(hidden);
    window->AddChild(last);
    hidden->Hide();
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());

    auto focus = [&] {
        // The focus changes on the window's thread, so it is read under the window's lock.
        window->Lock();
        BView* view = window->CurrentFocus();
        window->Unlock();
        return view;
    };
    // Nothing has the focus yet, so the first Tab goes to the first navigable view, and no view
    // notes the key.
    runner.PressKey(window, kKeyTab);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(left, focus());
    // Two steps, from left to right and from right to last, past the two views in between.
    runner.PressKey(window, kKeyTab);
    runner.PressKey(window, kKeyTab);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(last, focus());
    // From the last stop, Tab wraps round to the first; with shift, below, it wraps the other way.
    runner.PressKey(window, kKeyTab);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(left, focus());
    runner.PressKey(window, kKeyTab, B_SHIFT_KEY);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(last, focus());
    // The view that loses the focus hears of it.
    EXPECT_EQ((Events{"focus", "key \t 15 m0", "unfocus", "focus", "key \t 15 m1", "unfocus"}),
              left->Events());
}

// Counts its shortcut's message and leaves all others to the base class.
class ShortcutWindow : public BWindow
{
public:
    ShortcutWindow() : BWindow(BRect(10, 10, 109, 109), "Shortcuts", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'save')
            saves++;
        else
            BWindow::MessageReceived(message);
    }
    std::atomic<int32> saves{0};
};

TEST_F(InputTest, CtrlAndALetterIsAShortcut)
{
    ShortcutWindow* shortcuts = new ShortcutWindow;
    InputView* view = new InputView(BRect(0, 0, 49, 49), "typing");
    shortcuts->AddChild(view);
    // Registered with a capital letter and no extra modifiers, and set off below by Ctrl with a
    // small 's': Ctrl is implied and the letter's case does not matter.
    shortcuts->AddShortcut('S', 0, new BMessage('save'));
    view->MakeFocus(true);
    shortcuts->Show();
    ASSERT_TRUE(runner.WaitIdle());
    // Removes the "focus" event, so that only keys are compared.
    view->Clear();

    runner.Shortcut(shortcuts, 's');
    runner.Shortcut(shortcuts, 'x');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(1, shortcuts->saves.load());
    // A Ctrl key without a shortcut still reaches the focus view.
    EXPECT_EQ((Events{"key x " + std::to_string(kKeyPrintable + 'x') + " m2"}), view->Events());
}

TEST_F(InputTest, ThePointerShowsTheBlockTheApplicationSet)
{
    auto pointer = runner.Pointer();
    // A Be cursor block has 68 bytes: 4 of header, then 32 each for the image and its mask, at 16
    // by 16 pixels of one bit. The hand is what shows before any cursor is set.
    EXPECT_EQ(0, memcmp(pointer.data(), B_HAND_CURSOR, 68));
    be_app->SetCursor(B_I_BEAM_CURSOR);
    ASSERT_TRUE(runner.WaitIdle());
    pointer = runner.Pointer();
    EXPECT_EQ(0, memcmp(pointer.data(), B_I_BEAM_CURSOR, 68));
    // Both are 16 x 16, one bit deep, with hot spots inside.
    for (const unsigned char* block : {B_HAND_CURSOR, B_I_BEAM_CURSOR}) {
        EXPECT_EQ(16, block[0]);
        EXPECT_EQ(1, block[1]);
        EXPECT_LT(block[2], 16);
        EXPECT_LT(block[3], 16);
    }
}

TEST_F(InputTest, AModalWindowTakesAllInput)
{
    // The application-wide modal feel blocks the other windows of the application, not just one
    // parent.
    BWindow* modal = new BWindow(BRect(300, 300, 399, 349), "Alert", B_MODAL_WINDOW_LOOK,
                                 B_MODAL_APP_WINDOW_FEEL, 0);
    modal->Show();
    ASSERT_TRUE(runner.WaitIdle());
    left->Clear();

    runner.Click(window, BPoint(10, 10));
    // The close box is tried too: a blocked window must neither pass on clicks nor be closed.
    runner.CloseBox(window);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(left->Events().empty());
    EXPECT_NE(nullptr, runner.FindWindow("Input"));
    // The click brought the modal window back to the front.
    EXPECT_EQ(runner.NativeId(modal), runner.Screen().Order().front());
    // Even from the window manager's icon: a minimised one comes back.
    runner.Screen().Minimize(runner.NativeId(modal));
    ASSERT_TRUE(runner.WaitIdle());
    // Makes sure that the window really was minimised; otherwise the check after the click would
    // prove nothing.
    ASSERT_TRUE(runner.NativeState(modal).minimized);
    runner.Click(window, BPoint(10, 10));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(left->Events().empty());
    EXPECT_FALSE(runner.NativeState(modal).minimized);
    // front() on an empty list is undefined, so the test stops here if no window is on the screen.
    ASSERT_FALSE(runner.Screen().Order().empty());
    EXPECT_EQ(runner.NativeId(modal), runner.Screen().Order().front());

    // Quit() needs the window locked and ends it. The same click as before then reaches the view,
    // which shows that the block went with the modal window.
    ASSERT_TRUE(modal->Lock());
    modal->Quit();
    ASSERT_TRUE(runner.WaitIdle());
    runner.Click(window, BPoint(10, 10));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(left->Events().empty());
}

} // namespace

namespace {

// A view that keeps the drops made on it, a list of paths each.
class DropView : public BView
{
public:
    explicit DropView(BRect frame) : BView(frame, "drop", B_FOLLOW_NONE, B_WILL_DRAW) {}
    void MessageReceived(BMessage* message) override
    {
        // Only dropped messages are kept; anything else sent to the view is ignored.
        if (!message->WasDropped())
            return;
        std::vector<std::string> paths;
        entry_ref ref;
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
            paths.push_back(BPath(&ref).Path());
        std::lock_guard<std::mutex> guard(lock);
        // One entry per message, so files of one drop that arrived separately would show up as
        // several entries.
        drops.push_back(paths);
        where = message->DropPoint();
    }
    // Guards drops and where. There is no accessor, so a test takes this lock itself before it
    // reads them.
    std::mutex lock;
    std::vector<std::vector<std::string>> drops;
    BPoint where;
};

TEST_F(InputTest, FilesDroppedTogetherReachTheViewAsOneMessage)
{
    TempFolder folder;
    const std::string first = folder.Join("first.tals");
    const std::string second = folder.Join("second file.tals");
    TempFolder::WriteFile(first, "x");
    TempFolder::WriteFile(second, "y");
    DropView* view = new DropView(BRect(0, 60, 99, 99));
    ASSERT_TRUE(window->Lock());
    window->AddChild(view);
    window->Unlock();

    // A file that has gone by the time the drop arrives is left out of it.
    runner.Drop(window, BPoint(30, 70), {first, folder.Join("gone.tals"), second});
    ASSERT_TRUE(runner.WaitIdle());
    // A drop of nothing that exists is no drop at all.
    runner.Drop(window, BPoint(30, 70), {folder.Join("gone.tals")});
    ASSERT_TRUE(runner.WaitIdle());

    std::lock_guard<std::mutex> guard(view->lock);
    // One drop with two paths: the missing file is left out of the first drop, and the second drop
    // adds no entry.
    const std::vector<std::vector<std::string>> expected{{first, second}};
    EXPECT_EQ(expected, view->drops);
    // The drop point is in screen coordinates: the window's corner at (100, 100) plus (30, 70),
    // not a position in the view.
    EXPECT_EQ(BPoint(130, 170), view->where);
}

} // namespace
