// Every control on a real display: the window of one of each appears, draws in the panel grey,
// answers the keyboard and the mouse, and can be photographed for the documentation
// (TALLIS_SCREENSHOT_DIR names the folder that receives controls.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/OS.h"
#include "platform/testing/XServer.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

// Writes what the screen shows of the window, with the window manager's frame, into the folder
// that TALLIS_SCREENSHOT_DIR names, when it names one.
void Photograph(XServer& server, int x, int y, int w, int h, const char* name)
{
    const char* folder = std::getenv("TALLIS_SCREENSHOT_DIR");
    if (folder == nullptr)
        return;
    const std::string crop = std::to_string(w + 12) + "x" + std::to_string(h + 40) + "+" +
                             std::to_string(x - 6) + "+" + std::to_string(y - 34);
    EXPECT_EQ(0, server.Run({"import", "-window", "root", "-crop", crop, "+repage",
                             std::string(folder) + "/" + name}));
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
    EXPECT_EQ(321, h);
    uint32 rgb = 0;
    EXPECT_TRUE(WaitFor([&] { return server.RootPixel(x + 2, y + h - 2, rgb) && rgb == 0xd8d8d8; }))
        << std::hex << rgb;
    // The name entry has the focus: its ring, just inside its frame, wears the focus blue.
    const int ringX = x + 10 + 12 + 51, ringY = y + 19 + 10 + 24 + 1;
    EXPECT_TRUE(WaitFor([&] { return server.RootPixel(ringX, ringY, rgb) && rgb == 0x0060c8; }))
        << std::hex << rgb;

    Photograph(server, x, y, w, h, "controls.png");

    // A click on "File" opens its menu, a window of its own under the title.
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(x + 45), std::to_string(y + 9),
                             "click", "1"}));
    unsigned long menuXid = 0;
    int mx = 0, my = 0, mw = 0, mh = 0;
    ASSERT_TRUE(server.WaitForWindow("File", 20, menuXid, mx, my, mw, mh));
    EXPECT_EQ(y + 19, my);
    EXPECT_GT(mh, 6 * 14);
    ASSERT_EQ(
        0, server.Run({"xdotool", "mousemove", std::to_string(mx + 30), std::to_string(my + 8)}));

    Photograph(server, x, y, w, h, "controls-menu.png");
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Escape"}));
    EXPECT_TRUE(WaitFor([&] { return !server.FindWindow("File", menuXid, mx, my, mw, mh); }));

    // "Clear" asks first, in an alert that waits for its answer.
    const int clearX = x + 10 + 50, clearY = y + 19 + 170 + 10;
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(clearX), std::to_string(clearY),
                             "click", "1"}));
    unsigned long alertXid = 0;
    int ax = 0, ay = 0, aw = 0, ah = 0;
    ASSERT_TRUE(server.WaitForWindow("Clear", 20, alertXid, ax, ay, aw, ah));
    EXPECT_GE(aw, 310);
    Photograph(server, ax, ay, aw, ah, "alert.png");
    // The window manager's close box answers as Escape does.
    ASSERT_TRUE(server.CloseWindow(alertXid));
    EXPECT_TRUE(WaitFor([&] { return !server.FindWindow("Clear", alertXid, ax, ay, aw, ah); }));
    ASSERT_TRUE(server.CloseWindow(xid));
    int status = 0;
    EXPECT_TRUE(XServer::WaitForExit(program, 20, status));
}

} // namespace
