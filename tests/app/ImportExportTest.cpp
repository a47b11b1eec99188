// Import..., Export... and cursor images dropped on a document window: the cursors of other
// files joining the document as one change, and the document's leaving it in each format.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/TallisApp.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "formats/CursorReader.h"
#include "formats/CursorWriter.h"
#include "model/CursorBlocks.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/testing/AppRunner.h"
#include "platform/testing/FilePanelDriver.h"
#include "protocol/CursorMessages.h"
#include "tests/app/AppTestSupport.h"

using namespace app_test;

namespace {

BApplication* MakeApp()
{
    return new TallisApp;
}

FileCursor Named(const std::string& name, const CursorBlock& block)
{
    FileCursor cursor;
    cursor.name = name;
    cursor.block = block;
    return cursor;
}

void Write(CursorFormat format, const std::string& path, const std::vector<FileCursor>& cursors)
{
    std::string error;
    ASSERT_EQ(CursorWriter::Write(format, path.c_str(), cursors, CursorWriter::Options(), error),
              B_OK)
        << path << ": " << error;
}

// What a cursor shows: its hot spot and each pixel transparent, black or white (an image bit
// under a clear mask bit shows nothing, and no image format keeps it).
std::string Shown(const CursorBlock& block)
{
    std::string bytes(reinterpret_cast<const char*>(block.Data()), CursorBlock::kSize);
    for (int i = 0; i < 32; i++)
        bytes[size_t(CursorBlock::kImageOffset + i)] &= bytes[size_t(CursorBlock::kMaskOffset + i)];
    return bytes;
}

std::vector<std::string> BlocksOf(TalsWindow* window)
{
    std::vector<std::string> blocks;
    window->Lock();
    for (int32 i = 0; i < window->List()->CountItems(); i++) {
        CursorBlock block;
        static_cast<CursorListItem*>(window->List()->ItemAt(i))->GetCursor(block);
        blocks.push_back(Shown(block));
    }
    window->Unlock();
    return blocks;
}

CursorFileContents Read(const std::string& path)
{
    CursorFileContents contents;
    std::string error;
    EXPECT_EQ(CursorReader::Read(path.c_str(), contents, error), B_OK) << path << ": " << error;
    return contents;
}

class ImportExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A document of two cursors, and files of the other formats beside it.
        WriteBytes(folder.Join("mine.tals"), NamedDocumentBytes({"Cursor1", "Cursor2"}));
        WriteBytes(folder.Join("other.tals"), NamedDocumentBytes({"Cursor1", "Other"}));
        Write(CursorFormat::kPng, folder.Join("arrow.png"), {Named("x", PencilCursor)});
        Write(CursorFormat::kAni, folder.Join("spin.ani"),
              {Named("a", Spinwheel0), Named("b", HotSpotCursor), Named("c", Spinwheel90)});
        WriteBytes(folder.Join("notes.txt"), "Shopping: milk, bread, cursors.\n");
        WriteBytes(folder.Join("broken.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        runner.Start(MakeApp, {folder.Join("mine.tals")});
        window = WaitForDocument(runner, "mine.tals");
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (pending.joinable()) {
            ThrowAwayDocuments(runner);
            pending.join();
        }
        ThrowAwayDocuments(runner);
    }

    // Chooses the command as its menu item does, and gives the panel it opens.
    BWindow* OpenPanel(uint32 command, file_panel_mode mode)
    {
        window->PostMessage(command);
        BWindow* panel = FilePanelDriver(runner).WaitForPanel(mode);
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr) {
            EXPECT_TRUE(FilePanelDriver(runner).GoTo(panel, folder.Path().c_str()));
        }
        return panel;
    }
    // The driver waits until the application is idle, which it is not while an alert tells the
    // user something: where one is expected, the step runs on a thread of its own, which the
    // answer to the alert lets finish (Answer).
    void Import(const char* name, bool alert = false)
    {
        BWindow* panel = OpenPanel(msg::kImport, B_OPEN_PANEL);
        ASSERT_NE(panel, nullptr);
        Step([this, panel, name] { EXPECT_TRUE(FilePanelDriver(runner).Open(panel, name)); },
             alert);
    }
    // Chooses the format in the export panel as a click on its item does, then saves.
    void Export(const char* format, const char* name, bool alert = false)
    {
        BWindow* panel = OpenPanel(msg::kExport, B_SAVE_PANEL);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->Lock());
        BMenuBar* bar = static_cast<BMenuBar*>(runner.FindView(panel, "format"));
        BMenuItem* item = bar != nullptr ? bar->FindItem(format) : nullptr;
        if (item != nullptr)
            item->Invoke();
        panel->Unlock();
        ASSERT_NE(item, nullptr) << format;
        ASSERT_TRUE(runner.WaitIdle());
        Step([this, panel, name] { EXPECT_TRUE(FilePanelDriver(runner).Save(panel, name)); },
             alert);
    }
    void Step(const std::function<void()>& step, bool alert)
    {
        if (!alert) {
            step();
            ASSERT_TRUE(runner.WaitIdle());
            return;
        }
        pending = std::thread(step);
    }
    // The text of the alert that the last step showed, once it is answered.
    std::string Answer()
    {
        BAlert* alert = runner.WaitForAlert();
        const std::string text = alert != nullptr ? alert->Text() : "<no alert>";
        if (alert != nullptr) {
            EXPECT_TRUE(ClickAlertButton(runner, alert, 0));
        }
        if (pending.joinable())
            pending.join();
        EXPECT_TRUE(runner.WaitIdle());
        return text;
    }

    std::thread pending;
    ScratchFolder folder;
    AppRunner runner;
    TalsWindow* window = nullptr;
};

TEST_F(ImportExportTest, TheImportPanelListsDocumentsAndCursorImagesOnly)
{
    BWindow* panel = OpenPanel(msg::kImport, B_OPEN_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(FilePanelDriver(runner).Rows(panel),
              (std::vector<std::string>{"arrow.png", "broken.png", "mine.tals", "other.tals",
                                        "spin.ani"}));
    FilePanelDriver(runner).Cancel(panel);
}

// Each file's cursors join the end of the document, named as pasted cursors are, and the
// document is changed.
TEST_F(ImportExportTest, ImportAddsTheFilesCursorsAtTheEnd)
{
    Import("arrow.png");
    EXPECT_EQ(CursorNames(window), (std::vector<std::string>{"Cursor1", "Cursor2", "arrow"}));
    EXPECT_EQ(BlocksOf(window).back(), Shown(PencilCursor));
    EXPECT_TRUE(IsDirty(window));
    EXPECT_EQ(ItemEnabled(window, msg::kAnimate), true);

    Import("spin.ani");
    Import("other.tals");
    Import("arrow.png");
    EXPECT_EQ(CursorNames(window),
              (std::vector<std::string>{"Cursor1", "Cursor2", "arrow", "spin", "spin1", "spin2",
                                        "Cursor11", "Other", "arrow1"}));
    const std::vector<std::string> blocks = BlocksOf(window);
    EXPECT_EQ(blocks[4], Shown(HotSpotCursor));
    EXPECT_EQ(blocks[5], Shown(Spinwheel90));
}

// One Undo takes back all the cursors of an import or a drop, and the document is as saved
// again; Redo brings them back.
TEST_F(ImportExportTest, AnImportIsOneStepOfTheHistory)
{
    Import("spin.ani");
    runner.Drop(window, BPoint(100, 100), {folder.Join("arrow.png"), folder.Join("other.tals")});
    ASSERT_NE(WaitForDocument(runner, "other.tals"), nullptr);
    ASSERT_EQ(CountCursors(window), 6);
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->UndoLabel(), "Import");
    window->Unlock();

    window->PostMessage(msg::kUndo);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountCursors(window), 5);
    window->PostMessage(msg::kUndo);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CursorNames(window), (std::vector<std::string>{"Cursor1", "Cursor2"}));
    EXPECT_FALSE(IsDirty(window));

    window->PostMessage(msg::kRedo);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CursorNames(window),
              (std::vector<std::string>{"Cursor1", "Cursor2", "spin", "spin1", "spin2"}));
    EXPECT_TRUE(IsDirty(window));
}

TEST_F(ImportExportTest, AFileThatCannotBeReadIsToldAndChangesNothing)
{
    Import("broken.png", true);
    const std::string text = Answer();
    EXPECT_EQ(text.rfind("Unable to import '" + folder.Join("broken.png") + "': ", 0), 0u) << text;
    EXPECT_EQ(CountCursors(window), 2);
    EXPECT_FALSE(IsDirty(window));
}

// Cursor images dropped on the window join it; documents dropped with them still open as
// documents, and a file of no kind the program reads is passed over.
TEST_F(ImportExportTest, DroppedImagesJoinTheDocumentAndDocumentsOpen)
{
    runner.Drop(window, BPoint(100, 100),
                {folder.Join("arrow.png"), folder.Join("other.tals"), folder.Join("notes.txt"),
                 folder.Join("spin.ani")});
    TalsWindow* other = WaitForDocument(runner, "other.tals");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(CursorNames(other), (std::vector<std::string>{"Cursor1", "Other"}));
    EXPECT_EQ(CursorNames(window),
              (std::vector<std::string>{"Cursor1", "Cursor2", "arrow", "spin", "spin1", "spin2"}));
    EXPECT_TRUE(IsDirty(window));
    EXPECT_FALSE(IsDirty(other));
}

// The selected cursor leaves in the formats of one cursor; a theme and an animation take the
// whole document. Every file reads back as what was exported.
TEST_F(ImportExportTest, ExportWritesTheSelectionOrTheWholeDocument)
{
    ASSERT_TRUE(SelectRow(runner, window, 1));
    const std::vector<std::string> blocks = BlocksOf(window);
    // The panel as the manual shows it (with TALLIS_DUMP_DIR set).
    BWindow* panel = OpenPanel(msg::kExport, B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    runner.Dump(panel, "export-panel.png");
    FilePanelDriver(runner).Cancel(panel);

    struct Case
    {
        const char* format;
        const char* typed;
        const char* written;
        size_t count;
    } cases[] = {
        {"PNG", "second", "second.png", 1},
        {"Xcursor", "second", "second", 1},
        {"XBM", "second", "second.xbm", 1},
        {"Windows cursor", "second", "second.cur", 1},
        {"Windows animated cursor", "both", "both.ani", 2},
        {"Cursor theme", "Mine", "Mine/cursors/Cursor2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Export(c.format, c.typed);
        ASSERT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlert()->Text();
        const CursorFileContents read = Read(folder.Join(c.written));
        ASSERT_EQ(read.cursors.size(), c.count);
        EXPECT_EQ(Shown(read.cursors.back().block), blocks[1]);
    }
    EXPECT_TRUE(Exists(folder.Join("second_mask.xbm")));
    EXPECT_TRUE(Exists(folder.Join("Mine/cursors/Cursor1")));
    EXPECT_TRUE(Exists(folder.Join("Mine/index.theme")));
    EXPECT_FALSE(IsDirty(window));
}

// A failed export says why, as a failed save does, and leaves nothing behind.
TEST_F(ImportExportTest, AFailedExportTellsWhy)
{
    // Nothing selected: a format of one cursor has none to write, and the panel says so.
    Export("PNG", "none", true);
    std::string text = Answer();
    EXPECT_EQ(text.rfind("Select the cursor to export first.", 0), 0u) << text;
    BWindow* panel = FilePanelDriver(runner).WaitForPanel(B_SAVE_PANEL);
    ASSERT_NE(panel, nullptr);
    FilePanelDriver(runner).Cancel(panel);
    EXPECT_FALSE(Exists(folder.Join("none.png")));

    // A cursor whose name cannot be a file name cannot join a theme.
    WriteBytes(folder.Join("odd.tals"), NamedDocumentBytes({"fine", "a/b"}));
    runner.Drop(window, BPoint(100, 100), {folder.Join("odd.tals")});
    TalsWindow* odd = WaitForDocument(runner, "odd.tals");
    ASSERT_NE(odd, nullptr);
    window = odd;
    Export("Cursor theme", "Odd", true);
    text = Answer();
    EXPECT_EQ(text.rfind("Unable to export '" + folder.Join("Odd") + "': ", 0), 0u) << text;
    EXPECT_NE(text.find("a/b"), std::string::npos) << text;
    EXPECT_FALSE(Exists(folder.Join("Odd/cursors/fine")));
}

} // namespace
