// The real program on a real X server: its window appears at its place and size, a click paints a
// cell that the screen then shows, the pointer over the window is the one the program set, and the
// close box ends the program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "platform/kernel/OS.h"
#include "platform/testing/XServer.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

const int kCell = 16;
const int kMargin = 10;

TEST(TrialWindowEndToEnd, DrawsClicksShowsThePointerAndCloses)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    const pid_t program = server.Launch({TALLIS_PROGRAM});
    ASSERT_GT(program, 0);

    unsigned long xid = 0;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(server.WaitForWindow("Tallis", 20, xid, x, y, w, h));
    EXPECT_EQ(16 * kCell + 2 * kMargin, w);
    EXPECT_EQ(16 * kCell + 2 * kMargin, h);
    // The frame places the content; the window manager's title bar goes above it.
    EXPECT_EQ(20, x);
    EXPECT_EQ(50, y);

    // The cell of row 2, column 3, at its middle, in screen coordinates.
    const int cellX = x + kMargin + 3 * kCell + kCell / 2;
    const int cellY = y + kMargin + 2 * kCell + kCell / 2;
    uint32 rgb = 0;
    ASSERT_TRUE(WaitFor([&] { return server.RootPixel(cellX, cellY, rgb) && rgb == 0xffffff; }))
        << std::hex << rgb;
    // The margin shows the window's panel grey.
    ASSERT_TRUE(server.RootPixel(x + 2, y + 2, rgb));
    EXPECT_EQ(0xd8d8d8u, rgb);

    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(cellX), std::to_string(cellY),
                             "click", "1"}));
    EXPECT_TRUE(WaitFor([&] { return server.RootPixel(cellX, cellY, rgb) && rgb == 0; }))
        << std::hex << rgb;

    // The program put the plane on the pointer: the painted cell black, the others white.
    XServer::CursorImage pointer;
    auto pixel = [&](int px, int py) { return pointer.argb[size_t(py * pointer.width + px)]; };
    EXPECT_TRUE(WaitFor([&] {
        return server.GetCursorImage(pointer) && pointer.width == 16 && pointer.height == 16 &&
               pixel(3, 2) == 0xff000000u;
    }));
    ASSERT_EQ(16, pointer.width);
    EXPECT_EQ(0xffffffffu, pixel(0, 0));
    EXPECT_EQ(0xffffffffu, pixel(4, 2));
    EXPECT_EQ(0xffffffffu, pixel(3, 3));

    ASSERT_TRUE(server.CloseWindow(xid));
    int status = 0;
    const bool ended = XServer::WaitForExit(program, 20, status);
    if (!ended)
        XServer::EndProgram(program);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

} // namespace
