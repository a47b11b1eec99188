// Menus: a click on a title opens its menu as a popup window, items are chosen by the pointer,
// the keys and their shortcuts, disabled items refuse, and a click elsewhere closes the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/testing/AppRunner.h"

namespace {

// Builds a window with a menu bar and plays mouse and keyboard input at it through the runner,
// then checks which popup windows exist, what they paint and which commands reach the window.
// Input goes in from the test, WaitIdle lets the application work it off, and only then are
// results read. A chosen item sends its message to the window, which stores the command and index
// behind a mutex for the test to copy out. Menu objects are touched with the window locked, and
// the lock is released before waiting. The last test leaves menus aside and follows wheel turns to
// a view or to the window.
const uint32 kOpen = 'open';
const uint32 kSave = 'save';
const uint32 kClose = 'clos';
const uint32 kQuit = 'quit';
const uint32 kUndo = 'undo';
const uint32 kPrint = 'prnt';
const uint32 kDeep = 'deep';

// A view that counts the presses it receives.
class Pane : public BView
{
public:
    Pane(BRect frame) : BView(frame, "pane", B_FOLLOW_ALL, B_WILL_DRAW) {}
    void MouseDown(BPoint) override { downs++; }
    int32 downs = 0;
};

// A window that keeps the commands its menus send, with their index.
class MenuWindowUnderTest : public BWindow
{
public:
    MenuWindowUnderTest() : BWindow(BRect(100, 100, 499, 299), "Menus", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        // The commands here start with a lower-case letter, which sits in the top byte: 'open' is
        // 0x6f70656e, above 'a' << 24, which is 0x61000000. Smaller codes go to BWindow so that
        // its ordinary messages still work and stay out of the record. A new test command that
        // began with a capital letter would never be recorded.
        if (message->what < 'a' << 24) {
            BWindow::MessageReceived(message);
            return;
        }
        EXPECT_TRUE(message->HasInt64("when"));
        EXPECT_TRUE(message->HasPointer("source"));
        // The window's thread appends here while the test's thread reads, so both vectors change
        // under one lock and stay equally long.
        std::lock_guard<std::mutex> guard(lock);
        commands.push_back(message->what);
        // The -1 marks a message without an index, which no item position can equal.
        indices.push_back(message->GetInt32("index", -1));
    }

    // Returns a copy made under the lock, so the caller can compare it while further messages
    // arrive.
    std::vector<uint32> Commands()
    {
        std::lock_guard<std::mutex> guard(lock);
        return commands;
    }
    std::vector<int32> Indices()
    {
        std::lock_guard<std::mutex> guard(lock);
        return indices;
    }

    // Public because tests with several cases take it themselves to empty the commands between
    // cases.
    std::mutex lock;
    std::vector<uint32> commands;
    std::vector<int32> indices;
};

typedef std::vector<uint32> Commands;

// The window holds File (Open, Save, a separator, Close, Quit) and Edit (Undo, Print, the submenu
// More with Deep). Tests count on this order for indices and for the path of the arrow keys, so a
// new item shifts their expected values.
class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application has to run before the first window is made, as a BWindow needs a
        // BApplication.
        runner.Start([] { return new BApplication("application/x-vnd.test-menu"); });
        window = new MenuWindowUnderTest;
        bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
        BMenu* file = new BMenu("File");
        file->AddItem(new BMenuItem("Open", new BMessage(kOpen), 'o'));
        // Kept in a member because the tests need one item that is known to be disabled.
        file->AddItem(save = new BMenuItem("Save", new BMessage(kSave), 's'));
        file->AddSeparatorItem();
        file->AddItem(new BMenuItem("Close", new BMessage(kClose), 'w'));
        // The capital letter does not ask for Shift; only the modifier argument does, as with
        // Print below.
        file->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q'));
        bar->AddItem(file);
        BMenu* edit = new BMenu("Edit");
        edit->AddItem(new BMenuItem("Undo", new BMessage(kUndo), 'z'));
        edit->AddItem(new BMenuItem("Print", new BMessage(kPrint), 'P', B_SHIFT_KEY));
        BMenu* more = new BMenu("More");
        more->AddItem(new BMenuItem("Deep", new BMessage(kDeep)));
        edit->AddItem(more);
        bar->AddItem(edit);
        save->SetEnabled(false);
        window->AddChild(bar);
        // Starts at row 40, well below the bar, which ends at row 18. A click at (300, 100)
        // therefore lands here and is counted unless a menu takes it.
        pane = new Pane(BRect(0, 40, 399, 199));
        window->AddChild(pane);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The middle of an item, in its menu's coordinates (a bar's are its window's).
    BPoint Middle(const char* label)
    {
        // This has to be an EXPECT: a failed ASSERT returns without a value, which a function
        // returning a BPoint cannot do.
        EXPECT_TRUE(window->Lock());
        // The search goes down into submenus, so "Deep" is found from the bar. A label must exist
        // and be unique across the menus, as the result is used directly.
        BMenuItem* item = bar->FindItem(label);
        const BRect frame = item->Frame();
        window->Unlock();
        // Cut to a whole pixel: edges that add up to 19 give 9, not 9.5.
        return BPoint(float(int32((frame.left + frame.right) / 2)),
                      float(int32((frame.top + frame.bottom) / 2)));
    }

    // The shown popup of the menu, or null.
    BWindow* Popup(const char* name)
    {
        // A popup carries its menu's name as window title. Being found is not enough here, it must
        // be on screen too; tests that want it gone altogether ask FindWindow directly.
        BWindow* popup = runner.FindWindow(name);
        return popup != nullptr && runner.NativeState(popup).shown ? popup : nullptr;
    }

    // The menu must be closed beforehand, since a click on the title of an open menu closes it. A
    // failed ASSERT ends only this helper, not the test that called it.
    void Open(const char* title)
    {
        runner.Click(window, Middle(title));
        ASSERT_TRUE(runner.WaitIdle());
        ASSERT_NE(nullptr, Popup(title));
    }

    AppRunner runner;
    MenuWindowUnderTest* window;
    BMenuBar* bar;
    BMenuItem* save;
    Pane* pane;
};

TEST_F(MenuTest, TheBarSpansTheWindowAndIsItsKeyMenuBar)
{
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(bar, window->KeyMenuBar());
    // The bar was made with an empty rectangle, so this width comes from the window. Rectangles
    // include both edges: 100 to 499 is 400 pixels, a width of 399.
    EXPECT_EQ(399, bar->Frame().Width());
    // The default menu font is 12 pixels.
    EXPECT_EQ(18, bar->Frame().Height());
    window->Unlock();
}

TEST_F(MenuTest, AClickOnATitleOpensTheMenuUnderItAndAClickOnAnItemChoosesIt)
{
    Open("File");
    BWindow* popup = Popup("File");
    ASSERT_TRUE(window->Lock());
    const BRect title = bar->FindItem("File")->Frame();
    window->Unlock();
    const HeadlessBackend::WindowState state = runner.NativeState(popup);
    // The bar begins at the window's left edge, so the title's left side only needs the window's
    // screen position of 100 added.
    EXPECT_EQ(100 + int32(title.left), state.setup.x);
    // A bar height of 18 covers 19 rows, so the popup starts on the first row below it, at 119 on
    // the screen.
    EXPECT_EQ(100 + 19, state.setup.y);
    // The window keeps the focus while a menu is open, which is why the key tests send their keys
    // to the window and not to the popup.
    EXPECT_FALSE(state.setup.acceptsFocus);
    runner.Dump(window, "menu-bar.png");
    runner.Dump(popup, "menu-file.png");

    runner.Click(popup, Middle("Close"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Commands{kClose}, window->Commands());
    // The separator counts as a position: Open is 0, Save 1, the separator 2 and Close 3.
    EXPECT_EQ(std::vector<int32>{3}, window->Indices());
    EXPECT_EQ(nullptr, runner.FindWindow("File"));
}

TEST_F(MenuTest, TheItemUnderThePointerIsHighlighted)
{
    Open("File");
    BWindow* popup = Popup("File");
    const BPoint open = Middle("Open");
    // Column 4 lies left of the label, which starts at 22, so the sample shows background and not
    // text.
    const uint32 plain = runner.Pixel(popup, 4, int32(open.y));
    runner.MouseMove(popup, open);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_NE(plain, runner.Pixel(popup, 4, int32(open.y)));
    // Pixels are alpha, red, green, blue from the top byte down, so this is opaque with red 0,
    // green 0x60 and blue 0xc8.
    EXPECT_EQ(0xff0060c8u, runner.Pixel(popup, 4, int32(open.y)));
    runner.Dump(popup, "menu-file-highlight.png");
}

TEST_F(MenuTest, EscapeClosesTheMenu)
{
    Open("File");
    runner.PressKey(window, kKeyEscape);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(nullptr, runner.FindWindow("File"));
    EXPECT_TRUE(window->Commands().empty());
}

TEST_F(MenuTest, AClickOutsideClosesTheMenuAndGoesNoFurther)
{
    Open("File");
    runner.Click(window, BPoint(300, 100));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(nullptr, runner.FindWindow("File"));
    // The first click was spent on closing the menu. The same click again, with no menu open,
    // shows that the point does belong to the pane.
    EXPECT_EQ(0, pane->downs);
    runner.Click(window, BPoint(300, 100));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(1, pane->downs);
}

TEST_F(MenuTest, TheMenuClosesWhenItsWindowIsDeactivated)
{
    // Placed from x = 600, clear of the menu window that ends at 499, so a click on one cannot hit
    // the other.
    BWindow* other = new BWindow(BRect(600, 100, 699, 199), "Other", B_TITLED_WINDOW, 0);
    other->Show();
    ASSERT_TRUE(runner.WaitIdle());
    // Makes the menu's window the active one, so that the later click on the other window really
    // takes activation away from it.
    runner.Click(window, BPoint(300, 100));
    Open("File");
    runner.Click(other, BPoint(50, 50));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(nullptr, runner.FindWindow("File"));
}

// The darkest pixel of a rectangle of a window (its red, green and blue summed).
int32 Darkest(AppRunner& runner, BWindow* window, BRect rect)
{
    // Starts at white, 765, the largest sum there is; a rectangle without pixels would return it
    // unchanged.
    int32 darkest = 3 * 255;
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
            const uint32 pixel = runner.Pixel(window, x, y);
            darkest = std::min(
                darkest, int32(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)));
        }
    }
    return darkest;
}

TEST_F(MenuTest, ADisabledItemIsGreyAndCannotBeChosen)
{
    Open("File");
    BWindow* popup = Popup("File");
    ASSERT_TRUE(window->Lock());
    // Frames are copied under the lock and used after it is released, because the pixels are read
    // without holding the window.
    const BRect saveFrame = save->Frame();
    const BRect openFrame = bar->FindItem("Open")->Frame();
    window->Unlock();
    // Black text where it is enabled; nothing darker than the disabled grey where it is not.
    EXPECT_LT(Darkest(runner, popup, openFrame), 100);
    // The limit is 420, the sum of a grey with 140 in each channel; the enabled text above has to
    // fall below 100.
    EXPECT_GE(Darkest(runner, popup, saveFrame), 3 * 140);

    runner.Click(popup, Middle("Save"));
    runner.Shortcut(window, 's');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(window->Commands().empty());
    // The click on it left the menu open; the shortcut closed it.
    runner.Shortcut(window, 's');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(window->Commands().empty());
    EXPECT_EQ(nullptr, runner.FindWindow("File"));
}

TEST_F(MenuTest, CtrlAndALetterChoosesAnItemWithoutOpeningItsMenu)
{
    // Case and Shift are separate. Quit was given 'Q' without a modifier, so plain q chooses it
    // and Shift with Q does not; Print asks for B_SHIFT_KEY, so plain p does nothing.
    struct Case
    {
        char letter;
        uint32 modifiers;
        Commands expected;
    };
    // clang-format off
    const Case cases[] = {
        {'q', 0, {kQuit}},
        {'Q', B_SHIFT_KEY, {}},
        {'p', 0, {}},
        {'p', B_SHIFT_KEY, {kPrint}},
        {'w', 0, {kClose}},
    };
    // clang-format on
    const int32 windows = runner.CountWindows();
    for (const Case& each : cases) {
        window->lock.lock();
        window->commands.clear();
        window->lock.unlock();
        runner.Shortcut(window, each.letter, each.modifiers);
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(each.expected, window->Commands()) << each.letter << " " << each.modifiers;
        // Counted once the application is idle, so a popup left behind by the shortcut would show
        // as one window too many.
        EXPECT_EQ(windows, runner.CountWindows());
    }
}

// The leftmost and rightmost columns of dark text in a rectangle of a window.
void InkColumns(AppRunner& runner, BWindow* window, BRect rect, int32* left, int32* right)
{
    *left = 100000;
    *right = -1;
    // Without any dark pixel the results stay at 100000 and -1, which makes the caller's width
    // hugely negative and fails its check instead of passing by chance.
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
            const uint32 pixel = runner.Pixel(window, x, y);
            // Dark means a sum below 384, an average under 128 per channel. Soft edges of letters
            // may be lighter than that, hence the few pixels of tolerance in the caller.
            if (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) < 3 * 128) {
                *left = std::min(*left, x);
                *right = std::max(*right, x);
            }
        }
    }
}

TEST_F(MenuTest, ItemsShowTheirShortcutsRightAligned)
{
    Open("Edit");
    BWindow* popup = Popup("Edit");
    runner.Dump(popup, "menu-edit.png");
    struct Case
    {
        const char* label;
        const char* text;
    };
    // The item's letter is shown as a capital even where it was given in lower case, as 'z' was,
    // and Shift is written before Ctrl.
    const Case cases[] = {{"Undo", "Ctrl+Z"}, {"Print", "Shift+Ctrl+P"}};
    for (const Case& each : cases) {
        ASSERT_TRUE(window->Lock());
        BMenu* menu = bar->FindItem(each.label)->Menu();
        BRect frame = bar->FindItem(each.label)->Frame();
        const float width = menu->StringWidth(each.text);
        const float labelEnd = 22 + menu->StringWidth(each.label);
        window->Unlock();
        // The search starts 4 pixels past the end of the label, so that only the shortcut's ink is
        // measured.
        frame.left = labelEnd + 4;
        int32 left, right;
        InkColumns(runner, popup, frame, &left, &right);
        // The text ends where every shortcut ends, and is as wide as its text.
        EXPECT_NEAR(frame.right - 12, right, 2) << each.text;
        EXPECT_NEAR(width, right - left + 1, 3) << each.text;
    }
}

TEST_F(MenuTest, ASubmenuOpensBesideItsItemAndItsItemCanBeChosen)
{
    Open("Edit");
    BWindow* edit = Popup("Edit");
    // Moving onto the item is enough to open its submenu; no click is made.
    runner.MouseMove(edit, Middle("More"));
    ASSERT_TRUE(runner.WaitIdle());
    BWindow* more = Popup("More");
    ASSERT_NE(nullptr, more);
    // The submenu starts at the first column right of its parent, with neither gap nor overlap.
    EXPECT_EQ(runner.NativeState(edit).setup.x + runner.NativeState(edit).setup.width,
              runner.NativeState(more).setup.x);
    runner.MouseMove(more, Middle("Deep"));
    runner.Click(more, Middle("Deep"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Commands{kDeep}, window->Commands());
    // A choice in the submenu closes the whole chain, the parent popup included.
    EXPECT_EQ(nullptr, runner.FindWindow("More"));
    EXPECT_EQ(nullptr, runner.FindWindow("Edit"));

    ASSERT_TRUE(window->Lock());
    EXPECT_STREQ("Deep", bar->FindItem(kDeep)->Label());
    EXPECT_EQ(bar->FindItem("Deep"), bar->FindItem(kDeep));
    EXPECT_EQ(bar->FindItem("More")->Submenu(), bar->FindItem(kDeep)->Menu());
    // An unknown command gives null. The cast gives the literal, an int by itself, the type of a
    // command.
    EXPECT_EQ(nullptr, bar->FindItem(uint32('none')));
    window->Unlock();
}

TEST_F(MenuTest, AnEmptySubmenuOpensAndOneTakenAwayWhileOpenCloses)
{
    ASSERT_TRUE(window->Lock());
    bar->FindItem("Edit")->Submenu()->AddItem(new BMenu("Recent"));
    window->Unlock();
    Open("Edit");
    runner.MouseMove(Popup("Edit"), Middle("Recent"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_NE(nullptr, Popup("Recent"));

    runner.MouseMove(Popup("Edit"), Middle("More"));
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_NE(nullptr, Popup("More"));
    // Whoever changes a menu while it shows finds it closed, and nothing points at what went.
    ASSERT_TRUE(window->Lock());
    BMenu* edit = bar->FindItem("Edit")->Submenu();
    // RemoveItem hands the item back to the caller, who then has to delete it. This is done while
    // the submenu of that very item is on screen.
    delete edit->RemoveItem(edit->IndexOf(bar->FindItem("More")));
    // This item is deleted while still in its menu and takes itself out, as the count at the end
    // shows.
    delete bar->FindItem("Recent");
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(nullptr, Popup("More"));
    EXPECT_EQ(nullptr, Popup("Edit"));
    // Opening the menu again shows that it still works after losing two items, one of which had
    // its submenu open.
    Open("Edit");
    runner.PressKey(window, kKeyEscape);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(nullptr, Popup("Edit"));
    ASSERT_TRUE(window->Lock());
    // Three items plus Recent made four; without More and Recent, Undo and Print remain.
    EXPECT_EQ(2, bar->FindItem("Edit")->Submenu()->CountItems());
    window->Unlock();
}

TEST_F(MenuTest, TheKeysMoveThroughAnOpenMenu)
{
    struct Case
    {
        // A menu opened by a click has nothing highlighted, and movement wraps at both ends. Down,
        // Up, Up goes to Open, round to Quit, then to Close. Left from File wraps to Edit with
        // Undo highlighted, so Down reaches Print. Right, Up, Right goes to Undo, round to More,
        // then into Deep.
        std::vector<int32> keys;
        Commands expected;
    };
    // clang-format off
    const Case cases[] = {
        {{kKeyDown, kKeyEnter}, {kOpen}},
        // Down skips the disabled item and the separator.
        {{kKeyDown, kKeyDown, kKeyEnter}, {kClose}},
        {{kKeyUp, kKeyEnter}, {kQuit}},
        {{kKeyDown, kKeyUp, kKeyUp, kKeyEnter}, {kClose}},
        // Right goes to the next menu, with its first item highlighted.
        {{kKeyRight, kKeyEnter}, {kUndo}},
        {{kKeyLeft, kKeyDown, kKeyEnter}, {kPrint}},
        // Into a submenu and its first item.
        {{kKeyRight, kKeyUp, kKeyRight, kKeyEnter}, {kDeep}},
    };
    // clang-format on
    for (const Case& each : cases) {
        window->lock.lock();
        window->commands.clear();
        window->lock.unlock();
        // Opened afresh for each case, which works because the Enter that ends the case before has
        // closed it.
        Open("File");
        for (int32 key : each.keys)
            runner.PressKey(window, key);
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(each.expected, window->Commands()) << each.keys.size();
        EXPECT_EQ(nullptr, runner.FindWindow("File"));
        EXPECT_EQ(nullptr, runner.FindWindow("Edit"));
    }
}

TEST_F(MenuTest, F10OpensTheFirstMenuWithItsFirstItemHighlighted)
{
    runner.PressKey(window, kKeyF1 + 9);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_NE(nullptr, Popup("File"));
    // Enter alone chooses Open here, whereas after a click on the title it takes a Down first.
    runner.PressKey(window, kKeyEnter);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Commands{kOpen}, window->Commands());
    EXPECT_EQ(nullptr, Popup("File"));
}

TEST_F(MenuTest, PressingATitleAndReleasingOverAnItemChoosesIt)
{
    const BPoint title = Middle("File");
    runner.MouseMove(window, title);
    runner.MouseDown(window, title);
    ASSERT_TRUE(runner.WaitIdle());
    BWindow* popup = Popup("File");
    ASSERT_NE(nullptr, popup);
    // The pressed window keeps the pointer while the button is held.
    const BPoint quit = Middle("Quit");
    // Turns a point in the popup into one in the window: the popup's screen position, less the
    // window's 100, plus the point. With the popup at y = 119 that adds 19 to the item's y.
    const BPoint there(runner.NativeState(popup).setup.x - 100 + quit.x,
                       runner.NativeState(popup).setup.y - 100 + quit.y);
    // The drag stops 30 pixels higher on its way, so that the highlight has to follow the pointer
    // before the release.
    runner.MouseMove(window, BPoint(there.x, there.y - 30));
    runner.MouseMove(window, there);
    runner.MouseUp(window, there);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Commands{kQuit}, window->Commands());
    EXPECT_EQ(nullptr, runner.FindWindow("File"));
}

TEST_F(MenuTest, ThePointerMovesTheOpenMenuAlongTheBar)
{
    Open("File");
    // With a menu open, moving over another title switches to it; no button is pressed.
    runner.MouseMove(window, Middle("Edit"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_NE(nullptr, Popup("Edit"));
    EXPECT_EQ(nullptr, runner.FindWindow("File"));
    // A click on the open title closes it.
    runner.Click(window, Middle("Edit"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(nullptr, runner.FindWindow("Edit"));
}

TEST_F(MenuTest, ADisabledMenuDoesNotOpen)
{
    ASSERT_TRUE(window->Lock());
    bar->FindItem("Edit")->Submenu()->SetEnabled(false);
    // Only the menu was disabled, yet its items report themselves disabled as well, which is what
    // makes the shortcut below refuse.
    EXPECT_FALSE(bar->FindItem("Undo")->IsEnabled());
    window->Unlock();
    runner.Click(window, Middle("Edit"));
    runner.Shortcut(window, 'z');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(nullptr, runner.FindWindow("Edit"));
    EXPECT_TRUE(window->Commands().empty());
}

TEST_F(MenuTest, ARadioMenuMarksTheChosenItem)
{
    ASSERT_TRUE(window->Lock());
    BMenu* edit = bar->FindItem("Edit")->Submenu();
    edit->SetRadioMode(true);
    // Marked first so that the test sees the mark move to Print, not merely appear there.
    bar->FindItem("Undo")->SetMarked(true);
    window->Unlock();
    runner.Shortcut(window, 'p', B_SHIFT_KEY);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(bar->FindItem("Print"), edit->FindMarked());
    EXPECT_FALSE(bar->FindItem("Undo")->IsMarked());
    window->Unlock();
}

// A view that keeps the wheel's turns it receives.
class WheelView : public BView
{
public:
    WheelView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}
    // A wheel turn is recorded and not passed to BView, so it ends here and the window does not
    // get it as well.
    void MessageReceived(BMessage* message) override
    {
        if (message->what == B_MOUSE_WHEEL_CHANGED)
            turns.push_back(message->GetFloat("be:wheel_delta_y", 0));
        else
            BView::MessageReceived(message);
    }
    // Has no lock of its own: it is filled while the window handles messages and read with the
    // window locked.
    std::vector<float> turns;
};

class WheelWindow : public BWindow
{
public:
    WheelWindow() : BWindow(BRect(100, 100, 299, 199), "Wheel", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == B_MOUSE_WHEEL_CHANGED)
            turns.push_back(message->GetFloat("be:wheel_delta_y", 0));
        else
            BWindow::MessageReceived(message);
    }
    std::vector<float> turns;
};

TEST(WheelRoutingTest, TheWheelGoesToTheViewUnderThePointerOrElseToTheWindow)
{
    AppRunner runner;
    runner.Start([] { return new BApplication("application/x-vnd.test-wheel"); });
    WheelWindow* window = new WheelWindow;
    WheelView* left = new WheelView(BRect(0, 0, 49, 49), "left");
    WheelView* right = new WheelView(BRect(60, 0, 109, 49), "right");
    window->AddChild(left);
    window->AddChild(right);
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());

    // The three turns differ in value, so one sent to the wrong place shows in the comparison.
    // (80, 20) is in the right view, (10, 10) in the left, and (150, 80) in neither, which leaves
    // the window.
    runner.MouseMove(window, BPoint(80, 20));
    runner.Wheel(window, 2);
    runner.MouseMove(window, BPoint(10, 10));
    runner.Wheel(window, -1);
    runner.MouseMove(window, BPoint(150, 80));
    runner.Wheel(window, 3);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(std::vector<float>{-1}, left->turns);
    EXPECT_EQ(std::vector<float>{2}, right->turns);
    EXPECT_EQ(std::vector<float>{3}, window->turns);
    window->Unlock();
}

} // namespace
