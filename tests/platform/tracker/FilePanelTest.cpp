// File panels on the headless screen: where they open, what they list, how the user moves
// around with the mouse and the keys, and what they post when the user opens, saves or cancels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BListView.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/BWindow.h"
#include "platform/storage/entry_paths.h"
#include "platform/testing/AppRunner.h"
#include "platform/tracker/BFilePanel.h"
#include "platform/tracker/BRefFilter.h"
#include "platform/tracker/FilePanelItem.h"
#include "tests/platform/tracker/FolderTree.h"

namespace {

// The test hands one of these to each panel, so the code of a reply tells which kind of panel
// posted it.
const uint32 kOpened = 'PANO';
const uint32 kSaved = 'PANS';

// What a panel's message held, as plain values that outlive the message. A field that the message
// lacks stays empty: an open panel's reply is checked by its refs, a save panel's by its directory
// and name.
struct Reply
{
    uint32 what;
    std::vector<std::string> refs;
    std::string directory;
    std::string name;
};

// Keeps every message that reaches it, for the test to look at.
class ReplyApp : public BApplication
{
public:
    ReplyApp() : BApplication("application/x-vnd.test-file-panel") {}

    // The refs are read by index until the first failure, so a message without refs gives an empty
    // list. The lock is taken only to append, after the message has been read.
    void MessageReceived(BMessage* message) override
    {
        Reply reply{message->what, {}, {}, {}};
        entry_ref ref;
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
            std::string path;
            get_path_for_ref(&ref, &path);
            reply.refs.push_back(path);
        }
        if (message->FindRef("directory", &ref) == B_OK)
            get_path_for_ref(&ref, &reply.directory);
        const char* name = nullptr;
        if (message->FindString("name", &name) == B_OK)
            reply.name = name;
        std::lock_guard<std::mutex> guard(fLock);
        fReplies.push_back(reply);
    }
    // Messages that arrive through this hook land in the same list, so the tests that expect no
    // replies would notice them as well.
    void RefsReceived(BMessage* message) override { MessageReceived(message); }

    // Gives a copy made under the lock, so a test can look through it while further messages
    // arrive.
    std::vector<Reply> Replies()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fReplies;
    }

private:
    std::mutex fLock;
    std::vector<Reply> fReplies;
};

// Goes by the MIME type alone and ignores the name, so a file without the .tals ending is listed
// when its type fits. The type must not be null, since a string is built from it.
class TalsFilter : public BRefFilter
{
public:
    bool Filter(const entry_ref*, BNode*, struct stat*, const char* mimeType) override
    {
        return std::string(mimeType) == "text/x-tals";
    }
};

std::string PathOf(const entry_ref& ref)
{
    std::string path;
    get_path_for_ref(&ref, &path);
    return path;
}

// The steps are public: the table-driven tests pass them around as lambdas.
class FilePanelTest : public ::testing::Test
{
public:
    // Starts the application and lays out the folder that the expected rows below are written for:
    // a name added here changes them. No panel is made yet; each test calls Make with the mode and
    // folder it needs.
    void SetUp() override
    {
        runner.Start([] { return new ReplyApp; });
        tree.Folder("sub/inner");
        tree.Folder("Music");
        tree.File("notes.tals", "1.0.0");
        tree.File("Beta.tals");
        tree.File(".hidden");
    }

    // Deletes the panel of the last Make; null is fine. A test that deletes the panel itself has
    // to set the pointer to null, or it would be deleted twice.
    void TearDown() override { delete panel; }

    ReplyApp* App() { return static_cast<ReplyApp*>(runner.App()); }

    // Opens a panel and finds its window and list. The old pointer is overwritten, so a test that
    // makes a second panel deletes the first one before. The list is looked up only once the
    // runner is idle. A failed assertion leaves this helper alone, not the test that called it.
    void Make(file_panel_mode mode, const std::string& folder, BRefFilter* filter = nullptr)
    {
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(folder.c_str(), &ref), B_OK);
        BMessage message(mode == B_SAVE_PANEL ? kSaved : kOpened);
        panel = new BFilePanel(mode, nullptr, &ref, B_FILE_NODE, false, &message, filter);
        panel->Show();
        ASSERT_TRUE(runner.WaitIdle());
        window = panel->Window();
        list = static_cast<BListView*>(runner.FindView(window, "list"));
        ASSERT_NE(list, nullptr);
    }

    // The rows in the order shown, folders marked with a trailing "/" so that one comparison
    // checks both order and kind. The window stays locked while its items are read.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        window->Lock();
        for (int32 i = 0; i < list->CountItems(); i++) {
            FilePanelItem* item = static_cast<FilePanelItem*>(list->ItemAt(i));
            rows.push_back(item->IsFolder() ? item->Name() + "/" : item->Name());
        }
        window->Unlock();
        return rows;
    }

    // Finds the row by its text as Rows gives it, so a folder needs its "/". The point lies 40
    // right and 4 down from the row's corner, converted from the list's coordinates to the
    // window's. A missing row fails the test and gives a point outside.
    BPoint RowPoint(const std::string& shown)
    {
        const std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); i++) {
            if (rows[i] == shown) {
                window->Lock();
                const BRect frame = list->ItemFrame(int32(i));
                window->Unlock();
                return runner.InWindow(list, BPoint(frame.left + 40, frame.top + 4));
            }
        }
        ADD_FAILURE() << "no row " << shown;
        return BPoint(-1, -1);
    }

    // Like the other steps, it returns only when the runner is idle, so the next line of a test
    // sees the outcome.
    void DoubleClickRow(const std::string& shown)
    {
        runner.DoubleClick(window, RowPoint(shown));
        ASSERT_TRUE(runner.WaitIdle());
    }

    void Press(int32 key)
    {
        runner.PressKey(window, key);
        ASSERT_TRUE(runner.WaitIdle());
    }

    void ClickView(const char* name)
    {
        BView* view = runner.FindView(window, name);
        ASSERT_NE(view, nullptr) << name;
        runner.Click(view, BPoint(5, 5));
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Asks the panel itself, not the path it displays.
    std::string Folder()
    {
        entry_ref ref;
        EXPECT_EQ(panel->GetPanelDirectory(&ref), B_OK);
        return PathOf(ref);
    }

    // The name must be that of a button in the panel: the view found is cast and used without a
    // check.
    bool Enabled(const char* name)
    {
        BButton* button = static_cast<BButton*>(runner.FindView(window, name));
        window->Lock();
        const bool enabled = button->IsEnabled();
        window->Unlock();
        return enabled;
    }

    // Gives "" when no item is selected. Unlike in Rows, a folder's name comes without the "/".
    std::string Selected()
    {
        window->Lock();
        FilePanelItem* item = static_cast<FilePanelItem*>(list->ItemAt(list->CurrentSelection()));
        const std::string name = item != nullptr ? item->Name() : "";
        window->Unlock();
        return name;
    }

    // Sets the text through the panel, not by keys, so it can bring in what typing refuses, such
    // as a slash.
    void SetName(const char* text)
    {
        panel->SetSaveText(text);
        ASSERT_TRUE(runner.WaitIdle());
    }

    AppRunner runner;
    FolderTree tree;
    // Belongs to the fixture and is null whenever there is no panel.
    BFilePanel* panel = nullptr;
    // The window and the list are part of the panel: once it is deleted they must not be used
    // until Make has found the new ones.
    BWindow* window = nullptr;
    BListView* list = nullptr;
};

} // namespace

TEST_F(FilePanelTest, ListsFoldersThenFilesByNameAndShowsThePath)
{
    Make(B_OPEN_PANEL, tree.Path());
    // By name alone "Beta.tals" would come first; folders go before files. ".hidden" is in the
    // folder but not in the list.
    const std::vector<std::string> expected = {"Music/", "sub/", "Beta.tals", "notes.tals"};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(window->Title(), std::string("Open"));
    BStringView* path = static_cast<BStringView*>(runner.FindView(window, "path"));
    EXPECT_EQ(path->Text(), tree.Path());
    EXPECT_TRUE(panel->IsShowing());
}

TEST_F(FilePanelTest, TheFilterDecidesWhichFilesAreListed)
{
    // The length is given because a string made from the literal alone would end at the zero byte:
    // 5 + 1 + 4 = 10 bytes. The name has no ending, so only the content can tell the type.
    tree.File("sniffed", std::string("1.0.0\0rest", 10));
    tree.File("plain.dat", "nothing of ours");
    TalsFilter filter;
    Make(B_OPEN_PANEL, tree.Path(), &filter);
    const std::vector<std::string> expected = {"Music/", "sub/", "Beta.tals", "notes.tals",
                                               "sniffed"};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(panel->RefFilter(), &filter);
    // The filter is a local of this test, while the panel lives until TearDown, so it is taken off
    // before it goes out of scope.
    panel->SetRefFilter(nullptr);
    // Only "plain.dat" joins the list, ".hidden" still does not. There is no wait in between, so
    // the list has to be filled again by the time SetRefFilter returns.
    EXPECT_EQ(Rows().size(), expected.size() + 1);
}

TEST_F(FilePanelTest, DoubleClickAndEnterGoIntoFoldersBackspaceAndUpComeBack)
{
    Make(B_OPEN_PANEL, tree.Path());
    DoubleClickRow("sub/");
    EXPECT_EQ(Folder(), tree.Join("sub"));
    // The keyboard alone: Down selects the first row, Enter goes into it.
    Press(kKeyDown);
    EXPECT_EQ(Selected(), "inner");
    Press(kKeyEnter);
    EXPECT_EQ(Folder(), tree.Join("sub/inner"));
    EXPECT_TRUE(App()->Replies().empty());

    // Going up selects the folder just left, so Enter would lead straight back into it; the "up"
    // button does the same.
    Press(kKeyBackspace);
    EXPECT_EQ(Folder(), tree.Join("sub"));
    EXPECT_EQ(Selected(), "inner");
    ClickView("up");
    EXPECT_EQ(Folder(), tree.Path());
    EXPECT_EQ(Selected(), "sub");
}

TEST_F(FilePanelTest, TypingInTheListSelectsTheFirstNameThatStartsSo)
{
    Make(B_OPEN_PANEL, tree.Path());
    // A capital N finds "notes.tals", so case does not matter here.
    runner.Type(window, "N");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Selected(), "notes.tals");
    EXPECT_TRUE(App()->Replies().empty());
}

TEST_F(FilePanelTest, UpIsDisabledAtTheRoot)
{
    Make(B_OPEN_PANEL, "/");
    EXPECT_FALSE(Enabled("up"));
    // The key has to respect the root as the button does: the panel stays at "/".
    Press(kKeyBackspace);
    EXPECT_EQ(Folder(), "/");
    ASSERT_EQ(panel->SetPanelDirectory(tree.Path().c_str()), B_OK);
    EXPECT_TRUE(Enabled("up"));
}

TEST_F(FilePanelTest, ChoosingAFilePostsItsRefAndKeepsItForGetNextSelectedRef)
{
    // Three ways to choose the same file: a double click, a click with Enter, and a click with the
    // button. They run in turn on one panel, which hides after each choice and is shown again for
    // the next.
    const std::vector<std::function<void(FilePanelTest&)>> ways = {
        [](FilePanelTest& t) { t.DoubleClickRow("notes.tals"); },
        [](FilePanelTest& t) {
            t.runner.Click(t.window, t.RowPoint("notes.tals"));
            ASSERT_TRUE(t.runner.WaitIdle());
            t.Press(kKeyEnter);
        },
        [](FilePanelTest& t) {
            t.runner.Click(t.window, t.RowPoint("notes.tals"));
            ASSERT_TRUE(t.runner.WaitIdle());
            t.ClickView("open");
        },
    };
    for (size_t way = 0; way < ways.size(); way++) {
        SCOPED_TRACE(way);
        // The application keeps the replies of earlier ways, so each way is measured by one more
        // than there were before it.
        const size_t before = App()->Replies().size();
        if (panel == nullptr)
            Make(B_OPEN_PANEL, tree.Path());
        else
            panel->Show();
        ASSERT_TRUE(runner.WaitIdle());
        // Nothing is selected at first; a shown-again panel keeps its selection.
        if (way == 0) {
            EXPECT_FALSE(Enabled("open"));
        }
        ways[way](*this);
        // The message reaches the application on its own time, so the test polls for it instead of
        // reading the list at once.
        ASSERT_TRUE(AppRunner::WaitFor([&] { return App()->Replies().size() == before + 1; }));
        const Reply reply = App()->Replies().back();
        EXPECT_EQ(reply.what, kOpened);
        EXPECT_EQ(reply.refs, std::vector<std::string>(1, tree.Join("notes.tals")));
        EXPECT_FALSE(panel->IsShowing());

        // Rewind puts the reading back to the first ref. With one file chosen the second call
        // finds nothing more, and after another Rewind the same ref comes again, although the
        // panel is hidden.
        panel->Rewind();
        entry_ref ref;
        ASSERT_EQ(panel->GetNextSelectedRef(&ref), B_OK);
        EXPECT_EQ(PathOf(ref), tree.Join("notes.tals"));
        EXPECT_EQ(panel->GetNextSelectedRef(&ref), B_ENTRY_NOT_FOUND);
        panel->Rewind();
        EXPECT_EQ(panel->GetNextSelectedRef(&ref), B_OK);
    }
}

TEST_F(FilePanelTest, CancellingHidesThePanelAndPostsNothing)
{
    const std::vector<std::function<void(FilePanelTest&)>> ways = {
        [](FilePanelTest& t) { t.Press(kKeyEscape); },
        [](FilePanelTest& t) { t.ClickView("cancel"); },
        [](FilePanelTest& t) {
            t.runner.CloseBox(t.window);
            ASSERT_TRUE(t.runner.WaitIdle());
        },
    };
    for (file_panel_mode mode : {B_OPEN_PANEL, B_SAVE_PANEL}) {
        // Each mode needs a panel of its own; in the first round there is none yet and the delete
        // does nothing.
        delete panel;
        panel = nullptr;
        Make(mode, tree.Path());
        for (size_t way = 0; way < ways.size(); way++) {
            SCOPED_TRACE(way);
            panel->Show();
            ASSERT_TRUE(runner.WaitIdle());
            // Gives the panel something it could post, a name or a selected row; otherwise the
            // empty replies would prove nothing about cancelling.
            if (mode == B_SAVE_PANEL)
                SetName("kept.tals");
            else
                Press(kKeyDown);
            ASSERT_TRUE(panel->IsShowing());
            ways[way](*this);
            EXPECT_FALSE(panel->IsShowing());
        }
    }
    EXPECT_TRUE(App()->Replies().empty());
}

TEST_F(FilePanelTest, SaveIsDisabledWhileTheNameIsBlank)
{
    Make(B_SAVE_PANEL, tree.Path());
    EXPECT_EQ(window->Title(), std::string("Save"));
    SetName("");
    EXPECT_FALSE(Enabled("save"));
    runner.Type(window, "   ");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(Enabled("save"));
    // Enter on a name of spaces must do nothing, just as the disabled button does; the checks at
    // the end would see a reply or a hidden panel.
    Press(kKeyEnter);
    runner.Type(window, "a");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(Enabled("save"));
    // A slash cannot be typed: a name is one entry of the folder.
    runner.Type(window, "/b");
    ASSERT_TRUE(runner.WaitIdle());
    BTextView* name = static_cast<BTextView*>(runner.FindView(window, "name"));
    // The field keeps the three spaces and drops only the slash.
    EXPECT_EQ(std::string(name->Text()), "   ab");
    EXPECT_TRUE(App()->Replies().empty());
    EXPECT_TRUE(panel->IsShowing());
}

TEST_F(FilePanelTest, SavePostsTheFolderAndTheNameWithoutSurroundingSpaces)
{
    Make(B_SAVE_PANEL, tree.Path());
    // Spaces and the tab at both ends go when the name is posted; the space inside stays.
    SetName("  My cursors.tals \t");
    Press(kKeyEnter);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return App()->Replies().size() == 1; }));
    const Reply reply = App()->Replies().back();
    EXPECT_EQ(reply.what, kSaved);
    EXPECT_EQ(reply.directory, tree.Path());
    EXPECT_EQ(reply.name, "My cursors.tals");
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(FilePanelTest, SelectingAFileInASavePanelTakesItsName)
{
    Make(B_SAVE_PANEL, tree.Path());
    SetName("Untitled 1");
    runner.Click(window, RowPoint("Beta.tals"));
    ASSERT_TRUE(runner.WaitIdle());
    BTextView* name = static_cast<BTextView*>(runner.FindView(window, "name"));
    EXPECT_EQ(std::string(name->Text()), "Beta.tals");
    // Only files give their name: a click on a folder leaves the name of the file clicked before.
    runner.Click(window, RowPoint("Music/"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(std::string(name->Text()), "Beta.tals");

    // Shown again, the panel keeps the name the application proposes.
    runner.Click(window, RowPoint("Beta.tals"));
    ASSERT_TRUE(runner.WaitIdle());
    panel->Hide();
    // "Beta.tals" was the selected row when the panel was hidden, so showing it again must not
    // copy that name over the new one.
    SetName("Untitled 2");
    panel->Show();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(std::string(name->Text()), "Untitled 2");
}

TEST_F(FilePanelTest, ANameOfAFolderGoesIntoIt)
{
    Make(B_SAVE_PANEL, tree.Path());
    struct Case
    {
        const char* typed;
        std::string folder;
    };
    // The order matters, as each name is taken from the folder the case before it reached: into
    // "sub", on into "inner" with the blanks cut off, back by "..", and "." stays where it is.
    const Case cases[] = {
        {"sub", tree.Join("sub")},
        {" inner ", tree.Join("sub/inner")},
        {"..", tree.Join("sub")},
        {".", tree.Join("sub")},
    };
    for (const Case& each : cases) {
        SetName(each.typed);
        ClickView("save");
        EXPECT_EQ(Folder(), each.folder) << each.typed;
        EXPECT_TRUE(panel->IsShowing());
    }
    EXPECT_TRUE(App()->Replies().empty());
}

// A name the folder cannot take is refused with the reason; the panel stays with what was typed.
TEST_F(FilePanelTest, ANameTheFolderCannotTakeIsRefusedWithTheReason)
{
    Make(B_SAVE_PANEL, tree.Path());
    BTextView* name = static_cast<BTextView*>(runner.FindView(window, "name"));
    BStringView* status = static_cast<BStringView*>(runner.FindView(window, "status"));
    ASSERT_NE(status, nullptr);

    // A slash typed is not taken, and the panel says why.
    SetName("");
    runner.Type(window, "sub/name");
    ASSERT_TRUE(runner.WaitIdle());
    window->Lock();
    EXPECT_EQ(std::string(name->Text()), "subname");
    EXPECT_EQ(std::string(status->Text()), "A file name cannot contain '/'.");
    window->Unlock();

    struct Case
    {
        std::string typed;
        bool byKeys;
        const char* reason;
    };
    // The slash has to be set by the program, since typing drops it. The long name has 300 + 5 =
    // 305 bytes, over the limit of 255, and can be typed.
    const Case cases[] = {
        {"sub/name", false, "A file name cannot contain '/'."},
        {std::string(300, 'n') + ".tals", true, "The name is too long: at most 255 bytes."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.reason);
        SetName("");
        if (each.byKeys)
            runner.Type(window, each.typed.c_str());
        else
            SetName(each.typed.c_str());
        ASSERT_TRUE(runner.WaitIdle());
        ClickView("save");
        BAlert* alert = runner.WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(std::string(alert->Text()), each.reason);
        // The alert has to be closed before the next case, which waits for an alert of its own.
        runner.Click(runner.FindView(alert, "button0"), BPoint(5, 5));
        ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.ShownAlert() == nullptr; }));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_TRUE(panel->IsShowing());
        window->Lock();
        EXPECT_EQ(std::string(name->Text()), each.typed) << "nothing typed is lost";
        window->Unlock();
        EXPECT_TRUE(App()->Replies().empty());
    }
}

TEST_F(FilePanelTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    Make(B_SAVE_PANEL, tree.Path());
    // "button0" keeps the file and "button1" replaces it. The refusal comes first because it
    // leaves the panel open for the second round.
    for (const char* answer : {"button0", "button1"}) {
        SetName("notes.tals");
        ClickView("save");
        BWindow* alert = nullptr;
        // The assignment inside the condition keeps the window that ended the wait, for the clicks
        // below.
        ASSERT_TRUE(AppRunner::WaitFor([&] { return (alert = runner.FindWindow("Replace")); }));
        ASSERT_TRUE(runner.WaitIdle());
        runner.Dump(alert, "file-panel-replace.png");
        // Nothing may be posted while the question is still open.
        EXPECT_TRUE(App()->Replies().empty());
        runner.Click(runner.FindView(alert, answer), BPoint(5, 5));
        ASSERT_TRUE(runner.WaitIdle());
        ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow("Replace") == nullptr; }));
        ASSERT_TRUE(runner.WaitIdle());
        if (std::string(answer) == "button0") {
            EXPECT_TRUE(App()->Replies().empty());
            EXPECT_TRUE(panel->IsShowing());
        }
    }
    // One reply over both rounds: the refusal added none.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return App()->Replies().size() == 1; }));
    EXPECT_EQ(App()->Replies().back().name, "notes.tals");
    EXPECT_EQ(App()->Replies().back().directory, tree.Path());
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(FilePanelTest, SetPanelDirectoryMovesOnlyToFolders)
{
    Make(B_OPEN_PANEL, tree.Path());
    // Refused with an error, and the panel stays in the folder it had.
    EXPECT_EQ(panel->SetPanelDirectory(tree.Join("notes.tals").c_str()), B_NOT_A_DIRECTORY);
    EXPECT_EQ(Folder(), tree.Path());
    entry_ref music;
    ASSERT_EQ(get_ref_for_path(tree.Join("Music").c_str(), &music), B_OK);
    EXPECT_EQ(panel->SetPanelDirectory(&music), B_OK);
    EXPECT_EQ(Folder(), tree.Join("Music"));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FilePanelTest, WithoutAFolderThePanelOpensAtHome)
{
    const char* old = getenv("HOME");
    // Copied before setenv runs, which may invalidate the pointer that getenv gave.
    const std::string saved = old != nullptr ? old : "";
    setenv("HOME", tree.Join("sub").c_str(), 1);
    const entry_ref empty;
    // A null pointer and a ref that was never set both count as no folder. The cast gives the two
    // list entries one type.
    for (const entry_ref* directory : {static_cast<const entry_ref*>(nullptr), &empty}) {
        BFilePanel home(B_SAVE_PANEL, nullptr, directory);
        entry_ref ref;
        ASSERT_EQ(home.GetPanelDirectory(&ref), B_OK);
        EXPECT_EQ(PathOf(ref), tree.Join("sub"));
        EXPECT_EQ(home.PanelMode(), B_SAVE_PANEL);
    }
    // A folder that is not there gives way to home as well.
    entry_ref gone;
    // A ref can be made for an entry that does not exist, so it is the panel that has to notice.
    ASSERT_EQ(get_ref_for_path(tree.Join("gone").c_str(), &gone), B_OK);
    BFilePanel fallback(B_OPEN_PANEL, nullptr, &gone);
    entry_ref ref;
    ASSERT_EQ(fallback.GetPanelDirectory(&ref), B_OK);
    EXPECT_EQ(PathOf(ref), tree.Join("sub"));
    setenv("HOME", saved.c_str(), 1);
}

TEST_F(FilePanelTest, AFolderThatVanishedGivesWayToItsParentOnShow)
{
    Make(B_OPEN_PANEL, tree.Join("sub/inner"));
    panel->Hide();
    // Takes "inner" and its parent "sub" away together, so the panel has to climb two levels to
    // find a folder that is still there.
    std::filesystem::remove_all(tree.Join("sub"));
    panel->Show();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Folder(), tree.Path());
    const std::vector<std::string> expected = {"Music/", "Beta.tals", "notes.tals"};
    EXPECT_EQ(Rows(), expected);
}

TEST_F(FilePanelTest, ThePanelMayBeDeletedAfterItsWindowQuit)
{
    Make(B_SAVE_PANEL, tree.Path());
    panel->Hide();
    // Quit needs the window locked and ends it, so there is no Unlock afterwards. The panel
    // deleted next has to know that its window is gone.
    ASSERT_TRUE(window->Lock());
    window->Quit();
    delete panel;
    panel = nullptr;
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.FindWindow("Save"), nullptr);

    // And deleting a showing panel takes its window with it.
    Make(B_OPEN_PANEL, tree.Path());
    delete panel;
    panel = nullptr;
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.FindWindow("Open"), nullptr);
}

TEST_F(FilePanelTest, ALargeFolderListsEveryEntry)
{
    tree.Folder("many");
    for (int32 i = 0; i < 10000; i++)
        tree.File("many/file " + std::to_string(i), "");
    Make(B_OPEN_PANEL, tree.Join("many"));
    EXPECT_EQ(list->CountItems(), 10000);
    Press(kKeyEnd);
    // The numbers run from 0 to 9999, and "file 9999" comes last whether names are compared as
    // text or by number.
    EXPECT_EQ(Selected(), "file 9999");
}

TEST_F(FilePanelTest, ShowsTheOpenAndTheSavePanel)
{
    tree.Folder("Cursors/Archive");
    tree.Folder("Cursors/Drafts");
    for (const char* file : {"Arrows.tals", "Busy.tals", "Hands.tals", "Pointers.tals"})
        tree.File(std::string("Cursors/") + file);
    Make(B_OPEN_PANEL, tree.Join("Cursors"));
    runner.Click(window, RowPoint("Hands.tals"));
    ASSERT_TRUE(runner.WaitIdle());
    runner.Dump(window, "open-panel.png");
    // Samples the selected row 60 pixels right of the point clicked. The mask drops the top byte,
    // and a colour other than white shows that the row is highlighted.
    const uint32 selected =
        runner.Pixel(window, int32(RowPoint("Hands.tals").x) + 60, int32(RowPoint("Hands.tals").y));
    EXPECT_NE(selected & 0xffffff, 0xffffffu);
    delete panel;
    panel = nullptr;

    Make(B_SAVE_PANEL, tree.Join("Cursors"));
    SetName("Untitled 1");
    runner.Dump(window, "save-panel.png");
    // The panel sits in the middle of the screen.
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(302, 224));
}
