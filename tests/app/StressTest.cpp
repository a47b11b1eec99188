// The whole program under load on the in-memory screen: several threads post thousands of
// commands (create, paste, duplicate, delete, reorder, save, close, open, the animation preview)
// to about eight document windows, the edit window and the application, while windows close
// with messages in flight and alerts come and go; a watchdog fails a hang. No document is lost:
// every answered save question leaves its file as the test chose, and at the end every window's
// file reads back as exactly the cursors it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/TallisApp.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "editor/CursorEditWin.h"
#include "framework/DocWindow.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BWindow.h"
#include "platform/storage/BPath.h"
#include "platform/storage/SaveFault.h"
#include "platform/storage/entry_paths.h"
#include "platform/testing/AppRunner.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StressSupport.h"

namespace {

using app_test::ScratchFolder;
using stress_test::Records;

const int kFiles = 12;
const int kOpenAtStart = 8;
const int kPosters = 4;
// ThreadSanitizer makes every window that comes and goes (documents, alerts) several times
// slower, so it runs three fifths of the commands, to stay within a minute beside other tests.
#if defined(__SANITIZE_THREAD__)
#define STRESS_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STRESS_UNDER_TSAN 1
#endif
#endif
#ifdef STRESS_UNDER_TSAN
const int kCommandsPerPoster = 3000;
#else
const int kCommandsPerPoster = 5000;
#endif
// The first window is never closed by the posters, so the application never runs out of
// windows (and quits) in the middle.
const long kAnchor = 1;
// A name of thirty characters: its copy cannot be pasted beside itself, nor duplicated.
const std::string kLongName(30, 'L');
const unsigned char* const kBlocks[] = {Spinwheel0.Data(),    Spinwheel45.Data(),
                                        Spinwheel90.Data(),   Spinwheel135.Data(),
                                        HotSpotCursor.Data(), PencilCursor.Data()};

const char* const kSaveQuestion = "Do you want to save changes to '";
const char* const kSaveQuestionEnd = "' before closing?";
const char* const kSaveFailed = "Unable to save '";

unsigned Setting(const char* name, unsigned fallback)
{
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? unsigned(strtoul(value, nullptr, 10)) : fallback;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// What the posters do, with how often.
enum Command
{
    kSelect,
    kCopy,
    kCut,
    kPasteInWindow,
    kPasteById,
    kDuplicate,
    kDelete,
    kCreate,
    kEdit,
    kCloseEditor,
    kReorder,
    kSave,
    kClose,
    kOpen,
    kAnimateOpen,
    kAnimateRun,
    kAnimateHalt,
    kAnimateCancel,
    kAnimateActivated,
    kCommandKinds
};
const double kWeights[kCommandKinds] = {20, 6, 3, 8, 3, 6, 1, 1, 1, 3, 8, 6, 2, 4, 1, 2, 1, 1, 1};

// A document window as a poster knows it: the pointer only to lock it through LockIfListed,
// the messenger to post to it (which fails once it has gone).
struct Target
{
    BWindow* window;
    BMessenger messenger;
    long id;
};

// An answered save question, checked once its window has agreed to close.
struct Question
{
    int32 nativeId;
    std::string path;
    bool saved;
    // Saved: what the window held when it asked. Not saved: what the file held then.
    std::optional<Records> expected;
    // What the file held when the window asked.
    std::optional<Records> before;
};

class StressTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SaveFault::Clear();
        fStopAnswering = true;
        if (fAnswerer.joinable())
            fAnswerer.join();
        if (runner.App() != nullptr)
            app_test::ThrowAwayDocuments(runner);
        fWatchdog.reset();
    }

    std::string File(int n) const { return folder.Join("F" + std::to_string(n) + ".tals"); }

    // Document n: four cursors named after it, drawn as different built-in blocks, and one
    // with the longest name a cursor may have.
    void WriteFiles()
    {
        for (int n = 1; n <= kFiles; n++) {
            std::string bytes = app_test::DocumentBytes(0);
            for (int i = 0; i < 4; i++)
                bytes += app_test::CursorRecord("D" + std::to_string(n) + "c" + std::to_string(i),
                                                kBlocks[(n + i) % 6]);
            bytes += app_test::CursorRecord(kLongName, kBlocks[n % 6]);
            app_test::WriteBytes(File(n), bytes);
        }
    }

    void Fail(const std::string& what)
    {
        std::lock_guard<std::mutex> guard(fFailuresLock);
        fFailures.push_back(what);
    }

    // The document windows that show now.
    std::vector<Target> Targets() const
    {
        std::vector<Target> targets;
        AppRunner::VisitWindows([&](BWindow* window) {
            // Cast only once shown, when the window is whole.
            if (!runner.NativeState(window).shown)
                return true;
            if (TalsWindow* document = dynamic_cast<TalsWindow*>(window))
                targets.push_back({window, BMessenger(window), document->DocumentId()});
            return true;
        });
        return targets;
    }

    // The shown edit window, or null.
    BWindow* Editor() const
    {
        BWindow* editor = nullptr;
        AppRunner::VisitWindows([&](BWindow* window) {
            const HeadlessBackend::WindowState state = runner.NativeState(window);
            if (state.shown && state.setup.title == "Edit Cursor")
                editor = window;
            return editor == nullptr;
        });
        return editor;
    }

    int32 Documents() const { return app_test::CountDocuments(runner); }

    void Send(const BMessenger& to, BMessage* message)
    {
        if (to.SendMessage(message) == B_OK)
            fSent++;
        else
            fRefused++;
    }

    void Send(const Target& target, uint32 what)
    {
        BMessage message(what);
        Send(target.messenger, &message);
    }

    // Gives the edited cursor a name no document holds yet and closes the edit window, which
    // hands the cursor back to its document.
    void CloseEditor(const std::string& name)
    {
        BWindow* window = Editor();
        if (window == nullptr || !AppRunner::LockIfListed(window, 50000))
            return;
        BMessenger editor;
        if (CursorEditWin* edit = dynamic_cast<CursorEditWin*>(window)) {
            edit->Name(name.c_str());
            editor = BMessenger(window);
        }
        window->Unlock();
        BMessage quit(B_QUIT_REQUESTED);
        Send(editor, &quit);
    }

    void Open(const std::string& path)
    {
        BMessage refs(B_REFS_RECEIVED);
        entry_ref ref;
        get_ref_for_path(path.c_str(), &ref);
        refs.AddRef("refs", &ref);
        Send(fApp, &refs);
    }

    void Do(Command command, const Target& target, std::mt19937& random, int poster, int serial)
    {
        switch (command) {
        case kSelect:
        case kReorder: {
            // A drag in the list reorders it and tells the window, as the list view does.
            if (!AppRunner::LockIfListed(target.window, 50000)) {
                fBusy++;
                break;
            }
            TalsWindow* window = static_cast<TalsWindow*>(target.window);
            const int32 count = window->List()->CountItems();
            if (command == kSelect && count > 0) {
                window->List()->Select(int32(random() % count));
            } else if (command == kReorder && count > 1 && !window->IsClosing()) {
                const int32 from = int32(random() % count);
                const int32 to = (from + 1 + int32(random() % (count - 1))) % count;
                window->List()->ItemReordered(from, to);
                window->PostMessage(TalsWindow::kItemReordered);
            }
            window->Unlock();
            break;
        }
        case kCopy:
            Send(target, TalsWindow::kCopy);
            break;
        case kCut:
            Send(target, TalsWindow::kCut);
            break;
        case kPasteInWindow:
            Send(target, TalsWindow::kPaste);
            break;
        case kPasteById: {
            // Also for documents that have closed, or never were.
            BMessage paste(TallisApp::kPaste);
            paste.AddInt32("index",
                           int32(random() % 2 == 0 ? target.id : long(random() % (target.id + 3))));
            Send(fApp, &paste);
            break;
        }
        case kDuplicate:
            Send(target, TalsWindow::kDuplicate);
            break;
        case kDelete:
            Send(target, TalsWindow::kDelete);
            break;
        case kCreate:
            Send(target, TalsWindow::kCreate);
            break;
        case kEdit:
            Send(target, TalsWindow::kEdit);
            break;
        case kCloseEditor:
            CloseEditor("E" + std::to_string(poster) + "n" + std::to_string(serial));
            break;
        case kSave:
            Send(target, DocWindow::kSaveCommand);
            break;
        case kClose:
            if (target.id != kAnchor && Documents() > kOpenAtStart - 1) {
                Send(target, DocWindow::kCloseCommand);
                fCloses++;
            }
            break;
        case kOpen:
            // Files that are open come forward; closed ones open while there are few windows.
            if (Documents() < kOpenAtStart + 1 || random() % 4 == 0) {
                Open(File(1 + int(random() % kFiles)));
                fOpens++;
            }
            break;
        case kAnimateOpen:
            Send(target, TalsWindow::kAnimate);
            break;
        case kAnimateRun:
        case kAnimateHalt: {
            BMessage toggle(TalsWindow::kAnimateToggle);
            toggle.AddBool("run", command == kAnimateRun);
            toggle.AddFloat("cycle", 0.1f);
            Send(target.messenger, &toggle);
            break;
        }
        case kAnimateCancel:
            Send(target, TalsWindow::kAnimateCancel);
            break;
        case kAnimateActivated: {
            BMessage activated(TalsWindow::kAnimateActivated);
            activated.AddBool("resume", random() % 2 == 0);
            Send(target.messenger, &activated);
            break;
        }
        default:
            break;
        }
    }

    void Post(int poster, unsigned seed, int commands)
    {
        std::mt19937 random(seed);
        std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
        std::vector<Target> targets;
        for (int i = 0; i < commands; i++) {
            // The list is refreshed now and then only, so messages go to windows that have
            // closed meanwhile: those are refused.
            if (i % 16 == 0 || targets.empty()) {
                // The posters keep only a little ahead of the application (whose count of
                // windows decides whether to open or close one), and never wait long for it.
                AppRunner::WaitLooperIdle(runner.App(), 200000);
                targets = Targets();
                const long shown = long(targets.size());
                for (long low = fFewest; shown < low && !fFewest.compare_exchange_weak(low, shown);)
                    ;
                for (long high = fMost; shown > high && !fMost.compare_exchange_weak(high, shown);)
                    ;
            }
            if (targets.empty()) {
                AppRunner::WaitFor([&] { return !Targets().empty(); }, 1000000);
                continue;
            }
            const Target target = targets[random() % targets.size()];
            // Now and then the disk is full for a while, and every save fails meanwhile.
            if (poster == 0 && i % 1000 == 500) {
                SaveFault full;
                full.step = SaveFault::kWrite;
                full.error = ENOSPC;
                SaveFault::Set(full);
            } else if (poster == 0 && i % 1000 == 560) {
                SaveFault::Clear();
            }
            Do(Command(pick(random)), target, random, poster, i);
            fWatchdog->Progress();
        }
        if (poster == 0)
            SaveFault::Clear();
    }

    // The document window whose file the save question names; it waits in the question.
    TalsWindow* Asking(const std::string& title) const
    {
        const BPath path(folder.Join(title).c_str());
        TalsWindow* asking = nullptr;
        AppRunner::VisitWindows([&](BWindow* window) {
            TalsWindow* document =
                runner.NativeState(window).shown ? dynamic_cast<TalsWindow*>(window) : nullptr;
            if (document != nullptr && !document->IsClosing() && document->IsSame(path))
                asking = document;
            return asking == nullptr;
        });
        return asking;
    }

    void Answer(BAlert* alert, std::mt19937& random)
    {
        const std::string text = alert->Text();
        int button = 0;
        std::optional<Question> question;
        if (StartsWith(text, kSaveQuestion) && text.size() > strlen(kSaveQuestion) &&
            text.find(kSaveQuestionEnd) != std::string::npos) {
            const size_t from = strlen(kSaveQuestion);
            const std::string title = text.substr(from, text.rfind(kSaveQuestionEnd) - from);
            fQuestions++;
            // Save, Don't Save, or now and then Cancel.
            const unsigned choice = random() % 10;
            button = choice < 6 ? 2 : choice < 9 ? 0 : 1;
            TalsWindow* asking = Asking(title);
            if (asking == nullptr) {
                Fail("no document window asks \"" + text + "\"");
            } else if (button == 2 && asking->CursorEdited()) {
                // "Save" with a cursor of the document in the edit window: the edit goes into
                // the document first, through the application, and what the document holds by
                // then is saved; the checks at the end read its file back.
            } else if (button != 1) {
                // The window's thread waits in the question, holding its lock, so its list
                // cannot change until the answer; it is read without the lock.
                question = Question{runner.NativeId(asking), folder.Join(title), button == 2,
                                    std::nullopt, stress_test::RecordsInFile(folder.Join(title))};
                question->expected = button == 2
                                         ? std::optional<Records>(stress_test::RecordsOf(asking))
                                         : question->before;
            }
        } else if (StartsWith(text, kSaveFailed) && text.find("': ") != std::string::npos) {
            // The disk was full. A save chosen on closing that failed leaves the window open
            // and its file as it was.
            fFailedSaves++;
            SaveFailed(text.substr(strlen(kSaveFailed), text.find("': ") - strlen(kSaveFailed)));
        } else if (text == "Are you certain you want to delete this cursor?") {
            button = int(random() % 2);
            fDeleteQuestions++;
        } else if (StartsWith(text, "Unable to paste '") ||
                   StartsWith(text, "Unable to duplicate '")) {
            fRefusedNames++;
        } else if (text == "Cursor name already exists.  Please rename." ||
                   (StartsWith(text, "Document '") &&
                    text.find("' is currently editting a cursor.") != std::string::npos)) {
            fEditAlerts++;
        } else {
            Fail("unexpected alert \"" + text + "\"");
        }
        fAlerts++;
        if (!app_test::ClickAlertButton(runner, alert, button))
            Fail("the alert \"" + text + "\" took no answer");
        if (question) {
            {
                std::lock_guard<std::mutex> guard(fQuestionsLock);
                fOpenQuestions.push_back(*question);
            }
            // Checked as soon as the window has agreed to close, before its file can be opened
            // again in another window and saved there; a save that fails tells so.
            const std::string failed = kSaveFailed + question->path + "': ";
            AppRunner::WaitFor(
                [&] { return CheckQuestions(question->nativeId) || AlertShown(failed); }, 20000000);
        }
    }

    // Whether an alert whose text begins so is shown.
    bool AlertShown(const std::string& start) const
    {
        bool shown = false;
        AppRunner::VisitWindows([&](BWindow* window) {
            const BAlert* alert =
                runner.NativeState(window).shown ? dynamic_cast<BAlert*>(window) : nullptr;
            shown = alert != nullptr && StartsWith(alert->Text(), start);
            return !shown;
        });
        return shown;
    }

    // Whether a document window other than the one with the native id shows the file.
    bool OpenElsewhere(const std::string& path, int32 nativeId) const
    {
        const BPath file(path.c_str());
        bool open = false;
        AppRunner::VisitWindows([&](BWindow* window) {
            const TalsWindow* document =
                runner.NativeState(window).shown ? dynamic_cast<TalsWindow*>(window) : nullptr;
            open = document != nullptr && runner.NativeId(window) != nativeId &&
                   document->IsSame(file);
            return !open;
        });
        return open;
    }

    void SaveFailed(const std::string& path)
    {
        CheckQuestions();
        std::lock_guard<std::mutex> guard(fQuestionsLock);
        for (auto each = fOpenQuestions.begin(); each != fOpenQuestions.end();) {
            if (each->path != path || !each->saved) {
                ++each;
                continue;
            }
            const std::optional<Records> now = stress_test::RecordsInFile(path);
            // An alert of an earlier save of the same file may still be up when the question's
            // own save has gone through: the file then holds what the window saved on closing,
            // and the question waits for its window to close, to be checked then.
            if (now && each->expected && *now == *each->expected) {
                ++each;
                continue;
            }
            if (!each->before || !now || *now != *each->before)
                Fail(path + " changed by a save that failed: it holds " +
                     (now ? stress_test::NamesOf(*now) : "no document") + " instead of " +
                     (each->before ? stress_test::NamesOf(*each->before) : "<unreadable>"));
            fFailedChecked++;
            each = fOpenQuestions.erase(each);
        }
    }

    // Checks the answered questions whose windows have agreed to close (or gone): a saved
    // document's file holds what the window held when it asked, and a document whose changes
    // were thrown away kept the file it had.
    // Returns whether the question of the window with the native id (if given) is checked.
    bool CheckQuestions(int32 nativeId = -1)
    {
        std::lock_guard<std::mutex> guard(fQuestionsLock);
        bool checked = true;
        for (auto each = fOpenQuestions.begin(); each != fOpenQuestions.end();) {
            bool listed = false;
            bool closing = false;
            AppRunner::VisitWindows([&](BWindow* window) {
                if (runner.NativeId(window) != each->nativeId)
                    return true;
                listed = true;
                closing = static_cast<DocWindow*>(window)->IsClosing();
                return false;
            });
            if (listed && !closing) {
                checked = checked && each->nativeId != nativeId;
                ++each;
                continue;
            }
            const std::optional<Records> now = stress_test::RecordsInFile(each->path);
            if (each->expected && now && *now == *each->expected) {
                each->saved ? fSavedChecked++ : fKeptChecked++;
            } else if (now && OpenElsewhere(each->path, each->nativeId)) {
                // Opened again in a new window, changed and saved there before the check (which
                // follows the answer at once, so this is rare): the file is that window's now.
                fOvertaken++;
            } else {
                Fail(each->path + (each->saved ? " saved on closing holds " : " not saved holds ") +
                     (now ? stress_test::NamesOf(*now) : "no document") + " instead of " +
                     (each->expected ? stress_test::NamesOf(*each->expected) : "<unreadable>"));
            }
            each = fOpenQuestions.erase(each);
        }
        return checked;
    }

    void AnswerAlerts(unsigned seed)
    {
        std::mt19937 random(seed);
        while (!fStopAnswering) {
            CheckQuestions();
            BAlert* alert = nullptr;
            AppRunner::WaitFor(
                [&] { return fStopAnswering || (alert = runner.ShownAlert()) != nullptr; }, 50000);
            if (alert != nullptr && !fStopAnswering) {
                Answer(alert, random);
                fWatchdog->Progress();
            }
        }
        CheckQuestions();
    }

    // Waits until no alert shows and every looper is idle (the answerer answers meanwhile).
    bool Settle()
    {
        return AppRunner::WaitFor(
            [&] {
                return runner.ShownAlert() == nullptr && runner.WaitIdle(1000000) &&
                       runner.ShownAlert() == nullptr;
            },
            90000000);
    }

    struct Shown
    {
        long id;
        std::string title;
        bool dirty;
        Records records;
    };

    // Every document window, read under its lock.
    std::vector<Shown> Windows() const
    {
        std::vector<Shown> shown;
        for (const Target& target : Targets()) {
            if (!AppRunner::LockIfListed(target.window, 5000000))
                continue;
            TalsWindow* window = static_cast<TalsWindow*>(target.window);
            shown.push_back(
                {target.id, window->Title(), window->IsDirty(), stress_test::RecordsOf(window)});
            window->Unlock();
        }
        return shown;
    }

    void ExpectFileHolds(const Shown& window, const char* when)
    {
        const std::optional<Records> file = stress_test::RecordsInFile(folder.Join(window.title));
        ASSERT_TRUE(file.has_value()) << window.title << " " << when;
        EXPECT_EQ(stress_test::NamesOf(*file), stress_test::NamesOf(window.records))
            << window.title << " " << when;
        EXPECT_TRUE(*file == window.records) << window.title << " " << when << ": the planes";
    }

    ScratchFolder folder;
    AppRunner runner;
    BMessenger fApp;
    std::unique_ptr<stress_test::Watchdog> fWatchdog;
    std::thread fAnswerer;
    std::atomic<bool> fStopAnswering{false};

    std::atomic<long> fSent{0};
    std::atomic<long> fRefused{0};
    std::atomic<long> fBusy{0};
    std::atomic<long> fCloses{0};
    std::atomic<long> fOpens{0};
    std::atomic<long> fQuestions{0};
    std::atomic<long> fAlerts{0};
    std::atomic<long> fSavedChecked{0};
    std::atomic<long> fKeptChecked{0};
    std::atomic<long> fFailedSaves{0};
    std::atomic<long> fFailedChecked{0};
    std::atomic<long> fOvertaken{0};
    std::atomic<long> fDeleteQuestions{0};
    std::atomic<long> fRefusedNames{0};
    std::atomic<long> fEditAlerts{0};
    std::atomic<long> fFewest{1000};
    std::atomic<long> fMost{0};

    std::mutex fQuestionsLock;
    std::vector<Question> fOpenQuestions;
    std::mutex fFailuresLock;
    std::vector<std::string> fFailures;
};

} // namespace

TEST_F(StressTest, ManyThreadsDriveEveryWindowWithoutAHangALossOrALeak)
{
    const unsigned seed = Setting("TALLIS_STRESS_SEED", 12);
    const int commands = int(Setting("TALLIS_STRESS_COMMANDS", kCommandsPerPoster));
    SCOPED_TRACE("TALLIS_STRESS_SEED=" + std::to_string(seed));
    fWatchdog.reset(
        new stress_test::Watchdog(runner, std::chrono::seconds(180), std::chrono::seconds(60)));
    stress_test::Watchdog& watchdog = *fWatchdog;
    const auto began = std::chrono::steady_clock::now();

    WriteFiles();
    std::vector<std::string> arguments;
    for (int n = 1; n <= kOpenAtStart; n++)
        arguments.push_back(File(n));
    runner.Start([] { return new TallisApp; }, arguments);
    ASSERT_TRUE(app_test::WaitForDocuments(runner, kOpenAtStart));
    fApp = BMessenger(runner.App());

    // The preview runs in the first window from the start.
    TalsWindow* anchor = app_test::DocumentAt(runner, kAnchor);
    ASSERT_NE(nullptr, anchor);
    anchor->PostMessage(TalsWindow::kAnimate);
    ASSERT_TRUE(AppRunner::WaitFor([&] {
        BWindow* dialog = runner.FindWindow("Animate");
        return dialog != nullptr && runner.NativeState(dialog).shown;
    }));
    BMessage run(TalsWindow::kAnimateToggle);
    run.AddBool("run", true);
    run.AddFloat("cycle", 0.1f);
    anchor->PostMessage(&run);
    ASSERT_TRUE(runner.WaitIdle());

    watchdog.Phase("posting");
    fAnswerer = std::thread([&] { AnswerAlerts(seed * 7919u + 1); });
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; p++)
        posters.emplace_back([&, p] { Post(p, seed * 31u + unsigned(p), commands); });
    for (std::thread& poster : posters)
        poster.join();

    watchdog.Phase("settling");
    ASSERT_TRUE(Settle());
    // The edit window gives its cursor back under a name of its own.
    for (int i = 0; Editor() != nullptr; i++) {
        ASSERT_LT(i, 50) << "the edit window does not close";
        CloseEditor("Final" + std::to_string(i));
        AppRunner::WaitFor([&] { return Editor() == nullptr; }, 2000000);
        ASSERT_TRUE(Settle());
    }

    watchdog.Phase("checking");
    std::vector<Shown> windows = Windows();
    EXPECT_GE(windows.size(), size_t(kOpenAtStart - 1 - kPosters));
    EXPECT_LE(windows.size(), size_t(kFiles));
    std::set<std::string> titles;
    for (const Shown& window : windows) {
        EXPECT_TRUE(titles.insert(window.title).second) << window.title << " is open twice";
        // An unchanged document is what its file holds.
        if (!window.dirty)
            ExpectFileHolds(window, "unchanged");
    }
    for (const Target& target : Targets())
        Send(target, DocWindow::kSaveCommand);
    ASSERT_TRUE(Settle());
    windows = Windows();
    for (const Shown& window : windows) {
        EXPECT_FALSE(window.dirty) << window.title;
        ExpectFileHolds(window, "saved at the end");
    }
    // Every file is a whole document, open or not.
    for (int n = 1; n <= kFiles; n++)
        EXPECT_TRUE(stress_test::RecordsInFile(File(n)).has_value()) << File(n);

    watchdog.Phase("quitting");
    const long alertsBefore = fAlerts;
    BMessage quit(B_QUIT_REQUESTED);
    Send(fApp, &quit);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }, 60000000))
        << "the application did not quit";
    EXPECT_EQ(alertsBefore, fAlerts.load()) << "saved documents quit without a question";
    fStopAnswering = true;
    fAnswerer.join();
    EXPECT_TRUE(AppRunner::ListedWindows().empty()) << "a window outlived the application";

    {
        std::lock_guard<std::mutex> guard(fQuestionsLock);
        EXPECT_TRUE(fOpenQuestions.empty())
            << fOpenQuestions.size() << " answered questions never closed their window";
    }
    for (const std::string& failure : fFailures)
        ADD_FAILURE() << failure;
    // The load reached what it is meant to reach.
    EXPECT_GT(fRefused.load(), 0) << "no message went to a window that had closed";
    EXPECT_GT(fQuestions.load(), 0) << "no closed document had changes";
    EXPECT_GT(fSavedChecked.load() + fKeptChecked.load(), 0);
    EXPECT_GT(fAlerts.load(), fQuestions.load());
    EXPECT_GT(fFailedSaves.load(), 0) << "no save met the full disk";

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    printf("stress: %d commands by %d threads in %.1f s; %ld posted, %ld refused (window gone), "
           "%ld waits for a busy window, %ld closes, %ld opens, %ld alerts, %ld save questions "
           "(%ld saved, %ld thrown away, %ld failed checked, %ld overtaken by a reopened window), "
           "%ld failed saves; %ld to %ld document windows; %ld delete questions, %ld refused "
           "names, %ld from the editor\n",
           commands * kPosters, kPosters, seconds, fSent.load(), fRefused.load(), fBusy.load(),
           fCloses.load(), fOpens.load(), fAlerts.load(), fQuestions.load(), fSavedChecked.load(),
           fKeptChecked.load(), fFailedChecked.load(), fOvertaken.load(), fFailedSaves.load(),
           fFewest.load(), fMost.load(), fDeleteQuestions.load(), fRefusedNames.load(),
           fEditAlerts.load());
}

// What the stress found: a save queued behind the close question (Ctrl+W and Ctrl+S typed
// together) ran after the answer and wrote what the user had chosen to throw away.
TEST_F(StressTest, ASaveQueuedBehindTheCloseQuestionWritesNothingAfterDontSave)
{
    WriteFiles();
    runner.Start([] { return new TallisApp; }, {File(1), File(2)});
    ASSERT_TRUE(app_test::WaitForDocuments(runner, 2));
    TalsWindow* window = app_test::WaitForDocument(runner, "F1.tals");
    ASSERT_NE(nullptr, window);
    const std::optional<Records> before = stress_test::RecordsInFile(File(1));
    ASSERT_TRUE(before.has_value());
    app_test::AddCursor(window, "Unwanted");

    window->PostMessage(B_QUIT_REQUESTED);
    window->PostMessage(DocWindow::kSaveCommand);
    BAlert* question = app_test::WaitForAlertText(runner, std::string(kSaveQuestion) + "F1.tals" +
                                                              kSaveQuestionEnd);
    ASSERT_NE(nullptr, question);
    ASSERT_TRUE(app_test::ClickAlertButton(runner, question, 0));
    ASSERT_TRUE(app_test::WaitForDocuments(runner, 1));
    const std::optional<Records> after = stress_test::RecordsInFile(File(1));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(stress_test::NamesOf(*before), stress_test::NamesOf(*after));
    EXPECT_TRUE(*before == *after) << "the planes";
}
