// The document application: which windows a launch makes, what it opens from drops and its open
// panel, what it refuses to load, how Quit and the last window's closing end it, and its about
// box.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/TallisApp.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/display/Backend.h"
#include "platform/interface/BAlert.h"
#include "platform/storage/entry_paths.h"
#include "platform/testing/FilePanelDriver.h"
#include "tests/app/AppTestSupport.h"

using namespace app_test;

namespace {

BApplication* MakeApp()
{
    return new TallisApp;
}

// A document file and how many cursors it holds.
struct Document
{
    std::string name;
    int cursors;
};

struct LaunchCase
{
    const char* label;
    std::vector<Document> arguments;
    // The windows by document id, 1 first.
    std::vector<Document> windows;
};

class LaunchTest : public ::testing::TestWithParam<LaunchCase>
{
};

TEST_P(LaunchTest, OneWindowPerDocumentWithTheUntitledWindowReused)
{
    const LaunchCase& launch = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments;
    for (const Document& document : launch.arguments)
        arguments.push_back(WriteDocument(folder.Join(document.name), document.cursors));
    AppRunner runner;
    runner.Start(MakeApp, arguments);
    ASSERT_TRUE(runner.WaitIdle());

    ASSERT_EQ(CountDocuments(runner), int32(launch.windows.size()));
    for (size_t i = 0; i < launch.windows.size(); i++) {
        SCOPED_TRACE("document " + std::to_string(i + 1));
        TalsWindow* window = DocumentAt(runner, long(i + 1));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(TitleOf(window), launch.windows[i].name);
        EXPECT_EQ(CountCursors(window), launch.windows[i].cursors);
        EXPECT_TRUE(runner.NativeState(window).shown);
        EXPECT_FALSE(IsDirty(window));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchTest,
    ::testing::Values(LaunchCase{"NoDocument", {}, {{"Untitled 1", 0}}},
                      LaunchCase{"OneDocument", {{"a.tals", 2}}, {{"a.tals", 2}}},
                      // The references are opened last first: the last fills the untitled window.
                      LaunchCase{"ThreeDocuments",
                                 {{"a.tals", 1}, {"b.tals", 2}, {"c.tals", 3}},
                                 {{"c.tals", 3}, {"b.tals", 2}, {"a.tals", 1}}}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return info.param.label; });

// Entries that are not documents of ours: none is ever loaded, whether given at launch or
// dropped on the empty window, and none may hold the application up.
enum class Entry
{
    OtherType,
    Folder,
    Fifo
};

struct RefusedCase
{
    const char* label;
    Entry entry;
    bool dropped;
};

class RefusedEntryTest : public ::testing::TestWithParam<RefusedCase>
{
};

std::string MakeEntry(const ScratchFolder& folder, Entry entry)
{
    switch (entry) {
    case Entry::OtherType: {
        const std::string path = folder.Join("notes.txt");
        WriteBytes(path, "Some words, not cursors.\n");
        return path;
    }
    case Entry::Folder: {
        const std::string path = folder.Join("cursors.tals");
        mkdir(path.c_str(), 0755);
        // A document inside is not what the folder is.
        WriteDocument(path + "/inner.tals", 2);
        return path;
    }
    case Entry::Fifo: {
        const std::string path = folder.Join("pipe.tals");
        mkfifo(path.c_str(), 0644);
        return path;
    }
    }
    return std::string();
}

TEST_P(RefusedEntryTest, LeavesTheWindowUntitledAndEmpty)
{
    const RefusedCase& refused = GetParam();
    ScratchFolder folder;
    const std::string path = MakeEntry(folder, refused.entry);
    ASSERT_TRUE(Exists(path));
    AppRunner runner;
    runner.Start(MakeApp,
                 refused.dropped ? std::vector<std::string>() : std::vector<std::string>(1, path));
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    if (refused.dropped)
        runner.Drop(window, BPoint(100, 100), {path});
    const bool idle = runner.WaitIdle();
    // A reader stuck on the FIFO would be let go here, so that a failure cannot hang the run.
    const int unblock = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (unblock >= 0)
        close(unblock);
    ASSERT_TRUE(idle);

    EXPECT_EQ(CountDocuments(runner), 1);
    EXPECT_EQ(TitleOf(window), "Untitled 1");
    EXPECT_EQ(CountCursors(window), 0);
    EXPECT_FALSE(IsDirty(window));
    // The application still answers.
    runner.Shortcut(window, 'N');
    EXPECT_NE(WaitForDocument(runner, "Untitled 2"), nullptr);
    EXPECT_EQ(CountDocuments(runner), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntryTest,
    ::testing::Values(RefusedCase{"OtherTypeAtLaunch", Entry::OtherType, false},
                      RefusedCase{"OtherTypeDropped", Entry::OtherType, true},
                      RefusedCase{"FolderAtLaunch", Entry::Folder, false},
                      RefusedCase{"FolderDropped", Entry::Folder, true},
                      RefusedCase{"FifoAtLaunch", Entry::Fifo, false},
                      RefusedCase{"FifoDropped", Entry::Fifo, true}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.label; });

TEST(DocAppTest, ADroppedDocumentFillsAnEmptyWindowElseOpensANewOne)
{
    ScratchFolder folder;
    const std::string a = WriteDocument(folder.Join("a.tals"), 1);
    const std::string b = WriteDocument(folder.Join("b.tals"), 2);
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);

    runner.Drop(window, BPoint(100, 100), {a});
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(TitleOf(window), "a.tals");
    EXPECT_EQ(CountDocuments(runner), 1);

    // Of several dropped files, the one open already comes forward and the other opens.
    runner.Drop(window, BPoint(100, 100), {b, a});
    TalsWindow* second = WaitForDocument(runner, "b.tals");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->DocumentId(), 2);
    EXPECT_EQ(CountCursors(second), 2);
    EXPECT_TRUE(runner.NativeState(second).shown);
    EXPECT_TRUE(WaitForDocuments(runner, 2));
}

// Files dropped together open as a launch with several opens them: each in a window of its
// own, the last dropped into the empty window; one that cannot be read is told, and the rest
// still open.
TEST(DocAppTest, EveryDroppedDocumentOpensAndOneThatCannotBeReadIsTold)
{
    ScratchFolder folder;
    const std::string a = WriteDocument(folder.Join("a.tals"), 1);
    const std::string b = WriteDocument(folder.Join("b.tals"), 2);
    const std::string c = WriteDocument(folder.Join("c.tals"), 3);
    // A document's header and then a hole twice the size of the machine's memory: its cursors
    // could never fit.
    const std::string giant = WriteDocument(folder.Join("giant.tals"), 0);
    const off_t memory = off_t(sysconf(_SC_PHYS_PAGES)) * off_t(sysconf(_SC_PAGESIZE));
    ASSERT_EQ(0, truncate(giant.c_str(), 2 * memory));
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);

    runner.Drop(window, BPoint(100, 100), {a, giant, b, c});
    BAlert* alert = runner.WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(0u, std::string(alert->Text()).find("Unable to read '" + giant + "'"))
        << alert->Text();
    EXPECT_TRUE(ClickAlertButton(runner, alert, 0));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();

    EXPECT_EQ(TitleOf(window), "c.tals");
    const std::vector<std::pair<std::string, int>> opened = {{"a.tals", 1}, {"b.tals", 2}};
    for (const auto& document : opened) {
        TalsWindow* shown = FindDocument(runner, document.first);
        ASSERT_NE(shown, nullptr) << document.first;
        EXPECT_EQ(CountCursors(shown), document.second);
        EXPECT_TRUE(runner.NativeState(shown).shown);
    }
    EXPECT_EQ(FindDocument(runner, "giant.tals"), nullptr);
    EXPECT_EQ(CountDocuments(runner), 3);
    ThrowAwayDocuments(runner);
}

// A document that is open already comes forward when it is opened again, even with an empty
// window at hand; once its window is closing, it opens anew. An empty document with changes
// of its own is not replaced either.
TEST(DocAppTest, AnOpenDocumentComesForwardUntilItsWindowCloses)
{
    ScratchFolder folder;
    const std::string a = WriteDocument(folder.Join("a.tals"), 1);
    const std::string b = WriteDocument(folder.Join("b.tals"), 1);
    const std::string c = WriteDocument(folder.Join("c.tals"), 2);
    AppRunner runner;
    runner.Start(MakeApp, {a});
    TalsWindow* first = WaitForDocument(runner, "a.tals");
    ASSERT_NE(first, nullptr);
    runner.App()->PostMessage(DocWindow::kNewCommand);
    TalsWindow* empty = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(InFrontOf(runner, empty, first));

    runner.Drop(empty, BPoint(100, 100), {a});
    EXPECT_TRUE(AppRunner::WaitFor([&] { return InFrontOf(runner, first, empty); }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(TitleOf(empty), "Untitled 2");
    EXPECT_EQ(CountDocuments(runner), 2);

    // b.tals loses its only cursor, unsaved: opening c.tals does not take its window.
    runner.Drop(empty, BPoint(100, 100), {b});
    ASSERT_TRUE(AppRunner::WaitFor([&] { return TitleOf(empty) == "b.tals"; }));
    empty->RemoveItem(0, false);
    ASSERT_TRUE(runner.WaitIdle());
    runner.Drop(empty, BPoint(100, 100), {c});
    TalsWindow* third = WaitForDocument(runner, "c.tals");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, empty);
    EXPECT_EQ(TitleOf(empty), "b.tals");
    EXPECT_TRUE(IsDirty(empty));

    // The application is held busy, so the document reaches it while its window has agreed
    // to close but its word that it closes still waits in the queue behind.
    const long firstId = first->DocumentId();
    ASSERT_TRUE(be_app->Lock());
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    get_ref_for_path(a.c_str(), &ref);
    refs.AddRef("refs", &ref);
    runner.App()->PostMessage(&refs);
    first->PostMessage(B_QUIT_REQUESTED);
    const bool closing = AppRunner::WaitFor([&] {
        if (!first->Lock())
            return false;
        const bool result = first->IsClosing();
        first->Unlock();
        return result;
    });
    be_app->Unlock();
    ASSERT_TRUE(closing);
    // The window is known by its document id: a new window may take the old one's memory.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return DocumentAt(runner, firstId) == nullptr; }));
    TalsWindow* again = WaitForDocument(runner, "a.tals");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->DocumentId(), firstId);
    EXPECT_EQ(CountCursors(again), 1);
    EXPECT_TRUE(WaitForDocuments(runner, 3));
}

// A window that has agreed to close takes no document: one handed to it between the question
// whether it is empty and the load would go when the window does.
TEST(DocAppTest, AClosingWindowLoadsNoDocument)
{
    ScratchFolder folder;
    const std::string a = WriteDocument(folder.Join("a.tals"), 1);
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);

    // The application is held busy, so the window's word that it closes waits in its queue.
    ASSERT_TRUE(be_app->Lock());
    window->PostMessage(B_QUIT_REQUESTED);
    const bool closing = AppRunner::WaitFor([&] {
        if (!window->Lock())
            return false;
        const bool result = window->IsClosing();
        window->Unlock();
        return result;
    });
    entry_ref ref;
    const status_t loaded =
        closing && get_ref_for_path(a.c_str(), &ref) == B_OK ? window->Load(ref) : B_ERROR;
    const std::string title = closing ? TitleOf(window) : "";
    be_app->Unlock();
    ASSERT_TRUE(closing);
    EXPECT_EQ(loaded, B_NOT_ALLOWED);
    EXPECT_EQ(title, "Untitled 1");
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

// The program started again with nothing to open: a new untitled window comes up in front.
TEST(DocAppTest, StartedAgainWithNothingToOpenItOffersANewDocument)
{
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* first = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(first, nullptr);
    runner.App()->PostMessage(B_SILENT_RELAUNCH);
    TalsWindow* second = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return InFrontOf(runner, second, first); }));
    EXPECT_EQ(CountDocuments(runner), 2);
}

TEST(DocAppTest, QuitWithCleanWindowsEndsTheApplication)
{
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* first = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(first, nullptr);
    runner.Shortcut(first, 'N');
    ASSERT_NE(WaitForDocument(runner, "Untitled 2"), nullptr);

    // Clean windows are not asked about: a question would hold the application up.
    runner.Shortcut(first, 'Q');
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

TEST(DocAppTest, QuitCancelledInADirtyWindowKeepsItAndTheApplication)
{
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* first = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(first, nullptr);
    runner.Shortcut(first, 'N');
    TalsWindow* second = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(second, nullptr);
    MakeDirty(second);

    runner.Shortcut(first, 'Q');
    BAlert* alert =
        WaitForAlertText(runner, "Do you want to save changes to 'Untitled 2' before closing?");
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(ClickAlertButton(runner, alert, 1));

    EXPECT_TRUE(WaitForDocuments(runner, 1));
    EXPECT_EQ(DocumentAt(runner, 1), nullptr);
    EXPECT_EQ(DocumentAt(runner, 2), second);
    EXPECT_TRUE(IsDirty(second));
    EXPECT_FALSE(runner.Ended());
    EXPECT_EQ(runner.ShownAlert(), nullptr);
}

// The alerts on the screen now.
int32 CountAlerts()
{
    int32 count = 0;
    AppRunner::VisitWindows([&](BWindow* window) {
        if (dynamic_cast<BAlert*>(window) != nullptr)
            count++;
        return true;
    });
    return count;
}

// Quit asks the changed documents one after the other, oldest first, each question in front of
// its own window and over it; the next comes only once the one before has been answered.
TEST(DocAppTest, QuitAsksEachChangedDocumentInTurnOverItsOwnWindow)
{
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* first = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(first, nullptr);
    runner.Shortcut(first, 'N');
    TalsWindow* second = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(second, nullptr);
    // Apart, and well inside the screen, so that a question over either stays whole.
    const BPoint places[] = {BPoint(200, 250), BPoint(560, 300)};
    TalsWindow* windows[] = {first, second};
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(windows[i]->Lock());
        windows[i]->MoveTo(places[i]);
        windows[i]->Unlock();
        MakeDirty(windows[i]);
    }
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(InFrontOf(runner, second, first));

    runner.Shortcut(second, 'Q');
    for (int i = 0; i < 2; i++) {
        const std::string title = "Untitled " + std::to_string(i + 1);
        SCOPED_TRACE(title);
        BAlert* alert = WaitForAlertText(runner, "Do you want to save changes to '" + title +
                                                     "' before closing?");
        ASSERT_NE(alert, nullptr);
        if (i == 0) {
            // The other document has had every word the application sent it by now.
            EXPECT_TRUE(AppRunner::WaitLooperIdle(runner.App()));
            EXPECT_TRUE(AppRunner::WaitLooperIdle(second, 5000000));
            EXPECT_TRUE(AppRunner::WaitFor([&] { return InFrontOf(runner, first, second); }));
        }
        EXPECT_EQ(CountAlerts(), 1) << "one question at a time";
        const NativeWindowSetup on = runner.NativeState(windows[i]).setup;
        const NativeWindowSetup asked = runner.NativeState(alert).setup;
        EXPECT_NEAR(asked.x + asked.width / 2.0, on.x + on.width / 2.0, 1.0) << "centred on it";
        EXPECT_GE(asked.y, on.y);
        EXPECT_LT(asked.y, on.y + on.height);
        ASSERT_TRUE(ClickAlertButton(runner, alert, 0));
    }
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

// A document whose new cursor is being drawn is not empty: a document opened meanwhile gets a
// window of its own, and the cursor goes where it was begun.
TEST(DocAppTest, AWindowWhoseCursorIsBeingEditedIsNotReused)
{
    ScratchFolder folder;
    const std::string a = WriteDocument(folder.Join("a.tals"), 2);
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* untitled = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(untitled, nullptr);
    runner.Shortcut(untitled, 'K');
    BWindow* editor = nullptr;
    ASSERT_TRUE(AppRunner::WaitFor([&] {
        editor = runner.FindWindow("Edit Cursor");
        return editor != nullptr && runner.NativeState(editor).shown;
    }));
    ASSERT_TRUE(runner.WaitIdle());

    runner.Drop(untitled, BPoint(100, 100), {a});
    TalsWindow* opened = WaitForDocument(runner, "a.tals");
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, untitled);
    EXPECT_EQ(TitleOf(untitled), "Untitled 1");
    EXPECT_EQ(CountDocuments(runner), 2);

    runner.CloseBox(editor);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow("Edit Cursor") == nullptr; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CursorNames(untitled), std::vector<std::string>{"Cursor1"});
    EXPECT_TRUE(IsDirty(untitled));
    EXPECT_EQ(CountCursors(opened), 2);
    EXPECT_FALSE(IsDirty(opened));
    ThrowAwayDocuments(runner);
}

// Whatever else is open, the application ends with its last document window.
struct ExtraWindowCase
{
    const char* label;
    uint32 command; // posted to the application; 0 for Open... from the window
    const char* title;
};

class LastWindowTest : public ::testing::TestWithParam<ExtraWindowCase>
{
};

TEST_P(LastWindowTest, ClosingTheLastDocumentEndsTheApplication)
{
    const ExtraWindowCase& extra = GetParam();
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    if (extra.command != 0) {
        runner.App()->PostMessage(extra.command);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow(extra.title) != nullptr; }));
    } else {
        runner.Shortcut(window, 'O');
        ASSERT_NE(FilePanelDriver(runner).WaitForPanel(B_OPEN_PANEL), nullptr);
    }
    ASSERT_TRUE(runner.WaitIdle());

    runner.CloseBox(window);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Extras, LastWindowTest,
    ::testing::Values(ExtraWindowCase{"AboutBox", DocWindow::kAboutCommand, "About Tallis"},
                      ExtraWindowCase{"SystemWindow", DocWindow::kSystemCommand,
                                      "About BeOS System"},
                      ExtraWindowCase{"OpenPanel", 0, nullptr}),
    [](const ::testing::TestParamInfo<ExtraWindowCase>& info) { return info.param.label; });

TEST(DocAppTest, AboutTwiceMakesOneAboutBoxAndAClosedOneIsMadeAgain)
{
    AppRunner runner;
    runner.Start(MakeApp);
    ASSERT_NE(WaitForDocument(runner, "Untitled 1"), nullptr);
    runner.App()->PostMessage(DocWindow::kAboutCommand);
    runner.App()->PostMessage(DocWindow::kAboutCommand);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow("About Tallis") != nullptr; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountWindowsTitled(runner, "About Tallis"), 1);

    BWindow* about = runner.FindWindow("About Tallis");
    ASSERT_NE(about, nullptr);
    runner.CloseBox(about);
    ASSERT_TRUE(WaitUntilGone(runner, about));
    ASSERT_TRUE(runner.WaitIdle());
    runner.App()->PostMessage(DocWindow::kAboutCommand);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow("About Tallis") != nullptr; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountWindowsTitled(runner, "About Tallis"), 1);
    EXPECT_FALSE(runner.Ended());
}

// "About..." (or "System...") chosen just as that window closes reaches the application before
// the window's own word that it closed: the window is gone by then, and must not be used.
class ClosingBoxTest : public ::testing::TestWithParam<ExtraWindowCase>
{
};

// A command queued before a box's closing word makes a new box rather than using the old one.
TEST_P(ClosingBoxTest, TheCommandDoesNotUseTheClosedWindow)
{
    const ExtraWindowCase& box = GetParam();
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    runner.App()->PostMessage(box.command);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow(box.title) != nullptr; }));
    ASSERT_TRUE(runner.WaitIdle());
    BWindow* shown = runner.FindWindow(box.title);

    // While the test holds the application's lock it takes no message, so the command is
    // queued before the window's closing word and handled after the window has gone.
    ASSERT_TRUE(runner.App()->Lock());
    runner.App()->PostMessage(box.command);
    runner.CloseBox(shown);
    const bool gone = WaitUntilGone(runner, shown);
    runner.App()->Unlock();
    ASSERT_TRUE(gone);

    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow(box.title) != nullptr; }));
    EXPECT_TRUE(runner.WaitIdle());
    runner.Shortcut(window, 'N');
    EXPECT_NE(WaitForDocument(runner, "Untitled 2"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ClosingBoxTest,
    ::testing::Values(ExtraWindowCase{"About", DocWindow::kAboutCommand, "About Tallis"},
                      ExtraWindowCase{"System", DocWindow::kSystemCommand, "About BeOS System"}),
    [](const ::testing::TestParamInfo<ExtraWindowCase>& info) { return info.param.label; });

TEST(DocAppTest, ClosingAnUnknownDocumentClosesNothing)
{
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);

    BMessage unknown(DocWindow::kDocumentClosed);
    unknown.AddInt32("index", 42);
    runner.App()->PostMessage(&unknown);
    // Without an id the message names document 0, which no window has.
    runner.App()->PostMessage(DocWindow::kDocumentClosed);
    ASSERT_TRUE(runner.WaitIdle());

    EXPECT_EQ(CountDocuments(runner), 1);
    EXPECT_EQ(DocumentAt(runner, 1), window);
    EXPECT_FALSE(runner.Ended());
}

TEST(DocAppTest, TheOpenPanelListsFoldersAndDocumentsOnly)
{
    ScratchFolder folder;
    mkdir(folder.Join("sub").c_str(), 0755);
    WriteDocument(folder.Join("a.tals"), 1);
    // Recognised by its content, not its name.
    WriteDocument(folder.Join("plain"), 1);
    WriteBytes(folder.Join("notes.txt"), "words\n");
    WriteBytes(folder.Join("header.h"), "#pragma once\n");
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);

    runner.Shortcut(window, 'O');
    FilePanelDriver driver(runner);
    BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    std::vector<std::string> rows = driver.Rows(panel);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"a.tals", "plain", "sub/"}));
}

TEST(DocAppTest, TheOpenPanelOpensIntoTheEmptyWindowThenNewOnesAndBringsAnOpenFileForward)
{
    ScratchFolder folder;
    WriteDocument(folder.Join("a.tals"), 1);
    WriteDocument(folder.Join("b.tals"), 2);
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    FilePanelDriver driver(runner);

    runner.Shortcut(window, 'O');
    BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    ASSERT_TRUE(driver.Open(panel, "a.tals"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(TitleOf(window), "a.tals");
    EXPECT_EQ(CountCursors(window), 1);
    EXPECT_EQ(CountDocuments(runner), 1);
    // The chosen panel is gone, not only hidden.
    EXPECT_TRUE(AppRunner::WaitFor([&] { return CountPanels(runner, B_OPEN_PANEL, false) == 0; }));

    runner.Shortcut(window, 'O');
    panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    ASSERT_TRUE(driver.Open(panel, "b.tals"));
    TalsWindow* second = WaitForDocument(runner, "b.tals");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->DocumentId(), 2);
    EXPECT_EQ(CountCursors(second), 2);
    EXPECT_TRUE(WaitForDocuments(runner, 2));

    // A file opened into a new window makes its folder the one the panel starts in.
    runner.Shortcut(second, 'O');
    panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PanelFolder(panel), folder.Path());
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    ASSERT_TRUE(driver.Open(panel, "a.tals"));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountDocuments(runner), 2);
    EXPECT_EQ(CountWindowsTitled(runner, "a.tals"), 1);
    EXPECT_TRUE(InFrontOf(runner, window, second));
}

TEST(DocAppTest, OpenWhileThePanelShowsKeepsOnePanel)
{
    ScratchFolder folder;
    AppRunner runner;
    runner.Start(MakeApp);
    TalsWindow* window = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(window, nullptr);
    FilePanelDriver driver(runner);

    runner.Shortcut(window, 'O');
    BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    runner.App()->PostMessage(DocWindow::kNewCommand);
    TalsWindow* second = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(InFrontOf(runner, second, panel));

    // The panel comes forward as the user left it: in the folder it was moved to.
    runner.Shortcut(window, 'O');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountPanels(runner, B_OPEN_PANEL, false), 1);
    panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PanelFolder(panel), folder.Path());
    EXPECT_TRUE(AppRunner::WaitFor([&] { return InFrontOf(runner, panel, second); }));

    // A cancelled panel is replaced by the next Open..., never kept beside it.
    driver.Cancel(panel);
    EXPECT_EQ(CountPanels(runner, B_OPEN_PANEL, true), 0);
    runner.Shortcut(window, 'O');
    ASSERT_NE(driver.WaitForPanel(B_OPEN_PANEL), nullptr);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return CountPanels(runner, B_OPEN_PANEL, false) == 1; }));
    EXPECT_EQ(CountPanels(runner, B_OPEN_PANEL, true), 1);
}

} // namespace
