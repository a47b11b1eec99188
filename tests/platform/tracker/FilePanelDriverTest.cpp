// The panel driver that application tests use: it finds the showing panel, lists its rows,
// goes into folders and opens, saves and cancels through the panel's own controls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/storage/entry_paths.h"
#include "platform/testing/AppRunner.h"
#include "platform/testing/FilePanelDriver.h"
#include "platform/tracker/BFilePanel.h"

namespace {

// Keeps the paths that the replies name: "refs", or "directory" and "name".
class PathApp : public BApplication
{
public:
    PathApp() : BApplication("application/x-vnd.test-panel-driver") {}

    // Tries the open reply first, then the save reply, which needs both of its fields. Other
    // messages go on to the base class and leave no path, so the test can count paths as replies.
    void MessageReceived(BMessage* message) override
    {
        std::string path;
        entry_ref ref;
        const char* name = nullptr;
        if (message->FindRef("refs", &ref) == B_OK) {
            get_path_for_ref(&ref, &path);
        } else if (message->FindRef("directory", &ref) == B_OK &&
                   message->FindString("name", &name) == B_OK) {
            get_path_for_ref(&ref, &path);
            path += std::string("/") + name;
        } else {
            BApplication::MessageReceived(message);
            return;
        }
        // The path is complete before the lock is taken, so the lock covers just the list shared
        // with Paths().
        std::lock_guard<std::mutex> guard(fLock);
        fPaths.push_back(path);
    }
    // A message of refs may come in through this hook instead of MessageReceived; passing it on
    // records both kinds in one place.
    void RefsReceived(BMessage* message) override { MessageReceived(message); }

    // Hands out a copy, so the caller can look at it while more replies come in.
    std::vector<std::string> Paths()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fPaths;
    }

private:
    std::mutex fLock;
    std::vector<std::string> fPaths;
};

} // namespace

// Takes an open panel and then a save panel through the driver, and judges the outcome by the
// paths that PathApp receives. The save panel is shown twice, to save and then to cancel.
TEST(FilePanelDriverTest, OpensAndSavesThroughTheShowingPanel)
{
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char pattern[] = "/tmp/tallis-driver-XXXXXX";
    const std::string root = mkdtemp(pattern);
    std::filesystem::create_directories(root + "/docs");
    std::ofstream(root + "/docs/a.tals") << "x";

    AppRunner runner;
    runner.Start([] { return new PathApp; });
    PathApp* app = static_cast<PathApp*>(runner.App());
    FilePanelDriver driver(runner);

    BFilePanel open(B_OPEN_PANEL);
    // The panel exists but has not been shown, so the wait has to run out and give null.
    EXPECT_EQ(driver.WaitForPanel(B_OPEN_PANEL, 100000), nullptr);
    open.Show();
    BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(driver.WaitForPanel(B_SAVE_PANEL, 100000), nullptr);
    ASSERT_TRUE(driver.GoTo(panel, root.c_str()));
    // A file is no folder to go to. The refusal leaves the panel at the root, as the rows checked
    // next show.
    EXPECT_FALSE(driver.GoTo(panel, (root + "/docs/a.tals").c_str()));
    EXPECT_EQ(driver.Rows(panel), std::vector<std::string>(1, "docs/"));
    // Rows lists the folder as "docs/", but Open takes the name without the slash. Opening a
    // folder goes into it; opening a file chooses it and sends the reply.
    ASSERT_TRUE(driver.Open(panel, "docs"));
    EXPECT_FALSE(driver.Open(panel, "missing"));
    ASSERT_TRUE(driver.Open(panel, "a.tals"));
    // The reply reaches the application some time after Open returns, so wait for the count before
    // reading the last path.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return app->Paths().size() == 1; }));
    EXPECT_EQ(app->Paths().back(), root + "/docs/a.tals");

    BFilePanel save(B_SAVE_PANEL);
    save.Show();
    panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(driver.GoTo(panel, root.c_str()));
    ASSERT_TRUE(driver.Save(panel, "new.tals"));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return app->Paths().size() == 2; }));
    EXPECT_EQ(app->Paths().back(), root + "/new.tals");

    save.Show();
    panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    driver.Cancel(panel);
    EXPECT_FALSE(save.IsShowing());
    // Still the two paths of the open and the save: cancelling added none.
    EXPECT_EQ(app->Paths().size(), 2u);
    std::filesystem::remove_all(root);
}
