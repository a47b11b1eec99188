// The document window base: its File menu, Save and Save As through the save panel, the
// question on closing, and the watch that follows its file when another program renames or
// removes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/TallisApp.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BMenu.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/NodeMonitor.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/fd_path.h"
#include "platform/testing/FilePanelDriver.h"
#include "tests/app/AppTestSupport.h"

using namespace app_test;

extern char** environ;

namespace {

// Runs the real application in each test and drives its document windows from outside with posted
// messages, shortcuts, clicks and file operations. The fixture joins a scratch folder, an
// AppRunner that hosts TallisApp, and a driver for the file panels; a test launches the
// application, finds a window by its title, acts on it, then compares titles, alerts, panels and
// the bytes on disk. Windows answer on their own threads, so a check follows a wait for a visible
// sign such as a new title, an alert's text or an idle application. Where a test expects that
// nothing happens, it waits for idleness or for a later event first, so that a late reaction would
// still be seen.
const char kReplaceOpen[] =
    "You may not replace a document that is open. Please close the document prior to "
    "replacing it.";

// The title is part of the text, so waiting for this question also tells which document asked it:
// "Untitled 1" gives "Do you want to save changes to 'Untitled 1' before closing?".
std::string CloseQuestion(const std::string& title)
{
    return "Do you want to save changes to '" + title + "' before closing?";
}

// One application per test, with a scratch folder for its documents.
class DocWindowTest : public ::testing::Test
{
protected:
    // A test that stopped midway may leave a question open; the runner then quits without one.
    void TearDown() override { ThrowAwayDocuments(runner); }

    // The arguments are paths of documents to open; with none, the tests expect a window "Untitled
    // 1". ASSERT_TRUE returns from this helper alone and not from the calling test, so callers
    // still check the window they look up for null.
    void Launch(const std::vector<std::string>& arguments = std::vector<std::string>())
    {
        runner.Start([] { return new TallisApp; }, arguments);
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The save panel of the window's Save As, moved to the scratch folder.
    BWindow* SaveAsPanel(TalsWindow* window)
    {
        // The command is only posted, so the panel appears some time later and has to be waited
        // for. A panel that never comes is returned as null, which callers must check before using
        // it.
        window->PostMessage(DocWindow::kSaveAsCommand);
        BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
        if (panel != nullptr)
            driver.GoTo(panel, folder.Path().c_str());
        return panel;
    }

    // Answers the panel's question about replacing an existing file with "Replace".
    void ConfirmReplace(const std::string& name)
    {
        // The name in the text ties the alert to the file just chosen. A failed assertion ends
        // this helper but not the test; the test then notices at its own next wait.
        BAlert* ask =
            WaitForAlertText(runner, "\"" + name + "\" already exists. Do you want to replace it?");
        ASSERT_NE(ask, nullptr);
        ASSERT_TRUE(ClickAlertButton(runner, ask, 1));
    }

    // Renames the file from outside and waits until the window's title follows; the node
    // monitor's news arrive in order, so any news of the file before the rename has then been
    // taken.
    bool RenameAndFollow(TalsWindow* window, const std::string& from, const std::string& to)
    {
        if (rename(folder.Join(from).c_str(), folder.Join(to).c_str()) != 0)
            return false;
        // A window's title is the bare file name. "moved/Moved.tals" has its slash at index 5, so
        // the leaf starts at 6 and is "Moved.tals". Without a slash rfind gives npos, and npos + 1
        // wraps to 0, which keeps the whole name.
        const std::string leaf = to.substr(to.rfind('/') + 1);
        return AppRunner::WaitFor([&] { return TitleOf(window) == leaf; }) && runner.WaitIdle();
    }

    // Members are destroyed in reverse order, so the folder, declared first, goes after the
    // application. The other way round, files could vanish under windows still watching them, and
    // the windows would start to close or ask.
    ScratchFolder folder;
    AppRunner runner;
    // Initialised from the runner, so it must stay declared after it.
    FilePanelDriver driver{runner};
};

// One expected row of the File menu. The row with an empty label, command 0 and shortcut 0 stands
// for the separator; a shortcut of 0 on a labelled row means that the item has none.
struct MenuEntry
{
    const char* label;
    uint32 command;
    char shortcut;
};

TEST_F(DocWindowTest, TheFileMenuOffersItsItemsWithSaveOnlyForChanges)
{
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);

    const std::vector<MenuEntry> expected = {
        {"New", DocWindow::kNewCommand, 'N'},     {"Open...", DocWindow::kOpenCommand, 'O'},
        {"Close", DocWindow::kCloseCommand, 'W'}, {"", 0, 0},
        {"Save", DocWindow::kSaveCommand, 'S'},   {"Save As...", DocWindow::kSaveAsCommand, 0},
        {"Generate", TalsWindow::kGenerate, 'G'}, {"", 0, 0},
        {"Import...", TalsWindow::kImport, 0},    {"Export...", TalsWindow::kExport, 0},
    };
    ASSERT_TRUE(window->Lock());
    BMenuItem* file = window->MenuBar()->FindItem("File");
    BMenu* menu = file != nullptr ? file->Submenu() : nullptr;
    if (menu == nullptr)
        window->Unlock();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> labels;
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        labels.push_back(item->Label());
        if (size_t(i) < expected.size()) {
            EXPECT_EQ(item->Command(), expected[i].command) << item->Label();
            EXPECT_EQ(item->Shortcut(), expected[i].shortcut) << item->Label();
        }
    }
    window->Unlock();
    std::vector<std::string> expectedLabels;
    for (const MenuEntry& entry : expected)
        expectedLabels.push_back(entry.label);
    EXPECT_EQ(labels, expectedLabels);

    EXPECT_EQ(ItemEnabled(window, DocWindow::kSaveCommand), false);
    for (uint32 command : {DocWindow::kNewCommand, DocWindow::kOpenCommand,
                           DocWindow::kCloseCommand, DocWindow::kSaveAsCommand})
        EXPECT_EQ(ItemEnabled(window, command), true) << std::hex << command;
    EXPECT_EQ(ItemEnabled(window, DocWindow::kAboutCommand), true);
    EXPECT_EQ(ItemEnabled(window, B_QUIT_REQUESTED), true);

    MakeDirty(window);
    EXPECT_EQ(ItemEnabled(window, DocWindow::kSaveCommand), true);
}

TEST_F(DocWindowTest, SaveOnAnUntitledDocumentAsksForANameAndWritesOnlyThen)
{
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    AddCursor(window, "Arrow");
    AddCursor(window, "Hand");
    ASSERT_EQ(ItemEnabled(window, DocWindow::kSaveCommand), true);

    runner.Shortcut(window, 'S');
    BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SaveText(runner, panel), "Untitled 1.tals");
    EXPECT_TRUE(IsDirty(window));
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    EXPECT_TRUE(driver.Rows(panel).empty());

    ASSERT_TRUE(driver.Save(panel, "Pointers.tals"));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return TitleOf(window) == "Pointers.tals"; }));
    const std::string expected =
        std::string(reinterpret_cast<const char*>(DocumentFile::kVersionHeader),
                    DocumentFile::kHeaderSize) +
        CursorRecord("Arrow") + CursorRecord("Hand");
    const std::optional<std::string> written = ReadBytes(folder.Join("Pointers.tals"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->size(), 10u + 2 * 99u);
    EXPECT_EQ(*written, expected);
    EXPECT_FALSE(IsDirty(window));
    EXPECT_EQ(ItemEnabled(window, DocWindow::kSaveCommand), false);
    // The chosen panel is gone.
    EXPECT_TRUE(AppRunner::WaitFor([&] { return CountPanels(runner, B_SAVE_PANEL, false) == 0; }));
}

TEST_F(DocWindowTest, SaveAsProposesTheTitleInTheFilesFolder)
{
    mkdir(folder.Join("sub").c_str(), 0755);
    const std::string path = WriteDocument(folder.Join("sub/Arrows.tals"), 1);
    Launch({path});
    TalsWindow* titled = WaitForDocument(runner, "Arrows.tals");
    ASSERT_NE(titled, nullptr);

    titled->PostMessage(DocWindow::kSaveAsCommand);
    BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SaveText(runner, panel), "Arrows.tals");
    EXPECT_EQ(PanelFolder(panel), folder.Join("sub"));
    driver.Cancel(panel);

    runner.Shortcut(titled, 'N');
    TalsWindow* untitled = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(untitled, nullptr);
    untitled->PostMessage(DocWindow::kSaveAsCommand);
    AppRunner::WaitFor([&] { return CountPanels(runner, B_SAVE_PANEL, true) == 1; });
    panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SaveText(runner, panel), "Untitled 2.tals");
}

// A typed name without an extension is given the document's; one with an extension keeps it.
TEST_F(DocWindowTest, ANameWithoutAnExtensionIsSavedWithTals)
{
    struct Case
    {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"Arrows", "Arrows.tals"},          {"  Hands ", "Hands.tals"},  {"arrow.cur", "arrow.cur"},
        {"Pointers.tals", "Pointers.tals"}, {".hidden", ".hidden.tals"},
    };
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        AddCursor(window, "Arrow");
        BWindow* panel = SaveAsPanel(window);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(driver.Save(panel, each.typed));
        ASSERT_TRUE(AppRunner::WaitFor([&] { return TitleOf(window) == each.saved; }));
        EXPECT_TRUE(Exists(folder.Join(each.saved)));
        EXPECT_FALSE(IsDirty(window));
    }
}

// A name that the folder cannot take is refused with the reason, and the panel stays with it.
TEST_F(DocWindowTest, ANameTooLongWithItsExtensionIsRefusedWithTheReason)
{
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    BWindow* panel = SaveAsPanel(window);
    ASSERT_NE(panel, nullptr);
    // 251 bytes would fit; with ".tals" the name would not.
    const std::string typed(251, 'n');
    ASSERT_TRUE(driver.Save(panel, typed.c_str()));
    BAlert* refused = WaitForAlertText(runner, "The name is too long: at most 255 bytes.");
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(ClickAlertButton(runner, refused, 0));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(driver.WaitForPanel(B_SAVE_PANEL), panel);
    EXPECT_EQ(SaveText(runner, panel), typed);
    EXPECT_TRUE(driver.Rows(panel).empty());
    EXPECT_EQ(TitleOf(window), "Untitled 1");
}

// One row of the close test: the state before, the button pressed and what must follow. The last
// three fields are independent expectations: Save on an untitled document neither closes the
// window nor writes a file, but shows the panel.
struct CloseCase
{
    const char* label;
    bool titled;
    int answer; // 0 "Don't Save", 1 "Cancel", 2 "Save"
    bool closes;
    bool written;
    bool panelShown;
};

class CloseQuestionTest : public DocWindowTest, public ::testing::WithParamInterface<CloseCase>
{
};

// Closes a changed window by its close box, gives the row's answer and checks the window, the
// panel and the file. The document is number 1 and the helper window number 2, which is how the
// checks tell them apart.
TEST_P(CloseQuestionTest, TheAnswerDecides)
{
    const CloseCase& close = GetParam();
    const std::string path = folder.Join("Doc.tals");
    if (close.titled)
        WriteDocument(path, 1);
    // The result of ReadBytes is optional and is dereferenced here, which is valid only because
    // the file was written just above; an untitled document has no file, so the empty string is
    // used.
    const std::string before = close.titled ? *ReadBytes(path) : std::string();
    Launch(close.titled ? std::vector<std::string>{path} : std::vector<std::string>());
    const std::string title = close.titled ? "Doc.tals" : "Untitled 1";
    TalsWindow* window = WaitForDocument(runner, title);
    ASSERT_NE(window, nullptr);
    // A second window keeps the application running when the first closes.
    runner.Shortcut(window, 'N');
    ASSERT_TRUE(WaitForDocuments(runner, 2));
    AddCursor(window, "Added");

    runner.CloseBox(window);
    BAlert* alert = WaitForAlertText(runner, CloseQuestion(title));
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->CountButtons(), 3);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "Don't Save");
    EXPECT_STREQ(alert->ButtonAt(1)->Label(), "Cancel");
    EXPECT_STREQ(alert->ButtonAt(2)->Label(), "Save");
    EXPECT_EQ(alert->AlertType(), B_WARNING_ALERT);
    ASSERT_TRUE(ClickAlertButton(runner, alert, close.answer));

    // A count of one alone would not tell which window went; number 1 being gone shows that it was
    // the one asked about.
    if (close.closes) {
        EXPECT_TRUE(WaitForDocuments(runner, 1));
        EXPECT_EQ(DocumentAt(runner, 1), nullptr);
    } else {
        // There is no event to wait for when a window stays, so the application is left to settle
        // first; a wrong late close would then show in the count.
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(CountDocuments(runner), 2);
        EXPECT_EQ(DocumentAt(runner, 1), window);
        EXPECT_TRUE(IsDirty(window));
    }
    EXPECT_EQ(CountPanels(runner, B_SAVE_PANEL, true), close.panelShown ? 1 : 0);
    // After "Don't Save" and "Cancel" the file must equal the bytes read before launch; after
    // "Save" it holds its first record followed by "Added".
    if (close.titled) {
        const std::string expected =
            close.written ? DocumentBytes(1) + CursorRecord("Added") : before;
        EXPECT_EQ(ReadBytes(path), expected);
    } else {
        EXPECT_FALSE(Exists(path));
    }
    EXPECT_FALSE(runner.Ended());
}

// The values follow the field order of CloseCase. "SaveUntitled" reads: no file, button 2, window
// stays, nothing written, panel shown.
INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestionTest,
                         ::testing::Values(CloseCase{"DontSave", true, 0, true, false, false},
                                           CloseCase{"Cancel", true, 1, false, false, false},
                                           CloseCase{"SaveTitled", true, 2, true, true, false},
                                           CloseCase{"SaveUntitled", false, 2, false, false, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             // The label becomes part of the test's name, so it must be unique in
                             // the list and made of letters, digits or underscores.
                             return info.param.label;
                         });

TEST_F(DocWindowTest, ACleanWindowClosesWithoutAQuestion)
{
    Launch();
    TalsWindow* first = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(first, nullptr);
    // The first window stays open throughout, so that closing the second does not end the
    // application.
    runner.Shortcut(first, 'N');
    TalsWindow* second = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(second, nullptr);

    runner.Shortcut(second, 'W');
    EXPECT_TRUE(WaitForDocuments(runner, 1));
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_EQ(DocumentAt(runner, 2), nullptr);
    EXPECT_TRUE(WaitUntilGone(runner, second));
    EXPECT_EQ(DocumentAt(runner, 1), first);
}

TEST_F(DocWindowTest, ABlankNameShowsThePanelAgainWithoutAMessage)
{
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    BWindow* panel = SaveAsPanel(window);
    ASSERT_NE(panel, nullptr);
    // The panel itself never sends a blank name; the window's own test is met by a reply that
    // carries one while the panel is hidden (the first panel's replies carry number 1).
    driver.Cancel(panel);
    // Cancelling hides the panel but does not end it: none is showing now, yet the reply below
    // must bring back the very same panel object.
    ASSERT_EQ(CountPanels(runner, B_SAVE_PANEL, true), 0);
    // Built by hand with the fields a panel's reply carries: the panel's number, the folder as a
    // ref and the name as text.
    BMessage reply(DocWindow::kSavePanelCommand);
    reply.AddInt32("panel", 1);
    entry_ref directory;
    ASSERT_EQ(get_ref_for_path(folder.Path().c_str(), &directory), B_OK);
    reply.AddRef("directory", &directory);
    reply.AddString("name", "   ");
    window->PostMessage(&reply);

    EXPECT_EQ(driver.WaitForPanel(B_SAVE_PANEL), panel);
    ASSERT_TRUE(runner.WaitIdle());
    // A blank name is answered by the panel alone, so no alert may appear, the title stays and no
    // file named by three blanks exists.
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_EQ(TitleOf(window), "Untitled 1");
    EXPECT_FALSE(Exists(folder.Join("   ")));

    // The same reply with a name around blanks saves under the trimmed name.
    driver.Cancel(panel);
    BMessage named(DocWindow::kSavePanelCommand);
    named.AddInt32("panel", 1);
    named.AddRef("directory", &directory);
    // Two leading blanks and a trailing blank and tab must all go, leaving "Trimmed.tals" as both
    // title and file name.
    named.AddString("name", "  Trimmed.tals \t");
    window->PostMessage(&named);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return TitleOf(window) == "Trimmed.tals"; }));
    EXPECT_EQ(ReadBytes(folder.Join("Trimmed.tals")), DocumentBytes(0));
}

TEST_F(DocWindowTest, SavingOverAnotherOpenDocumentIsRefused)
{
    const std::string other = WriteDocument(folder.Join("Other.tals"), 2);
    Launch({other});
    TalsWindow* open = WaitForDocument(runner, "Other.tals");
    ASSERT_NE(open, nullptr);
    runner.Shortcut(open, 'N');
    TalsWindow* window = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(window, nullptr);
    AddCursor(window, "Mine");
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(InFrontOf(runner, window, open));

    BWindow* panel = SaveAsPanel(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.Save(panel, "Other.tals"));
    // Refused before the panel asks whether to replace the file: that answer could not count.
    BAlert* refused = WaitForAlertText(runner, kReplaceOpen);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->AlertType(), B_STOP_ALERT);
    EXPECT_EQ(runner.FindWindow("Replace"), nullptr);
    // The other window's raise and the alert reach the screen from two threads.
    EXPECT_TRUE(AppRunner::WaitFor([&] { return InFrontOf(runner, open, window); }));
    ASSERT_TRUE(ClickAlertButton(runner, refused, 0));

    EXPECT_EQ(driver.WaitForPanel(B_SAVE_PANEL), panel);
    EXPECT_EQ(TitleOf(window), "Untitled 2");
    EXPECT_TRUE(IsDirty(window));
    EXPECT_EQ(ReadBytes(other), DocumentBytes(2));
    EXPECT_EQ(CountDocuments(runner), 2);

    // Another name from the same panel is taken.
    ASSERT_TRUE(driver.Save(panel, "Mine.tals"));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return TitleOf(window) == "Mine.tals"; }));
    EXPECT_EQ(ReadBytes(folder.Join("Mine.tals")), DocumentBytes(0) + CursorRecord("Mine"));
}

// Our own saves write a new file and rename it over the old one. Neither may read as the file's
// removal: the window stays, and still follows its file.
enum class OwnSave
{
    Save,
    SaveAsOverItself
};

class OwnSaveTest : public DocWindowTest, public ::testing::WithParamInterface<OwnSave>
{
};

TEST_P(OwnSaveTest, KeepsTheWindowOpenAndWatching)
{
    const std::string path = WriteDocument(folder.Join("Mine.tals"), 1);
    Launch({path});
    TalsWindow* window = WaitForDocument(runner, "Mine.tals");
    ASSERT_NE(window, nullptr);
    AddCursor(window, "Second");

    if (GetParam() == OwnSave::Save) {
        runner.Shortcut(window, 'S');
    } else {
        window->PostMessage(DocWindow::kSaveAsCommand);
        BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
        ASSERT_NE(panel, nullptr);
        // The panel must already stand in the document's own folder, or the save below would
        // create a second file instead of going over the first.
        ASSERT_EQ(PanelFolder(panel), folder.Path());
        ASSERT_TRUE(driver.Save(panel, "Mine.tals"));
        ConfirmReplace("Mine.tals");
    }
    // The title does not change in either case, so the cleared change flag is the sign that the
    // save has finished.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window); }));
    EXPECT_EQ(ReadBytes(path), DocumentBytes(1) + CursorRecord("Second"));
    EXPECT_EQ(TitleOf(window), "Mine.tals");

    // Does two jobs: the title follows only if the newly written file is being watched, and since
    // news arrive in order, news caused by the save itself has been handled by then. The checks
    // after it would therefore show a window that closed wrongly.
    ASSERT_TRUE(RenameAndFollow(window, "Mine.tals", "Renamed.tals"));
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_FALSE(runner.Ended());
    EXPECT_EQ(CountDocuments(runner), 1);
}

INSTANTIATE_TEST_SUITE_P(Saves, OwnSaveTest,
                         ::testing::Values(OwnSave::Save, OwnSave::SaveAsOverItself),
                         [](const ::testing::TestParamInfo<OwnSave>& info) {
                             return info.param == OwnSave::Save ? "Save" : "SaveAsOverItself";
                         });

TEST_F(DocWindowTest, AFileRenamedOutsideRetitlesTheWindowAndIsSavedUnderItsNewName)
{
    // rename() does not create folders, so the target folder has to exist before the second move.
    mkdir(folder.Join("moved").c_str(), 0755);
    const std::string path = WriteDocument(folder.Join("Before.tals"), 1);
    Launch({path});
    TalsWindow* window = WaitForDocument(runner, "Before.tals");
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(RenameAndFollow(window, "Before.tals", "After.tals"));
    // Into another folder, which nobody watched.
    ASSERT_TRUE(RenameAndFollow(window, "After.tals", "moved/Moved.tals"));
    EXPECT_EQ(CountDocuments(runner), 1);

    AddCursor(window, "Later");
    runner.Shortcut(window, 'S');
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window); }));
    EXPECT_EQ(ReadBytes(folder.Join("moved/Moved.tals")), DocumentBytes(1) + CursorRecord("Later"));
    // Saving must go to the file's present place; a window still holding either earlier path would
    // have created a file there again.
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(folder.Join("After.tals")));
    EXPECT_EQ(TitleOf(window), "Moved.tals");
}

TEST_F(DocWindowTest, AfterSaveAsElsewhereTheFormerFileIsNoLongerFollowed)
{
    const std::string path = WriteDocument(folder.Join("First.tals"), 1);
    Launch({path});
    TalsWindow* window = WaitForDocument(runner, "First.tals");
    ASSERT_NE(window, nullptr);
    node_ref former;
    // Taken while the path still leads to the document, and kept by node rather than by name, so
    // it can be used after the window has moved on.
    ASSERT_EQ(BEntry(path.c_str()).GetNodeRef(&former), B_OK);
    BWindow* panel = SaveAsPanel(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.Save(panel, "Second.tals"));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return TitleOf(window) == "Second.tals"; }));
    EXPECT_EQ(ReadBytes(folder.Join("Second.tals")), DocumentBytes(1));
    // The window's watch on the former file has ended: there is none left to stop.
    EXPECT_EQ(watch_node(&former, B_STOP_WATCHING, window), B_BAD_VALUE);

    // Neither a rename nor the removal of the former file concerns the window now.
    ASSERT_EQ(rename(path.c_str(), folder.Join("Elsewhere.tals").c_str()), 0);
    ASSERT_EQ(unlink(folder.Join("Elsewhere.tals").c_str()), 0);
    // The former file's rename and removal came earlier, so once this rename shows in the title,
    // any news of them would have been taken and the window would have asked or closed.
    ASSERT_TRUE(RenameAndFollow(window, "Second.tals", "Third.tals"));
    EXPECT_EQ(CountDocuments(runner), 1);
    EXPECT_EQ(runner.ShownAlert(), nullptr);
}

TEST_F(DocWindowTest, SaveChosenOnClosingAnUntitledDocumentSavesAndKeepsTheWindow)
{
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    AddCursor(window, "Kept");
    runner.Shortcut(window, 'W');
    BAlert* alert = WaitForAlertText(runner, CloseQuestion("Untitled 1"));
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(ClickAlertButton(runner, alert, 2));
    BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    ASSERT_TRUE(driver.Save(panel, "Kept.tals"));

    ASSERT_TRUE(AppRunner::WaitFor([&] { return TitleOf(window) == "Kept.tals"; }));
    EXPECT_EQ(ReadBytes(folder.Join("Kept.tals")), DocumentBytes(0) + CursorRecord("Kept"));
    // The file is saved, but the close request that led here must not be carried out afterwards;
    // settling first gives a leftover close the time to show.
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(DocumentAt(runner, 1), window);
    EXPECT_FALSE(IsDirty(window));

    // The user closes it again; clean now, it goes without a question.
    runner.Shortcut(window, 'W');
    // This is the only window, so closing it ends the application.
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

// One state of the document when its file disappears. A clean document is not asked about, so the
// answer in its row is never used.
struct RemovedCase
{
    const char* label;
    bool dirty;
    int answer; // to the question of a dirty document: 0 "Don't Save", 2 "Save"
};

class RemovedFileTest : public DocWindowTest, public ::testing::WithParamInterface<RemovedCase>
{
};

TEST_P(RemovedFileTest, AFileRemovedOutsideClosesTheWindowAskingFirstWhenChanged)
{
    const RemovedCase& removed = GetParam();
    const std::string path = WriteDocument(folder.Join("Gone.tals"), 1);
    Launch({path});
    TalsWindow* window = WaitForDocument(runner, "Gone.tals");
    ASSERT_NE(window, nullptr);
    // A second window keeps the application running once the document's window has closed.
    runner.Shortcut(window, 'N');
    ASSERT_TRUE(WaitForDocuments(runner, 2));
    if (removed.dirty)
        AddCursor(window, "Unsaved");

    ASSERT_EQ(unlink(path.c_str()), 0);
    if (removed.dirty) {
        BAlert* alert = WaitForAlertText(runner, CloseQuestion("Gone.tals"));
        ASSERT_NE(alert, nullptr);
        // While the question is open the window must still be there; the removal alone may not
        // close a changed document.
        EXPECT_EQ(CountDocuments(runner), 2);
        ASSERT_TRUE(ClickAlertButton(runner, alert, removed.answer));
    }
    // Every row ends the same way, with number 1 closed and no alert left; the rows differ in
    // whether the file exists again.
    EXPECT_TRUE(WaitForDocuments(runner, 1));
    EXPECT_EQ(DocumentAt(runner, 1), nullptr);
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    // Saving puts the document back under its name.
    if (removed.dirty && removed.answer == 2)
        EXPECT_EQ(ReadBytes(path), DocumentBytes(1) + CursorRecord("Unsaved"));
    else
        EXPECT_FALSE(Exists(path));
}

INSTANTIATE_TEST_SUITE_P(States, RemovedFileTest,
                         ::testing::Values(RemovedCase{"Clean", false, 0},
                                           RemovedCase{"DirtyDontSave", true, 0},
                                           RemovedCase{"DirtySave", true, 2}),
                         [](const ::testing::TestParamInfo<RemovedCase>& info) {
                             return info.param.label;
                         });

// Another program that saves the document as most editors do (a new file renamed over it) has
// changed the file, not removed it: a clean window reads the new version; a changed one asks,
// and never writes over the other version unless the user saves.
enum class Replaced
{
    Clean,
    ChangedReload,
    ChangedKeepMine
};

class ReplacedFileTest : public DocWindowTest, public ::testing::WithParamInterface<Replaced>
{
protected:
    // Writes a document of count cursors named "Theirs1"... beside the file and renames it
    // over the file, as another program's save does.
    void ReplaceFromOutside(const std::string& path, int count)
    {
        const std::string other = folder.Join(".other-program.tmp");
        WriteDocument(other, count, "Theirs");
        ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
    }
};

std::string ReplacedQuestion(const std::string& title)
{
    return "'" + title +
           "' was changed on disk by another program. Do you want to reload it and lose your "
           "changes, or keep your version (Save then writes it over the other one)?";
}

TEST_P(ReplacedFileTest, TheWindowReadsTheNewVersionOrAsks)
{
    const std::string path = WriteDocument(folder.Join("Shared.tals"), 1);
    Launch({path});
    TalsWindow* window = WaitForDocument(runner, "Shared.tals");
    ASSERT_NE(window, nullptr);
    const bool changed = GetParam() != Replaced::Clean;
    if (changed)
        AddCursor(window, "Mine");

    ReplaceFromOutside(path, 2);
    const std::vector<std::string> theirs = {"Theirs1", "Theirs2"};
    if (changed) {
        BAlert* alert = WaitForAlertText(runner, ReplacedQuestion("Shared.tals"));
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(ReadBytes(path), DocumentBytes(2, "Theirs"));
        ASSERT_TRUE(ClickAlertButton(runner, alert, GetParam() == Replaced::ChangedReload ? 0 : 1));
    }
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountDocuments(runner), 1);
    EXPECT_EQ(TitleOf(window), "Shared.tals");
    EXPECT_EQ(ReadBytes(path), DocumentBytes(2, "Theirs"));

    if (GetParam() != Replaced::ChangedKeepMine) {
        EXPECT_TRUE(AppRunner::WaitFor([&] { return CursorNames(window) == theirs; }));
        EXPECT_FALSE(IsDirty(window));
        EXPECT_EQ(runner.ShownAlert(), nullptr);
        // The window follows the new file: a second replacement is read as well.
        ReplaceFromOutside(path, 3);
        EXPECT_TRUE(AppRunner::WaitFor([&] { return CountCursors(window) == 3; }));
        EXPECT_EQ(runner.ShownAlert(), nullptr);
        EXPECT_EQ(CountDocuments(runner), 1);
        return;
    }

    // Kept: still changed; closing says whose version Save would write over.
    EXPECT_EQ(CursorNames(window), (std::vector<std::string>{"Cursor1", "Mine"}));
    EXPECT_TRUE(IsDirty(window));
    runner.Shortcut(window, 'W');
    BAlert* close = WaitForAlertText(
        runner, "'Shared.tals' was changed on disk by another program. Do you want to save your "
                "changes over it before closing?");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(ClickAlertButton(runner, close, 1));
    EXPECT_EQ(ReadBytes(path), DocumentBytes(2, "Theirs"));
    // The user's own Save writes the window's version, and the window goes on watching.
    runner.Shortcut(window, 'S');
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window); }));
    EXPECT_EQ(ReadBytes(path), DocumentBytes(1) + CursorRecord("Mine"));
    runner.Shortcut(window, 'W');
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

INSTANTIATE_TEST_SUITE_P(States, ReplacedFileTest,
                         ::testing::Values(Replaced::Clean, Replaced::ChangedReload,
                                           Replaced::ChangedKeepMine),
                         [](const ::testing::TestParamInfo<Replaced>& info) {
                             switch (info.param) {
                             case Replaced::Clean:
                                 return "Clean";
                             case Replaced::ChangedReload:
                                 return "ChangedReload";
                             default:
                                 return "ChangedKeepMine";
                             }
                         });

// Opens the document, changes it and saves: the save is refused with the reason as the alert's
// text, the file keeps its bytes and the window its changes.
void ExpectSaveRefused(AppRunner& runner, const std::string& path, const std::string& text)
{
    const std::string bytes = DocumentBytes(1);
    runner.Start([] { return new TallisApp; }, {path});
    ASSERT_TRUE(runner.WaitIdle());
    const std::string leaf = path.substr(path.rfind('/') + 1);
    TalsWindow* window = WaitForDocument(runner, leaf);
    ASSERT_NE(window, nullptr);
    AddCursor(window, "Mine");
    runner.Shortcut(window, 'S');
    BAlert* alert = WaitForAlertText(runner, text);
    ASSERT_NE(alert, nullptr) << runner.ShownAlertText();
    ASSERT_TRUE(ClickAlertButton(runner, alert, 0));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(IsDirty(window));
    EXPECT_EQ(TitleOf(window), leaf);
    EXPECT_EQ(ReadBytes(path), bytes);
    ThrowAwayDocuments(runner);
}

// A save puts a new file under the document's name, so that a save that dies midway never
// leaves the document broken; other names (hard links) of the old file keep its contents, and
// the user is told so.
TEST_F(DocWindowTest, SavingAHardLinkedDocumentTellsThatItsOtherNamesKeepTheOldContents)
{
    const std::string path = WriteDocument(folder.Join("Linked.tals"), 1);
    const std::string other = folder.Join("Other name.tals");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    Launch({path});
    TalsWindow* window = WaitForDocument(runner, "Linked.tals");
    ASSERT_NE(window, nullptr);
    AddCursor(window, "Mine");
    runner.Shortcut(window, 'S');
    BAlert* alert = WaitForAlertText(
        runner,
        "'" + path + "' was saved. Its other names (hard links) still show the old contents.");
    ASSERT_NE(alert, nullptr) << runner.ShownAlertText();
    ASSERT_TRUE(ClickAlertButton(runner, alert, 0));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window); }));
    EXPECT_EQ(ReadBytes(path), DocumentBytes(1) + CursorRecord("Mine"));
    EXPECT_EQ(ReadBytes(other), DocumentBytes(1));

    // The name now has a file of its own: the next save says nothing more.
    AddCursor(window, "Again");
    runner.Shortcut(window, 'S');
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window); }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.ShownAlert(), nullptr);

    // Generate tells the same of a header with other names.
    const std::string header = path + ".h";
    WriteBytes(header, "old header");
    ASSERT_EQ(link(header.c_str(), folder.Join("other.h").c_str()), 0);
    runner.Shortcut(window, 'G');
    alert = WaitForAlertText(runner, "'" + header +
                                         "' was written. Its other names (hard links) still "
                                         "show the old contents.");
    ASSERT_NE(alert, nullptr) << runner.ShownAlertText();
    ASSERT_TRUE(ClickAlertButton(runner, alert, 0));
    EXPECT_NE(ReadBytes(header), "old header");
    EXPECT_EQ(ReadBytes(folder.Join("other.h")), "old header");
}

// A document whose mode has no write bit for anyone is not replaced, by root either.
TEST_F(DocWindowTest, AReadOnlyDocumentIsNotReplacedEvenByRoot)
{
    const std::string path = WriteDocument(folder.Join("Locked.tals"), 1);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ExpectSaveRefused(runner, path, "Unable to save '" + path + "': the file is read-only");
    EXPECT_EQ(chmod(path.c_str(), 0644), 0);
}

// A folder that takes no new file (mode 0555) over a document that may be written: the save
// cannot be whole, so it is refused, with Save As suggested. Root passes every permission
// check, so the folder and the document belong to a user that a new user namespace does not
// map, and the test runs its part in a copy of this program inside such a namespace.
const char* const kRefusingFolderVariable = "TALLIS_DOC_WINDOW_REFUSING_FOLDER";
const uid_t kUnmappedOwner = 54321;

TEST(DocWindowNamespaceTest, AFolderThatTakesNoNewFileRefusesTheSave)
{
    pid_t probe = -1;
    char* probeArgs[] = {const_cast<char*>("unshare"), const_cast<char*>("-r"),
                         const_cast<char*>("true"), nullptr};
    int status = 0;
    if (posix_spawnp(&probe, "unshare", nullptr, nullptr, probeArgs, environ) != 0 ||
        waitpid(probe, &status, 0) != probe || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "no user namespaces here";
    ScratchFolder scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string shared = scratch.Join("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    const std::string path = WriteDocument(shared + "/Doc.tals", 1);
    ASSERT_EQ(chown(path.c_str(), kUnmappedOwner, kUnmappedOwner), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chown(shared.c_str(), kUnmappedOwner, kUnmappedOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0555), 0);

    const std::string self = executable_path();
    const std::string variable = std::string(kRefusingFolderVariable) + "=" + path;
    std::vector<char*> argv = {const_cast<char*>("unshare"),
                               const_cast<char*>("-r"),
                               const_cast<char*>(self.c_str()),
                               const_cast<char*>("--gtest_also_run_disabled_tests"),
                               const_cast<char*>("--gtest_filter=DocWindowNamespaceTest."
                                                 "DISABLED_InsideTheNamespace"),
                               nullptr};
    std::vector<char*> envp;
    for (char** each = environ; *each != nullptr; each++)
        envp.push_back(*each);
    envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawnp(&child, "unshare", nullptr, nullptr, argv.data(), envp.data()), 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadBytes(path), DocumentBytes(1));
    chmod(shared.c_str(), 0755);
}

TEST(DocWindowNamespaceTest, DISABLED_InsideTheNamespace)
{
    const char* given = getenv(kRefusingFolderVariable);
    ASSERT_NE(given, nullptr);
    const std::string path = given;
    AppRunner runner;
    ExpectSaveRefused(runner, path,
                      "Unable to save '" + path +
                          "': the folder does not allow new files. Choose \"Save As...\" to "
                          "save the document in another folder.");
}

TEST_F(DocWindowTest, SaveAsWhileItsPanelShowsKeepsOnePanel)
{
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(SaveAsPanel(window), nullptr);
    runner.App()->PostMessage(DocWindow::kNewCommand);
    TalsWindow* second = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(runner.WaitIdle());
    BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
    // The second window must start out in front of the panel, or the final check that the panel
    // came forward would prove nothing.
    ASSERT_TRUE(InFrontOf(runner, second, panel));

    // The panel comes forward as the user left it: in the folder it was moved to.
    window->PostMessage(DocWindow::kSaveAsCommand);
    ASSERT_TRUE(runner.WaitIdle());
    // Passing false counts hidden panels as well, so a second panel made for the repeated command
    // cannot escape by not being shown.
    EXPECT_EQ(CountPanels(runner, B_SAVE_PANEL, false), 1);
    panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PanelFolder(panel), folder.Path());
    EXPECT_TRUE(AppRunner::WaitFor([&] { return InFrontOf(runner, panel, second); }));
}

// The open document is reached by another path than the one it was opened by: through a linked
// folder, or after another program renamed its folder (which no news of the file itself tells).
enum class OtherPath
{
    LinkedFolder,
    RenamedFolder
};

class OtherPathTest : public DocWindowTest, public ::testing::WithParamInterface<OtherPath>
{
};

TEST_P(OtherPathTest, AnOpenDocumentReachedByAnotherPathIsNotReplacedEither)
{
    const bool renamed = GetParam() == OtherPath::RenamedFolder;
    const std::string first = folder.Join("First");
    ASSERT_EQ(mkdir(first.c_str(), 0755), 0);
    const std::string other = WriteDocument(first + "/Other.tals", 2);
    std::string reached = folder.Join("link");
    if (renamed) {
        reached = folder.Join("Moved");
    } else {
        ASSERT_EQ(symlink(first.c_str(), reached.c_str()), 0);
    }
    Launch({other});
    TalsWindow* open = WaitForDocument(runner, "Other.tals");
    ASSERT_NE(open, nullptr);
    if (renamed) {
        ASSERT_EQ(rename(first.c_str(), reached.c_str()), 0);
    }
    runner.Shortcut(open, 'N');
    TalsWindow* window = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(window, nullptr);

    window->PostMessage(DocWindow::kSaveAsCommand);
    BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, reached.c_str()));
    ASSERT_TRUE(driver.Save(panel, "Other.tals"));
    BAlert* refused = WaitForAlertText(runner, kReplaceOpen);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(runner.FindWindow("Replace"), nullptr);
    ASSERT_TRUE(ClickAlertButton(runner, refused, 0));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(TitleOf(window), "Untitled 2");
    EXPECT_EQ(ReadBytes(reached + "/Other.tals"), DocumentBytes(2));

    // A new file where the renamed folder was is no open document: it may be replaced.
    if (renamed) {
        ASSERT_EQ(mkdir(first.c_str(), 0755), 0);
        WriteDocument(first + "/Other.tals", 1);
        ASSERT_TRUE(driver.GoTo(panel, first.c_str()));
        ASSERT_TRUE(driver.Save(panel, "Other.tals"));
        ConfirmReplace("Other.tals");
        EXPECT_TRUE(AppRunner::WaitFor([&] { return TitleOf(window) == "Other.tals"; }));
        EXPECT_EQ(ReadBytes(first + "/Other.tals"), DocumentBytes(0));
        EXPECT_EQ(ReadBytes(reached + "/Other.tals"), DocumentBytes(2));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, OtherPathTest,
                         ::testing::Values(OtherPath::LinkedFolder, OtherPath::RenamedFolder));

// Two windows that each choose the other's file at once are both refused; neither waits for the
// other, though each is busy with its own save when it brings the other forward.
TEST_F(DocWindowTest, TwoWindowsChoosingEachOthersFileAreBothRefused)
{
    const std::string a = WriteDocument(folder.Join("a.tals"), 1);
    const std::string b = WriteDocument(folder.Join("b.tals"), 1);
    Launch({a, b});
    TalsWindow* first = WaitForDocument(runner, "a.tals");
    TalsWindow* second = WaitForDocument(runner, "b.tals");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->PostMessage(DocWindow::kSaveAsCommand);
    second->PostMessage(DocWindow::kSaveAsCommand);
    // Both panels must be up before replies are sent in their names, since the hand-built messages
    // stand for answers from these panels.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return CountPanels(runner, B_SAVE_PANEL, true) == 2; }));

    entry_ref where;
    ASSERT_EQ(get_ref_for_path(folder.Path().c_str(), &where), B_OK);
    BMessage toSecond(DocWindow::kSavePanelCommand);
    // The same number serves both windows, because each is showing its own first panel.
    toSecond.AddInt32("panel", 1);
    toSecond.AddRef("directory", &where);
    toSecond.AddString("name", "b.tals");
    BMessage toFirst(toSecond);
    toFirst.ReplaceString("name", "a.tals");
    // Whether the two saves really overlap depends on the timing of the threads, so the exchange
    // is repeated to make a meeting likely.
    for (int round = 0; round < 20; round++) {
        // The replies go straight to the windows, which skips the panel's question about replacing
        // and lets both saves start nearly together.
        first->PostMessage(&toSecond);
        second->PostMessage(&toFirst);
        // Each round must bring two refusals, one per window. If the windows waited for each
        // other, an alert would fail to come and the null check would name the round.
        for (int answer = 0; answer < 2; answer++) {
            BAlert* refused = WaitForAlertText(runner, kReplaceOpen);
            ASSERT_NE(refused, nullptr) << "round " << round;
            ASSERT_TRUE(ClickAlertButton(runner, refused, 0));
        }
    }
    EXPECT_TRUE(runner.WaitIdle());
    EXPECT_EQ(TitleOf(first), "a.tals");
    EXPECT_EQ(TitleOf(second), "b.tals");
}

// Two close requests queued together (the close box and a repeated Ctrl+W) ask once: "Don't
// Save" closes the window without a second question.
TEST_F(DocWindowTest, ASecondCloseRequestNeitherAsksAgainNorUndoesTheAnswer)
{
    Launch();
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    runner.Shortcut(window, 'N');
    ASSERT_NE(WaitForDocument(runner, "Untitled 2"), nullptr);
    AddCursor(window, "Kept");
    ASSERT_TRUE(runner.WaitIdle());

    // The application is held busy, so the window stays until it has taken both requests.
    ASSERT_TRUE(be_app->Lock());
    window->PostMessage(B_QUIT_REQUESTED);
    window->PostMessage(B_QUIT_REQUESTED);
    BAlert* ask = WaitForAlertText(runner, CloseQuestion("Untitled 1"));
    const bool answered = ask != nullptr && ClickAlertButton(runner, ask, 0);
    // Waits until the window has worked through its messages, the second request included; it is
    // skipped when the question was never answered.
    const bool taken = answered && AppRunner::WaitLooperIdle(window);
    // Read while the application is still held, at the moment when a second question would be
    // showing; an empty text means that none was asked.
    const std::string shown = runner.ShownAlertText();
    be_app->Unlock();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(taken);
    EXPECT_EQ(shown, "");
    // With the application released the window can finish closing, which shows that the second
    // request did not undo "Don't Save".
    EXPECT_TRUE(WaitUntilGone(runner, window));
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_EQ(CountDocuments(runner), 1);
}

} // namespace
