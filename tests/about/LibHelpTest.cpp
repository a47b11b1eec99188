// The help launcher: the application's help page is found in the documentation folder and
// handed to the browser as a file address, or the user is told where it was looked for; and the
// page made in the build tree is whole.
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>

#include "TallisConfig.h"
#include "about/LibHelp.h"
#include "framework/DocWindow.h"
#include "platform/interface/BAlert.h"
#include "tests/about/AboutTestSupport.h"
#include "tests/document/TempFolder.h"

using namespace about_test;

namespace {

const std::string kHelpFolder = std::string(TALLIS_BINARY_DIR) + "/share/doc/" TALLIS_APP_NAME;
const std::string kHelpFile = kHelpFolder + "/" TALLIS_APP_NAME "SUM";

bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The documentation folder is the build tree's unless TALLIS_DOC_DIR names another; it is set
// before the application's threads start and put back after they have ended.
class DocumentationFolder
{
public:
    explicit DocumentationFolder(const std::string& folder)
    {
        const char* old = getenv("TALLIS_DOC_DIR");
        fHad = old != nullptr;
        fOld = fHad ? old : "";
        setenv("TALLIS_DOC_DIR", folder.c_str(), 1);
    }
    ~DocumentationFolder()
    {
        if (fHad)
            setenv("TALLIS_DOC_DIR", fOld.c_str(), 1);
        else
            unsetenv("TALLIS_DOC_DIR");
    }

private:
    bool fHad;
    std::string fOld;
};

TEST(LibHelpTest, TheHelpFoundGoesToTheBrowserAsAFileAddressEachTime)
{
    ASSERT_TRUE(IsFile(kHelpFile)) << kHelpFile;
    BrowserRecorder browser;
    AppRunner runner;
    runner.Start([] { return new CountingApp; });
    runner.App()->PostMessage(DocWindow::kHelpCommand);
    runner.App()->PostMessage(DocWindow::kHelpCommand);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return browser.Addresses().size() == 2; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(browser.Addresses(), std::vector<std::string>(2, "file://" + kHelpFile));
    EXPECT_EQ(runner.ShownAlert(), nullptr);
}

TEST(LibHelpTest, AMissingHelpFileIsToldWithTheFullPath)
{
    BrowserRecorder browser;
    AppRunner runner;
    runner.Start([] { return new CountingApp("Nobody"); });
    runner.App()->PostMessage(DocWindow::kHelpCommand);
    BAlert* alert = runner.WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(runner.ShownAlertText(), "Unable to find help file for Nobody in '" +
                                           std::string(TALLIS_BINARY_DIR) +
                                           "/share/doc/Nobody/NobodySUM'");
    BView* ok = runner.FindView(alert, "button0");
    ASSERT_NE(ok, nullptr);
    runner.Click(ok, BPoint(10, 10));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.ShownAlert() == nullptr; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(browser.Addresses().empty());
    EXPECT_FALSE(runner.Ended());
}

// When the help cannot be shown (no opener, or one that finds no browser or fails), the user
// is told why, and where the help file is, so that it can be opened by hand.
TEST(LibHelpTest, AHelpThatNoBrowserShowsIsToldWithItsPath)
{
    const struct
    {
        const char* label;
        int status;
        const char* reason;
    } cases[] = {
        {"NoOpener", -1, "xdg-open, which starts the web browser, could not be started"},
        {"OpenerFails", 1, "xdg-open ended with status 1"},
        {"NoBrowser", 3, "no web browser was found"},
        {"BrowserFails", 4, "the web browser could not show it"},
    };
    ASSERT_TRUE(IsFile(kHelpFile)) << kHelpFile;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        OpenerOnPath opener(each.status);
        AppRunner runner;
        runner.Start([] { return new CountingApp; });
        runner.App()->PostMessage(DocWindow::kHelpCommand);
        BAlert* alert = runner.WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(runner.ShownAlertText(),
                  "Unable to show the help file: " + std::string(each.reason) +
                      ". The help file is '" + kHelpFile + "'.");
        EXPECT_EQ(alert->AlertType(), B_STOP_ALERT);
        runner.Click(runner.FindView(alert, "button0"), BPoint(10, 10));
        ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.ShownAlert() == nullptr; }));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_FALSE(runner.Ended());
    }
}

// A folder whose name holds what an address gives a meaning of its own (a blank, '#', '%')
// still reaches the browser as exactly that file.
TEST(LibHelpTest, AFolderWithSpecialCharactersIsOpenedExactly)
{
    TempFolder scratch;
    const std::string folder = scratch.Join("help #1 100%");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/Tallis").c_str(), 0755), 0);
    TempFolder::WriteFile(folder + "/Tallis/TallisSUM", "<!DOCTYPE html>");
    BrowserRecorder browser;
    {
        DocumentationFolder documentation(folder);
        AppRunner runner;
        runner.Start([] { return new CountingApp; });
        runner.App()->PostMessage(DocWindow::kHelpCommand);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return !browser.Addresses().empty(); }));
    }
    EXPECT_EQ(browser.Addresses(),
              std::vector<std::string>{"file://" + scratch.Path() +
                                       "/help%20%231%20100%25/Tallis/TallisSUM"});
}

TEST(LibHelpTest, FileAddressesKeepPlainBytesAndEscapeTheRest)
{
    const struct
    {
        const char* path;
        const char* address;
    } cases[] = {
        {"/usr/share/doc/Tallis/TallisSUM", "file:///usr/share/doc/Tallis/TallisSUM"},
        {"/a-b_c.d~e/F9", "file:///a-b_c.d~e/F9"},
        {"/two words/x#y?z%", "file:///two%20words/x%23y%3Fz%25"},
        {"/caf\xC3\xA9/+&;='\"", "file:///caf%C3%A9/%2B%26%3B%3D%27%22"},
        {"/line\nbreak", "file:///line%0Abreak"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(LibHelp::FileAddress(each.path), each.address) << each.path;
}

// The page in the build tree is HTML with every setting filled in, and every picture and page
// it refers to is beside it.
TEST(HelpPageTest, ThePageIsWholeWithItsPictures)
{
    const std::string page = TempFolder::ReadFile(kHelpFile);
    ASSERT_FALSE(page.empty()) << kHelpFile;
    EXPECT_EQ(page.compare(0, 15, "<!DOCTYPE html>"), 0);
    EXPECT_EQ(page.find("</html>") != std::string::npos, true);
    EXPECT_FALSE(std::regex_search(page, std::regex("@[A-Z_]+@"))) << "a setting left unfilled";
    EXPECT_NE(page.find(TALLIS_SUPPORT_ADDRESS), std::string::npos);

    std::set<std::string> ids;
    const std::regex id("id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), id); it != std::sregex_iterator();
         ++it)
        ids.insert((*it)[1]);
    int pictures = 0;
    const std::regex reference("(src|href)=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), reference);
         it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[2];
        // Addresses with a scheme (the web, mail) lie outside the installed folder.
        if (std::regex_search(target, std::regex("^[A-Za-z][A-Za-z0-9+.-]*:")))
            continue;
        if (target[0] == '#') {
            EXPECT_EQ(ids.count(target.substr(1)), 1u) << target;
            continue;
        }
        // A link into another page of the manual names a file beside this one.
        EXPECT_TRUE(IsFile(kHelpFolder + "/" + target.substr(0, target.find('#')))) << target;
        if ((*it)[1] == "src")
            pictures++;
    }
    EXPECT_GE(pictures, 4);
}

// The page on cursor themes, which the manual links, is installed beside it, whole, and its
// links lead back to places of the manual that are there.
TEST(HelpPageTest, TheThemesPageIsBesideTheManualAndItsLinksLeadThere)
{
    const std::string manual = TempFolder::ReadFile(kHelpFile);
    const std::string page = TempFolder::ReadFile(kHelpFolder + "/CursorThemes.html");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.compare(0, 15, "<!DOCTYPE html>"), 0);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    EXPECT_FALSE(std::regex_search(page, std::regex("@[A-Z_]+@"))) << "a setting left unfilled";
    EXPECT_NE(manual.find("href=\"CursorThemes.html\""), std::string::npos);
    int links = 0;
    const std::regex reference("href=\"([^\"#:]+)(#([^\"]+))?\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), reference);
         it != std::sregex_iterator(); ++it) {
        const std::string file = (*it)[1];
        EXPECT_TRUE(IsFile(kHelpFolder + "/" + file)) << file;
        if ((*it)[3].matched && file == TALLIS_APP_NAME "SUM") {
            EXPECT_NE(manual.find("id=\"" + std::string((*it)[3]) + "\""), std::string::npos)
                << (*it)[3];
        }
        links++;
    }
    EXPECT_GE(links, 2);
}

} // namespace
