// The hot-spot comparison of the real program on a real display: "Compare Hot Spots...",
// reached through the menus from the keyboard, opens a window that belongs to its document
// (transient for it) and lists the warning of the cursor whose hot spot is hollow; with the
// pointer over the switch test's area the X pointer is each cursor in turn, with its own hot
// spot, as Space is pressed, and the ordinary pointer again once the pointer leaves the area.
// With TALLIS_SCREENSHOT_DIR set, the window is photographed (compare-hot-spots.png).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;

// The record of a cursor drawn row by row from the top ('#' black, 'o' white, '.' clear) with
// its hot spot at the column and row.
std::string Record(const std::string& name, const std::vector<std::string>& rows, int column,
                   int row)
{
    std::string block(68, '\0');
    block[0] = 16;
    block[1] = 1;
    block[2] = char(row);
    block[3] = char(column);
    for (size_t r = 0; r < rows.size(); r++) {
        for (size_t c = 0; c < rows[r].size(); c++) {
            const char bit = char(0x80 >> (c % 8));
            if (rows[r][c] == '#')
                block[4 + r * 2 + c / 8] |= bit;
            if (rows[r][c] != '.')
                block[36 + r * 2 + c / 8] |= bit;
        }
    }
    std::string record(31, '\0');
    record.replace(0, name.size(), name);
    return record + block;
}

const std::vector<std::string> kArrow = {
    "#",        "##",       "#o#",       "#oo#",       "#ooo#",
    "#oooo#",   "#ooooo#",  "#oooooo#",  "#ooooo####", "#oo#oo#",
    "#o#.#oo#", "##..#oo#", "#....#oo#", ".....#oo#",  "......##",
};
const std::vector<std::string> kHand = {
    ".....##",          "....#oo#",        "....#oo#",        "....#oo#",
    "....#oo###",       "....#oo#oo###",   ".##.#oo#oo#oo#",  "#oo##oooooo#oo#",
    "#ooo#oooooooooo#", ".#oooooooooooo#", "..#ooooooooooo#", "..#oooooooooo#",
    "...#ooooooooo#",   "....#ooooooo#",   ".....#oooooo#",   ".....########",
};
// A cross-hair whose middle is left clear: its hot spot lies on a transparent cell.
const std::vector<std::string> kCross = {
    ".......#", ".......#", ".......#",        ".......#", ".......#",
    ".......#", "",         "######...######", "",         ".......#",
    ".......#", ".......#", ".......#",        ".......#", ".......#",
};

const std::chrono::seconds kDeadline(30);
const int kFirstRowMiddle = 18 + 1 + 20 + 8;
// A point of the switch test's area, in the comparison window.
const int kAreaX = 60;
const int kAreaY = 400;

struct Drawn
{
    const std::vector<std::string>& rows;
    int column;
    int row;
};
const Drawn kCursors[] = {{kArrow, 0, 0}, {kHand, 5, 0}, {kCross, 7, 7}};

// Which of the cursors the X pointer shows, picture and hot spot, or -1 for any other.
int PointerCursor(XServer& server)
{
    XServer::CursorImage image;
    if (!server.GetCursorImage(image) || image.width != 16 || image.height != 16)
        return -1;
    for (int i = 0; i < 3; i++) {
        const Drawn& drawn = kCursors[i];
        bool same = image.xhot == drawn.column && image.yhot == drawn.row;
        for (int y = 0; y < 16 && same; y++) {
            for (int x = 0; x < 16 && same; x++) {
                const std::string row = size_t(y) < drawn.rows.size() ? drawn.rows[size_t(y)] : "";
                const char cell = size_t(x) < row.size() ? row[size_t(x)] : '.';
                const uint32 expected = cell == '#' ? 0xff000000u : cell == 'o' ? 0xffffffffu : 0u;
                same = image.argb[size_t(y) * 16 + size_t(x)] == expected;
            }
        }
        if (same)
            return i;
    }
    return -1;
}

} // namespace

TEST(CompareEndToEnd, TheCursorsTakeTurnsAsTheXPointerOverTheSwitchArea)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder home;
    const std::string path = home.Join("Pointers.tals");
    TempFolder::WriteFile(path, kVersionHeader + Record("Arrow", kArrow, 0, 0) +
                                    Record("Hand", kHand, 5, 0) + Record("Cross", kCross, 7, 7));
    const pid_t program = server.Launch({TALLIS_PROGRAM, path}, {"HOME=" + home.Path()});
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);
    ShownWindow document;
    ASSERT_TRUE(WaitForWindow(server, "Pointers.tals", document));

    // With a cursor selected, F10 and three times Right open the Cursor menu; Down steps over
    // Edit..., Delete, the separator and Animate... to "Compare Hot Spots...".
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(document.xid)}));
    ASSERT_EQ(0, ClickIn(server, document, 50, kFirstRowMiddle));
    uint32 band = 0xffffff;
    ASSERT_TRUE(WaitFor(
        [&] {
            return server.RootPixel(document.x + 150, document.y + kFirstRowMiddle, band) &&
                   band != 0xffffff;
        },
        kDeadline));
    ASSERT_EQ(0, PressIn(server, document, "F10"));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "30", "Right", "Right", "Right"}));
    ShownWindow cursorMenu;
    ASSERT_TRUE(WaitForWindow(server, "Cursor", cursorMenu));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "30", "Down", "Down", "Down", "Down",
                             "Return"}));
    ShownWindow window;
    ASSERT_TRUE(WaitForWindow(server, "Compare Hot Spots", window));
    std::vector<long> owner;
    ASSERT_TRUE(server.WindowProperty(window.xid, "WM_TRANSIENT_FOR", owner));
    EXPECT_EQ(std::vector<long>{long(document.xid)}, owner);

    // Space over the area: Arrow, Hand, Cross, each with its own hot spot.
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(window.xid)}));
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(window.x + kAreaX),
                             std::to_string(window.y + kAreaY)}));
    EXPECT_TRUE(WaitFor([&] { return PointerCursor(server) == 0; }, kDeadline));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "space"}));
    EXPECT_TRUE(WaitFor([&] { return PointerCursor(server) == 1; }, kDeadline));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "space"}));
    EXPECT_TRUE(WaitFor([&] { return PointerCursor(server) == 2; }, kDeadline));
    EXPECT_TRUE(server.Photograph(window.x, window.y, window.w, window.h, "compare-hot-spots.png"));

    // Away from the area the pointer is the program's own again.
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(window.x + 100),
                             std::to_string(window.y + 100)}));
    EXPECT_TRUE(WaitFor([&] { return PointerCursor(server) == -1; }, kDeadline));

    // Closing the document closes the comparison with it.
    ASSERT_TRUE(server.CloseWindow(document.xid));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "Compare Hot Spots"); }, kDeadline));
}
