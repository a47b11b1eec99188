// The folder that the open panel starts in: the home folder until a document is opened or
// saved, then the folder of the last one, however it was opened; Save As keeps its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "app/TallisApp.h"
#include "platform/testing/FilePanelDriver.h"
#include "tests/app/AppTestSupport.h"

using namespace app_test;

namespace {

// The home folder is a scratch folder while the test runs: set before the application's
// threads start, put back after they have ended.
class HomeFolder
{
public:
    HomeFolder()
    {
        const char* old = getenv("HOME");
        fHad = old != nullptr;
        fOld = fHad ? old : "";
        setenv("HOME", fFolder.Path().c_str(), 1);
    }
    ~HomeFolder()
    {
        if (fHad)
            setenv("HOME", fOld.c_str(), 1);
        else
            unsetenv("HOME");
    }
    const std::string& Path() const { return fFolder.Path(); }

private:
    ScratchFolder fFolder;
    bool fHad;
    std::string fOld;
};

class OpenPanelFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mkdir(first.c_str(), 0755);
        mkdir(second.c_str(), 0755);
        WriteDocument(first + "/a.tals", 1);
        WriteDocument(second + "/b.tals", 2);
    }

    void TearDown() override { ThrowAwayDocuments(runner); }

    // Where the panel that Open... shows in the window starts; the panel is cancelled.
    std::string OpenPanelStart(TalsWindow* window)
    {
        runner.Shortcut(window, 'O');
        BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
        if (panel == nullptr)
            return "<no panel>";
        const std::string folder = PanelFolder(panel);
        driver.Cancel(panel);
        EXPECT_TRUE(runner.WaitIdle());
        return folder;
    }

    // Opens the document through the open panel, from wherever the panel starts.
    void OpenThroughThePanel(TalsWindow* window, const std::string& folder, const char* name)
    {
        runner.Shortcut(window, 'O');
        BWindow* panel = driver.WaitForPanel(B_OPEN_PANEL);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(driver.GoTo(panel, folder.c_str()));
        ASSERT_TRUE(driver.Open(panel, name));
        ASSERT_TRUE(runner.WaitIdle());
    }

    HomeFolder home;
    ScratchFolder scratch;
    const std::string first = scratch.Join("first");
    const std::string second = scratch.Join("second");
    AppRunner runner;
    FilePanelDriver driver{runner};
};

TEST_F(OpenPanelFolderTest, FollowsTheLastDocumentOpenedOrSaved)
{
    runner.Start([] { return new TallisApp; });
    TalsWindow* untitled = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(OpenPanelStart(untitled), home.Path()) << "before any document";

    // Opened into the untitled window.
    OpenThroughThePanel(untitled, first, "a.tals");
    TalsWindow* a = FindDocument(runner, "a.tals");
    ASSERT_EQ(a, untitled);
    EXPECT_EQ(OpenPanelStart(a), first) << "after an open";

    // Saved under a new name in another folder.
    runner.Shortcut(a, 'N');
    TalsWindow* fresh = WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(fresh, nullptr);
    AddCursor(fresh, "Drawn");
    runner.Shortcut(fresh, 'S');
    BWindow* panel = driver.WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    // Save As starts where it always has: an untitled document in the home folder.
    EXPECT_EQ(PanelFolder(panel), home.Path());
    ASSERT_TRUE(driver.GoTo(panel, second.c_str()));
    ASSERT_TRUE(driver.Save(panel, "drawn.tals"));
    ASSERT_NE(WaitForDocument(runner, "drawn.tals"), nullptr);
    EXPECT_EQ(OpenPanelStart(a), second) << "after a save";

    // Saved again where it was.
    AddCursor(a, "More");
    runner.Shortcut(a, 'S');
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsDirty(a); }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(OpenPanelStart(fresh), first) << "after a save in place";
}

// A document named at launch or dropped on a window is opened as much as one chosen in the
// panel.
TEST_F(OpenPanelFolderTest, FollowsADocumentOpenedAtLaunchOrDropped)
{
    runner.Start([] { return new TallisApp; }, {second + "/b.tals"});
    TalsWindow* b = WaitForDocument(runner, "b.tals");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(OpenPanelStart(b), second) << "after a launch";

    runner.Drop(b, BPoint(100, 100), {first + "/a.tals"});
    ASSERT_NE(WaitForDocument(runner, "a.tals"), nullptr);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(OpenPanelStart(b), first) << "after a drop";
}

// A remembered folder that has gone since (the user removed it after moving its document
// away) leaves the panel in the home folder.
TEST_F(OpenPanelFolderTest, ARememberedFolderGoneSinceGivesTheHomeFolder)
{
    runner.Start([] { return new TallisApp; });
    TalsWindow* untitled = WaitForDocument(runner, "Untitled 1");
    ASSERT_NE(untitled, nullptr);

    OpenThroughThePanel(untitled, first, "a.tals");
    ASSERT_EQ(TitleOf(untitled), "a.tals");
    ThrowAwayDocuments(runner);
    ASSERT_EQ(rename((first + "/a.tals").c_str(), (second + "/moved.tals").c_str()), 0);
    ASSERT_EQ(rmdir(first.c_str()), 0);
    ASSERT_TRUE(runner.WaitIdle());
    // The move reaches the window from the node monitor's own thread, which idle loopers say
    // nothing of: the new title is waited for.
    TalsWindow* window = WaitForDocument(runner, "moved.tals");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(OpenPanelStart(window), home.Path());
}

} // namespace
