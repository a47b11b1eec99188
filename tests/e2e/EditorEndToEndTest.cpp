// The cursor editor of the real program on a real display, driven by the mouse: Ctrl+K in the
// first window opens the edit window, clicks paint an arrow cell by cell, "Edit Hot Spot" and a
// click put the hot spot on its tip, ">" copies the image into the mask, and "Test" puts the
// drawn cursor on the X pointer, read back through XFixes. Closing the edit window adds
// "Cursor1" to the document, whose list shows its picture; Ctrl+S saves it through the save
// panel as one record of the drawn bits, and Ctrl+Q ends the program cleanly. With
// TALLIS_SCREENSHOT_DIR set, the edit window with its drawing under test and its mask made
// by Ctrl+M is photographed (edit-window.png), and Ctrl+Z takes the mask back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;
using namespace e2e_test::edit_window;

// The drawing, row by row from the top: '#' a cell clicked black, '.' a cell left white. An
// arrow pointing right with a bar at its tail; the shaft crosses from the first byte of each
// row into the second, and runs from the first column to the last.
const Drawing kDrawing = {
    "................", "................", "................", "................",
    "#...........#...", "#............#..", "#.............#.", "################",
    "#.............#.", "#............#..", "#...........#...", "................",
    "................", "................", "................", "................",
};
// The hot spot goes on the arrow's tip.
const int kHotRow = 7;
const int kHotColumn = 15;

// The saved document: the version header and the record of "Cursor1".
std::string ExpectedDocument()
{
    return kVersionHeader + CursorRecord("Cursor1", kHotRow, kHotColumn, kDrawing);
}

// What a plane editor shows: '#' for a cell whose centre is black, '.' for white, '?' for
// anything else, row by row, read from one screenshot.
std::string ShownCells(const std::vector<uint32>& screen, int screenWidth,
                       const ShownWindow& window, int left, int top)
{
    std::string cells;
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            const int x = window.x + left + 8 * column + 4;
            const int y = window.y + top + 8 * row + 4;
            const uint32 rgb = screen[size_t(y) * size_t(screenWidth) + size_t(x)];
            cells += rgb == 0x000000 ? '#' : rgb == 0xffffff ? '.' : '?';
        }
        cells += '\n';
    }
    return cells;
}

const std::chrono::seconds kDeadline(30);

std::string ExpectedPointerPicture()
{
    return "16x16 hot " + std::to_string(kHotColumn) + "," + std::to_string(kHotRow) + "\n" +
           DrawingPicture(kDrawing);
}

// The edit window's red of the hot-spot marker.
const uint32 kRed = 0xff0000;
// A document window's first row of the list: the list's left and top in the window (below
// the menu bar, its line and the list's place in the background); a row's preview lies one
// pixel inside its left edge, on the row's last 16 pixel rows (rows are 17 high).
const int kListLeft = 10;
const int kFirstRowTop = 18 + 1 + 20;
const int kPreviewLeft = kListLeft + 1;
const int kPreviewTop = kFirstRowTop + 1;

TEST(EditorEndToEnd, DrawTestAndSaveACursorWithTheMouse)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    // The home folder, where the untitled document's save panel opens, is a scratch folder.
    TempFolder home;
    const pid_t program = server.Launch({TALLIS_PROGRAM}, {"HOME=" + home.Path()});
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);

    ShownWindow document;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", document));

    // Create... opens the edit window at its place, its two editors white.
    ASSERT_EQ(0, PressIn(server, document, "ctrl+k"));
    ShownWindow editor;
    ASSERT_TRUE(WaitForWindow(server, "Edit Cursor", editor));
    EXPECT_EQ(80, editor.x);
    EXPECT_EQ(80, editor.y);
    EXPECT_EQ(531, editor.w);
    EXPECT_EQ(311, editor.h);
    // It asks the window manager for moving and closing only: no resizing, zooming or
    // minimising (the Motif hints: flags, functions, decorations).
    std::vector<long> hints;
    ASSERT_TRUE(server.WindowProperty(editor.xid, "_MOTIF_WM_HINTS", hints));
    ASSERT_GE(hints.size(), 3u);
    EXPECT_EQ(0x3, hints[0] & 0x3);
    EXPECT_EQ(0x4 | 0x20, hints[1]) << "move and close";
    EXPECT_EQ(0x2 | 0x8 | 0x10, hints[2]) << "a border, a title and the window menu";
    EXPECT_TRUE(WaitFor(
        [&] {
            return PixelIs(server, editor, CellX(kImageLeft, 0), CellY(0), 0xffffff) &&
                   PixelIs(server, editor, CellX(kMaskLeft, 15), CellY(15), 0xffffff);
        },
        kDeadline));

    // Each click paints its cell black at once; the next click waits until it shows.
    ASSERT_EQ(-1, DrawWithClicks(server, editor, kDrawing)) << "the first cell that failed";

    // "Edit Hot Spot" hides the mask editor; a click on the tip moves the red marker there from
    // the first cell (its left edge lies on the grid line left of the cell) and paints nothing.
    ASSERT_EQ(0, ClickIn(server, editor, kCheckBoxX, kHotSpotY));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIsNot(server, editor, CellX(kMaskLeft, 0), CellY(0), 0xffffff); },
                kDeadline));
    const int markerX = kImageLeft + 8 * kHotColumn;
    const int markerY = CellY(kHotRow);
    ASSERT_EQ(0, ClickIn(server, editor, CellX(kImageLeft, kHotColumn), CellY(kHotRow)));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIs(server, editor, markerX, markerY, kRed); }, kDeadline));
    EXPECT_TRUE(
        WaitFor([&] { return PixelIsNot(server, editor, kImageLeft, CellY(0), kRed); }, kDeadline));
    EXPECT_TRUE(PixelIs(server, editor, CellX(kImageLeft, kHotColumn), CellY(kHotRow), 0x000000));
    // Switched off, it shows the mask editor again, still white.
    ASSERT_EQ(0, ClickIn(server, editor, kCheckBoxX, kHotSpotY));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIs(server, editor, CellX(kMaskLeft, 0), CellY(0), 0xffffff); },
                kDeadline));

    // ">" copies the image's cells into the mask.
    ASSERT_EQ(0, ClickIn(server, editor, kCopyX, kCopyY));
    ASSERT_TRUE(WaitFor(
        [&] {
            return PixelIs(server, editor, CellX(kMaskLeft, kHotColumn), CellY(kHotRow),
                           0x000000) &&
                   PixelIs(server, editor, CellX(kMaskLeft, 0), CellY(4), 0x000000);
        },
        kDeadline));
    {
        std::vector<uint32> screen;
        int w = 0, h = 0;
        ASSERT_TRUE(server.Screenshot(screen, w, h));
        EXPECT_EQ(DrawingPicture(kDrawing), ShownCells(screen, w, editor, kImageLeft, kEditorTop));
        EXPECT_EQ(DrawingPicture(kDrawing), ShownCells(screen, w, editor, kMaskLeft, kEditorTop));
        EXPECT_EQ(kRed,
                  screen[size_t(editor.y + markerY) * size_t(w) + size_t(editor.x + markerX)]);
    }

    // "Test" shows the swatches and puts the drawn cursor on the pointer, which X shows while
    // the pointer is over the edit window: black where a cell is black (mask = image), clear
    // elsewhere, its hot spot at the tip.
    ASSERT_EQ(0, ClickIn(server, editor, kCheckBoxX, kTestY));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIs(server, editor, kSwatchX, kSwatchY, 0xffffff); }, kDeadline));
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(editor.x + kRestX),
                             std::to_string(editor.y + kRestY)}));
    XServer::CursorImage pointer;
    std::string shown;
    EXPECT_TRUE(WaitFor(
        [&] {
            shown = server.GetCursorImage(pointer) ? PointerPicture(pointer) : "no pointer\n";
            return shown == ExpectedPointerPicture();
        },
        kDeadline));
    EXPECT_EQ(ExpectedPointerPicture(), shown);
    // Ctrl+M outlines the arrow in the mask, so that the preview shows it on black as well;
    // the photograph is taken so, and Ctrl+Z takes the outline back.
    ASSERT_EQ(0, PressIn(server, editor, "ctrl+m"));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIs(server, editor, CellX(kMaskLeft, 0), CellY(3), 0x000000); },
                kDeadline));
    EXPECT_TRUE(server.Photograph(editor.x, editor.y, editor.w, editor.h, "edit-window.png"));
    ASSERT_EQ(0, PressIn(server, editor, "ctrl+z"));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIs(server, editor, CellX(kMaskLeft, 0), CellY(3), 0xffffff); },
                kDeadline));

    // Closing the edit window, as its close box does, adds the cursor to the document under
    // its proposed name; the list's first row shows its picture.
    ASSERT_TRUE(server.CloseWindow(editor.xid));
    ASSERT_TRUE(WaitFor([&] { return IsGone(server, "Edit Cursor"); }, kDeadline));
    std::string preview;
    EXPECT_TRUE(WaitFor(
        [&] {
            std::vector<uint32> screen;
            int w = 0, h = 0;
            if (!server.Screenshot(screen, w, h))
                return false;
            preview.clear();
            for (int row = 0; row < 16; row++) {
                for (int column = 0; column < 16; column++) {
                    const int x = document.x + kPreviewLeft + column;
                    const int y = document.y + kPreviewTop + row;
                    const uint32 rgb = screen[size_t(y) * size_t(w) + size_t(x)];
                    preview += rgb == 0x000000 ? '#' : rgb == 0xffffff ? '.' : '?';
                }
                preview += '\n';
            }
            return preview == DrawingPicture(kDrawing);
        },
        kDeadline));
    EXPECT_EQ(DrawingPicture(kDrawing), preview);

    // Ctrl+S of the untitled document asks for a name in the save panel of the home folder;
    // the document is its version header and the one record of the drawn cursor.
    ASSERT_EQ(0, PressIn(server, document, "ctrl+s"));
    ShownWindow panel;
    ASSERT_TRUE(WaitForWindow(server, "Save", panel));
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(panel.xid)}));
    ASSERT_EQ(0, server.Run({"xdotool", "type", "--delay", "30", "Arrow.tals"}));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Return"}));
    const std::string saved = home.Join("Arrow.tals");
    ASSERT_TRUE(WaitFor([&] { return Exists(saved); }, kDeadline)) << saved;
    EXPECT_EQ(ExpectedDocument(), TempFolder::ReadFile(saved));
    ShownWindow titled;
    ASSERT_TRUE(WaitForWindow(server, "Arrow.tals", titled));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "Save"); }, kDeadline));

    // The document is saved, so Quit closes it without a question and the program ends on its
    // own with success.
    ASSERT_EQ(0, PressIn(server, titled, "ctrl+q"));
    int status = 0;
    ASSERT_TRUE(XServer::WaitForExit(program, 30, status));
    guard.Reaped();
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(ExpectedDocument(), TempFolder::ReadFile(saved));
}

} // namespace
