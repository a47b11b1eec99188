// A user's whole way through the real program on a real display, in one run: start, New, draw a
// cursor with clicks in the edit window, Test it (the X pointer read back through XFixes), keep
// it, Save through the save panel, close the document, open it again through the open panel
// (which starts in the folder the document was saved in), Generate its header (byte for byte
// what tallis-header writes of the same document), change it, and Quit with the change
// unsaved, answering the question with Save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;
using namespace e2e_test::edit_window;

const std::chrono::seconds kDeadline(30);

// An arrow whose tip is the first cell, where a new cursor's hot spot is.
const Drawing kArrow = {
    "#...............", "##..............", "#.#.............", "#..#............",
    "#...#...........", "#....#..........", "#..###..........", "#.#.#...........",
    "##...#..........", ".....#..........", "................", "................",
    "................", "................", "................", "................",
};
// The second cursor, made just before quitting: one cell.
const Drawing kDot = {
    "................", "................", "................", "................",
    "................", "................", "................", ".......#........",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};

std::string ArrowPointer()
{
    return "16x16 hot 0,0\n" + DrawingPicture(kArrow);
}

// Opens the edit window of a new cursor from the document window, draws the picture with clicks
// and copies the image into the mask with ">".
void DrawNewCursor(XServer& server, const ShownWindow& document, const Drawing& drawing,
                   ShownWindow& editor)
{
    ASSERT_EQ(0, PressIn(server, document, "ctrl+k"));
    ASSERT_TRUE(WaitForWindow(server, "Edit Cursor", editor));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIs(server, editor, CellX(kImageLeft, 0), CellY(0), 0xffffff); },
                kDeadline));
    ASSERT_EQ(-1, DrawWithClicks(server, editor, drawing)) << "the first cell that failed";
    ASSERT_EQ(0, ClickIn(server, editor, kCopyX, kCopyY));
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int row = 0; row < 16; row++) {
                for (int column = 0; column < 16; column++) {
                    if (drawing[row][column] == '#' &&
                        !PixelIs(server, editor, CellX(kMaskLeft, column), CellY(row), 0x000000))
                        return false;
                }
            }
            return true;
        },
        kDeadline));
}

TEST(UserJourneyEndToEnd, NewDrawTestSaveCloseReopenGenerateAndQuitWithAChange)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    // The documents go into a scratch home folder. The program runs from a copy in a folder of
    // its own there, which the open panel never starts in: it starts where the user saved.
    TempFolder home;
    const std::string programFolder = home.Join("Programs");
    ASSERT_EQ(0, mkdir(programFolder.c_str(), 0700));
    const std::string program = programFolder + "/tallis";
    std::error_code copied;
    ASSERT_TRUE(std::filesystem::copy_file(TALLIS_PROGRAM, program, copied)) << copied.message();
    const pid_t pid = server.Launch({program}, {"HOME=" + home.Path()});
    ASSERT_GT(pid, 0);
    ProgramGuard guard(pid);

    // Start, then New.
    ShownWindow first;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", first));
    ASSERT_EQ(0, PressIn(server, first, "ctrl+n"));
    ShownWindow second;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 2", second));

    // Create... in the new document: the arrow, drawn with clicks, then Test puts it on the
    // pointer while the pointer is over the edit window.
    ShownWindow editor;
    DrawNewCursor(server, second, kArrow, editor);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(0, ClickIn(server, editor, kCheckBoxX, kTestY));
    ASSERT_TRUE(
        WaitFor([&] { return PixelIs(server, editor, kSwatchX, kSwatchY, 0xffffff); }, kDeadline));
    ASSERT_EQ(0, server.Run({"xdotool", "mousemove", std::to_string(editor.x + kRestX),
                             std::to_string(editor.y + kRestY)}));
    std::string shown;
    EXPECT_TRUE(WaitFor(
        [&] {
            XServer::CursorImage pointer;
            shown = server.GetCursorImage(pointer) ? PointerPicture(pointer) : "no pointer\n";
            return shown == ArrowPointer();
        },
        kDeadline));
    EXPECT_EQ(ArrowPointer(), shown);

    // Closing the edit window keeps the cursor in the document, which Save (an untitled
    // document's Save asks for its name) writes through the save panel into the home folder.
    ASSERT_TRUE(server.CloseWindow(editor.xid));
    ASSERT_TRUE(WaitFor([&] { return IsGone(server, "Edit Cursor"); }, kDeadline));
    ASSERT_EQ(0, PressIn(server, second, "ctrl+s"));
    ShownWindow savePanel;
    ASSERT_TRUE(WaitForWindow(server, "Save", savePanel));
    ASSERT_EQ(0,
              server.Run({"xdotool", "windowactivate", "--sync", std::to_string(savePanel.xid)}));
    ASSERT_EQ(0, server.Run({"xdotool", "type", "--delay", "30", "Journey.tals"}));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Return"}));
    const std::string saved = home.Join("Journey.tals");
    const std::string arrowDocument = kVersionHeader + CursorRecord("Cursor1", 0, 0, kArrow);
    ASSERT_TRUE(WaitFor([&] { return TempFolder::ReadFile(saved) == arrowDocument; }, kDeadline))
        << saved;
    ShownWindow titled;
    ASSERT_TRUE(WaitForWindow(server, "Journey.tals", titled));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "Save"); }, kDeadline));

    // Close: the saved document's window goes without a question; the program stays with the
    // first window.
    ASSERT_EQ(0, PressIn(server, titled, "ctrl+w"));
    ASSERT_TRUE(WaitFor([&] { return IsGone(server, "Journey.tals"); }, kDeadline));
    EXPECT_FALSE(IsGone(server, "Untitled 1"));

    // Open... shows the folder of the document saved last, the home folder; a typed "j" picks
    // the document and Enter opens it, in the empty first window.
    ASSERT_EQ(0, PressIn(server, first, "ctrl+o"));
    ShownWindow openPanel;
    ASSERT_TRUE(WaitForWindow(server, "Open", openPanel));
    ASSERT_EQ(0,
              server.Run({"xdotool", "windowactivate", "--sync", std::to_string(openPanel.xid)}));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "30", "j", "Return"}));
    ShownWindow reopened;
    ASSERT_TRUE(WaitForWindow(server, "Journey.tals", reopened));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "Open"); }, kDeadline));
    EXPECT_TRUE(IsGone(server, "Untitled 1"));

    // Generate writes the header beside the document: the arrow's array, and byte for byte
    // what the command-line tool writes of the same document.
    const std::string header = saved + ".h";
    ASSERT_EQ(0, PressIn(server, reopened, "ctrl+g"));
    ASSERT_TRUE(WaitFor([&] { return Exists(header); }, kDeadline)) << header;
    const std::string generated = TempFolder::ReadFile(header);
    EXPECT_NE(std::string::npos, generated.find("static unsigned char Cursor1[] = {16,1,0,0,\n"
                                                "128,0,192,0,160,0,144,0,136,0,132,0,156,0,168,0,"))
        << generated;
    const std::string byTool = home.Join("by-tool.h");
    ASSERT_EQ(0, server.Run({TALLIS_HEADER_TOOL, saved, "-o", byTool}));
    EXPECT_EQ(TempFolder::ReadFile(byTool), generated);

    // A second cursor changes the document; Quit asks whether to save it, and Save (the
    // default button, Enter) writes both cursors before the program ends with success.
    ShownWindow dotEditor;
    DrawNewCursor(server, reopened, kDot, dotEditor);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(server.CloseWindow(dotEditor.xid));
    ASSERT_TRUE(WaitFor([&] { return IsGone(server, "Edit Cursor"); }, kDeadline));
    ASSERT_EQ(0, PressIn(server, reopened, "ctrl+q"));
    ShownWindow question;
    ASSERT_TRUE(WaitForWindow(server, "Tallis", question));
    EXPECT_TRUE(
        server.Photograph(question.x, question.y, question.w, question.h, "quit-question.png"));
    EXPECT_EQ(arrowDocument, TempFolder::ReadFile(saved)) << "nothing is written before the answer";
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(question.xid)}));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Return"}));
    int status = 0;
    ASSERT_TRUE(XServer::WaitForExit(pid, 30, status));
    guard.Reaped();
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(arrowDocument + CursorRecord("Cursor2", 0, 0, kDot), TempFolder::ReadFile(saved));
}

} // namespace
