// The cursor document window as its user meets it: the menus and which of their items are
// offered at each step, the delete question, reordering by dragging and what loading shows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/TallisApp.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "kit/MainMenuBar.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BSeparatorItem.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/entry_paths.h"
#include "platform/testing/AppRunner.h"
#include "platform/testing/FilePanelDriver.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/CursorDocuments.h"
#include "tests/document/MakeItem.h"
#include "tests/document/TempFolder.h"

namespace {

using namespace cursor_documents;

// A document file of the first count cursors of kCursors, typed as a document.
void WriteDocument(const std::string& path, int count)
{
    // Cursor records follow the header directly, starting from index 0. A count of 0 is in use
    // too: the load test opens a document without any cursors.
    TempFolder::WriteFile(path, kHeader + Records(0, count));
    // The type belongs to the file's node, so the file has to be written before the node is opened
    // on its path.
    BNode node(path.c_str());
    BNodeInfo(&node).SetType("text/x-tals");
}

// The code finds the item in the menu bar. The label is the word that stands for the item in a row
// from Offered, and also the text the menu test expects to read on it.
struct Command
{
    uint32 what;
    const char* label;
};

// The items whose state follows the document, in the order the rows below name them.
const Command kFollowing[] = {{'SAVE', "Save"},  {1000, "Generate"}, {2001, "Cut"},
                              {2002, "Copy"},    {2003, "Paste"},    {2004, "Duplicate"},
                              {3000, "Edit..."}, {3002, "Delete"},   {3004, "Animate..."}};
// The items that are always offered.
const Command kAlways[] = {{'NEWD', "New"},
                           {'OPEN', "Open..."},
                           {'CLSD', "Close"},
                           {'SAVA', "Save As..."},
                           {1001, "Import..."},
                           {1002, "Export..."},
                           {3001, "Create..."}};

// Each test launches the application itself, finds its window by title, acts through the runner
// and then reads the window's state under its lock. The helpers that act wait until the
// application is idle, so that the next read sees the finished result.
class TalsWindowTest : public ::testing::Test
{
protected:
    // This is not done in a SetUp, because tests that open a document have to write the file first
    // and pass its path here.
    void Launch(const std::vector<std::string>& arguments = {})
    {
        runner.Start([] { return new TallisApp; }, arguments);
    }

    // Quitting asks about unsaved changes; the documents of these tests are thrown away.
    void TearDown() override { app_test::ThrowAwayDocuments(runner); }

    // The window appears some time after the launch, so this waits for it. The result is null when
    // the wait runs out, which is why the tests assert on it first. The cast is unchecked: the
    // title must be that of a document window.
    TalsWindow* Window(const char* title)
    {
        BWindow* found = nullptr;
        AppRunner::WaitFor([&] { return (found = runner.FindWindow(title)) != nullptr; });
        return static_cast<TalsWindow*>(found);
    }

    // The labels of the enabled items among kFollowing, space separated; an always-offered item
    // that is disabled shows as "-label", a missing one as "?label".
    static std::string Offered(TalsWindow* window)
    {
        // The lock is held for the whole row, so that all words describe the same moment.
        std::string row;
        window->Lock();
        MainMenuBar* bar = window->MenuBar();
        // Puts a space before each word except the first: "Save" and then "Generate" give "Save
        // Generate", and a row without words stays "".
        auto add = [&row](const std::string& word) { row += (row.empty() ? "" : " ") + word; };
        // The words come in the order of the array, so expected rows must be written in that order
        // too. A disabled item adds nothing.
        for (const Command& command : kFollowing) {
            BMenuItem* item = bar->FindItem(command.what);
            if (item == nullptr)
                add(std::string("?") + command.label);
            else if (item->IsEnabled())
                add(command.label);
        }
        // An item in its normal state adds nothing here. An empty row therefore means that every
        // item was found, those of kFollowing are all disabled and those of kAlways are all
        // enabled.
        for (const Command& command : kAlways) {
            BMenuItem* item = bar->FindItem(command.what);
            if (item == nullptr)
                add(std::string("?") + command.label);
            else if (!item->IsEnabled())
                add(std::string("-") + command.label);
        }
        window->Unlock();
        return row;
    }

    static std::vector<std::string> Names(TalsWindow* window)
    {
        return app_test::CursorNames(window);
    }

    // The index of the first selected row, or -1 when no row is selected.
    static int32 Selection(TalsWindow* window)
    {
        window->Lock();
        const int32 selected = window->List()->CurrentSelection(0);
        window->Unlock();
        return selected;
    }

    static std::string Title(TalsWindow* window)
    {
        window->Lock();
        // Copied into a string while the lock is held, so the result does not depend on the
        // window's own text after the unlock.
        const std::string title = window->Title();
        window->Unlock();
        return title;
    }

    // A point of the row (17 pixels a row: 16 high and one between), in the window. Clicks
    // select at x = 30 and drags press at x = 100, so that a drag right after a click is no
    // double click.
    BPoint Row(TalsWindow* window, int32 index, float x = 100)
    {
        // The 8 puts the point in the middle of the row: row 0 gives y = 8, row 1 gives 25 and row
        // 3 gives 59. The point is in the list's coordinates until InWindow converts it.
        return runner.InWindow(window->List(), BPoint(x, 17 * float(index) + 8));
    }

    // A failed ASSERT here ends only this helper, not the test that called it; the failure is
    // still recorded.
    void ClickRow(TalsWindow* window, int32 index)
    {
        runner.Click(window, Row(window, index, 30));
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Below the last row of a short list.
    void ClickEmpty(TalsWindow* window)
    {
        // With 17 pixels a row, y = 140 falls where a ninth row would be, so the point is empty
        // only for lists of up to eight rows.
        runner.Click(window, runner.InWindow(window->List(), BPoint(60, 140)));
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The cursor's block is turned into a temporary item just to get an image and a mask from it.
    // The window is given those and the name, not the item.
    void Add(TalsWindow* window, const Cursor& cursor)
    {
        auto item = make_item(cursor.name, cursor.block);
        window->AddItem(cursor.name, item->Image(), item->Mask());
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Waits for the alert, returns its text, and clicks the button with its label.
    std::string Answer(const char* label)
    {
        BAlert* alert = runner.WaitForAlert();
        // A text that matches no question makes the caller's comparison fail with a readable
        // message, instead of a null pointer being used.
        if (alert == nullptr)
            return "(no alert)";
        // The text is copied before the click, since the alert closes once it is answered and must
        // not be touched afterwards.
        const std::string text = alert->Text();
        for (int32 i = 0; i < alert->CountButtons(); i++) {
            // The button is found by label, and its index then gives the name of its view:
            // "Delete" at index 1 is "button1". If no label matches, nothing is clicked and the
            // wait below fails the test.
            if (strcmp(alert->ButtonAt(i)->Label(), label) == 0) {
                runner.Click(runner.FindView(alert, ("button" + std::to_string(i)).c_str()),
                             BPoint(5, 5));
                break;
            }
        }
        // First the alert has to go, then the window has to finish acting on the answer. Reading
        // the list before that could still show the old rows.
        EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.ShownAlert() == nullptr; }));
        EXPECT_TRUE(runner.WaitIdle());
        return text;
    }

    // Callers select a row first. The command is posted straight to the window, so this does not
    // go through the menu or its shortcut.
    void Delete(TalsWindow* window, const char* answer)
    {
        window->PostMessage(TalsWindow::kDelete);
        EXPECT_EQ(Answer(answer), "Are you certain you want to delete this cursor?");
    }

    // Without a selection, as a click below the rows should leave the list.
    void Deselect(TalsWindow* window)
    {
        // Done by a call and not by a click, so the steps that use it do not depend on how the
        // list treats clicks. The wait comes after the unlock, because the window needs its lock
        // to handle messages.
        window->Lock();
        window->List()->DeselectAll();
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The folder outlives the application: removing a document's file while its window is
    // open would close it under the runner's own quitting.
    TempFolder folder;
    // Members are destroyed in reverse order of declaration, so this has to stay below folder.
    AppRunner runner;
};

TEST_F(TalsWindowTest, TheBarAndTheFileMenuReadAsTheUserExpects)
{
    Launch();
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);
    window->Lock();
    MainMenuBar* bar = window->MenuBar();
    ASSERT_EQ(bar->CountItems(), 4);
    EXPECT_NE(bar->ItemAt(0)->Submenu(), nullptr);
    const char* titles[] = {"File", "Edit", "Cursor"};
    // The first item of the bar is skipped, as only its submenu is checked: titles[0] is compared
    // with item 1.
    for (int32 i = 0; i < 3; i++)
        EXPECT_STREQ(bar->ItemAt(i + 1)->Label(), titles[i]);

    BMenu* file = bar->ItemAt(1)->Submenu();
    ASSERT_NE(file, nullptr);
    std::vector<std::string> labels;
    for (int32 i = 0; i < file->CountItems(); i++) {
        BMenuItem* item = file->ItemAt(i);
        // A separator is written as "--" without its label being read.
        labels.push_back(dynamic_cast<BSeparatorItem*>(item) != nullptr ? "--" : item->Label());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"New", "Open...", "Close", "--", "Save",
                                                "Save As...", "Generate", "--", "Import...",
                                                "Export..."}));
    // Separators count as items: New is 0, Open... 1, Close 2, the separator 3, Save 4, Save As...
    // 5 and Generate 6.
    BMenuItem* generate = file->ItemAt(6);
    EXPECT_EQ(generate->Shortcut(), 'G');
    ASSERT_NE(generate->Message(), nullptr);
    EXPECT_EQ(generate->Message()->what, uint32(TalsWindow::kGenerate));

    // FindItem looks through the submenus as well, so this ties each code in the table to its
    // label wherever the item sits.
    for (const Command& command : kFollowing) {
        BMenuItem* item = bar->FindItem(command.what);
        ASSERT_NE(item, nullptr) << command.label;
        EXPECT_STREQ(item->Label(), command.label);
    }
    window->Unlock();
    EXPECT_EQ(Offered(window), "");
}

// One document through a user's session: every step is followed by the whole row of offered
// items, so a step that turns on or off anything it should not shows at once.
TEST_F(TalsWindowTest, EveryStepOffersExactlyTheItemsThatMakeSense)
{
    Launch();
    TalsWindow* window = Window("Untitled 1");
    ASSERT_NE(window, nullptr);
    FilePanelDriver panels(runner);
    // The words a selection adds. They stand next to each other in Offered's order, apart from
    // Paste between Copy and Duplicate, which no step here expects, so the string can be put
    // between "Save Generate " and " Animate...".
    const std::string selected = "Cut Copy Duplicate Edit... Delete";

    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::string offered;
    };
    // All steps work on the same document and each starts from what the one before left, so they
    // cannot be reordered or dropped without working out the later rows again.
    const std::vector<Step> steps = {
        {"construction", [] {}, ""},
        {"a first cursor", [&] { Add(window, kCursors[0]); }, "Save Generate"},
        {"a second cursor", [&] { Add(window, kCursors[1]); }, "Save Generate Animate..."},
        {"selecting a cursor", [&] { ClickRow(window, 1); },
         "Save Generate " + selected + " Animate..."},
        {"taking the selection away", [&] { Deselect(window); }, "Save Generate Animate..."},
        {"a third cursor", [&] { Add(window, kCursors[2]); }, "Save Generate Animate..."},
        {"deleting one of three",
         [&] {
             // The steps before this one leave no row selected, and the delete command works on
             // the selection.
             ClickRow(window, 0);
             Delete(window, "Delete");
         },
         "Save Generate Animate..."},
        {"deleting one of two",
         [&] {
             ClickRow(window, 0);
             Delete(window, "Delete");
         },
         "Save Generate"},
        {"the first save",
         [&] {
             // The document has no file yet, so this save has to be answered in a save panel. The
             // ASSERTs leave only this lambda; the loop still compares the row afterwards.
             window->PostMessage(DocWindow::kSaveCommand);
             BWindow* panel = panels.WaitForPanel(B_SAVE_PANEL);
             ASSERT_NE(panel, nullptr);
             ASSERT_TRUE(panels.GoTo(panel, folder.Path().c_str()));
             ASSERT_TRUE(panels.Save(panel, "first.tals"));
             ASSERT_TRUE(runner.WaitIdle());
         },
         "Generate"},
        {"a cursor after the save", [&] { Add(window, kCursors[3]); }, "Save Generate Animate..."},
        {"saving again",
         [&] {
             // The document has its file now, so no panel is answered here.
             window->PostMessage(DocWindow::kSaveCommand);
             ASSERT_TRUE(runner.WaitIdle());
         },
         "Generate Animate..."},
        {"selecting and reordering",
         [&] {
             // The click selects row 0 and the drag takes it to row 1. The selection goes with it,
             // and the last step deletes that row.
             ClickRow(window, 0);
             runner.Drag(window, Row(window, 0), Row(window, 1));
             ASSERT_TRUE(runner.WaitIdle());
         },
         "Save Generate " + selected + " Animate..."},
        {"saving with a selection",
         [&] {
             // Saving must leave the selection alone: compared with the row before, only Save is
             // gone.
             window->PostMessage(DocWindow::kSaveCommand);
             ASSERT_TRUE(runner.WaitIdle());
         },
         "Generate " + selected + " Animate..."},
        {"deleting the selected one of two", [&] { Delete(window, "Delete"); }, "Save Generate"},
    };
    for (const Step& step : steps) {
        step.act();
        // EXPECT lets the session go on after a mismatch, and the step's name tells which row was
        // wrong.
        EXPECT_EQ(Offered(window), step.offered) << "after " << step.what;
    }
    EXPECT_EQ(Title(window), "first.tals");
    // Adding indexes 0, 1 and 2 and deleting the top row twice leaves Wheel90. Wheel135 is added,
    // the drag puts Wheel90 below it, and the last step deletes Wheel90.
    EXPECT_EQ(Names(window), std::vector<std::string>{"Wheel135"});
}

// One document to load and the row expected after it. The count also goes into the file's name and
// the name of the test case.
struct LoadCase
{
    int count;
    const char* offered;
};

class TalsWindowLoadTest : public TalsWindowTest, public ::testing::WithParamInterface<LoadCase>
{
};

// Reading a document ends unchanged: Save is not offered, Generate is (the document has a
// file), and Animate... only for two cursors or more. Every row is sized as rows are.
TEST_P(TalsWindowLoadTest, ALoadOffersAnimateOnlyForTwoCursorsOrMore)
{
    const LoadCase& each = GetParam();
    // The leaf is also the title by which the window is found, for example "load2.tals".
    const std::string leaf = "load" + std::to_string(each.count) + ".tals";
    WriteDocument(folder.Join(leaf), each.count);
    Launch({folder.Join(leaf)});
    TalsWindow* window = Window(leaf.c_str());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Offered(window), each.offered);
    EXPECT_FALSE(app_test::IsDirty(window));

    window->Lock();
    CursorListView* list = window->List();
    EXPECT_EQ(list->CountItems(), each.count);
    // The difference of the edges, as BRect measures width: a frame from 0 to 199 has a width of
    // 199, although it covers 200 pixels.
    const float width = list->Frame().right - list->Frame().left;
    for (int32 i = 0; i < list->CountItems(); i++) {
        CursorListItem* item = static_cast<CursorListItem*>(list->ItemAt(i));
        EXPECT_STREQ(item->Text(), kCursors[i].name);
        EXPECT_EQ(item->Height(), 16);
        EXPECT_EQ(item->Width(), width);
        // All 68 bytes are read back from the item and compared with the block the file was
        // written from, so a cursor changed by loading shows up here.
        unsigned char block[68];
        item->GetCursor(block);
        EXPECT_EQ(memcmp(block, kCursors[i].block, 68), 0) << i;
    }
    window->Unlock();
}

// Counts 1 and 2 lie on the two sides of the limit for Animate..., 0 is a document without cursors
// and 5 a longer one.
INSTANTIATE_TEST_SUITE_P(Records, TalsWindowLoadTest,
                         ::testing::Values(LoadCase{0, "Generate"}, LoadCase{1, "Generate"},
                                           LoadCase{2, "Generate Animate..."},
                                           LoadCase{5, "Generate Animate..."}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             // Test names must be unique and made of letters and digits. The count
                             // alone is enough as long as no two cases share it.
                             return std::to_string(info.param.count);
                         });

// A click below the last row takes the selection away, and with it the items that need one.
TEST_F(TalsWindowTest, ClickingBelowTheRowsTakesTheSelectionAway)
{
    const std::string path = folder.Join("two.tals");
    WriteDocument(path, 2);
    Launch({path});
    TalsWindow* window = Window("two.tals");
    ASSERT_NE(window, nullptr);
    ClickRow(window, 1);
    // Makes sure the selection was there to begin with; otherwise the checks after the second
    // click could pass without that click doing anything.
    ASSERT_EQ(Offered(window), "Generate Cut Copy Duplicate Edit... Delete Animate...");
    ClickEmpty(window);
    EXPECT_EQ(Selection(window), -1);
    EXPECT_EQ(Offered(window), "Generate Animate...");
}

TEST_F(TalsWindowTest, TheDeleteQuestionCancelsOrDeletes)
{
    const std::string path = folder.Join("three.tals");
    WriteDocument(path, 3);
    Launch({path});
    TalsWindow* window = Window("three.tals");
    ASSERT_NE(window, nullptr);
    ClickRow(window, 1);
    // Kept so that the row after Cancel can be compared with it: a cancelled question must change
    // nothing.
    const std::string before = Offered(window);
    EXPECT_EQ(before, "Generate Cut Copy Duplicate Edit... Delete Animate...");

    Delete(window, "Cancel");
    EXPECT_EQ(Names(window), (std::vector<std::string>{"Wheel0", "Wheel45", "Wheel90"}));
    EXPECT_EQ(Offered(window), before);
    EXPECT_EQ(Selection(window), 1);
    EXPECT_FALSE(app_test::IsDirty(window));

    // The question is asked from the keyboard this time, so Answer is used without Delete, which
    // would post the command itself. It relies on row 1 still being selected after Cancel.
    runner.Shortcut(window, 'D');
    EXPECT_EQ(Answer("Delete"), "Are you certain you want to delete this cursor?");
    EXPECT_EQ(Names(window), (std::vector<std::string>{"Wheel0", "Wheel90"}));
    EXPECT_TRUE(app_test::IsDirty(window));
    // Two cursors are left, so Animate... stays. The items that need a selection go with the
    // deleted row, and Save comes in with the change.
    EXPECT_EQ(Offered(window), "Save Generate Animate...");
    EXPECT_EQ(Title(window), "three.tals");
}

// Delete and Backspace in the list do what Cursor > Delete does, question and all, on the
// selected cursor; without a selection, with Ctrl held or with the focus elsewhere, nothing.
TEST_F(TalsWindowTest, TheDeleteKeysInTheListDeleteTheSelectedCursorAfterTheQuestion)
{
    const std::string path = folder.Join("four.tals");
    WriteDocument(path, 4);
    Launch({path});
    TalsWindow* window = Window("four.tals");
    ASSERT_NE(window, nullptr);
    const std::string question = "Are you certain you want to delete this cursor?";

    ClickRow(window, 1);
    runner.PressKey(window, kKeyDelete);
    EXPECT_EQ(Answer("Cancel"), question);
    EXPECT_EQ(Names(window).size(), 4u);
    EXPECT_FALSE(app_test::IsDirty(window));

    // No new click is needed, because Cancel left Wheel45 selected.
    runner.PressKey(window, kKeyDelete);
    EXPECT_EQ(Answer("Delete"), question);
    EXPECT_EQ(Names(window), (std::vector<std::string>{"Wheel0", "Wheel90", "Wheel135"}));
    EXPECT_TRUE(app_test::IsDirty(window));

    // A delete leaves no row selected, so Backspace needs a new click. Row 2 is now Wheel135.
    ClickRow(window, 2);
    runner.PressKey(window, kKeyBackspace);
    EXPECT_EQ(Answer("Delete"), question);
    EXPECT_EQ(Names(window), (std::vector<std::string>{"Wheel0", "Wheel90"}));

    const std::vector<std::string> left = Names(window);
    // The last two cases select a row first, so that only the modifier or the focus can be the
    // reason why the keys do nothing.
    struct
    {
        const char* label;
        std::function<void()> prepare;
        uint32 modifiers;
    } ignored[] = {
        {"no selection", [&] { Deselect(window); }, 0},
        {"Ctrl held", [&] { ClickRow(window, 0); }, B_COMMAND_KEY},
        {"focus elsewhere",
         [&] {
             ClickRow(window, 0);
             BView* background = runner.FindView(window, "view");
             ASSERT_NE(background, nullptr);
             // A view's focus may only be changed while its window is locked.
             window->Lock();
             background->MakeFocus(true);
             window->Unlock();
         },
         0},
    };
    for (const auto& each : ignored) {
        SCOPED_TRACE(each.label);
        each.prepare();
        // Both keys are pressed before anything is checked, so an alert raised by either one is
        // caught.
        for (int32 key : {kKeyDelete, kKeyBackspace})
            runner.PressKey(window, key, each.modifiers);
        // An alert that is still on its way would be missed without this wait.
        EXPECT_TRUE(runner.WaitIdle());
        EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();
        EXPECT_EQ(Names(window), left);
        // After a failure the alert is closed, so that it does not stand in the way of the next
        // case.
        if (runner.ShownAlert() != nullptr)
            Answer("Cancel");
    }
}

TEST_F(TalsWindowTest, TheQuestionShowsItsTwoButtons)
{
    const std::string path = folder.Join("two.tals");
    WriteDocument(path, 2);
    Launch({path});
    TalsWindow* window = Window("two.tals");
    ASSERT_NE(window, nullptr);
    ClickRow(window, 0);
    // Posted here and not through Delete, which would answer the alert before its title, type and
    // buttons could be read.
    window->PostMessage(TalsWindow::kDelete);
    BAlert* alert = runner.WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->Title(), "");
    EXPECT_EQ(alert->AlertType(), B_WARNING_ALERT);
    // An ASSERT, because the lines below use both buttons.
    ASSERT_EQ(alert->CountButtons(), 2);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "Cancel");
    EXPECT_STREQ(alert->ButtonAt(1)->Label(), "Delete");
    // The same alert is still open, so Answer finds it and closes it.
    EXPECT_EQ(Answer("Cancel"), "Are you certain you want to delete this cursor?");
    EXPECT_EQ(Names(window).size(), 2u);
}

TEST_F(TalsWindowTest, DraggingTheSecondOfFourOntoTheFourthMovesItThere)
{
    const std::string path = folder.Join("four.tals");
    WriteDocument(path, 4);
    Launch({path});
    TalsWindow* window = Window("four.tals");
    ASSERT_NE(window, nullptr);
    ClickRow(window, 1);
    // Selecting a row must not count as a change, so the unsaved state found after the drag comes
    // from the drag.
    ASSERT_FALSE(app_test::IsDirty(window));

    // The drag goes from y = 25 to y = 59. Wheel45 takes index 3, and Wheel90 and Wheel135 each
    // move up by one.
    runner.Drag(window, Row(window, 1), Row(window, 3));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Names(window),
              (std::vector<std::string>{"Wheel0", "Wheel90", "Wheel135", "Wheel45"}));
    EXPECT_TRUE(app_test::IsDirty(window));
    // The selection follows the cursor to its new index and does not stay at 1.
    EXPECT_EQ(Selection(window), 3);
    EXPECT_EQ(Offered(window), "Save Generate Cut Copy Duplicate Edit... Delete Animate...");

    window->Lock();
    CursorListView* list = window->List();
    // The moved row must still have the size of a row, and its image data must have come along
    // with its name.
    CursorListItem* moved = static_cast<CursorListItem*>(list->ItemAt(3));
    EXPECT_EQ(moved->Height(), 16);
    EXPECT_EQ(moved->Width(), list->Frame().right - list->Frame().left);
    unsigned char block[68];
    moved->GetCursor(block);
    EXPECT_EQ(memcmp(block, Spinwheel45.Data(), 68), 0);
    window->Unlock();
}

} // namespace
