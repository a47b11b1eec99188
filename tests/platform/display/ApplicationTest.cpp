// The application object: its launch arguments, quitting through its windows, and what it
// knows of itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/kernel/OS.h"
#include "platform/storage/BPath.h"
#include "platform/testing/AppRunner.h"
#include "tests/document/TempFolder.h"

namespace {

// Each test starts an application object through AppRunner, lets its launch run, and then checks
// from the test's own thread what the application did. LaunchApp turns the launch hooks into lines
// of text, so their order and content can be compared as one list. The window tests post
// B_QUIT_REQUESTED and see which windows are left. What follows a posted message happens later on
// another thread, so the tests wait for idleness or poll a condition before they look.
const char* kSignature = "application/x-vnd.test-application";

// Writes down the launch hooks in the order they come.
class LaunchApp : public BApplication
{
public:
    LaunchApp() : BApplication(kSignature) {}

    void ReadyToRun() override { Add("ready"); }
    void ArgvReceived(int32 argc, char** argv) override
    {
        std::string text = "argv";
        // Starts at 1 because argv[0] is the program itself. With no further arguments the event
        // is the bare word "argv".
        for (int32 i = 1; i < argc; i++)
            text += std::string(" ") + argv[i];
        Add(text);
    }
    void RefsReceived(BMessage* message) override
    {
        std::string text = "refs";
        entry_ref ref;
        // FindRef fails at the first index past the last reference, which ends the loop without a
        // count.
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
            text += std::string(" ") + BPath(&ref).Path();
        Add(text);
    }

    std::vector<std::string> Events()
    {
        // The copy is made under the lock, so the caller can compare it while hooks go on adding
        // events.
        std::lock_guard<std::mutex> guard(fLock);
        return fEvents;
    }

private:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(fLock);
        fEvents.push_back(event);
    }

    std::mutex fLock;
    std::vector<std::string> fEvents;
};

TEST(ApplicationTest, ArgumentsThatNameFilesArriveAsReferencesBeforeReadyToRun)
{
    TempFolder folder;
    const std::string first = folder.Join("one.tals");
    const std::string second = folder.Join("two.tals");
    TempFolder::WriteFile(first, "x");
    TempFolder::WriteFile(second, "y");

    AppRunner runner;
    LaunchApp* app = nullptr;
    // The list mixes two existing files with an option and a file that was never written. The
    // factory also stores the pointer as a LaunchApp, which gives the test access to Events().
    runner.Start([&] { return app = new LaunchApp; },
                 {first, "--verbose", folder.Join("missing.tals"), second});
    // The two existing files come together in one "refs" event. The option and the missing file
    // stay ordinary arguments, in their given order, in one "argv" event after it.
    EXPECT_EQ((std::vector<std::string>{"refs " + first + " " + second,
                                        "argv --verbose " + folder.Join("missing.tals"), "ready"}),
              app->Events());
    EXPECT_FALSE(app->IsLaunching());
}

TEST(ApplicationTest, WithoutArgumentsOnlyReadyToRunComes)
{
    AppRunner runner;
    LaunchApp* app = nullptr;
    runner.Start([&] { return app = new LaunchApp; });
    EXPECT_EQ(std::vector<std::string>{"ready"}, app->Events());
    EXPECT_EQ(app, be_app);
}

class AskedWindow : public BWindow
{
public:
    AskedWindow(const char* title, bool agrees)
        : BWindow(BRect(10, 10, 109, 109), title, B_TITLED_WINDOW, 0), agrees(agrees)
    {
    }
    bool QuitRequested() override { return agrees; }
    // Atomic because the test changes the answer while the application is running.
    std::atomic<bool> agrees;
};

TEST(ApplicationTest, QuittingAsksEveryWindowAndStopsAtARefusal)
{
    AppRunner runner;
    runner.Start([] { return new BApplication(kSignature); });
    AskedWindow* agreeing = new AskedWindow("Agreeing", true);
    AskedWindow* refusing = new AskedWindow("Refusing", false);
    agreeing->Show();
    refusing->Show();
    ASSERT_TRUE(runner.WaitIdle());

    be_app->PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(runner.WaitIdle());
    // A refusal ends the quit but does not undo it: the window that had agreed is already gone.
    EXPECT_FALSE(runner.Ended());
    EXPECT_EQ(nullptr, runner.FindWindow("Agreeing"));
    EXPECT_EQ(refusing, runner.FindWindow("Refusing"));

    refusing->agrees = true;
    be_app->PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

// A window whose destruction takes a while, as a window with much to let go does.
class SlowToGoWindow : public BWindow
{
public:
    explicit SlowToGoWindow(std::atomic<bool>& gone)
        : BWindow(BRect(10, 10, 110, 60), "Slow", B_TITLED_WINDOW, 0), fGone(gone)
    {
    }
    ~SlowToGoWindow() override
    {
        snooze(300000);
        // Set last, after the pause, so a true flag proves that the destructor's body ran to its
        // end.
        fGone = true;
    }

private:
    // Refers to a flag owned by the test, which can still be read once the window is destroyed.
    std::atomic<bool>& fGone;
};

TEST(ApplicationTest, AWindowQuittingOnItsOwnThreadIsGoneBeforeTheApplication)
{
    AppRunner runner;
    runner.Start([] { return new BApplication(kSignature); });
    std::atomic<bool> gone{false};
    SlowToGoWindow* window = new SlowToGoWindow(gone);
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());
    // Out of the application's list at once, destroyed 0.3 s later on its own thread; the
    // application quits meanwhile.
    window->PostMessage(B_QUIT_REQUESTED);
    // The window may be deleted at any moment here, so its address is only compared with the list
    // and never followed.
    ASSERT_TRUE(AppRunner::WaitFor([&] {
        const std::vector<BWindow*> listed = AppRunner::ListedWindows();
        return std::find(listed.begin(), listed.end(), window) == listed.end();
    }));
    be_app->PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.App() == nullptr; }));
    EXPECT_TRUE(gone) << "the application ended while a window was still being destroyed";
}

TEST(ApplicationTest, KnowsItsSignatureAndExecutable)
{
    AppRunner runner;
    runner.Start([] { return new BApplication(kSignature); });
    app_info info;
    ASSERT_EQ(B_OK, be_app->GetAppInfo(&info));
    EXPECT_STREQ(kSignature, info.signature);
    EXPECT_EQ(getpid(), info.team);
    char executable[4096];
    // readlink() writes no terminating zero, so one byte of the buffer is kept back for the one
    // added below.
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    ASSERT_GT(length, 0);
    executable[length] = '\0';
    EXPECT_STREQ(executable, BPath(&info.ref).Path());
}

} // namespace
