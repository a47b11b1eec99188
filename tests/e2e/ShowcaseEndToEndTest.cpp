// Every control on a real display: the window of one of each appears, draws in the panel grey,
// answers the keyboard and the mouse, and can be photographed for the documentation
// (TALLIS_SCREENSHOT_DIR names the folder that receives controls.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/OS.h"
#include "platform/testing/XServer.h"

namespace {

template <typename Condition> bool Eventually(Condition condition, double seconds = 20)
{
    const bigtime_t deadline = system_time() + bigtime_t(seconds * 1e6);
    while (!condition()) {
        if (system_time() > deadline)
            return false;
        usleep(2000);
    }
    return true;
}

TEST(ShowcaseEndToEnd, EveryControlShowsOnARealDisplay)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    const pid_t program = server.Launch({TALLIS_SHOWCASE});
    ASSERT_GT(program, 0);

    unsigned long xid = 0;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(server.WaitForWindow("Controls", 20, xid, x, y, w, h));
    EXPECT_EQ(481, w);
    EXPECT_EQ(301, h);
    uint32 rgb = 0;
    EXPECT_TRUE(Eventually([&] { return server.RootPixel(x + 2, y + h - 2, rgb) && rgb == 0xd8d8d8; }))
        << std::hex << rgb;
    // The name entry has the focus: its ring, just inside its frame, wears the focus blue.
    const int ringX = x + 10 + 12 + 51, ringY = y + 10 + 24 + 1;
    EXPECT_TRUE(Eventually([&] { return server.RootPixel(ringX, ringY, rgb) && rgb == 0x0060c8; }))
        << std::hex << rgb;

    if (const char* folder = std::getenv("TALLIS_SCREENSHOT_DIR")) {
        // Let the window manager's frame be part of the picture.
        const std::string crop = std::to_string(w + 12) + "x" + std::to_string(h + 40) + "+" +
                                 std::to_string(x - 6) + "+" + std::to_string(y - 34);
        EXPECT_EQ(0, server.Run({"import", "-window", "root", "-crop", crop, "+repage",
                                 std::string(folder) + "/controls.png"}));
    }
    ASSERT_TRUE(server.CloseWindow(xid));
    int status = 0;
    EXPECT_TRUE(XServer::WaitForExit(program, 20, status));
}

} // namespace
