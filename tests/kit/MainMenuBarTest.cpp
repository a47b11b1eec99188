// The main menu bar: its height from the menu font, enabling by command code, where items
// deliver, and the application icon item with and without an icon.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "kit/IconMenu.h"
#include "kit/MainMenuBar.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/testing/AppRunner.h"

namespace {

const unsigned long kAbout = 'SABT';
const unsigned long kHelp = 'Help';
const unsigned long kOpen = 'open';
const unsigned long kSave = 'save';
// Shared by two items, to show which of them a lookup by code reaches.
const unsigned long kTwin = 'twin';

// Keeps the commands (what codes of letters) that reach it.
class Recorder
{
public:
    // Called on a looper's thread while the test calls Commands from its own, so both take the
    // lock and Commands returns a copy.
    void Record(BMessage* message)
    {
        std::lock_guard<std::mutex> guard(fLock);
        fCommands.push_back(message->what);
    }
    std::vector<uint32> Commands()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fCommands;
    }

private:
    std::mutex fLock;
    std::vector<uint32> fCommands;
};

// Tells the test's codes from system messages by their first letter, which sits in the top byte:
// 'open' starts with 0x6f, above 'a' (0x61), while B_QUIT_REQUESTED starts with '_' (0x5f) and
// stays out. kAbout and kHelp start with capitals, which lie below 'a', so they are named one by
// one.
bool IsCommand(uint32 what)
{
    return what >= uint32('a') << 24 || what == kAbout || what == kHelp;
}

class RecordingApp : public BApplication
{
public:
    RecordingApp() : BApplication("application/x-vnd.test-main-menu-bar") {}
    void MessageReceived(BMessage* message) override
    {
        // What is not recorded must reach the base class, or system messages such as the quit
        // request would go unanswered.
        if (IsCommand(message->what))
            recorder.Record(message);
        else
            BApplication::MessageReceived(message);
    }
    Recorder recorder;
};

class RecordingWindow : public BWindow
{
public:
    RecordingWindow() : BWindow(BRect(100, 100, 399, 249), "Document", B_DOCUMENT_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (IsCommand(message->what))
            recorder.Record(message);
        else
            BWindow::MessageReceived(message);
    }
    Recorder recorder;
};

// Reads the whole record first so that its other settings survive. The size outlasts the test that
// sets it, so TearDown puts it back to 12.
void SetMenuFontSize(float size)
{
    menu_info info;
    get_menu_info(&info);
    info.font_size = size;
    set_menu_info(&info);
}

class MainMenuBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new RecordingApp; });
        app = static_cast<RecordingApp*>(runner.App());
    }

    void TearDown() override { SetMenuFontSize(12); }

    // A window holding a bar built as document windows build theirs.
    void Build()
    {
        window = new RecordingWindow;
        bar = new MainMenuBar(window, true, false);
        // Sends the items that follow to the icon menu, until AddMenu makes File the current one.
        // The last argument of AddMenuItem is the target: with null, as for the File items, the
        // command goes to the window.
        bar->MakeAppIconMenuCurrent();
        bar->AddMenuItem("About Tallis...", kAbout, 0, 0, be_app);
        bar->AddMenuItem("Help...", kHelp, 'H', 0, be_app);
        bar->AddSeparator();
        bar->AddMenuItem("Quit", B_QUIT_REQUESTED, 'Q', 0, be_app);
        bar->AddMenu("File");
        bar->AddMenuItem("Open", kOpen, 'O', 0, nullptr);
        bar->AddMenuItem("Save", kSave, 'S', 0, nullptr);
        bar->AddMenuItem("Twin one", kTwin, 0, 0, nullptr);
        bar->AddMenuItem("Twin two", kTwin, 0, 0, nullptr);
        window->AddChild(bar);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    AppRunner runner;
    RecordingApp* app = nullptr;
    RecordingWindow* window = nullptr;
    MainMenuBar* bar = nullptr;
};

TEST_F(MainMenuBarTest, TheHeightFollowsTheMenuFont)
{
    struct Case
    {
        float size;
        float height;
    };
    const Case cases[] = {{10, 15}, {11, 18}, {12, 18}, {13, 19}, {14, 20}, {16, 23}};
    for (const Case& each : cases) {
        // The size is set before the bar is built, and each size gets a new window and bar.
        SetMenuFontSize(each.size);
        BWindow* holder = new BWindow(BRect(50, 50, 249, 149), "Holder", B_TITLED_WINDOW, 0);
        MainMenuBar* menuBar = new MainMenuBar(holder, true, false);
        menuBar->AddMenu("File");
        holder->AddChild(menuBar);
        EXPECT_EQ(each.height, menuBar->MenuHeight()) << each.size;
        // The bar itself takes that height, so content laid out from one below it shows.
        EXPECT_EQ(each.height, menuBar->Frame().Height()) << each.size;
        EXPECT_EQ(199, menuBar->Frame().Width()) << each.size;
        holder->Quit();
    }
}

TEST_F(MainMenuBarTest, EnableAndDisableReachTheFirstItemOfTheCommandAnywhereInTheBar)
{
    Build();
    ASSERT_TRUE(window->Lock());
    EXPECT_STREQ("MainMenuBar", bar->Name());
    BMenuItem* about = bar->FindItem(uint32(kAbout));
    BMenuItem* save = bar->FindItem(uint32(kSave));
    // The twins share a code, so only the label tells them apart.
    BMenuItem* twinOne = bar->FindItem("Twin one");
    BMenuItem* twinTwo = bar->FindItem("Twin two");
    ASSERT_NE(nullptr, about);
    // About sits in the icon menu and Save in File, so the search has to go down into the
    // submenus. The code 'none' matches no item and must change nothing.
    bar->Disable(kAbout);
    bar->Disable(kSave);
    bar->Disable(kTwin);
    bar->Disable('none');
    EXPECT_FALSE(about->IsEnabled());
    EXPECT_FALSE(save->IsEnabled());
    EXPECT_FALSE(twinOne->IsEnabled());
    EXPECT_TRUE(twinTwo->IsEnabled());
    EXPECT_TRUE(bar->FindItem(uint32(kOpen))->IsEnabled());
    bar->Enable(kSave);
    bar->Enable('none');
    EXPECT_TRUE(save->IsEnabled());
    EXPECT_FALSE(about->IsEnabled());
    window->Unlock();
}

TEST_F(MainMenuBarTest, ItemsDeliverToTheWindowUnlessTargetedElsewhere)
{
    Build();
    // The shortcuts were given as capitals and are typed here in lower case. Comparing the whole
    // lists below also shows that neither command reached the other receiver.
    runner.Shortcut(window, 'o');
    runner.Shortcut(window, 'h');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(std::vector<uint32>{uint32(kOpen)}, window->recorder.Commands());
    EXPECT_EQ(std::vector<uint32>{uint32(kHelp)}, app->recorder.Commands());
}

TEST_F(MainMenuBarTest, TheIconMenuChoosesFromTheApplicationsMenu)
{
    Build();
    ASSERT_TRUE(window->Lock());
    BMenuItem* icon = bar->ItemAt(0);
    ASSERT_NE(nullptr, icon->Submenu());
    // Without an icon the item shows its label.
    EXPECT_STREQ("#", icon->Label());
    // About, Help, the separator and Quit.
    EXPECT_EQ(4, icon->Submenu()->CountItems());
    // Copied under the lock, which is released before the click because the window's own thread
    // has to handle it.
    const BRect title = icon->Frame();
    window->Unlock();
    runner.Dump(window, "main-menu-bar.png");

    runner.Click(window, BPoint((title.left + title.right) / 2, 8));
    ASSERT_TRUE(runner.WaitIdle());
    // The open menu is a window of its own, found by the menu's name.
    BWindow* popup = runner.FindWindow("#");
    ASSERT_NE(nullptr, popup);
    runner.Dump(popup, "main-menu-icon-menu.png");
    ASSERT_TRUE(window->Lock());
    // The frame is in the coordinates of the item's menu, which the popup shares, so its middle
    // height can be clicked as it is.
    const BRect about = bar->FindItem(uint32(kAbout))->Frame();
    window->Unlock();
    runner.Click(popup, BPoint(40, (about.top + about.bottom) / 2));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(std::vector<uint32>{uint32(kAbout)}, app->recorder.Commands());
    EXPECT_TRUE(window->recorder.Commands().empty());
}

TEST_F(MainMenuBarTest, TheIconIsDrawnOverTheBar)
{
    // A red top row, a black left column, transparent elsewhere.
    const uint8 red = BScreen().IndexForColor(255, 0, 0);
    const uint8 black = BScreen().IndexForColor(0, 0, 0);
    struct Case
    {
        float size;
        int32 top;
    };
    // The icon sits ((height - 15) / 2) - 1 below the bar's top, 8 from its left.
    const Case cases[] = {{13, 1}, {16, 3}};
    for (const Case& each : cases) {
        SetMenuFontSize(each.size);
        BBitmap* icon = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
        uint8* bits = static_cast<uint8*>(icon->Bits());
        // Row 0 is decided first, so the corner is red and the black column starts at row 1. Rows
        // are stepped by BytesPerRow, which may be more than the 16 pixels.
        for (int32 y = 0; y < 16; y++) {
            for (int32 x = 0; x < 16; x++)
                bits[y * icon->BytesPerRow() + x] = y == 0   ? red
                                                    : x == 0 ? black
                                                             : B_TRANSPARENT_MAGIC_CMAP8;
        }
        BWindow* holder = new BWindow(BRect(50, 50, 249, 149), "Icon", B_TITLED_WINDOW, 0);
        // In Build, which passes true, item 0 is the bar's own icon menu; here the test puts its
        // IconMenu there.
        MainMenuBar* menuBar = new MainMenuBar(holder, false, false);
        menuBar->AddItem(new IconMenu(new BMenu("#"), icon), 0);
        menuBar->AddMenu("File");
        holder->AddChild(menuBar);
        holder->Show();
        ASSERT_TRUE(runner.WaitIdle());
        runner.Dump(holder, "main-menu-bar-icon.png");
        // Sampled to the right of the icon, which covers x 8 to 23, as the colour to expect where
        // the icon is absent or transparent.
        const uint32 barColour = runner.Pixel(holder, 30, 1);
        // With top 1 the icon covers rows 1 to 16. The probes find red at both ends of its first
        // row, the bar just above and just left of it, black at the foot of its left column, and
        // the bar again through the transparent pixels at x 9 and 16.
        EXPECT_EQ(0xffff0000u, runner.Pixel(holder, 8, each.top)) << each.size;
        EXPECT_EQ(0xffff0000u, runner.Pixel(holder, 23, each.top)) << each.size;
        EXPECT_EQ(barColour, runner.Pixel(holder, 8, each.top - 1)) << each.size;
        EXPECT_EQ(barColour, runner.Pixel(holder, 7, each.top)) << each.size;
        EXPECT_EQ(0xff000000u, runner.Pixel(holder, 8, each.top + 15)) << each.size;
        EXPECT_EQ(barColour, runner.Pixel(holder, 9, each.top + 15)) << each.size;
        EXPECT_EQ(barColour, runner.Pixel(holder, 16, each.top + 8)) << each.size;
        // This holder has been shown and runs on its own thread, so it is locked before Quit.
        ASSERT_TRUE(holder->Lock());
        holder->Quit();
    }
}

} // namespace
