// The document window's history as its user meets it: every change of the list is one step
// that Undo takes back (the cursor back at its place, with its name and block, and selected)
// and Redo makes again; the changed state follows the history; the Edit menu's Undo and Redo
// items name their step; each window keeps a history of its own.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/TallisApp.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "editor/CursorEditWin.h"
#include "kit/MainMenuBar.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BSeparatorItem.h"
#include "platform/testing/AppRunner.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/CursorDocuments.h"
#include "tests/document/TempFolder.h"

namespace {

using namespace cursor_documents;

// Launch's document must list these names in this order: the tests pick cursors by row number, so
// row 1 stands for Wheel45. The Edit case also uses them as its expected result, since painting
// changes a block and no name.
const std::vector<std::string> kFour = {"Wheel0", "Wheel45", "Wheel90", "Wheel135"};

// The list as the user sees it: names, each cursor's block, and which row is selected.
struct Listed
{
    // Runs parallel to blocks: the same index in both is the same row.
    std::vector<std::string> names;
    std::vector<std::array<uint8, 68>> blocks;
    // The first selected row, or -1 when no row is selected.
    int32 selected;
};

// The helpers that act on the program wait until it is idle, so that List and Item read a settled
// state. Those with an ASSERT return void, as GoogleTest requires, and a failure leaves only the
// helper. The members are public because the lambdas of the case table reach them through a plain
// DocumentHistoryTest reference.
class DocumentHistoryTest : public ::testing::Test
{
public:
    // GoogleTest calls this even after a fatal failure in the test body, and before the members
    // are destroyed, so runner can still be used here.
    void TearDown() override { app_test::ThrowAwayDocuments(runner); }

    // The program with a saved, unchanged document of the four wheels.
    TalsWindow* Launch()
    {
        const std::string path = folder.Join("four.tals");
        // The file has to be on disk before Start, which gets its path as the program's argument.
        TempFolder::WriteFile(path, kHeader + Records(0, 4));
        runner.Start([] { return new TallisApp; }, {path});
        return app_test::WaitForDocument(runner, "four.tals");
    }

    // Call it with the program idle: the names are read before this function takes the lock for
    // the blocks, so the two agree only if the list does not change in between.
    static Listed List(TalsWindow* window)
    {
        Listed listed{app_test::CursorNames(window), {}, -1};
        window->Lock();
        for (int32 i = 0; i < window->List()->CountItems(); i++) {
            std::array<uint8, 68> block{};
            // Copies the bytes out under the lock, so a Listed stays valid for comparison after
            // its items are edited, cut or brought back.
            static_cast<CursorListItem*>(window->List()->ItemAt(i))->GetCursor(block.data());
            listed.blocks.push_back(block);
        }
        listed.selected = window->List()->CurrentSelection(0);
        window->Unlock();
        return listed;
    }

    void ClickRow(TalsWindow* window, int32 index)
    {
        ASSERT_TRUE(app_test::SelectRow(runner, window, index));
    }

    // The middle of a row in window coordinates, taking rows as 17 high: row 3 gives y = 17 * 3 +
    // 8 = 59 within the list, before InWindow converts it.
    BPoint Row(TalsWindow* window, int32 index)
    {
        return runner.InWindow(window->List(), BPoint(100, 17 * float(index) + 8));
    }

    // Finds the button by its label, then clicks the view named after its index, such as
    // "button1". With no matching label nothing is clicked and the wait for the alert to go fails.
    // That wait also means the answer must not lead to another alert.
    void Answer(const char* label)
    {
        BAlert* alert = runner.WaitForAlert();
        ASSERT_NE(nullptr, alert);
        for (int32 i = 0; i < alert->CountButtons(); i++) {
            if (strcmp(alert->ButtonAt(i)->Label(), label) == 0)
                runner.Click(runner.FindView(alert, ("button" + std::to_string(i)).c_str()),
                             BPoint(5, 5));
        }
        ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.ShownAlert() == nullptr; }));
        ASSERT_TRUE(runner.WaitIdle());
    }

    CursorEditWin* WaitForEditor()
    {
        BWindow* window = nullptr;
        const bool shown = AppRunner::WaitFor([&] {
            // Found by title, but cast to the edit window only after it is shown, because a window
            // still under construction is not yet a whole CursorEditWin.
            window = runner.FindWindow("Edit Cursor");
            return window != nullptr && app_test::TitleOf(window) == "Edit Cursor" &&
                   runner.NativeState(window).shown;
        });
        runner.WaitIdle();
        return shown ? static_cast<CursorEditWin*>(window) : nullptr;
    }

    // Paints a cell in the edit window and closes it: the application takes the cursor back.
    void DrawAndClose()
    {
        CursorEditWin* editor = WaitForEditor();
        ASSERT_NE(nullptr, editor);
        // The middle of cell (7, 7): cells are 8 wide and start at (5, 55), so the click lands at
        // (65, 115).
        runner.Click(editor, BPoint(5 + 8 * 7 + 4, 55 + 8 * 7 + 4));
        ASSERT_TRUE(runner.WaitIdle());
        runner.CloseBox(editor);
        ASSERT_TRUE(
            AppRunner::WaitFor([&] { return runner.FindWindow("Edit Cursor") == nullptr; }));
        // The window's going is not the end of the hand-over. Without this wait the list and the
        // Edit menu could be read before the application has finished taking the cursor back.
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The label of the item, and whether it is enabled ("-" before the label when not).
    static std::string Item(TalsWindow* window, uint32 command)
    {
        window->Lock();
        BMenuItem* item = window->MenuBar()->FindItem(command);
        // A missing item gives "?", which fails the comparison in the test instead of
        // dereferencing null. A disabled item labelled "Undo" gives "-Undo".
        const std::string shown =
            item == nullptr ? "?" : (item->IsEnabled() ? "" : "-") + std::string(item->Label());
        window->Unlock();
        return shown;
    }

    void Key(TalsWindow* window, char letter, uint32 modifiers = 0)
    {
        runner.Shortcut(window, letter, modifiers);
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Declared before runner so that it is destroyed after it: the document's folder outlives the
    // program that has the file open.
    TempFolder folder;
    AppRunner runner;
};

// Plain lookup finds this operator in the tests, but GoogleTest's own templates do not see into
// this unnamed namespace, so the comparisons are written inside EXPECT_TRUE and EXPECT_FALSE.
bool operator==(const std::array<uint8, 68>& block, const CursorBlock& expected)
{
    return memcmp(block.data(), expected.Data(), 68) == 0;
}

TEST_F(DocumentHistoryTest, TheEditMenuStartsWithUndoAndRedoAboveASeparator)
{
    TalsWindow* window = Launch();
    ASSERT_NE(nullptr, window);
    window->Lock();
    // Index 2 is the Edit menu's place in the menu bar; a menu added before it shifts this number.
    BMenu* edit = window->MenuBar()->ItemAt(2)->Submenu();
    ASSERT_NE(nullptr, edit);
    std::vector<std::string> labels;
    for (int32 i = 0; i < edit->CountItems(); i++) {
        BMenuItem* item = edit->ItemAt(i);
        labels.push_back(dynamic_cast<BSeparatorItem*>(item) != nullptr ? "--" : item->Label());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Undo", "Redo", "--", "Cut", "Copy", "Paste",
                                                "Duplicate"}));
    uint32 undoModifiers = 0;
    uint32 redoModifiers = 0;
    EXPECT_EQ('Z', edit->ItemAt(0)->Shortcut(&undoModifiers));
    EXPECT_EQ('Z', edit->ItemAt(1)->Shortcut(&redoModifiers));
    EXPECT_EQ(0u, undoModifiers & B_SHIFT_KEY);
    // Both items have the letter Z, so Shift alone tells Redo from Undo.
    EXPECT_NE(0u, redoModifiers & B_SHIFT_KEY);
    window->Unlock();
    // A loaded document has nothing to undo or redo.
    EXPECT_EQ("-Undo", Item(window, TalsWindow::kUndo));
    EXPECT_EQ("-Redo", Item(window, TalsWindow::kRedo));
}

// Each kind of step from a saved document: undo brings the list back as it was, with the
// cursor that came back selected, and the document unchanged again; redo makes the change
// again and the document changed.
TEST_F(DocumentHistoryTest, EveryChangeOfTheListIsOneStepThatUndoTakesBackAndRedoMakesAgain)
{
    struct Case
    {
        // Serves as the trace label and as the step's name in the menu: "Cut" must appear as "Undo
        // Cut" and "Redo Cut".
        const char* label;
        std::function<void(DocumentHistoryTest&, TalsWindow*)> change;
        std::vector<std::string> after;
        // The row selected after undo: the cursor that came back (-1: none came back).
        int32 selectedAfterUndo;
    };
    // The cases share one window and run in order, so each relies on the one before to end at the
    // saved list. The selection is not reset, which is why a case that acts on a cursor clicks its
    // row first.
    const Case cases[] = {
        {"Cut",
         [](DocumentHistoryTest& t, TalsWindow* w) {
             t.ClickRow(w, 1);
             t.Key(w, 'x');
         },
         {"Wheel0", "Wheel90", "Wheel135"},
         1},
        {"Delete",
         [](DocumentHistoryTest& t, TalsWindow* w) {
             t.ClickRow(w, 2);
             w->PostMessage(TalsWindow::kDelete);
             t.Answer("Delete");
         },
         {"Wheel0", "Wheel45", "Wheel135"},
         2},
        {"Paste",
         [](DocumentHistoryTest& t, TalsWindow* w) {
             t.ClickRow(w, 0);
             // Copying must add no step of its own: one Undo after the paste has to empty the
             // history.
             t.Key(w, 'c');
             t.Key(w, 'v');
         },
         {"Wheel0", "Wheel45", "Wheel90", "Wheel135", "Wheel01"},
         -1},
        {"Duplicate",
         [](DocumentHistoryTest& t, TalsWindow* w) {
             t.ClickRow(w, 3);
             w->PostMessage(TalsWindow::kDuplicate);
             ASSERT_TRUE(t.runner.WaitIdle());
         },
         {"Wheel0", "Wheel45", "Wheel90", "Wheel135", "Wheel135Copy"},
         -1},
        // The cursor added as its edit window closes.
        {"Create",
         [](DocumentHistoryTest& t, TalsWindow* w) {
             // With four cursors in the list the proposed name is Cursor5, and it is kept as it
             // stands.
             t.Key(w, 'k');
             t.DrawAndClose();
         },
         {"Wheel0", "Wheel45", "Wheel90", "Wheel135", "Cursor5"},
         -1},
        // One step for the whole edit, however much was drawn.
        {"Edit",
         [](DocumentHistoryTest& t, TalsWindow* w) {
             t.ClickRow(w, 1);
             t.Key(w, 'e');
             t.DrawAndClose();
         },
         kFour, 1},
        {"Move",
         [](DocumentHistoryTest& t, TalsWindow* w) {
             t.ClickRow(w, 1);
             // Wheel45 is dragged from row 1 to row 3, the rows between move up, and undo must
             // select it back at row 1.
             t.runner.Drag(w, t.Row(w, 1), t.Row(w, 3));
             ASSERT_TRUE(t.runner.WaitIdle());
         },
         {"Wheel0", "Wheel90", "Wheel135", "Wheel45"},
         1},
    };
    TalsWindow* window = Launch();
    ASSERT_NE(nullptr, window);
    const Listed saved = List(window);
    ASSERT_EQ(kFour, saved.names);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.change(*this, window);
        const Listed changed = List(window);
        EXPECT_EQ(c.after, changed.names);
        EXPECT_TRUE(app_test::IsDirty(window));
        EXPECT_EQ(std::string("Undo ") + c.label, Item(window, TalsWindow::kUndo));
        // From the second case on, the previous case has left a redo step, so this also checks
        // that a new change drops it.
        EXPECT_EQ("-Redo", Item(window, TalsWindow::kRedo));

        Key(window, 'z');
        const Listed undone = List(window);
        EXPECT_EQ(saved.names, undone.names);
        EXPECT_EQ(saved.blocks, undone.blocks) << "each cursor back with its block";
        EXPECT_EQ(c.selectedAfterUndo, undone.selected);
        EXPECT_FALSE(app_test::IsDirty(window)) << "back to the saved document";
        // The history was empty of undo steps before the change, so a disabled Undo here proves
        // that the change was exactly one step.
        EXPECT_EQ("-Undo", Item(window, TalsWindow::kUndo));
        EXPECT_EQ(std::string("Redo ") + c.label, Item(window, TalsWindow::kRedo));

        Key(window, 'z', B_SHIFT_KEY);
        const Listed redone = List(window);
        EXPECT_EQ(changed.names, redone.names);
        EXPECT_EQ(changed.blocks, redone.blocks);
        EXPECT_TRUE(app_test::IsDirty(window));
        Key(window, 'z');
        Key(window, 'y');
        EXPECT_EQ(changed.names, List(window).names) << "Ctrl+Y redoes too";

        // Back to the saved document for the next case; its redo step stays.
        Key(window, 'z');
        // Fatal, unlike the checks above: the next case's row numbers mean nothing if the list is
        // not back.
        ASSERT_EQ(saved.names, List(window).names);
    }
}

TEST_F(DocumentHistoryTest, UndoingAnEditPutsTheOldBlockBackAndADeleteTheSameCursor)
{
    TalsWindow* window = Launch();
    ASSERT_NE(nullptr, window);
    ClickRow(window, 0);
    Key(window, 'e');
    DrawAndClose();
    EXPECT_FALSE(List(window).blocks[0] == Spinwheel0);
    Key(window, 'z');
    EXPECT_TRUE(List(window).blocks[0] == Spinwheel0);

    window->Lock();
    // The serial tells the same cursor from a new one with an equal name and block, which
    // comparing the list's contents could not do.
    const uint64_t serial = static_cast<CursorListItem*>(window->List()->ItemAt(2))->Serial();
    window->Unlock();
    ClickRow(window, 2);
    Key(window, 'x');
    Key(window, 'z');
    window->Lock();
    EXPECT_EQ(serial, static_cast<CursorListItem*>(window->List()->ItemAt(2))->Serial());
    window->Unlock();
}

TEST_F(DocumentHistoryTest, AnEditClosedWithoutAChangeIsNoStep)
{
    TalsWindow* window = Launch();
    ASSERT_NE(nullptr, window);
    ClickRow(window, 1);
    Key(window, 'e');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    runner.CloseBox(editor);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.FindWindow("Edit Cursor") == nullptr; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("-Undo", Item(window, TalsWindow::kUndo));
    EXPECT_FALSE(app_test::IsDirty(window));
}

TEST_F(DocumentHistoryTest, ANewChangeDropsTheRedoStepsAndTheSavedPlaceFollowsSaves)
{
    TalsWindow* window = Launch();
    ASSERT_NE(nullptr, window);
    ClickRow(window, 0);
    Key(window, 'x'); // Wheel45 Wheel90 Wheel135
    ClickRow(window, 0);
    Key(window, 'x'); // Wheel90 Wheel135
    Key(window, 'z'); // Wheel45 Wheel90 Wheel135
    EXPECT_EQ("Redo Cut", Item(window, TalsWindow::kRedo));
    // Needs no click: undoing the second cut has left Wheel45 selected, and that is the cursor
    // duplicated.
    window->PostMessage(TalsWindow::kDuplicate);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("-Redo", Item(window, TalsWindow::kRedo));
    EXPECT_EQ("Undo Duplicate", Item(window, TalsWindow::kUndo));

    // Saving keeps the history; undoing away from the saved document changes it, redoing
    // back makes it unchanged again.
    window->PostMessage(DocWindow::kSaveCommand);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(app_test::IsDirty(window));
    EXPECT_EQ("Undo Duplicate", Item(window, TalsWindow::kUndo));
    Key(window, 'z');
    EXPECT_TRUE(app_test::IsDirty(window));
    EXPECT_EQ(std::optional<bool>(true), app_test::ItemEnabled(window, DocWindow::kSaveCommand));
    Key(window, 'z');
    EXPECT_EQ(kFour, List(window).names);
    // The list equals the one first loaded, yet the document is changed: the save came after two
    // steps, Cut and Duplicate, and two undos have moved away from it. Two redos return to that
    // place.
    EXPECT_TRUE(app_test::IsDirty(window));
    Key(window, 'y');
    Key(window, 'y');
    EXPECT_FALSE(app_test::IsDirty(window));
    EXPECT_EQ(std::optional<bool>(false), app_test::ItemEnabled(window, DocWindow::kSaveCommand));
}

TEST_F(DocumentHistoryTest, EachWindowKeepsAHistoryOfItsOwn)
{
    TalsWindow* first = Launch();
    ASSERT_NE(nullptr, first);
    runner.Shortcut(first, 'N');
    TalsWindow* second = app_test::WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(nullptr, second);
    ClickRow(first, 0);
    Key(first, 'x');
    EXPECT_EQ("-Undo", Item(second, TalsWindow::kUndo));
    // Undo with an empty history must do nothing here and must not reach the first window, whose
    // list stays at three.
    Key(second, 'z');
    EXPECT_EQ(3u, List(first).names.size()) << "the other window's Undo leaves this one alone";
    Key(first, 'z');
    EXPECT_EQ(kFour, List(first).names);
}

TEST_F(DocumentHistoryTest, LoadingStartsAnEmptyHistory)
{
    TalsWindow* window = Launch();
    ASSERT_NE(nullptr, window);
    ClickRow(window, 0);
    Key(window, 'x');
    ASSERT_EQ("Undo Cut", Item(window, TalsWindow::kUndo));
    window->Lock();
    // Reads the file again, which still holds four cursors because the cut was never saved. The
    // test calls it from its own thread, so it holds the window's lock meanwhile.
    const status_t loaded = window->LoadDoc();
    window->Unlock();
    ASSERT_EQ(B_OK, loaded);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(kFour, List(window).names);
    EXPECT_EQ("-Undo", Item(window, TalsWindow::kUndo));
    EXPECT_FALSE(app_test::IsDirty(window));
}

} // namespace
