// Bad input by every way in: damaged, empty, foreign, unreadable and enormous files, folders,
// FIFOs, devices, links and names of every kind, given at launch, dropped, chosen in the open
// panel and handed over by a second launch. Each ends as a document, an untouched window or a
// message, the program still works afterwards, and no open document is lost or changed.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/TallisApp.h"
#include "platform/app/AppDefs.h"
#include "platform/app/AppLinkRequest.h"
#include "platform/app/BMessage.h"
#include "platform/app/LooperRegistry.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BListView.h"
#include "platform/interface/BScrollBar.h"
#include "platform/kernel/SystemInfo.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/fd_path.h"
#include "platform/testing/FilePanelDriver.h"
#include "tests/app/AppTestSupport.h"

extern char** environ;

using namespace app_test;

namespace {

BApplication* MakeApp()
{
    return new TallisApp;
}

enum class Way
{
    Launch,
    Drop,
    OpenPanel,
    SecondLaunch
};

const char* WayName(Way way)
{
    switch (way) {
    case Way::Launch:
        return "Launch";
    case Way::Drop:
        return "Drop";
    case Way::OpenPanel:
        return "OpenPanel";
    case Way::SecondLaunch:
        return "SecondLaunch";
    }
    return "";
}

enum class Outcome
{
    // The file opens as a document with its name as the title and that many cursors.
    Document,
    // Nothing is opened and nothing is said: the windows stay as they were.
    Nothing,
    // The user is told with an alert of exactly that text; the windows stay as they were.
    Message,
    // The open panel does not offer the entry at all.
    NotListed
};

// An entry made in the scratch folder: its path as it is given to the program, and the name of
// its row in the open panel's listing of its folder (empty where the panel cannot reach it).
struct Entry
{
    std::string path;
    std::string row;
};

struct InputCase
{
    const char* label;
    std::function<Entry(const ScratchFolder&)> make;
    Outcome outcome;
    // The document's title and cursors, or the alert's text with "%s" for the path.
    std::string title;
    int32 cursors;
    // How the open panel treats it, where that differs.
    Outcome panelOutcome;
    // How a drop is taken, where it differs from a launch: a launch names what the user typed
    // or chose, and is told of an entry that cannot be opened at all.
    std::optional<Outcome> dropOutcome = std::nullopt;
};

Entry File(const ScratchFolder& folder, const std::string& leaf, const std::string& bytes)
{
    const std::string path = folder.Join(leaf);
    WriteBytes(path, bytes);
    return {path, leaf};
}

std::string Header()
{
    return std::string(reinterpret_cast<const char*>(DocumentFile::kVersionHeader),
                       DocumentFile::kHeaderSize);
}

// Bytes that are the same in every run.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(generator() & 0xff);
    return bytes;
}

// The start of a real PNG picture: signature, header chunk, a data chunk, the end chunk.
std::string PngBytes()
{
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
        0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof(png));
}

Entry Link(const ScratchFolder& folder, const std::string& leaf, const std::string& target)
{
    const std::string path = folder.Join(leaf);
    symlink(target.c_str(), path.c_str());
    return {path, leaf};
}

// A document some 3,900 bytes deep, just inside the longest path the system takes.
Entry DeepDocument(const ScratchFolder& folder)
{
    std::string path = folder.Path();
    const std::string level(200, 'd');
    while (path.size() + level.size() + 20 < 4000) {
        path += "/" + level;
        mkdir(path.c_str(), 0755);
    }
    path += "/deep.tals";
    WriteDocument(path, 2);
    return {path, "deep.tals"};
}

const std::string kName255 = std::string(250, 'n') + ".tals";

// A document's header and then nothing but a hole, twice as many bytes past it as the machine
// has memory: its cursors could never fit, and reading them would take minutes.
Entry SparseGiant(const ScratchFolder& folder)
{
    system_info info;
    get_system_info(&info);
    const off_t memory = off_t(std::max<int64>(info.max_pages, 1)) * B_PAGE_SIZE;
    const Entry entry = File(folder, "giant.tals", Header());
    truncate(entry.path.c_str(), DocumentFile::kHeaderSize + 2 * memory);
    return entry;
}

const std::vector<InputCase>& Inputs()
{
    static const std::vector<InputCase> inputs = {
        {"EmptyFile", [](const ScratchFolder& f) { return File(f, "empty.tals", ""); },
         Outcome::Document, "empty.tals", 0, Outcome::Document},
        {"HeaderOnly", [](const ScratchFolder& f) { return File(f, "header.tals", Header()); },
         Outcome::Document, "header.tals", 0, Outcome::Document},
        // The version header is never examined: the records after it are read as they are.
        {"WrongVersionHeader",
         [](const ScratchFolder& f) {
             std::string bytes = DocumentBytes(2);
             bytes.replace(0, 5, "9.9.9");
             return File(f, "version.tals", bytes);
         },
         Outcome::Document, "version.tals", 2, Outcome::Document},
        {"TruncatedHeader",
         [](const ScratchFolder& f) { return File(f, "short.tals", Header().substr(0, 6)); },
         Outcome::Document, "short.tals", 0, Outcome::Document},
        // A last record cut short is taken with its missing bytes zero.
        {"TruncatedLastRecord",
         [](const ScratchFolder& f) {
             return File(f, "cut.tals", DocumentBytes(3).substr(0, 10 + 2 * 99 + 40));
         },
         Outcome::Document, "cut.tals", 3, Outcome::Document},
        // 4,990 bytes past the header: 50 whole records and a part of one.
        {"RandomBytes",
         [](const ScratchFolder& f) { return File(f, "noise.tals", RandomBytes(5000, 7)); },
         Outcome::Document, "noise.tals", 51, Outcome::Document},
        // Without the extension or the header, random bytes are no document of ours.
        {"RandomBytesUntyped",
         [](const ScratchFolder& f) { return File(f, "noise.bin", RandomBytes(5000, 8)); },
         Outcome::Nothing, "", 0, Outcome::NotListed},
        // Dropped on a window, a picture is imported as a cursor: this one is no cursor's size.
        {"Png", [](const ScratchFolder& f) { return File(f, "picture.png", PngBytes()); },
         Outcome::Nothing,
         "Unable to import '%s': 1 x 1 is not a cursor size: a cursor is 16 x 16 or a multiple "
         "of it",
         0, Outcome::NotListed, Outcome::Message},
        // A picture that is called a document is read as one: 60 bytes, one short record.
        {"PngNamedAsDocument",
         [](const ScratchFolder& f) { return File(f, "picture.tals", PngBytes()); },
         Outcome::Document, "picture.tals", 1, Outcome::Document},
        {"Text",
         [](const ScratchFolder& f) { return File(f, "notes.txt", "Some words, not cursors.\n"); },
         Outcome::Nothing, "", 0, Outcome::NotListed},
        // A document known by its header alone.
        {"DocumentWithoutExtension",
         [](const ScratchFolder& f) { return File(f, "plain", DocumentBytes(2)); },
         Outcome::Document, "plain", 2, Outcome::Document},
        // A folder is never a document, though the panel lists it to go into.
        {"Folder",
         [](const ScratchFolder& f) {
             const std::string path = f.Join("folder.tals");
             mkdir(path.c_str(), 0755);
             WriteDocument(path + "/inner.tals", 2);
             return Entry{path, "folder.tals"};
         },
         Outcome::Nothing, "", 0, Outcome::Nothing},
        // Reading a FIFO would wait for a writer that never comes.
        {"Fifo",
         [](const ScratchFolder& f) {
             const std::string path = f.Join("pipe.tals");
             mkfifo(path.c_str(), 0644);
             return Entry{path, "pipe.tals"};
         },
         Outcome::Nothing, "", 0, Outcome::NotListed},
        {"DevNull",
         [](const ScratchFolder&) {
             return Entry{"/dev/null", "null"};
         },
         Outcome::Nothing, "", 0, Outcome::NotListed},
        {"DevZero",
         [](const ScratchFolder&) {
             return Entry{"/dev/zero", "zero"};
         },
         Outcome::Nothing, "", 0, Outcome::NotListed},
        // Devices behind a document's name are still devices.
        {"LinkToDevZero", [](const ScratchFolder& f) { return Link(f, "zero.tals", "/dev/zero"); },
         Outcome::Nothing, "", 0, Outcome::NotListed},
        {"SymlinkLoop",
         [](const ScratchFolder& f) {
             Link(f, "other.tals", f.Join("loop.tals"));
             return Link(f, "loop.tals", f.Join("other.tals"));
         },
         Outcome::Message, "Unable to open '%s': Too many levels of symbolic links", 0,
         Outcome::NotListed, Outcome::Nothing},
        {"DanglingSymlink",
         [](const ScratchFolder& f) { return Link(f, "dangling.tals", f.Join("gone.tals")); },
         Outcome::Message, "Unable to open '%s': No such file or directory", 0, Outcome::NotListed,
         Outcome::Nothing},
        {"Missing",
         [](const ScratchFolder& f) {
             return Entry{f.Join("missing.tals"), "missing.tals"};
         },
         Outcome::Message, "Unable to open '%s': No such file or directory", 0, Outcome::NotListed,
         Outcome::Nothing},
        // A link to a document opens the document under the link's name.
        {"LinkToDocument",
         [](const ScratchFolder& f) {
             WriteDocument(f.Join("target.tals"), 2);
             return Link(f, "link.tals", f.Join("target.tals"));
         },
         Outcome::Document, "link.tals", 2, Outcome::Document},
        {"NameWithSpaces",
         [](const ScratchFolder& f) { return File(f, "my  cursors .tals", DocumentBytes(2)); },
         Outcome::Document, "my  cursors .tals", 2, Outcome::Document},
        {"NameWithNewline",
         [](const ScratchFolder& f) { return File(f, "two\nlines.tals", DocumentBytes(2)); },
         Outcome::Document, "two\nlines.tals", 2, Outcome::Document},
        {"NameWithQuotes",
         [](const ScratchFolder& f) {
             return File(f, "it's \"quoted\" %s.tals", DocumentBytes(2));
         },
         Outcome::Document, "it's \"quoted\" %s.tals", 2, Outcome::Document},
        {"NameWithLeadingDash",
         [](const ScratchFolder& f) { return File(f, "-n --help.tals", DocumentBytes(2)); },
         Outcome::Document, "-n --help.tals", 2, Outcome::Document},
        {"NameInUtf8",
         [](const ScratchFolder& f) {
             return File(f, "Zeiger \xc3\xbc \xe2\x9c\x93 \xf0\x9f\x96\xb1.tals", DocumentBytes(2));
         },
         Outcome::Document, "Zeiger \xc3\xbc \xe2\x9c\x93 \xf0\x9f\x96\xb1.tals", 2,
         Outcome::Document},
        {"NameInInvalidUtf8",
         [](const ScratchFolder& f) { return File(f, "bad\xff\xc3(\xe2.tals", DocumentBytes(2)); },
         Outcome::Document, "bad\xff\xc3(\xe2.tals", 2, Outcome::Document},
        {"NameOf255Bytes",
         [](const ScratchFolder& f) { return File(f, kName255, DocumentBytes(2)); },
         Outcome::Document, kName255, 2, Outcome::Document},
        {"FarLargerThanMemory", SparseGiant, Outcome::Message,
         std::string("Unable to read '%s': ") + status_text(B_NO_MEMORY), 0, Outcome::Message},
        {"DeepPath", DeepDocument, Outcome::Document, "deep.tals", 2, Outcome::Document},
    };
    return inputs;
}

struct BadInputCase
{
    const InputCase* input;
    Way way;
};

void PrintTo(const BadInputCase& badInput, std::ostream* out)
{
    *out << badInput.input->label << " by " << WayName(badInput.way);
}

void PrintTo(Way way, std::ostream* out)
{
    *out << WayName(way);
}

std::vector<BadInputCase> AllCases()
{
    std::vector<BadInputCase> cases;
    for (const InputCase& input : Inputs()) {
        for (Way way : {Way::Launch, Way::Drop, Way::OpenPanel, Way::SecondLaunch})
            cases.push_back({&input, way});
    }
    return cases;
}

// What a second launch hands over: its arguments travel as a request over the instance's
// socket (made and read back here as the instance reads it), and the running instance posts
// the documents that name existing entries as one B_REFS_RECEIVED, the other arguments as a
// B_ARGV_RECEIVED, each of which the application tells the user it cannot open.
void SecondLaunch(AppRunner& runner, const std::vector<std::string>& arguments)
{
    AppLinkRequest sent;
    for (const std::string& argument : arguments) {
        struct stat st;
        entry_ref ref;
        std::string absolute;
        if (stat(argument.c_str(), &st) == 0 && get_ref_for_path(argument.c_str(), &ref) == B_OK &&
            make_absolute_path(argument.c_str(), &absolute) == B_OK &&
            sent.AddDocument(absolute) == B_OK) {
            continue;
        }
        ASSERT_EQ(sent.AddArgument(argument), B_OK);
    }
    std::string frame;
    ASSERT_EQ(sent.Encode(&frame), B_OK);
    uint32 size = 0;
    ASSERT_EQ(AppLinkRequest::ReadHeader(frame.data(), AppLinkRequest::kHeaderSize, &size), B_OK);
    AppLinkRequest received;
    ASSERT_EQ(AppLinkRequest::Decode(frame.data() + AppLinkRequest::kHeaderSize, size, &received),
              B_OK);

    BMessage refs(B_REFS_RECEIVED);
    for (const std::string& document : received.Documents()) {
        struct stat st;
        entry_ref ref;
        if (stat(document.c_str(), &st) == 0 && get_ref_for_path(document.c_str(), &ref) == B_OK)
            refs.AddRef("refs", &ref);
    }
    if (refs.HasRef("refs"))
        runner.App()->PostMessage(&refs);
    if (!received.Arguments().empty()) {
        BMessage argv(B_ARGV_RECEIVED);
        argv.AddString("argv", "tallis");
        for (const std::string& argument : received.Arguments())
            argv.AddString("argv", argument.c_str());
        argv.AddInt32("argc", int32(received.Arguments().size() + 1));
        runner.App()->PostMessage(&argv);
    }
}

std::string Folder(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

std::string Format(const std::string& text, const std::string& path)
{
    const size_t at = text.find("%s");
    return at == std::string::npos ? text : text.substr(0, at) + path + text.substr(at + 2);
}

// Gives the entry to the running application by the way, with the window as the one dropped
// on or asked for the open panel. Before it is opened, the entry may be taken away (the user
// chose a file that another program then removed).
void GiveEntry(AppRunner& runner, Way way, TalsWindow* window, const Entry& entry,
               Outcome panelOutcome, std::thread* pending,
               const std::function<void()>& beforeOpening = nullptr)
{
    switch (way) {
    case Way::Launch:
        break;
    case Way::Drop:
        ASSERT_TRUE(be_app->Lock());
        runner.Drop(window, BPoint(100, 100), {entry.path});
        // The drop reaches the window through the display server. The window hands a document
        // on to the application, where it waits in the queue while the entry goes; a picture it
        // imports itself, and one it cannot take shows why in an alert that the window waits in.
        EXPECT_TRUE(AppRunner::WaitFor([&] {
            const DisplayServer* server = DisplayServer::Running();
            return server != nullptr && server->IsIdle() &&
                   (LooperRegistry::IsIdle(window) || runner.ShownAlert() != nullptr);
        }));
        if (beforeOpening)
            beforeOpening();
        be_app->Unlock();
        break;
    case Way::SecondLaunch:
        ASSERT_TRUE(be_app->Lock());
        SecondLaunch(runner, {entry.path});
        if (beforeOpening)
            beforeOpening();
        be_app->Unlock();
        break;
    case Way::OpenPanel: {
        FilePanelDriver driver(runner);
        runner.Shortcut(window, 'O');
        BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(driver.GoTo(panel, Folder(entry.path).c_str()));
        const std::vector<std::string> rows = driver.Rows(panel);
        const bool folder = std::find(rows.begin(), rows.end(), entry.row + "/") != rows.end();
        const bool listed = folder || std::find(rows.begin(), rows.end(), entry.row) != rows.end();
        if (panelOutcome == Outcome::NotListed) {
            EXPECT_FALSE(listed) << "the panel offers " << entry.row;
            driver.Cancel(panel);
            break;
        }
        ASSERT_TRUE(listed) << "the panel does not offer " << entry.row;
        if (beforeOpening)
            beforeOpening();
        // The driver waits until the application is idle, which it is not while it tells the
        // user something: then the alert is answered while the driver waits.
        if (panelOutcome == Outcome::Message) {
            *pending = std::thread([&runner, panel, row = entry.row] {
                EXPECT_TRUE(FilePanelDriver(runner).Open(panel, row.c_str()));
            });
            break;
        }
        ASSERT_TRUE(driver.Open(panel, entry.row.c_str()));
        // A folder is gone into: the panel then shows what is in it, and is cancelled. A file
        // chosen closes the panel.
        if (folder) {
            EXPECT_EQ(PanelFolder(panel), entry.path);
            driver.Cancel(panel);
        } else {
            EXPECT_TRUE(
                AppRunner::WaitFor([&] { return CountPanels(runner, B_OPEN_PANEL, false) == 0; }));
        }
        break;
    }
    }
}

// The document that the user has open and changed while the bad input comes: it must stay
// open, changed, with every cursor, and save as before.
struct KeptDocument
{
    std::string path;
    TalsWindow* window = nullptr;
    long id = 0;

    static std::vector<std::string> Names() { return {"Cursor1", "Cursor2", "Cursor3", "Changed"}; }

    void Open(AppRunner& runner, const ScratchFolder& folder)
    {
        path = WriteDocument(folder.Join("kept.tals"), 3);
        runner.Start(MakeApp, {path});
        window = WaitForDocument(runner, "kept.tals");
        ASSERT_NE(window, nullptr);
        id = window->DocumentId();
        AddCursor(window, "Changed");
        ASSERT_TRUE(runner.WaitIdle());
    }

    void ExpectUnchanged(const AppRunner& runner) const
    {
        EXPECT_EQ(DocumentAt(runner, id), window);
        EXPECT_EQ(TitleOf(window), "kept.tals");
        EXPECT_TRUE(IsDirty(window));
        EXPECT_EQ(CursorNames(window), Names());
        EXPECT_EQ(ReadBytes(path), DocumentBytes(3));
    }

    void ExpectSaves(AppRunner& runner) const
    {
        runner.Shortcut(window, 'S');
        EXPECT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window); }));
        EXPECT_TRUE(runner.WaitIdle());
        EXPECT_EQ(ReadBytes(path), NamedDocumentBytes(Names()));
    }
};

// The program still works: a New brings a fresh untitled window.
void ExpectNewWorks(AppRunner& runner, TalsWindow* window)
{
    const int32 before = CountDocuments(runner);
    runner.Shortcut(window, 'N');
    EXPECT_TRUE(WaitForDocuments(runner, before + 1));
    EXPECT_EQ(runner.ShownAlert(), nullptr);
}

// A cursor added to the opened document saves with it, after what was read (records as they
// were read, a short last one made whole), into the file it came from.
void ExpectSavesWithOneMore(AppRunner& runner, TalsWindow* window, const std::string& path,
                            int32 cursors)
{
    struct stat before;
    const bool link = lstat(path.c_str(), &before) == 0 && S_ISLNK(before.st_mode);
    AddCursor(window, "Added");
    runner.Shortcut(window, 'S');
    EXPECT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window) || runner.ShownAlert(); }));
    EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();
    EXPECT_FALSE(IsDirty(window));
    ASSERT_TRUE(runner.WaitIdle());
    const std::optional<std::string> saved = ReadBytes(path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), size_t(DocumentFile::kHeaderSize) + 99 * size_t(cursors + 1));
    EXPECT_EQ(saved->substr(saved->size() - 99), CursorRecord("Added"));
    struct stat after;
    EXPECT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(S_ISLNK(after.st_mode), link) << "the save replaced the link";
}

// Gives the entry by the way and checks what comes of it, that the program still works and
// that the document the user had open and changed is still there as it was.
void CheckInput(const InputCase& input, Way way, const Entry& entry, const ScratchFolder& folder)
{
    const Outcome outcome = way == Way::OpenPanel ? input.panelOutcome
                            : way == Way::Drop    ? input.dropOutcome.value_or(input.outcome)
                                                  : input.outcome;
    AppRunner runner;
    KeptDocument kept;
    TalsWindow* window = nullptr;
    // A start waits until the application is idle, which it is not while an alert holds it.
    std::thread pending;
    if (way == Way::Launch && outcome == Outcome::Message) {
        pending = std::thread([&runner, &entry] { runner.Start(MakeApp, {entry.path}); });
    } else if (way == Way::Launch) {
        runner.Start(MakeApp, {entry.path});
    } else {
        kept.Open(runner, folder);
        if (kept.window == nullptr)
            return;
        window = kept.window;
        GiveEntry(runner, way, window, entry, input.panelOutcome, &pending);
    }
    // Whatever happens below, the thread that waits for the application is waited for.
    struct Joiner
    {
        std::thread& thread;
        ~Joiner()
        {
            if (thread.joinable())
                thread.join();
        }
    } joiner{pending};
    // A launch fills its first, untitled window; otherwise a document comes in a window of its
    // own beside the one that is open.
    const int32 before = 1;
    switch (outcome) {
    case Outcome::Document: {
        TalsWindow* opened = WaitForDocument(runner, input.title);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->DocumentId(), way == Way::Launch ? 1 : 2);
        EXPECT_EQ(CountCursors(opened), input.cursors);
        EXPECT_FALSE(IsDirty(opened));
        EXPECT_TRUE(runner.NativeState(opened).shown);
        EXPECT_EQ(CountDocuments(runner), before + (way == Way::Launch ? 0 : 1));
        window = opened;
        ExpectSavesWithOneMore(runner, opened, entry.path, input.cursors);
        break;
    }
    case Outcome::Message: {
        BAlert* alert = WaitForAlertText(runner, Format(input.title, entry.path));
        EXPECT_NE(alert, nullptr) << runner.ShownAlertText();
        if (alert != nullptr) {
            EXPECT_TRUE(ClickAlertButton(runner, alert, 0));
        }
        if (pending.joinable())
            pending.join();
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(CountDocuments(runner), before);
        break;
    }
    case Outcome::Nothing:
    case Outcome::NotListed:
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();
        EXPECT_EQ(CountDocuments(runner), before);
        break;
    }
    if (way == Way::Launch && outcome != Outcome::Document) {
        window = DocumentAt(runner, 1);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(TitleOf(window), "Untitled 1");
        EXPECT_EQ(CountCursors(window), 0);
        EXPECT_FALSE(IsDirty(window));
        // What the user draws there next is saved under a name the user gives, never over the
        // file that was not taken on.
        AddCursor(window, "Drawn");
        runner.Shortcut(window, 'S');
        FilePanelDriver driver(runner);
        BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
        EXPECT_NE(panel, nullptr) << "saved as " << TitleOf(window);
        if (panel != nullptr)
            driver.Cancel(panel);
        EXPECT_TRUE(runner.WaitIdle());
        EXPECT_TRUE(IsDirty(window));
    }

    if (way != Way::Launch)
        kept.ExpectUnchanged(runner);
    ExpectNewWorks(runner, window);
    if (way != Way::Launch)
        kept.ExpectSaves(runner);
    ThrowAwayDocuments(runner);
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase>
{
};

TEST_P(BadInputTest, EndsAsADocumentAWindowOrAMessageAndKeepsWhatIsOpen)
{
    const InputCase& input = *GetParam().input;
    const Way way = GetParam().way;
    ScratchFolder folder;
    const Entry entry = input.make(folder);
    CheckInput(input, way, entry, folder);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<BadInputCase>& info) {
                             return std::string(info.param.input->label) + "_" +
                                    WayName(info.param.way);
                         });

// A file that the user chose and that another program removed before it was opened: nothing
// opens, the windows stay, and the program goes on.
class RemovedEntryTest : public ::testing::TestWithParam<Way>
{
};

TEST_P(RemovedEntryTest, OpensNothingAndKeepsWhatIsOpen)
{
    const Way way = GetParam();
    ScratchFolder folder;
    const Entry entry = File(folder, "removed.tals", DocumentBytes(2));
    AppRunner runner;
    KeptDocument kept;
    kept.Open(runner, folder);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::thread none;
    GiveEntry(runner, way, kept.window, entry, Outcome::Document, &none,
              [&] { ASSERT_EQ(unlink(entry.path.c_str()), 0); });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();
    EXPECT_EQ(CountDocuments(runner), 1);
    EXPECT_EQ(runner.FindWindow("removed.tals"), nullptr);
    kept.ExpectUnchanged(runner);
    ExpectNewWorks(runner, kept.window);
    kept.ExpectSaves(runner);
    ThrowAwayDocuments(runner);
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovedEntryTest,
                         ::testing::Values(Way::Drop, Way::OpenPanel, Way::SecondLaunch),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return WayName(info.param);
                         });

// A file that cannot be read at all. Root reads everything, so the file belongs to a user that
// a new user namespace does not map, where even the namespace's root has no rights over it:
// the test runs its part in a copy of this program inside such a namespace. The file may be
// written, the worst case: a window that took it on, empty, would save over its cursors.
const char* const kLockedVariable = "TALLIS_BAD_INPUT_LOCKED";
const uid_t kUnmappedOwner = 54321;

InputCase LockedInput()
{
    return {"Unreadable",    nullptr, Outcome::Message, "Unable to read '%s': Permission denied", 0,
            Outcome::Message};
}

// Runs the program with the arguments and the extra variable, and waits for its exit status
// (-1 when it could not start or did not end in time, and was killed).
int RunChild(const std::vector<std::string>& arguments, const std::string& variable)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** each = environ; *each != nullptr; each++)
        envp.push_back(*each);
    if (!variable.empty())
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    const bool ended =
        AppRunner::WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 240000000);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BadInputUnreadableTest, IsToldByEveryWayAndNeverWrittenOver)
{
    if (RunChild({"unshare", "-r", "true"}, "") != 0)
        GTEST_SKIP() << "no user namespaces here";
    ScratchFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    const std::string path = folder.Join("locked \xff.tals");
    const std::string bytes = DocumentBytes(2);
    WriteBytes(path, bytes);
    ASSERT_EQ(chown(path.c_str(), kUnmappedOwner, kUnmappedOwner), 0);
    ASSERT_EQ(chmod(path.c_str(), 0222), 0);

    EXPECT_EQ(RunChild({"unshare", "-r", executable_path(), "--gtest_also_run_disabled_tests",
                        "--gtest_filter=BadInputUnreadableTest.DISABLED_InsideTheNamespace"},
                       std::string(kLockedVariable) + "=" + path),
              0);
    EXPECT_EQ(ReadBytes(path), bytes);
}

// The part that runs inside the namespace, one way after the other.
TEST(BadInputUnreadableTest, DISABLED_InsideTheNamespace)
{
    const char* locked = getenv(kLockedVariable);
    ASSERT_NE(locked, nullptr);
    const std::string path = locked;
    const int fd = open(path.c_str(), O_RDONLY);
    const int error = errno;
    if (fd >= 0)
        close(fd);
    ASSERT_LT(fd, 0) << "the file is readable here";
    ASSERT_EQ(error, EACCES);
    const std::string leaf = path.substr(path.rfind('/') + 1);
    for (Way way : {Way::Launch, Way::Drop, Way::OpenPanel, Way::SecondLaunch}) {
        SCOPED_TRACE(WayName(way));
        ScratchFolder folder;
        CheckInput(LockedInput(), way, Entry{path, leaf}, folder);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, off_t(DocumentBytes(2).size()));
    }
}

// The process's resident memory now and at its peak, in kilobytes, from /proc.
struct Memory
{
    long resident = 0;
    long peak = 0;
};

Memory MemoryNow()
{
    Memory memory;
    if (FILE* status = fopen("/proc/self/status", "r")) {
        char line[256];
        while (fgets(line, sizeof(line), status) != nullptr) {
            sscanf(line, "VmRSS: %ld", &memory.resident);
            sscanf(line, "VmHWM: %ld", &memory.peak);
        }
        fclose(status);
    }
    return memory;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ItemName(TalsWindow* window, int32 index)
{
    std::string name;
    if (window->Lock()) {
        if (CursorListItem* item = static_cast<CursorListItem*>(window->List()->ItemAt(index)))
            name = item->Text();
        window->Unlock();
    }
    return name;
}

// A document of a million cursors (99 MB) loads, lists, scrolls to its end and saves back byte
// for byte. The times and the memory are told, not asserted.
TEST(BadInputEnormousTest, AMillionCursorsLoadListScrollAndSaveBackByteForByte)
{
    const int32 kCount = 1000000;
    ScratchFolder folder;
    const std::string path = folder.Join("million.tals");
    const std::string bytes = DocumentBytes(kCount);
    WriteBytes(path, bytes);
    ASSERT_EQ(ReadBytes(path)->size(), size_t(10 + 99 * kCount));

    const Memory before = MemoryNow();
    const auto started = std::chrono::steady_clock::now();
    AppRunner runner;
    runner.Start(MakeApp, {path});
    TalsWindow* window = WaitForDocument(runner, "million.tals");
    const double loadSeconds = SecondsSince(started);
    const Memory loaded = MemoryNow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CountCursors(window), kCount);
    EXPECT_FALSE(IsDirty(window));
    EXPECT_EQ(ItemName(window, 0), "Cursor1");
    EXPECT_EQ(ItemName(window, kCount - 1), "Cursor1000000");

    // The user picks the first cursor and goes to the end of the list, then a little back.
    const auto scrolled = std::chrono::steady_clock::now();
    ASSERT_TRUE(SelectRow(runner, window, 0));
    runner.PressKey(window, kKeyEnd);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    BListView* list = window->List();
    EXPECT_EQ(list->CurrentSelection(0), kCount - 1);
    const BRect last = list->ItemFrame(kCount - 1);
    EXPECT_TRUE(list->Bounds().Contains(last)) << "the last row is not in view";
    const float bottom = list->Bounds().top;
    window->Unlock();
    runner.Wheel(window, -3);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_LT(list->Bounds().top, bottom);
    window->Unlock();
    const double scrollSeconds = SecondsSince(scrolled);

    MakeDirty(window);
    const auto saving = std::chrono::steady_clock::now();
    runner.Shortcut(window, 'S');
    EXPECT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(window); }, 120000000));
    ASSERT_TRUE(runner.WaitIdle());
    const double saveSeconds = SecondsSince(saving);
    EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();
    const std::optional<std::string> saved = ReadBytes(path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), bytes.size());
    EXPECT_TRUE(*saved == bytes) << "the saved document differs";
    const Memory after = MemoryNow();

    printf("[ MEASURED ] a million cursors: load %.2f s, select and scroll %.2f s, save %.2f s; "
           "resident %ld MB before, %ld MB loaded (%ld bytes a cursor), peak %ld MB\n",
           loadSeconds, scrollSeconds, saveSeconds, before.resident / 1024, loaded.resident / 1024,
           (loaded.resident - before.resident) * 1024 / kCount, after.peak / 1024);
    RecordProperty("load_seconds", std::to_string(loadSeconds));
    RecordProperty("save_seconds", std::to_string(saveSeconds));
    RecordProperty("loaded_resident_kb", std::to_string(loaded.resident));
    ThrowAwayDocuments(runner);
}

// Removes the folder's content below a path too long to name whole, one folder at a time.
void RemoveTree(int parent, const char* name)
{
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        if (DIR* listing = fdopendir(dup(folder))) {
            std::vector<std::string> names;
            while (dirent* entry = readdir(listing)) {
                if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                    names.push_back(entry->d_name);
            }
            closedir(listing);
            for (const std::string& each : names) {
                if (unlinkat(folder, each.c_str(), 0) != 0)
                    RemoveTree(folder, each.c_str());
            }
        }
        close(folder);
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

// Folders nested past the longest path the system names: the open panel goes into them while
// their path fits, and a folder past it leaves the panel where it is; nothing else changes.
TEST(BadInputDeepTest, TheOpenPanelStopsAtTheLongestPathAndTheProgramGoesOn)
{
    ScratchFolder folder;
    const std::string level(200, 'd');
    struct Remover
    {
        std::string top;
        ~Remover() { RemoveTree(AT_FDCWD, top.c_str()); }
    } remover{folder.Join(level)};
    const int kLevels = 22;
    int at = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    for (int i = 0; i < kLevels; i++) {
        ASSERT_EQ(mkdirat(at, level.c_str(), 0755), 0);
        const int next = openat(at, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(at);
        at = next;
        ASSERT_GE(at, 0);
    }
    const std::string bytes = DocumentBytes(2);
    const int file = openat(at, "deep.tals", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    close(at);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(file);

    AppRunner runner;
    KeptDocument kept;
    kept.Open(runner, folder);
    ASSERT_NE(kept.window, nullptr);
    FilePanelDriver driver(runner);
    runner.Shortcut(kept.window, 'O');
    BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, folder.Path().c_str()));
    std::string shown = PanelFolder(panel);
    int entered = 0;
    for (; entered < kLevels; entered++) {
        ASSERT_TRUE(driver.Open(panel, level.c_str())) << "level " << entered;
        const std::string now = PanelFolder(panel);
        if (now == shown)
            break;
        EXPECT_EQ(now, shown + "/" + level);
        shown = now;
    }
    EXPECT_LT(entered, kLevels);
    // Only the folder whose path would not fit was refused.
    EXPECT_LT(shown.size(), size_t(PATH_MAX));
    EXPECT_GE(shown.size() + 1 + level.size(), size_t(PATH_MAX - 1));
    EXPECT_EQ(driver.Rows(panel), std::vector<std::string>{level + "/"});
    EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();
    driver.Cancel(panel);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountDocuments(runner), 1);
    kept.ExpectUnchanged(runner);
    ExpectNewWorks(runner, kept.window);
    kept.ExpectSaves(runner);
    ThrowAwayDocuments(runner);
}

} // namespace
