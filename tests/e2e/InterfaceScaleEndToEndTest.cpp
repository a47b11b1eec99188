// The interface scale on a real display: with Xft.dpi at 192 in the X resources, as a desktop
// at 200 % sets it, the program's windows and its pointer are twice their size at 96 dpi, and
// TALLIS_SCALE=1 gives the size at 96 dpi back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;

const std::chrono::seconds kDeadline(30);

struct Shown
{
    ShownWindow document;
    XServer::CursorImage pointer;
};

// Starts the program with the extra environment, reads its first window and the pointer over
// it, and closes it again.
void RunOnce(XServer& server, const std::string& home, const std::vector<std::string>& extra,
             int pointerSide, Shown& shown)
{
    std::vector<std::string> environment = {"HOME=" + home};
    environment.insert(environment.end(), extra.begin(), extra.end());
    const pid_t program = server.Launch({TALLIS_PROGRAM}, environment);
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", shown.document));
    // The pointer over the list, the program's hand, at the scale's size.
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", "--sync",
                             std::to_string(shown.document.x + shown.document.w / 2),
                             std::to_string(shown.document.y + shown.document.h / 2)}));
    EXPECT_TRUE(WaitFor(
        [&] { return server.GetCursorImage(shown.pointer) && shown.pointer.width == pointerSide; },
        kDeadline))
        << "the pointer is " << shown.pointer.width << " wide";
    ASSERT_TRUE(server.CloseWindow(shown.document.xid));
    int status = -1;
    EXPECT_TRUE(XServer::WaitForExit(program, 30, status));
    guard.Reaped();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(InterfaceScaleEndToEnd, XftDpiOf192DoublesTheWindowsAndTallisScaleOneUndoesIt)
{
    XServer server(1600, 1200);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    ASSERT_TRUE(server.SetResources("Xft.dpi:\t192\nXft.antialias:\t1\n"));
    TempFolder home;

    Shown doubled, single;
    ASSERT_NO_FATAL_FAILURE(RunOnce(server, home.Path(), {}, 32, doubled));
    ASSERT_NO_FATAL_FAILURE(RunOnce(server, home.Path(), {"TALLIS_SCALE=1"}, 16, single));

    // 281 x 201 at 96 dpi.
    EXPECT_EQ(281, single.document.w);
    EXPECT_EQ(201, single.document.h);
    EXPECT_EQ(2 * single.document.w, doubled.document.w);
    EXPECT_EQ(2 * single.document.h, doubled.document.h);
    // The hot spot of the hand at the top left of its cell's block.
    EXPECT_EQ(2 * single.pointer.xhot, doubled.pointer.xhot);
    EXPECT_EQ(2 * single.pointer.yhot, doubled.pointer.yhot);
}

} // namespace
