// The application-icon menu of the real program on a real display: "About Tallis..." shows the
// about box, whose link reaches the desktop's opener with the maker's address; "Help..." hands
// the opener the manual in the build tree as a file address; "System..." shows the machine.
// The opener is a stand-in found first on PATH that writes down its arguments. With
// TALLIS_SCREENSHOT_DIR set, the about box and the system window are photographed for the
// manual (about-box.png, system-window.png).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "TallisConfig.h"
#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;

const std::chrono::seconds kDeadline(30);

TEST(AboutEndToEnd, TheIconMenusAboutHelpAndSystemReachTheDesktop)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder home;
    TempFolder bin;
    const StandInOpener opener(bin.Path(), home.Join("opened"));
    ASSERT_TRUE(opener.Ready());
    const pid_t program = server.Launch({TALLIS_PROGRAM}, {"HOME=" + home.Path(), opener.Path()});
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);

    ShownWindow document;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", document));

    // About: the box at its place, 175 high; its link opens the maker's address.
    ASSERT_EQ(0, ChooseFromIconMenu(server, document, 0));
    ShownWindow about;
    ASSERT_TRUE(WaitForWindow(server, "About " TALLIS_APP_NAME, about));
    EXPECT_EQ(176, about.h);
    EXPECT_GT(about.w, 150);
    EXPECT_TRUE(server.Photograph(about.x, about.y, about.w, about.h, "about-box.png"));
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(about.x + about.w / 2),
                             std::to_string(about.y + 122), "click", "1"}));
    const std::string address = "1\n" TALLIS_WEB_ADDRESS "\n";
    EXPECT_TRUE(WaitFor([&] { return opener.Calls() == address; }, kDeadline)) << opener.Calls();
    ASSERT_TRUE(server.CloseWindow(about.xid));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "About " TALLIS_APP_NAME); }, kDeadline));

    // Help: the manual that the build made beside the program.
    ASSERT_EQ(0, ChooseFromIconMenu(server, document, 1));
    const std::string help =
        "1\nfile://" TALLIS_BINARY_DIR "/share/doc/" TALLIS_APP_NAME "/" TALLIS_APP_NAME "SUM\n";
    EXPECT_TRUE(WaitFor([&] { return opener.Calls() == address + help; }, kDeadline))
        << opener.Calls();

    // System: the machine's window.
    ASSERT_EQ(0, ChooseFromIconMenu(server, document, 2));
    ShownWindow system;
    ASSERT_TRUE(WaitForWindow(server, "About BeOS System", system));
    EXPECT_EQ(221, system.w);
    EXPECT_EQ(266, system.h);
    EXPECT_TRUE(server.Photograph(system.x, system.y, system.w, system.h, "system-window.png"));
    ASSERT_TRUE(server.CloseWindow(system.xid));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "About BeOS System"); }, kDeadline));

    // The document window closes last, and the program with it.
    ASSERT_TRUE(server.CloseWindow(document.xid));
    int status = -1;
    EXPECT_TRUE(XServer::WaitForExit(program, 30, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
