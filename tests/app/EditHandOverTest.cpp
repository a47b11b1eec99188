// Handing a cursor to the edit window and taking it back: the proposed name, the ways to open
// the editor, the naming rules with their messages, edits from two documents, a document that
// closes or changes during an edit, and quitting with an edit open.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "app/TallisApp.h"
#include "colors/ColorConstants.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "editor/CursorEditView.h"
#include "editor/CursorEditWin.h"
#include "kit/LibEditEntry.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BAlert.h"
#include "platform/testing/AppRunner.h"
#include "platform/testing/FilePanelDriver.h"
#include "tests/app/AppTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using app_test::ScratchFolder;

const char* const kRequired = "Cursor name required.";
const char* const kPlatformName = "You may not name your cursor the same as a BeOS cursor.";
const char* const kDuplicate = "Cursor name already exists.  Please rename.";

using editor_test::Block;

class EditHandOverTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (runner.App() != nullptr)
            app_test::ThrowAwayDocuments(runner);
    }

    // Starts the program with a document of the named cursors (each drawn as the spinning
    // wheel) and returns its window.
    TalsWindow* Launch(const std::vector<std::string>& names, const std::string& leaf = "A.tals")
    {
        const std::string path = WriteNamed(names, leaf);
        runner.Start([] { return new TallisApp; }, {path});
        return app_test::WaitForDocument(runner, leaf);
    }

    std::string WriteNamed(const std::vector<std::string>& names, const std::string& leaf)
    {
        app_test::WriteBytes(folder.Join(leaf), app_test::NamedDocumentBytes(names));
        return folder.Join(leaf);
    }

    // A second, empty document made with New in the first one's window (the first took the
    // number 1 for its file).
    TalsWindow* NewDocument(TalsWindow* first)
    {
        runner.Shortcut(first, 'N');
        return app_test::WaitForDocument(runner, "Untitled 2");
    }

    TallisApp* App() const { return static_cast<TallisApp*>(runner.App()); }

    // The edit window once it shows, with everything idle again.
    CursorEditWin* WaitForEditor()
    {
        // The window is listed (with its title) as soon as its construction begins: it is cast
        // to the edit window only once it shows, when it is whole.
        BWindow* window = nullptr;
        const bool shown = AppRunner::WaitFor([&] {
            window = runner.FindWindow("Edit Cursor");
            return window != nullptr && app_test::TitleOf(window) == "Edit Cursor" &&
                   runner.NativeState(window).shown;
        });
        runner.WaitIdle();
        return shown ? static_cast<CursorEditWin*>(window) : nullptr;
    }

    // The edit window has gone and (unless an alert holds a window meanwhile) the application
    // has finished the take-back: it sets the pointer after the window has quit.
    bool EditorGone(bool idle = true)
    {
        return AppRunner::WaitFor([&] { return runner.FindWindow("Edit Cursor") == nullptr; }) &&
               (!idle || runner.WaitIdle());
    }

    static std::vector<std::string> Names(TalsWindow* window)
    {
        return app_test::CursorNames(window);
    }

    static std::array<uint8, 68> CursorBlock(TalsWindow* window, int32 index)
    {
        std::array<uint8, 68> block{};
        window->Lock();
        static_cast<CursorListItem*>(window->List()->ItemAt(index))->GetCursor(block.data());
        window->Unlock();
        return block;
    }

    // The block of what the edit window holds now.
    static std::array<uint8, 68> EditedBlock(CursorEditWin* editor)
    {
        editor->Lock();
        const std::array<uint8, 68> block = editor_test::BlockOf(editor->Image(), editor->Mask());
        editor->Unlock();
        return block;
    }

    static std::string NameText(CursorEditWin* editor)
    {
        editor->Lock();
        const std::string name = editor->Name();
        editor->Unlock();
        return name;
    }

    static bool NameFocused(CursorEditWin* editor)
    {
        editor->Lock();
        const bool focused = editor->EditView()->NameEntry()->IsFocus();
        editor->Unlock();
        return focused;
    }

    // Replaces the name as the user would: a click into the entry, everything selected and
    // typed over.
    void TypeName(CursorEditWin* editor, const std::string& name)
    {
        runner.Click(runner.FindView(editor, "name"), BPoint(5, 5));
        ASSERT_TRUE(runner.WaitIdle());
        editor->Lock();
        editor->EditView()->NameEntry()->SelectAll();
        editor->Unlock();
        if (name.empty())
            runner.PressKey(editor, kKeyBackspace);
        else
            runner.Type(editor, name.c_str());
        ASSERT_TRUE(runner.WaitIdle());
        ASSERT_EQ(name, NameText(editor));
    }

    // Paints one cell of the image editor with a click.
    void PaintImageCell(CursorEditWin* editor, int row, int column)
    {
        runner.Click(editor, BPoint(5 + 8 * float(column) + 4, 55 + 8 * float(row) + 4));
        ASSERT_TRUE(runner.WaitIdle());
    }

    // The close box; what follows (the editor going, or an alert that holds the application)
    // is for the caller to wait for.
    void Close(CursorEditWin* editor) { runner.CloseBox(editor); }

    // Answers the alert with the text by its only (or given) button, and waits until it has
    // gone (not for the application to be idle: the answer may lead to another alert).
    bool Answer(const std::string& text, int button = 0)
    {
        BAlert* alert = app_test::WaitForAlertText(runner, text);
        return alert != nullptr && app_test::ClickAlertButton(runner, alert, button);
    }

    void SelectRow(TalsWindow* window, int32 index)
    {
        ASSERT_TRUE(app_test::SelectRow(runner, window, index));
    }

    ScratchFolder folder;
    AppRunner runner;
};

TEST_F(EditHandOverTest, CreateProposesTheNextNumberAndClosingAppendsTheCursor)
{
    TalsWindow* document = Launch({"Arrow", "Hand"});
    runner.Shortcut(document, 'K');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("Cursor3", NameText(editor));
    EXPECT_FALSE(app_test::IsDirty(document));
    // The proposed name is focused and selected: typing replaces it.
    EXPECT_TRUE(NameFocused(editor));
    runner.Type(editor, "Arrow");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("Arrow", NameText(editor));
    TypeName(editor, "Cursor3");

    PaintImageCell(editor, 0, 0);
    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ((std::vector<std::string>{"Arrow", "Hand", "Cursor3"}), Names(document));
    EXPECT_EQ(0x80, CursorBlock(document, 2)[4]) << "the drawn cell came back";
    EXPECT_TRUE(app_test::IsDirty(document));
    EXPECT_EQ(std::optional<bool>(true), app_test::ItemEnabled(document, TalsWindow::kGenerate));
    EXPECT_EQ(Block(B_HAND_CURSOR), runner.Pointer());
    EXPECT_EQ("", runner.ShownAlertText());
}

TEST_F(EditHandOverTest, AProposedNameThatIsTakenMeetsTheDuplicateAlert)
{
    TalsWindow* document = Launch({"Cursor3", "Other"});
    runner.Shortcut(document, 'K');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("Cursor3", NameText(editor));
    Close(editor);
    ASSERT_TRUE(Answer(kDuplicate));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_NE(nullptr, WaitForEditor()) << "the edit stays open";
    EXPECT_TRUE(NameFocused(editor));
    EXPECT_EQ("Cursor3", NameText(editor)) << "what the user typed stays";
    EXPECT_EQ(2u, Names(document).size());
}

TEST_F(EditHandOverTest, TypedNamesAreNormalisedAndCheckedByTheRules)
{
    struct Case
    {
        const char* typed;
        const char* stored;  // null when refused
        const char* message; // the refusal
    };
    const Case cases[] = {
        {"  my  cursor! ", "my_cursor", nullptr},
        {"a - b", "a__b", nullptr},
        {" B HAND CURSOR", nullptr, kPlatformName},
        {"B_I_BEAM_CURSOR", nullptr, kPlatformName},
        {" b hand cursor", "b_hand_cursor", nullptr},
        {"...", nullptr, kRequired},
        {"", nullptr, kRequired},
        {"Taken", nullptr, kDuplicate},
    };
    // A cursor named as the platform's hand makes " B HAND CURSOR" break two rules: only the
    // first one checked speaks.
    TalsWindow* document = Launch({"Taken", "B_HAND_CURSOR"});
    std::vector<std::string> expected{"Taken", "B_HAND_CURSOR"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        runner.Shortcut(document, 'K');
        CursorEditWin* editor = WaitForEditor();
        ASSERT_NE(nullptr, editor);
        TypeName(editor, c.typed);
        Close(editor);
        if (c.stored != nullptr) {
            ASSERT_TRUE(EditorGone());
            expected.push_back(c.stored);
            EXPECT_EQ("", runner.ShownAlertText());
        } else {
            ASSERT_TRUE(Answer(c.message));
            ASSERT_TRUE(runner.WaitIdle());
            EXPECT_TRUE(NameFocused(editor));
            EXPECT_EQ(c.typed, NameText(editor)) << "the entry keeps what was typed";
            // Only the first failing rule speaks: one message, and the edit is still open.
            EXPECT_EQ("", runner.ShownAlertText());
            TypeName(editor, std::string("Fixed") + std::to_string(expected.size()));
            Close(editor);
            ASSERT_TRUE(EditorGone());
            expected.push_back(std::string("Fixed") + std::to_string(expected.size()));
        }
        EXPECT_EQ(expected, Names(document));
    }
}

TEST_F(EditHandOverTest, EditingInPlaceKeepsTheCursorsPlaceAndItsOwnNameIsNoDuplicate)
{
    TalsWindow* document = Launch({"One", "Two", "Three"});
    // A double click, Enter and Edit... all open the selected cursor.
    runner.DoubleClick(document, runner.InWindow(document->List(), BPoint(30, 17 * 1 + 8)));
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("Two", NameText(editor));
    EXPECT_EQ(1, editor->ListItem());
    EXPECT_EQ(1, app_test::CountWindowsTitled(runner, "Edit Cursor"));
    const std::array<uint8, 68> before = CursorBlock(document, 1);
    PaintImageCell(editor, 15, 15);
    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ((std::vector<std::string>{"One", "Two", "Three"}), Names(document));
    EXPECT_NE(before, CursorBlock(document, 1));
    EXPECT_EQ(before[4 + 31] ^ 0x01, CursorBlock(document, 1)[4 + 31]) << "cell (15, 15)";

    // Renaming it to another cursor's name is refused.
    runner.PressKey(document, kKeyEnter);
    editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("Two", NameText(editor));
    TypeName(editor, "Three");
    Close(editor);
    ASSERT_TRUE(Answer(kDuplicate));
    ASSERT_TRUE(runner.WaitIdle());
    TypeName(editor, "Deux");
    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ((std::vector<std::string>{"One", "Deux", "Three"}), Names(document));
}

TEST_F(EditHandOverTest, TheSameNameInAnotherDocumentIsAccepted)
{
    TalsWindow* first = Launch({"Shared"});
    TalsWindow* second = NewDocument(first);
    ASSERT_NE(nullptr, second);
    runner.Shortcut(second, 'K');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    TypeName(editor, "Shared");
    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ(std::vector<std::string>{"Shared"}, Names(second));
    EXPECT_EQ(std::vector<std::string>{"Shared"}, Names(first));
}

TEST_F(EditHandOverTest, ASecondDocumentsRequestNamesTheDocumentThatEdits)
{
    TalsWindow* first = Launch({"One", "Two"});
    TalsWindow* second = NewDocument(first);
    ASSERT_NE(nullptr, second);

    SelectRow(first, 0);
    runner.Shortcut(first, 'E');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    PaintImageCell(editor, 3, 3);

    runner.Shortcut(second, 'K');
    ASSERT_TRUE(Answer("Document 'A.tals' is currently editting a cursor."));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("One", NameText(editor)) << "the edit under way is untouched";
    EXPECT_EQ(1, editor->OwningDoc());
    EXPECT_TRUE(app_test::InFrontOf(runner, editor, second));

    // Another cursor of the same document only brings the editor forward.
    SelectRow(first, 1);
    runner.Shortcut(first, 'E');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("", runner.ShownAlertText());
    EXPECT_EQ("One", NameText(editor));
    EXPECT_TRUE(app_test::InFrontOf(runner, editor, first));

    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ((std::vector<std::string>{"One", "Two"}), Names(first));
    EXPECT_TRUE(Names(second).empty());
}

TEST_F(EditHandOverTest, TheSecondCursorBackOffersAnimate)
{
    TalsWindow* document = Launch({"One"});
    EXPECT_EQ(std::optional<bool>(false), app_test::ItemEnabled(document, TalsWindow::kAnimate));
    runner.Shortcut(document, 'K');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ(std::optional<bool>(true), app_test::ItemEnabled(document, TalsWindow::kAnimate));
}

TEST_F(EditHandOverTest, AnUnchangedEditClosesWithItsDocumentWithoutAWord)
{
    TalsWindow* first = Launch({"One"});
    TalsWindow* second = NewDocument(first);
    ASSERT_NE(nullptr, second);
    // An edited cursor, not a new one, with nothing changed.
    SelectRow(first, 0);
    runner.Shortcut(first, 'E');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    runner.Shortcut(first, 'W');
    ASSERT_TRUE(app_test::WaitForDocuments(runner, 1));

    ASSERT_TRUE(EditorGone());
    EXPECT_EQ("", runner.ShownAlertText());
    EXPECT_TRUE(Names(second).empty());
    EXPECT_FALSE(app_test::IsDirty(second));
    EXPECT_EQ(Block(B_HAND_CURSOR), runner.Pointer());
}

// A document that closes settles its open edit: the drawing counts as a change of the document,
// its close question covers it, and the edit window goes with the document.
struct SettleCase
{
    const char* label;
    bool titled;         // a cursor of A.tals edited, else a new cursor of an untitled document
    int answer;          // 0 "Don't Save", 1 "Cancel", 2 "Save"
    const char* name;    // typed into the edit window, null to keep the proposed one
    const char* refusal; // the message of a refused name on "Save"
};

class SettleTest : public EditHandOverTest, public ::testing::WithParamInterface<SettleCase>
{
};

TEST_P(SettleTest, ClosingTheDocumentAsksAboutItsEdit)
{
    const SettleCase& each = GetParam();
    TalsWindow* document = nullptr;
    std::string title = "A.tals";
    if (each.titled) {
        document = Launch({"One", "Two"});
    } else {
        runner.Start([] { return new TallisApp; });
        title = "Untitled 1";
        document = app_test::WaitForDocument(runner, title);
    }
    ASSERT_NE(nullptr, document);
    TalsWindow* other = NewDocument(document);
    ASSERT_NE(nullptr, other);
    if (each.titled) {
        SelectRow(document, 0);
        runner.Shortcut(document, 'E');
    } else {
        runner.Shortcut(document, 'K');
    }
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    PaintImageCell(editor, 0, 0);
    if (each.name != nullptr)
        TypeName(editor, each.name);
    const std::array<uint8, 68> drawn = EditedBlock(editor);
    ASSERT_FALSE(app_test::IsDirty(document));

    runner.Shortcut(document, 'W');
    ASSERT_TRUE(
        Answer("Do you want to save changes to '" + title + "' before closing?", each.answer));
    if (each.refusal != nullptr) {
        ASSERT_TRUE(Answer(each.refusal));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(2, app_test::CountDocuments(runner)) << "the refused name stops the close";
        EXPECT_EQ(editor, WaitForEditor());
        EXPECT_TRUE(NameFocused(editor));
        EXPECT_EQ(drawn, EditedBlock(editor));
        return;
    }
    ASSERT_TRUE(runner.WaitIdle());
    const auto file = [&] { return app_test::ReadBytes(folder.Join("A.tals")); };
    switch (each.answer) {
    case 0:
        ASSERT_TRUE(app_test::WaitForDocuments(runner, 1));
        ASSERT_TRUE(EditorGone());
        if (each.titled) {
            EXPECT_EQ(app_test::NamedDocumentBytes({"One", "Two"}), file());
        }
        break;
    case 1:
        EXPECT_EQ(2, app_test::CountDocuments(runner));
        EXPECT_EQ(editor, WaitForEditor()) << "the edit stays open with its document";
        EXPECT_EQ(drawn, EditedBlock(editor));
        break;
    default:
        ASSERT_TRUE(EditorGone());
        if (each.titled) {
            // The edit went into the document, which was saved and closed.
            ASSERT_TRUE(app_test::WaitForDocuments(runner, 1));
            const std::optional<std::string> saved = file();
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(saved->size(), 10u + 2 * 99u);
            EXPECT_EQ(std::string(drawn.begin(), drawn.end()), saved->substr(10 + 31, 68))
                << "the drawing was saved as the first cursor";
        } else {
            // An untitled document asks for a name first and stays open, holding the cursor.
            FilePanelDriver panels(runner);
            EXPECT_NE(nullptr, panels.WaitForPanel(B_SAVE_PANEL));
            EXPECT_EQ(2, app_test::CountDocuments(runner));
            EXPECT_EQ(std::vector<std::string>{"Cursor1"}, Names(document));
            EXPECT_EQ(drawn, CursorBlock(document, 0));
            EXPECT_TRUE(app_test::IsDirty(document));
        }
        break;
    }
    if (app_test::CountDocuments(runner) == 1) {
        // The old edit is gone for good: the other document edits a cursor of its own.
        runner.Shortcut(other, 'K');
        CursorEditWin* fresh = WaitForEditor();
        ASSERT_NE(nullptr, fresh);
        EXPECT_EQ("Cursor1", NameText(fresh));
        EXPECT_EQ(other->DocumentId(), fresh->OwningDoc());
        EXPECT_EQ("", runner.ShownAlertText());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SettleTest,
    ::testing::Values(SettleCase{"DontSave", true, 0, nullptr, nullptr},
                      SettleCase{"Cancel", true, 1, nullptr, nullptr},
                      SettleCase{"Save", true, 2, nullptr, nullptr},
                      SettleCase{"SaveARefusedName", true, 2, "Two",
                                 "Cursor name already exists.  Please rename."},
                      SettleCase{"UntitledDontSave", false, 0, nullptr, nullptr},
                      SettleCase{"UntitledSave", false, 2, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SettleCase>& info) { return info.param.label; });

TEST_F(EditHandOverTest, TheEditedCursorIsFoundWhereverItMovedAndComesBackNewIfItWent)
{
    TalsWindow* document = Launch({"One", "Two", "Three"});
    SelectRow(document, 0);
    runner.Shortcut(document, 'E');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    PaintImageCell(editor, 0, 15);
    // "One" moves to the end while it is edited.
    document->Lock();
    document->List()->ItemReordered(0, 2);
    document->Unlock();
    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ((std::vector<std::string>{"Two", "Three", "One"}), Names(document));
    EXPECT_EQ(0x01, CursorBlock(document, 2)[5] & 0x01) << "the edit went to the moved cursor";
    EXPECT_EQ(0x00, CursorBlock(document, 0)[5] & 0x01) << "not to the one now in its place";

    // Edited, then deleted meanwhile: the drawing comes back as a new cursor at the end.
    SelectRow(document, 0);
    runner.Shortcut(document, 'E');
    editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("Two", NameText(editor));
    PaintImageCell(editor, 15, 0);
    document->Lock();
    document->RemoveItem(0, false);
    document->Unlock();
    Close(editor);
    ASSERT_TRUE(EditorGone());
    EXPECT_EQ((std::vector<std::string>{"Three", "One", "Two"}), Names(document));
    EXPECT_EQ(0x80, CursorBlock(document, 2)[4 + 30] & 0x80);
}

TEST_F(EditHandOverTest, ARefusedHandOrIbeamLoadsThePlatformsCursor)
{
    struct Case
    {
        const char* name;
        const unsigned char* block;
    };
    const Case cases[] = {{"HAND", B_HAND_CURSOR}, {"IBEAM", B_I_BEAM_CURSOR}, {"hand", nullptr}};
    TalsWindow* document = Launch({"HAND", "IBEAM", "hand"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.Shortcut(document, 'K');
        CursorEditWin* editor = WaitForEditor();
        ASSERT_NE(nullptr, editor);
        PaintImageCell(editor, 15, 0);
        TypeName(editor, c.name);
        const std::array<uint8, 68> before = EditedBlock(editor);
        Close(editor);
        ASSERT_TRUE(Answer(kDuplicate));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(c.block != nullptr ? Block(c.block) : before, EditedBlock(editor))
            << "only HAND and IBEAM load a cursor";
        TypeName(editor, std::string("Done") + c.name);
        Close(editor);
        ASSERT_TRUE(EditorGone());
    }
}

TEST_F(EditHandOverTest, QuittingWithAnEditOpenAsksAboutTheCursor)
{
    TalsWindow* document = Launch({"One"});
    runner.Shortcut(document, 'K');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    PaintImageCell(editor, 2, 2);
    TypeName(editor, "");

    // "Save" with a name that the rules refuse: the message, and the program stays with the
    // edit open, since quitting would throw away the cursor the user asked to keep.
    runner.Shortcut(document, 'Q');
    ASSERT_TRUE(Answer("Do you wish to save the current cursor", 1));
    ASSERT_TRUE(Answer(kRequired));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(runner.Ended());
    EXPECT_EQ(1, app_test::CountDocuments(runner));
    EXPECT_TRUE(NameFocused(editor));

    // "Save" with a good name keeps the cursor; the document then asks about its changes.
    TypeName(editor, "Kept");
    runner.Shortcut(document, 'Q');
    ASSERT_TRUE(Answer("Do you wish to save the current cursor", 1));
    ASSERT_NE(nullptr, app_test::WaitForAlertText(
                           runner, "Do you want to save changes to 'A.tals' before closing?"));
    EXPECT_TRUE(EditorGone(false));
    // Cancel keeps the program running (the window stays locked while it asks).
    ASSERT_TRUE(Answer("Do you want to save changes to 'A.tals' before closing?", 1));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(runner.Ended());
    EXPECT_EQ((std::vector<std::string>{"One", "Kept"}), Names(document));
}

TEST_F(EditHandOverTest, DontSaveHidesTheEditWhichComesBackIfTheProgramStays)
{
    TalsWindow* document = Launch({"One"});
    app_test::MakeDirty(document);
    runner.Shortcut(document, 'K');
    CursorEditWin* editor = WaitForEditor();
    ASSERT_NE(nullptr, editor);
    PaintImageCell(editor, 4, 4);
    TypeName(editor, "Unsaved");
    runner.Click(runner.FindView(editor, "test"), BPoint(4, 4));
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_NE(Block(B_HAND_CURSOR), runner.Pointer()) << "the cursor under test";

    runner.Shortcut(document, 'Q');
    ASSERT_TRUE(Answer("Do you wish to save the current cursor", 0));
    // The hidden edit takes its test pointer with it.
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Pointer() == Block(B_HAND_CURSOR); }));
    // The dirty document asks; Cancel keeps the program, with the edit hidden.
    ASSERT_TRUE(Answer("Do you want to save changes to 'A.tals' before closing?", 1));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_FALSE(runner.Ended());
    EXPECT_FALSE(runner.NativeState(editor).shown);
    EXPECT_EQ(std::vector<std::string>{"One"}, Names(document));

    // The next request shows the same edit with its cursor.
    runner.Shortcut(document, 'K');
    EXPECT_EQ(editor, WaitForEditor());
    EXPECT_EQ("Unsaved", NameText(editor));
    editor->Lock();
    EXPECT_TRUE(editor->Image().GetColor(4, 4) == black_color);
    editor->Unlock();

    // Don't Save with nothing else to ask: the program ends and the edit with it.
    app_test::ThrowAwayDocuments(runner);
    runner.Shortcut(document, 'Q');
    ASSERT_TRUE(Answer("Do you wish to save the current cursor", 0));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return runner.Ended(); }));
}

} // namespace
