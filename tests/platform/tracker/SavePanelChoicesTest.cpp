// The choices a save panel offers under its name: a menu of kinds of file that changes the
// name's extension, entries that follow the menu, and the reply that carries them.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/BWindow.h"
#include "platform/storage/entry_paths.h"
#include "platform/testing/AppRunner.h"
#include "platform/tracker/BFilePanel.h"
#include "tests/platform/tracker/FolderTree.h"

namespace {

// Drives a real save panel inside a running application and checks what it shows and what it
// sends. SetUp opens the panel on a scratch folder with a format menu and two text entries that
// follow it. The tests choose menu items, set a name and press Enter, then read the reply that
// ReplyApp has stored. The panel works through messages, so the helpers wait for the application
// to be idle after an action before anything is read.
const uint32 kSaved = 'PANS';

class ReplyApp : public BApplication
{
public:
    ReplyApp() : BApplication("application/x-vnd.test-save-choices") {}
    void MessageReceived(BMessage* message) override
    {
        // The test polls Replies() while messages arrive here, so both sides take the lock.
        // Nothing is passed on to the base class: whatever reaches this method counts as a reply.
        std::lock_guard<std::mutex> guard(fLock);
        fReplies.push_back(*message);
    }
    std::vector<BMessage> Replies()
    {
        std::lock_guard<std::mutex> guard(fLock);
        // A copy, so the caller can go through it after the lock is released.
        return fReplies;
    }

private:
    std::mutex fLock;
    std::vector<BMessage> fReplies;
};

class SavePanelChoicesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        runner.Start([] { return new ReplyApp; });
        tree.Folder("Old theme");
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(tree.Path().c_str(), &ref), B_OK);
        BMessage message(kSaved);
        panel = new BFilePanel(B_SAVE_PANEL, nullptr, &ref, B_FILE_NODE, false, &message);
        BFilePanel::SaveChoice format;
        format.name = "format";
        format.label = "Format:";
        format.options = {"PNG", "Xcursor", "Cursor theme", "Windows animated cursor"};
        // Matched to options by index: option 3 gives "ani", while an empty string means that the
        // name carries no extension.
        format.extensions = {"png", "", "", "ani"};
        // Index 2 is "Cursor theme", which is saved as a folder and not as a file.
        format.folderOptions = {2};
        panel->AddSaveChoice(format);
        BFilePanel::SaveChoice sizes;
        sizes.name = "sizes";
        sizes.label = "Sizes:";
        // Names the choice to follow; textForOption then has one text for each of that menu's
        // options, in the same order.
        sizes.menu = "format";
        sizes.textForOption = {"32", "16, 32, 48, 64", "16, 32, 48, 64", "32"};
        panel->AddSaveChoice(sizes);
        BFilePanel::SaveChoice delay;
        delay.name = "delay";
        delay.label = "Delay (ms):";
        delay.menu = "format";
        // An empty text means that the entry does not apply: it cannot be edited and is left out
        // of the reply. Only option 3 has a delay.
        delay.textForOption = {"", "", "", "100"};
        panel->AddSaveChoice(delay);
        panel->SetSaveText("arrow.png");
        panel->Show();
        ASSERT_TRUE(runner.WaitIdle());
        window = panel->Window();
    }
    // Runs before the fixture's members are destroyed, so the runner still exists when the panel
    // goes.
    void TearDown() override { delete panel; }
    ReplyApp* App() { return static_cast<ReplyApp*>(runner.App()); }

    // Chooses the option of the format menu as a click on its item does.
    void Choose(const char* option)
    {
        window->Lock();
        BMenuBar* bar = static_cast<BMenuBar*>(runner.FindView(window, "format"));
        BMenuItem* item = bar != nullptr ? bar->FindItem(option) : nullptr;
        ASSERT_NE(item, nullptr) << option;
        item->Invoke();
        // Unlocked before the wait, since the window's own thread needs this lock to handle the
        // message.
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
    }
    std::string Text(const char* view)
    {
        window->Lock();
        BTextView* text = static_cast<BTextView*>(runner.FindView(window, view));
        // "?" sets a missing view apart from one whose text is empty.
        const std::string shown = text != nullptr ? text->Text() : "?";
        window->Unlock();
        return shown;
    }
    bool Editable(const char* view)
    {
        window->Lock();
        BTextView* text = static_cast<BTextView*>(runner.FindView(window, view));
        const bool editable = text != nullptr && text->IsEditable();
        window->Unlock();
        return editable;
    }
    BMessage SaveAs(const char* name)
    {
        // Counted first, so that a second save in one test waits for its own reply: with one
        // stored already, it waits for two.
        const size_t before = App()->Replies().size();
        panel->SetSaveText(name);
        // The name has to be in place before Enter is pressed, or the old one could be saved.
        EXPECT_TRUE(runner.WaitIdle());
        runner.PressKey(window, kKeyEnter);
        EXPECT_TRUE(AppRunner::WaitFor([&] { return App()->Replies().size() == before + 1; }));
        const std::vector<BMessage> replies = App()->Replies();
        return replies.empty() ? BMessage() : replies.back();
    }

    AppRunner runner;
    FolderTree tree;
    BFilePanel* panel = nullptr;
    BWindow* window = nullptr;
};

TEST_F(SavePanelChoicesTest, TheMenuChangesTheExtensionAndTheEntriesThatFollowIt)
{
    EXPECT_EQ(Text("sizes"), "32");
    EXPECT_FALSE(Editable("delay"));

    struct Case
    {
        const char* option;
        const char* name;
        const char* sizes;
        // The order matters, as each case starts from the name the last one left: "arrow.png"
        // loses its extension, gains ".ani", has that replaced by ".png" and loses it again.
        bool delay;
    } cases[] = {
        {"Xcursor", "arrow", "16, 32, 48, 64", false},
        {"Windows animated cursor", "arrow.ani", "32", true},
        {"PNG", "arrow.png", "32", false},
        {"Cursor theme", "arrow", "16, 32, 48, 64", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Choose(c.option);
        EXPECT_EQ(Text("name"), c.name);
        EXPECT_EQ(Text("sizes"), c.sizes);
        EXPECT_EQ(Editable("delay"), c.delay);
    }
    runner.Dump(window, "save-panel-choices");
}

TEST_F(SavePanelChoicesTest, TheReplyCarriesTheChoicesAndTheNameTakesTheExtension)
{
    Choose("Windows animated cursor");
    BMessage reply = SaveAs("spinner");
    EXPECT_EQ(std::string(reply.GetString("name", "")), "spinner.ani");
    // The menu is sent as the index of the option, the entries as their text.
    EXPECT_EQ(reply.GetInt32("format", -1), 3);
    EXPECT_EQ(std::string(reply.GetString("sizes", "")), "32");
    EXPECT_EQ(std::string(reply.GetString("delay", "")), "100");

    // An entry that does not apply is left out; a name with the extension keeps it.
    panel->Show();
    ASSERT_TRUE(runner.WaitIdle());
    Choose("PNG");
    // The extension is compared without regard to case, so this does not become "hand.PNG.png".
    reply = SaveAs("hand.PNG");
    EXPECT_EQ(std::string(reply.GetString("name", "")), "hand.PNG");
    EXPECT_EQ(reply.GetInt32("format", -1), 0);
    EXPECT_FALSE(reply.HasString("delay"));
}

// A theme is a folder: one that exists is replaced after the question, not gone into.
TEST_F(SavePanelChoicesTest, AFolderOptionAsksAboutAFolderOfTheName)
{
    Choose("Cursor theme");
    panel->SetSaveText("Old theme");
    ASSERT_TRUE(runner.WaitIdle());
    runner.PressKey(window, kKeyEnter);
    BAlert* alert = runner.WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::string(alert->Text()).find("\"Old theme\" already exists"), std::string::npos);
    // Enter takes the alert's default button, which goes on with the save; only then does the
    // reply arrive.
    runner.PressKey(alert, kKeyEnter);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return App()->Replies().size() == 1; }));
    EXPECT_EQ(std::string(App()->Replies()[0].GetString("name", "")), "Old theme");
}

} // namespace
