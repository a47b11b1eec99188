// A cursor document from file to window and back: the bytes a save writes, what a load reads,
// saves that fail at every step without losing the old file, files that are no documents,
// the busy pointer while a document loads, and generating the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/TallisApp.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/DocumentFile.h"
#include "document/HeaderWriter.h"
#include "document/TalsWindow.h"
#include "kit/MainMenuBar.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuItem.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BNode.h"
#include "platform/storage/SaveFault.h"
#include "platform/storage/entry_paths.h"
#include "platform/support/BList.h"
#include "platform/testing/AppRunner.h"
#include "platform/testing/FilePanelDriver.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/CursorDocuments.h"
#include "tests/document/MakeItem.h"
#include "tests/document/TempFolder.h"

namespace {

using namespace cursor_documents;

// An untyped file: documents are recognised by their name's extension or their header.
void WriteDocument(const std::string& path, int count, const std::string& header = kHeader)
{
    TempFolder::WriteFile(path, header + Records(0, count));
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether one of the file's attributes holds the type, read as stored (a type that is only
// sniffed from the content does not count).
bool StoredType(const std::string& path, const char* type)
{
    BNode node(path.c_str());
    char name[B_ATTR_NAME_LENGTH];
    while (node.GetNextAttrName(name) == B_OK) {
        char value[256] = "";
        const ssize_t got = node.ReadAttr(name, 0, 0, value, sizeof(value) - 1);
        if (got > 0 && std::string(value, strnlen(value, size_t(got))) == type)
            return true;
    }
    return false;
}

entry_ref RefFor(const std::string& path)
{
    entry_ref ref;
    get_ref_for_path(path.c_str(), &ref);
    return ref;
}

class DocumentFileCycleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SaveFault::Clear();
        app_test::ThrowAwayDocuments(runner);
    }

    TalsWindow* Open(const std::string& path)
    {
        runner.Start([] { return new TallisApp; }, {path});
        return Window(path.substr(path.rfind('/') + 1).c_str());
    }

    TalsWindow* Window(const char* title)
    {
        BWindow* found = nullptr;
        AppRunner::WaitFor([&] { return (found = runner.FindWindow(title)) != nullptr; });
        return static_cast<TalsWindow*>(found);
    }

    void Add(TalsWindow* window, const Cursor& cursor)
    {
        auto item = make_item(cursor.name, cursor.block);
        window->AddItem(cursor.name, item->Image(), item->Mask());
    }

    // Renames the document from outside and waits until its window's title follows. The node
    // monitor's news come in order, so every news before the renaming has been taken by then:
    // true means the window stayed through them.
    bool StaysAfterRenaming(TalsWindow* window, const std::string& path)
    {
        const std::string moved = path + ".moved";
        if (rename(path.c_str(), moved.c_str()) != 0)
            return false;
        const std::string title = moved.substr(moved.rfind('/') + 1);
        return AppRunner::WaitFor([&] { return app_test::TitleOf(window) == title; });
    }

    void Save(TalsWindow* window)
    {
        window->PostMessage(DocWindow::kSaveCommand);
        ASSERT_TRUE(runner.WaitIdle());
    }

    static bool Enabled(TalsWindow* window, uint32 command)
    {
        window->Lock();
        BMenuItem* item = window->MenuBar()->FindItem(command);
        const bool enabled = item != nullptr && item->IsEnabled();
        window->Unlock();
        return enabled;
    }

    static std::string Title(TalsWindow* window)
    {
        window->Lock();
        const std::string title = window->Title();
        window->Unlock();
        return title;
    }

    static int32 Count(TalsWindow* window)
    {
        window->Lock();
        const int32 count = window->List()->CountItems();
        window->Unlock();
        return count;
    }

    // Runs the command while that step of every save fails with EIO, and gives the text of the
    // alert that tells of it, dismissed ("(no alert)" when none came).
    std::string TextOfFailing(SaveFault::Step step, int32 write,
                              const std::function<void()>& command)
    {
        SaveFault fault;
        fault.step = step;
        fault.write = write;
        fault.error = EIO;
        SaveFault::Set(fault);
        command();
        BAlert* alert = runner.WaitForAlert();
        SaveFault::Clear();
        return alert != nullptr ? Dismiss() : "(no alert)";
    }

    // Waits for the alert, dismisses it with its first button and returns its text.
    std::string Dismiss()
    {
        BAlert* alert = runner.WaitForAlert();
        if (alert == nullptr)
            return "(no alert)";
        const std::string text = alert->Text();
        EXPECT_EQ(alert->CountButtons(), 1) << text;
        EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
        runner.Click(runner.FindView(alert, "button0"), BPoint(5, 5));
        EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.ShownAlert() == nullptr; }));
        EXPECT_TRUE(runner.WaitIdle());
        return text;
    }

    // What a failed save must leave: the old file as it was and alone in its folder, and the
    // window still changed under its old title.
    void ExpectNothingLost(TalsWindow* window, const std::string& path, const std::string& old)
    {
        EXPECT_TRUE(TempFolder::ReadFile(path) == old) << "the old document was changed";
        const std::string leaf = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(Listing(path.substr(0, path.rfind('/'))), std::vector<std::string>{leaf});
        EXPECT_TRUE(app_test::IsDirty(window));
        EXPECT_TRUE(Enabled(window, DocWindow::kSaveCommand));
        // Generate stays offered on a document with a file: it would save first.
        EXPECT_TRUE(Enabled(window, TalsWindow::kGenerate));
        EXPECT_EQ(Title(window), leaf);
    }

    // The folder outlives the application: removing a document's file while its window is
    // open would close it under the runner's own quitting.
    TempFolder folder;
    AppRunner runner;
};

struct SaveCase
{
    const char* what;
    int before;
    // Cursors removed from the end, then cursors added after the load.
    int removed;
    int added;
};

class SavedBytesTest : public DocumentFileCycleTest, public ::testing::WithParamInterface<SaveCase>
{
};

// The file is rewritten whole: the header, then one record per cursor in list order, nothing
// left of a longer file before.
TEST_P(SavedBytesTest, ASaveWritesTheHeaderAndTheRecordsInListOrder)
{
    const SaveCase& each = GetParam();
    const std::string path = folder.Join("doc.tals");
    WriteDocument(path, each.before);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Count(window), each.before);
    for (int i = 0; i < each.removed; i++)
        window->RemoveItem(each.before - 1 - i, false);
    for (int i = 0; i < each.added; i++)
        Add(window, kCursors[(each.before - each.removed + i) % kKinds]);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(app_test::IsDirty(window));
    Save(window);

    const int count = each.before - each.removed + each.added;
    const std::string saved = TempFolder::ReadFile(path);
    EXPECT_EQ(saved.size(), size_t(10 + 99 * count));
    EXPECT_TRUE(saved == kHeader + Records(0, count));
    EXPECT_FALSE(app_test::IsDirty(window));
    EXPECT_TRUE(Enabled(window, TalsWindow::kGenerate));
    EXPECT_TRUE(StoredType(path, "text/x-tals"));
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"doc.tals"});

    // Read back as a document, the file holds exactly those cursors.
    BFile file(path.c_str(), B_READ_ONLY);
    BList cursors;
    ASSERT_EQ(DocumentFile::Read(file, cursors), B_OK);
    ASSERT_EQ(cursors.CountItems(), count);
    for (int32 i = 0; i < count; i++) {
        CursorListItem* item = static_cast<CursorListItem*>(cursors.ItemAt(i));
        EXPECT_STREQ(item->Text(), kCursors[i % kKinds].name);
        delete item;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, SavedBytesTest,
                         ::testing::Values(SaveCase{"EmptyIsTenBytes", 2, 2, 0},
                                           SaveCase{"ThreeAre307Bytes", 0, 0, 3},
                                           SaveCase{"TwoOverFiveAre208Bytes", 5, 3, 0},
                                           SaveCase{"TwoMoreAfterFour", 4, 0, 2}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(DocumentFileCycleTest, AnotherVersionHeaderReadsTheSameCursors)
{
    const std::string path = folder.Join("older.tals");
    WriteDocument(path, 3, std::string("0.9.7\0junk", 10));
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    window->Lock();
    CursorListView* list = window->List();
    ASSERT_EQ(list->CountItems(), 3);
    for (int32 i = 0; i < 3; i++) {
        CursorListItem* item = static_cast<CursorListItem*>(list->ItemAt(i));
        EXPECT_STREQ(item->Text(), kCursors[i].name);
        EXPECT_EQ(item->Height(), 16);
        EXPECT_EQ(item->Width(), list->Frame().right - list->Frame().left);
        unsigned char block[68];
        item->GetCursor(block);
        EXPECT_EQ(memcmp(block, kCursors[i].block, 68), 0) << i;
    }
    window->Unlock();
    EXPECT_TRUE(Enabled(window, TalsWindow::kAnimate));
    EXPECT_FALSE(app_test::IsDirty(window));

    // The next save writes the current header.
    Add(window, kCursors[3]);
    Save(window);
    EXPECT_TRUE(TempFolder::ReadFile(path) == kHeader + Records(0, 4));
}

struct FaultCase
{
    const char* what;
    SaveFault::Step step;
    int32 write;
    // A document large enough to be written in more than one write.
    int cursors;
    // The step that the message names.
    const char* reason;
};

class FailedSaveTest : public DocumentFileCycleTest, public ::testing::WithParamInterface<FaultCase>
{
};

// Whichever step of a save fails, the old document stays byte for byte, no temporary file is
// left, the user is told, and the document stays changed; the next save then succeeds.
TEST_P(FailedSaveTest, NothingIsLostAndTheUserIsTold)
{
    const FaultCase& each = GetParam();
    const std::string path = folder.Join("keep.tals");
    WriteDocument(path, each.cursors);
    const std::string old = TempFolder::ReadFile(path);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Count(window), each.cursors);
    Add(window, kCursors[each.cursors % kKinds]);
    ASSERT_TRUE(runner.WaitIdle());

    const std::string text =
        TextOfFailing(each.step, each.write, [&] { window->PostMessage(DocWindow::kSaveCommand); });
    EXPECT_EQ(text, "Unable to save '" + path + "': " + each.reason + ": Input/output error");
    ExpectNothingLost(window, path, old);

    Save(window);
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_TRUE(TempFolder::ReadFile(path) == kHeader + Records(0, each.cursors + 1));
    EXPECT_FALSE(app_test::IsDirty(window));
    EXPECT_TRUE(Enabled(window, TalsWindow::kGenerate));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedSaveTest,
    ::testing::Values(FaultCase{"FirstWrite", SaveFault::kWrite, 1, 3, "writing failed"},
                      FaultCase{"LaterWrite", SaveFault::kWrite, 2, 1100, "writing failed"},
                      FaultCase{"Flush", SaveFault::kFlush, 1, 3, "flushing failed"},
                      FaultCase{"Sync", SaveFault::kSync, 1, 3, "syncing failed"},
                      FaultCase{"Close", SaveFault::kClose, 1, 3, "closing failed"},
                      FaultCase{"Rename", SaveFault::kRename, 1, 3, "renaming failed"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.what); });

// The folder cannot be synced after the new document took the old one's place: the document is
// saved (and clean), and the user hears that its name may not be durable yet.
TEST_F(DocumentFileCycleTest, AFolderThatCannotBeSyncedStillSavesAndSaysSo)
{
    const std::string path = folder.Join("synced.tals");
    WriteDocument(path, 2);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    Add(window, kCursors[2]);
    ASSERT_TRUE(runner.WaitIdle());

    const std::string text = TextOfFailing(SaveFault::kSyncFolder, 1,
                                           [&] { window->PostMessage(DocWindow::kSaveCommand); });
    EXPECT_EQ(text, "'" + path + "' was saved, but syncing the folder failed: Input/output error.");
    EXPECT_TRUE(TempFolder::ReadFile(path) == kHeader + Records(0, 3));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return !Enabled(window, DocWindow::kSaveCommand); }));
    EXPECT_TRUE(Enabled(window, TalsWindow::kGenerate));
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"synced.tals"});
}

// A disk that takes no more: the file size limit stops the writes as a full disk does.
TEST_F(DocumentFileCycleTest, AFullDiskKeepsTheOldDocument)
{
    const std::string path = folder.Join("full.tals");
    WriteDocument(path, 3);
    const std::string old = TempFolder::ReadFile(path);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    Add(window, kCursors[3]);
    ASSERT_TRUE(runner.WaitIdle());

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    window->PostMessage(DocWindow::kSaveCommand);
    BAlert* alert = runner.WaitForAlert();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    ASSERT_NE(alert, nullptr);
    const std::string text = Dismiss();
    EXPECT_EQ(text.find("Unable to save '" + path + "': "), 0u) << text;
    ExpectNothingLost(window, path, old);
}

// The document's folder goes away under it (and with it the file, so the window is asked to
// close): saving then has nowhere to go, which the user is told, and the document stays.
TEST_F(DocumentFileCycleTest, ASaveIntoAFolderThatIsGoneReportsAndKeepsTheDocument)
{
    const std::string sub = folder.Join("sub");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    const std::string path = sub + "/gone.tals";
    WriteDocument(path, 2);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    Add(window, kCursors[2]);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(sub.c_str()), 0);

    BAlert* question = runner.WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(std::string(question->Text()),
              "Do you want to save changes to 'gone.tals' before closing?");
    ASSERT_EQ(question->CountButtons(), 3);
    ASSERT_STREQ(question->ButtonAt(2)->Label(), "Save");
    const std::string asked = question->Text();
    runner.Click(runner.FindView(question, "button2"), BPoint(5, 5));
    // The error may come in an alert at the question's old address: it is told by its text.
    const bool told = AppRunner::WaitFor([&] {
        const std::string shown = runner.ShownAlertText();
        return !shown.empty() && shown != asked;
    });
    EXPECT_TRUE(told) << "no error was shown";
    if (told) {
        const std::string text = Dismiss();
        EXPECT_EQ(text.find("Unable to save '" + path + "': "), 0u) << text;
    }
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_NE(runner.FindWindow("gone.tals"), nullptr);
    EXPECT_TRUE(app_test::IsDirty(window));
    EXPECT_TRUE(Enabled(window, DocWindow::kSaveCommand));
    EXPECT_EQ(Count(window), 3);
    EXPECT_NE(access(sub.c_str(), F_OK), 0);
}

// Neither a FIFO nor a folder is read as a document: reading a FIFO would wait for a writer
// that never comes.
TEST_F(DocumentFileCycleTest, AFifoOrAFolderIsNeverLoaded)
{
    const std::string fifo = folder.Join("pipe.tals");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string sub = folder.Join("folder.tals");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    runner.Start([] { return new TallisApp; });
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);

    BMessage refs(B_REFS_RECEIVED);
    const entry_ref fifoRef = RefFor(fifo);
    const entry_ref folderRef = RefFor(sub);
    refs.AddRef("refs", &fifoRef);
    refs.AddRef("refs", &folderRef);
    runner.App()->PostMessage(&refs);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Title(window), "Untitled 1");
    EXPECT_EQ(Count(window), 0);
    EXPECT_EQ(runner.FindWindow("pipe.tals"), nullptr);
    EXPECT_EQ(runner.FindWindow("folder.tals"), nullptr);

    // Even asked directly, the window reads a FIFO as an empty document at once.
    std::atomic<bool> returned(false);
    status_t status = B_ERROR;
    int32 count = -1;
    std::thread loader([&] {
        window->Lock();
        status = window->Load(fifoRef);
        count = window->List()->CountItems();
        window->Unlock();
        returned = true;
    });
    const bool prompt = AppRunner::WaitFor([&] { return returned.load(); });
    if (!prompt) {
        // A writer lets a blocked reader go, so the test ends either way.
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        AppRunner::WaitFor([&] { return returned.load(); });
        if (writer >= 0)
            close(writer);
    }
    loader.join();
    EXPECT_TRUE(prompt) << "loading a FIFO waited for a writer";
    EXPECT_EQ(status, B_OK);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(app_test::IsDirty(window));
}

// A file that opens but fails as it is read (the kernel answers every read of this one with
// EIO): the user is told, and the window goes back to what it was, so no save can write over
// the file; a window made for it closes unseen.
TEST_F(DocumentFileCycleTest, AFileThatCannotBeReadIsNotTakenOn)
{
    runner.Start([] { return new TallisApp; });
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);
    const entry_ref failing = RefFor("/proc/self/mem");
    ASSERT_NE(failing.name, nullptr);
    const std::string message =
        "Unable to read '/proc/" + std::to_string(getpid()) + "/mem': Input/output error";

    std::thread loader([&] { window->Load(failing); });
    const std::string text = Dismiss();
    loader.join();
    EXPECT_EQ(text, message);
    EXPECT_EQ(Title(window), "Untitled 1");
    EXPECT_EQ(Count(window), 0);
    EXPECT_FALSE(app_test::IsDirty(window));
    // Save asks for a name, as for any untitled document.
    window->PostMessage(DocWindow::kSaveCommand);
    BWindow* panel = FilePanelDriver(runner).WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    FilePanelDriver(runner).Cancel(panel);

    // Opened into a window of its own, which then has nothing to show.
    Add(window, kCursors[0]);
    ASSERT_TRUE(runner.WaitIdle());
    std::thread opener([&] {
        runner.App()->Lock();
        static_cast<DocApp*>(runner.App())->OpenWindow(failing);
        runner.App()->Unlock();
    });
    EXPECT_EQ(Dismiss(), message);
    opener.join();
    EXPECT_TRUE(AppRunner::WaitFor([&] { return app_test::CountDocuments(runner) == 1; }));
    EXPECT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Title(window), "Untitled 1");
    EXPECT_EQ(Count(window), 1);
}

std::atomic<AppRunner*> gRunner(nullptr);
std::atomic<int> gLoads(0);
std::atomic<bool> gSawWheel(false);

std::array<uint8, 68> Block(const unsigned char* data)
{
    std::array<uint8, 68> block;
    memcpy(block.data(), data, block.size());
    return block;
}

bool ShowsTheWheel(const std::vector<std::array<uint8, 68>>& history)
{
    const std::array<uint8, 68> wheel[] = {Block(Spinwheel0.Data()), Block(Spinwheel45.Data()),
                                           Block(Spinwheel90.Data()), Block(Spinwheel135.Data())};
    for (size_t at = 0; at + 4 <= history.size(); at++) {
        if (std::equal(wheel, wheel + 4, history.begin() + long(at)))
            return true;
    }
    return false;
}

// Holds the load until the pointer has shown the four frames of the wheel in order.
void WaitForTheWheel(TalsWindow*)
{
    gLoads++;
    gSawWheel = AppRunner::WaitFor([] { return ShowsTheWheel(gRunner.load()->PointerHistory()); });
}

TEST_F(DocumentFileCycleTest, TheWheelSpinsWhileADocumentLoadsAndTheHandComesBack)
{
    const std::string path = folder.Join("busy.tals");
    WriteDocument(path, 2);
    runner.Start([] { return new TallisApp; });
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runner.WaitIdle());
    runner.ClearPointerHistory();
    ASSERT_FALSE(ShowsTheWheel(runner.PointerHistory()));

    gRunner = &runner;
    gLoads = 0;
    gSawWheel = false;
    TalsWindow::sLoadObserver = WaitForTheWheel;
    BMessage refs(B_REFS_RECEIVED);
    const entry_ref ref = RefFor(path);
    refs.AddRef("refs", &ref);
    runner.App()->PostMessage(&refs);
    const bool loaded = AppRunner::WaitFor([&] { return Count(window) == 2; });
    ASSERT_TRUE(runner.WaitIdle());
    TalsWindow::sLoadObserver = nullptr;
    gRunner = nullptr;

    ASSERT_TRUE(loaded);
    EXPECT_EQ(gLoads.load(), 1);
    EXPECT_TRUE(gSawWheel.load()) << "the wheel did not turn while the document loaded";
    EXPECT_EQ(Title(window), "busy.tals");
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Pointer() == Block(B_HAND_CURSOR); }));
    const auto history = runner.PointerHistory();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back(), Block(B_HAND_CURSOR));
}

// The header of the document as the generator writes it, next to the document and typed as
// source.
TEST_F(DocumentFileCycleTest, GenerateWritesTheHeaderOfTheSavedDocument)
{
    const std::string path = folder.Join("arrows.tals");
    WriteDocument(path, 3);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Enabled(window, TalsWindow::kGenerate));
    runner.Shortcut(window, 'G');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return TempFolder::ReadFile(path + ".h") != ""; }));

    std::vector<std::unique_ptr<CursorListItem>> items;
    BList cursors;
    for (int i = 0; i < 3; i++) {
        items.push_back(make_item(kCursors[i].name, kCursors[i].block));
        cursors.AddItem(items.back().get());
    }
    const std::string expected = folder.Join("expected.h");
    ASSERT_EQ(HeaderWriter::Write(path.c_str(), cursors, expected.c_str(), nullptr), B_OK);
    const std::string header = TempFolder::ReadFile(path + ".h");
    EXPECT_FALSE(header.empty());
    EXPECT_TRUE(header == TempFolder::ReadFile(expected)) << header;
    EXPECT_NE(header.find("#ifndef __ARROWS"), std::string::npos) << header;
    EXPECT_NE(header.find("Wheel90"), std::string::npos);
    EXPECT_TRUE(StoredType(path + ".h", "text/x-source-code"));
    EXPECT_EQ(Listing(folder.Path()),
              (std::vector<std::string>{"arrows.tals", "arrows.tals.h", "expected.h"}));
    EXPECT_TRUE(TempFolder::ReadFile(path) == kHeader + Records(0, 3));
    EXPECT_FALSE(app_test::IsDirty(window));
    // Writing beside the document is no news of the document: its window stays.
    EXPECT_TRUE(StaysAfterRenaming(window, path));
}

// A folder where the header should go: the header cannot be written, the user is told, and
// nothing is left behind.
TEST_F(DocumentFileCycleTest, AGenerateThatCannotWriteTellsTheUserAndLeavesNoFile)
{
    const std::string path = folder.Join("blocked.tals");
    WriteDocument(path, 2);
    const std::string header = path + ".h";
    ASSERT_EQ(mkdir(header.c_str(), 0755), 0);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    runner.Shortcut(window, 'G');
    const std::string text = Dismiss();
    EXPECT_EQ(text.find("Unable to write '" + header + "': "), 0u) << text;
    EXPECT_GT(text.size(), ("Unable to write '" + header + "': ").size());
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"blocked.tals", "blocked.tals.h"}));
    EXPECT_TRUE(Listing(header).empty());
    EXPECT_FALSE(app_test::IsDirty(window));
    EXPECT_TRUE(Enabled(window, TalsWindow::kGenerate));
    EXPECT_TRUE(StaysAfterRenaming(window, path));
}

// A header that took the old one's place but whose folder could not be synced is written, and
// typed as a source file; the user is told only that it may not be durable yet.
TEST_F(DocumentFileCycleTest, AGenerateWhoseFolderCannotBeSyncedIsWrittenAndSaysSo)
{
    const std::string path = folder.Join("synced.tals");
    WriteDocument(path, 2);
    const std::string header = path + ".h";
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(TextOfFailing(SaveFault::kSyncFolder, 1, [&] { runner.Shortcut(window, 'G'); }),
              "'" + header + "' was written, but syncing the folder failed: Input/output error.");
    EXPECT_NE(TempFolder::ReadFile(header).find("#endif\n"), std::string::npos);
    EXPECT_TRUE(StoredType(header, "text/x-source-code"));
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"synced.tals", "synced.tals.h"}));
    EXPECT_TRUE(StaysAfterRenaming(window, path));
}

// Generate is offered while the document holds a cursor, whether or not it is saved.
TEST_F(DocumentFileCycleTest, GenerateIsOfferedWhileTheDocumentHoldsACursor)
{
    runner.Start([] { return new TallisApp; });
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(Enabled(window, TalsWindow::kGenerate)) << "nothing to generate yet";
    Add(window, kCursors[0]);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(Enabled(window, TalsWindow::kGenerate)) << "untitled and changed";
    window->RemoveItem(0, false);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(Enabled(window, TalsWindow::kGenerate));
}

// Generate on a changed document saves it first, so that the header matches the saved file.
TEST_F(DocumentFileCycleTest, GenerateSavesAChangedDocumentFirst)
{
    const std::string path = folder.Join("changed.tals");
    WriteDocument(path, 2);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    Add(window, kCursors[2]);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(Enabled(window, TalsWindow::kGenerate));
    runner.Shortcut(window, 'G');
    ASSERT_TRUE(AppRunner::WaitFor([&] { return TempFolder::ReadFile(path + ".h") != ""; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_TRUE(TempFolder::ReadFile(path) == kHeader + Records(0, 3));
    EXPECT_FALSE(app_test::IsDirty(window));
    const std::string header = TempFolder::ReadFile(path + ".h");
    for (int i = 0; i < 3; i++)
        EXPECT_NE(header.find(std::string("char ") + kCursors[i].name + "[]"), std::string::npos)
            << kCursors[i].name;
}

// A save that fails stops Generate with the save's own message: no header of a document that
// is not on the disk.
TEST_F(DocumentFileCycleTest, AFailedSaveStopsGenerate)
{
    const std::string path = folder.Join("failing.tals");
    WriteDocument(path, 1);
    const std::string old = TempFolder::ReadFile(path);
    TalsWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    Add(window, kCursors[1]);
    ASSERT_TRUE(runner.WaitIdle());
    const std::string text =
        TextOfFailing(SaveFault::kWrite, 1, [&] { runner.Shortcut(window, 'G'); });
    EXPECT_EQ(text.find("Unable to save '" + path + "': "), 0u) << text;
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"failing.tals"});
    EXPECT_TRUE(TempFolder::ReadFile(path) == old);
    EXPECT_TRUE(app_test::IsDirty(window));
}

// Generate on an untitled document asks for a name, and generates once the document is saved
// under it; a cancelled panel generates nothing, then or later.
TEST_F(DocumentFileCycleTest, GenerateOnAnUntitledDocumentSavesThroughThePanelFirst)
{
    runner.Start([] { return new TallisApp; });
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);
    Add(window, kCursors[0]);
    Add(window, kCursors[1]);
    ASSERT_TRUE(runner.WaitIdle());
    FilePanelDriver panels(runner);

    runner.Shortcut(window, 'G');
    BWindow* panel = panels.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panels.GoTo(panel, folder.Path().c_str()));
    panels.Cancel(panel);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(Listing(folder.Path()).empty());
    EXPECT_TRUE(app_test::IsDirty(window));

    // Saved later by itself, the document writes no header.
    window->PostMessage(DocWindow::kSaveCommand);
    panel = panels.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panels.GoTo(panel, folder.Path().c_str()));
    ASSERT_TRUE(panels.Save(panel, "plain.tals"));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return Title(window) == "plain.tals"; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"plain.tals"});

    // Generate through the panel of a Save As: the header follows the save.
    Add(window, kCursors[2]);
    window->PostMessage(DocWindow::kSaveAsCommand);
    panel = panels.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    panels.Cancel(panel);
    runner.Shortcut(window, 'G');
    ASSERT_TRUE(AppRunner::WaitFor(
        [&] { return TempFolder::ReadFile(folder.Join("plain.tals.h")) != ""; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(TempFolder::ReadFile(folder.Join("plain.tals")) == kHeader + Records(0, 3));
    EXPECT_FALSE(app_test::IsDirty(window));
}

// Generate on a new untitled document: the save panel, then the header beside the new file.
TEST_F(DocumentFileCycleTest, GenerateOnANewDocumentWritesTheHeaderAfterTheSave)
{
    runner.Start([] { return new TallisApp; });
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);
    Add(window, kCursors[0]);
    ASSERT_TRUE(runner.WaitIdle());
    FilePanelDriver panels(runner);
    runner.Shortcut(window, 'G');
    BWindow* panel = panels.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panels.GoTo(panel, folder.Path().c_str()));
    ASSERT_TRUE(panels.Save(panel, "fresh.tals"));
    ASSERT_TRUE(AppRunner::WaitFor(
        [&] { return TempFolder::ReadFile(folder.Join("fresh.tals.h")) != ""; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.ShownAlert(), nullptr);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"fresh.tals", "fresh.tals.h"}));
    EXPECT_TRUE(TempFolder::ReadFile(folder.Join("fresh.tals")) == kHeader + Records(0, 1));
    EXPECT_NE(TempFolder::ReadFile(folder.Join("fresh.tals.h")).find("#ifndef __FRESHTALS_H__"),
              std::string::npos);
}

} // namespace
