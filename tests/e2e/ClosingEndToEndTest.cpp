// Windows that go and a program that ends, on a real display under a real window manager: a
// document window that another program destroys (xdotool windowclose) closes as by its close
// box, and the program goes on with its other windows, then ends with success once the last has
// gone; and Quit with several windows open ends the program with success every time, whatever
// the window manager is doing with their frames meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

#include "TallisConfig.h"
#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"

namespace {

using namespace e2e_test;

const double kDeadlineSeconds = 30;

int DestroyWindow(XServer& server, const ShownWindow& window)
{
    return server.Run({"xdotool", "windowclose", std::to_string(window.xid)});
}

// Waits for the program to end by itself; true when it ended with success.
bool EndsWithSuccess(pid_t program, ProgramGuard& guard, int& status)
{
    if (!XServer::WaitForExit(program, kDeadlineSeconds, status))
        return false;
    guard.Reaped();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ClosingEndToEnd, AWindowDestroyedByAnotherProgramClosesAsByItsCloseBox)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder home;
    const pid_t program = server.Launch({TALLIS_PROGRAM}, {"HOME=" + home.Path()});
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);
    ShownWindow first;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", first));
    ASSERT_EQ(0, PressIn(server, first, "ctrl+n"));
    ShownWindow second;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 2", second));

    // The destroyed window's document closes; the program still answers in its other window.
    ASSERT_EQ(0, DestroyWindow(server, second));
    ASSERT_EQ(0, PressIn(server, first, "ctrl+n"));
    ShownWindow third;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 3", third));
    EXPECT_TRUE(IsGone(server, "Untitled 2"));
    EXPECT_EQ(0, waitpid(program, nullptr, WNOHANG)) << "the program ended";

    // With the last document window gone the program ends, as after closing them all.
    ASSERT_EQ(0, DestroyWindow(server, first));
    ASSERT_EQ(0, DestroyWindow(server, third));
    int status = 0;
    EXPECT_TRUE(EndsWithSuccess(program, guard, status)) << "wait status " << status;
}

TEST(ClosingEndToEnd, QuitWithSeveralWindowsEndsWithSuccessEveryTime)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder home;
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE(round);
        const pid_t program = server.Launch({TALLIS_PROGRAM}, {"HOME=" + home.Path()});
        ASSERT_GT(program, 0);
        ProgramGuard guard(program);
        ShownWindow first;
        ASSERT_TRUE(WaitForWindow(server, "Untitled 1", first));
        ASSERT_EQ(0, PressIn(server, first, "ctrl+n"));
        ShownWindow second;
        ASSERT_TRUE(WaitForWindow(server, "Untitled 2", second));
        ASSERT_EQ(0, PressIn(server, second, "ctrl+n"));
        ShownWindow third;
        ASSERT_TRUE(WaitForWindow(server, "Untitled 3", third));
        ASSERT_EQ(0, PressIn(server, third, "ctrl+q"));
        int status = 0;
        EXPECT_TRUE(EndsWithSuccess(program, guard, status)) << "wait status " << status;
        EXPECT_TRUE(WaitFor([&] { return IsGone(server, "Untitled 1"); },
                            std::chrono::seconds(int(kDeadlineSeconds))));
    }
}

} // namespace
