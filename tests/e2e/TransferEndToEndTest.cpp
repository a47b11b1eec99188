// Copy and paste between documents of the real program on a real display: a click selects a
// cursor, Ctrl+C and two Ctrl+V add it twice with suffixed names, a second launch of the program
// hands its document to the running one, Ctrl+V pastes into that document too, and Ctrl+S saves
// both with exactly those cursors. Then "Animate...", reached through the menus from the
// keyboard, plays the document's cursors on the X pointer, pauses while the document window is
// in front (clicked, the document leaves the dialog above it), and ends with Cancel. With
// TALLIS_SCREENSHOT_DIR set, the animation dialog is photographed (animate-dialog.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/wait.h>

#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;

// A solid black square of the side at the top left, every other cell transparent, with its
// hot spot in the square's middle: each cursor of these documents is one.
std::string SquareBlock(int side)
{
    std::string block(68, '\0');
    block[0] = 16;
    block[1] = 1;
    block[2] = char(side / 2);
    block[3] = char(side / 2);
    for (int row = 0; row < side; row++) {
        for (int column = 0; column < side; column++) {
            const char bit = char(0x80 >> (column % 8));
            block[size_t(4 + row * 2 + column / 8)] |= bit;
            block[size_t(36 + row * 2 + column / 8)] |= bit;
        }
    }
    return block;
}

std::string Record(const std::string& name, int side)
{
    std::string record(31, '\0');
    record.replace(0, name.size(), name);
    return record + SquareBlock(side);
}

// The side of the square that the X pointer shows, or 0 when it shows something else.
int PointerSquare(XServer& server)
{
    XServer::CursorImage image;
    if (!server.GetCursorImage(image) || image.width != 16 || image.height != 16)
        return 0;
    int side = 0;
    while (side < 16 && image.argb[size_t(side) * 16 + size_t(side)] == 0xff000000u)
        side++;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            const uint32 expected = x < side && y < side ? 0xff000000u : 0;
            if (image.argb[size_t(y) * 16 + size_t(x)] != expected)
                return 0;
        }
    }
    if (side == 0 || image.xhot != side / 2 || image.yhot != side / 2)
        return 0;
    return side;
}

const std::chrono::seconds kDeadline(30);
// The middle of the first row of the cursor list, in the window: the menu bar (18 high), one
// line, the list's place in the window's background and the scroll view's border, half a row.
const int kFirstRowMiddle = 18 + 1 + 20 + 8;

} // namespace

TEST(TransferEndToEnd, CopyAndPasteWithinAndBetweenDocumentsThenAnimate)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder home;
    const std::string a = home.Join("A.tals");
    const std::string b = home.Join("B.tals");
    TempFolder::WriteFile(a, kVersionHeader + Record("Arrow", 4) + Record("Cross", 6));
    TempFolder::WriteFile(b, kVersionHeader + Record("Dot", 8));
    const std::vector<std::string> environment = {"HOME=" + home.Path()};

    const pid_t program = server.Launch({TALLIS_PROGRAM, a}, environment);
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);
    ShownWindow first;
    ASSERT_TRUE(WaitForWindow(server, "A.tals", first));

    // A click selects Arrow; its row's band turns from white to grey.
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(first.xid)}));
    const int rowY = first.y + kFirstRowMiddle;
    ASSERT_EQ(0, ClickIn(server, first, 50, kFirstRowMiddle));
    uint32 band = 0xffffff;
    ASSERT_TRUE(
        WaitFor([&] { return server.RootPixel(first.x + 150, rowY, band) && band != 0xffffff; },
                kDeadline));
    ASSERT_EQ(0, PressIn(server, first, "ctrl+c"));
    ASSERT_EQ(0, PressIn(server, first, "ctrl+v"));
    ASSERT_EQ(0, PressIn(server, first, "ctrl+v"));

    // The second launch hands B.tals to the running program and ends.
    const pid_t again = server.Launch({TALLIS_PROGRAM, b}, environment);
    ASSERT_GT(again, 0);
    int handedOver = 0;
    ASSERT_TRUE(XServer::WaitForExit(again, 30, handedOver));
    EXPECT_TRUE(WIFEXITED(handedOver) && WEXITSTATUS(handedOver) == 0) << handedOver;
    ShownWindow second;
    ASSERT_TRUE(WaitForWindow(server, "B.tals", second));
    ASSERT_EQ(0, PressIn(server, second, "ctrl+v"));

    ASSERT_EQ(0, PressIn(server, first, "ctrl+s"));
    ASSERT_EQ(0, PressIn(server, second, "ctrl+s"));
    const std::string expectedA = kVersionHeader + Record("Arrow", 4) + Record("Cross", 6) +
                                  Record("Arrow1", 4) + Record("Arrow2", 4);
    const std::string expectedB = kVersionHeader + Record("Dot", 8) + Record("Arrow", 4);
    EXPECT_TRUE(WaitFor([&] { return TempFolder::ReadFile(a) == expectedA; }, kDeadline));
    EXPECT_TRUE(WaitFor([&] { return TempFolder::ReadFile(b) == expectedB; }, kDeadline));
    EXPECT_EQ(TempFolder::ReadFile(a).size(), 10u + 4 * 99);
    EXPECT_EQ(TempFolder::ReadFile(b).size(), 10u + 2 * 99);

    // "Animate..." from the keyboard: F10 opens the first menu, three times Right reaches the
    // Cursor menu with Create... lit, and Down steps over Edit... and Delete (a cursor is
    // selected) and the separator.
    ASSERT_EQ(0, PressIn(server, first, "F10"));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "30", "Right", "Right", "Right"}));
    ShownWindow cursorMenu;
    ASSERT_TRUE(WaitForWindow(server, "Cursor", cursorMenu));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "30", "Down", "Down", "Down", "Return"}));
    ShownWindow dialog;
    ASSERT_TRUE(WaitForWindow(server, "Animate", dialog));
    EXPECT_EQ(dialog.w, 151);
    EXPECT_EQ(dialog.h, 81);

    // Return presses the default button: the pointer shows the document's cursors in turn.
    ASSERT_EQ(0, PressIn(server, dialog, "Return"));
    bool seen[17] = {};
    EXPECT_TRUE(WaitFor(
        [&] {
            seen[PointerSquare(server)] = true;
            return seen[4] && seen[6];
        },
        kDeadline))
        << "the squares of 4 and 6 cells";
    EXPECT_FALSE(seen[8]) << "B.tals's cursor is not A.tals's preview";
    EXPECT_TRUE(server.Photograph(dialog.x, dialog.y, dialog.w, dialog.h, "animate-dialog.png"));

    // With the document window in front the preview pauses on the ordinary pointer; with the
    // dialog in front again it goes on.
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(first.xid)}));
    EXPECT_TRUE(WaitFor([&] { return PointerSquare(server) == 0; }, kDeadline));
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(dialog.xid)}));
    EXPECT_TRUE(WaitFor([&] { return PointerSquare(server) != 0; }, kDeadline));

    // The dialog belongs to its document: a click on the document (beside the dialog, which
    // lies over its middle) pauses the preview and leaves the dialog above it, where the next
    // click reaches it and the preview goes on.
    std::vector<long> owner;
    ASSERT_TRUE(server.WindowProperty(dialog.xid, "WM_TRANSIENT_FOR", owner));
    EXPECT_EQ(std::vector<long>{long(first.xid)}, owner);
    ASSERT_LT(first.x + 10, dialog.x);
    ASSERT_EQ(0, ClickIn(server, first, 10, kFirstRowMiddle));
    EXPECT_TRUE(WaitFor([&] { return PointerSquare(server) == 0; }, kDeadline));
    std::vector<long> stacking;
    ASSERT_TRUE(server.RootProperty("_NET_CLIENT_LIST_STACKING", stacking));
    const auto documentAt = std::find(stacking.begin(), stacking.end(), long(first.xid));
    const auto dialogAt = std::find(stacking.begin(), stacking.end(), long(dialog.xid));
    ASSERT_NE(stacking.end(), documentAt);
    ASSERT_NE(stacking.end(), dialogAt);
    EXPECT_GT(dialogAt - stacking.begin(), documentAt - stacking.begin())
        << "bottom first: the dialog is above its document";
    ASSERT_EQ(0, ClickIn(server, dialog, 5, 5));
    EXPECT_TRUE(WaitFor([&] { return PointerSquare(server) != 0; }, kDeadline));

    // Cancel, the left button of the row below the entry, ends the preview and the dialog.
    ASSERT_EQ(0, ClickIn(server, dialog, 40, 35 + 20));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "Animate"); }, kDeadline));
    // The pointer goes back to the hand and stays there.
    EXPECT_TRUE(WaitFor([&] { return PointerSquare(server) == 0; }, kDeadline));

    // Both documents are saved: Quit ends the program without a question.
    ASSERT_EQ(0, PressIn(server, first, "ctrl+q"));
    int status = 0;
    ASSERT_TRUE(XServer::WaitForExit(program, 30, status));
    guard.Reaped();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
