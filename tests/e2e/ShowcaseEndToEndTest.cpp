// Every control on a real display: the window of one of each appears, draws in the panel grey,
// answers the keyboard and the mouse, and can be photographed for the documentation
// (TALLIS_SCREENSHOT_DIR names the folder that receives controls.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "platform/kernel/OS.h"
#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/platform/kernel/WaitFor.h"

TEST(ShowcaseEndToEnd, EveryControlShowsOnARealDisplay)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    // A home folder with a folder, two documents and a file of another kind.
    TempFolder home;
    ASSERT_EQ(0, mkdir(home.Join("Drafts").c_str(), 0700));
    TempFolder::WriteFile(home.Join("Arrows.tals"), std::string("1.0.0\0\0\0\0\0", 10));
    TempFolder::WriteFile(home.Join("Busy.tals"), std::string("1.0.0\0\0\0\0\0", 10));
    TempFolder::WriteFile(home.Join("notes.txt"), "notes");
    const pid_t program = server.Launch({TALLIS_SHOWCASE}, {"HOME=" + home.Path()});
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

    EXPECT_TRUE(server.Photograph(x, y, w, h, "controls.png"));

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

    EXPECT_TRUE(server.Photograph(x, y, w, h, "controls-menu.png"));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Escape"}));
    EXPECT_TRUE(WaitFor([&] { return !server.FindWindow("File", menuXid, mx, my, mw, mh); }));

    // "Clear" asks first, in an alert that waits for its answer.
    const int clearX = x + 10 + 50, clearY = y + 19 + 170 + 10;
    unsigned long alertXid = 0;
    int ax = 0, ay = 0, aw = 0, ah = 0;
    // On a display server under heavy load the first click after a menu closed has been seen
    // to go missing before it reached the program; the program's answer to a click is what is
    // tested here, so a lost click is given once more, and said.
    bool asked = false;
    for (int attempt = 0; attempt < 2 && !asked; attempt++) {
        if (attempt > 0)
            std::cerr << "The click on Clear did not reach the program; it is given again.\n";
        ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(clearX),
                                 std::to_string(clearY), "click", "1"}));
        asked = server.WaitForWindow("Clear", 10, alertXid, ax, ay, aw, ah);
    }
    ASSERT_TRUE(asked);
    EXPECT_GE(aw, 310);
    EXPECT_TRUE(server.Photograph(ax, ay, aw, ah, "alert.png"));
    // The window manager's close box answers as Escape does.
    ASSERT_TRUE(server.CloseWindow(alertXid));
    EXPECT_TRUE(WaitFor([&] { return !server.FindWindow("Clear", alertXid, ax, ay, aw, ah); }));

    // "Open..." shows the open panel of the home folder: folders first, then the documents.
    ASSERT_EQ(0, server.Run({"xdotool", "key", "ctrl+o"}));
    unsigned long panelXid = 0;
    int px = 0, py = 0, pw = 0, ph = 0;
    ASSERT_TRUE(server.WaitForWindow("Open", 20, panelXid, px, py, pw, ph));
    EXPECT_TRUE(server.Photograph(px, py, pw, ph, "open-panel-desktop.png"));
    // Typing a name's first letters selects it; Enter opens it and the panel goes.
    ASSERT_EQ(0, server.Run({"xdotool", "type", "--delay", "30", "arr"}));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Return"}));
    unsigned long chosenXid = 0;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    EXPECT_TRUE(server.WaitForWindow("Controls: Arrows.tals", 20, chosenXid, cx, cy, cw, ch));
    EXPECT_TRUE(WaitFor([&] { return !server.FindWindow("Open", panelXid, px, py, pw, ph); }));

    ASSERT_TRUE(server.CloseWindow(xid));
    int status = 0;
    EXPECT_TRUE(XServer::WaitForExit(program, 20, status));
}
