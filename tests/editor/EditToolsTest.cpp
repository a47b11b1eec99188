// The edit window's drawing tools, transforms and preview as its user meets them: each tool
// drawn by pressing, dragging and releasing, chosen by its key or its button; the mirror
// options; the transforms on Ctrl keys with the focus in the name entry; Make Mask; one step
// of the history for each; and the preview's pixels on the screen.
#include "editor/CursorEditWin.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/BitmapEditView.h"
#include "editor/CursorEditView.h"
#include "editor/CursorPreview.h"
#include "editor/ToolBar.h"
#include "editor/ToolButton.h"
#include "editor/ToolTipView.h"
#include "model/BitRegion.h"
#include "model/CursorBlock.h"
#include "model/CursorBlocks.h"
#include "platform/app/BApplication.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BControl.h"
#include "platform/testing/AppRunner.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// A plane drawn as rows of '#' (set) and '.' (clear); rows not given are clear.
CursorPlane Drawn(std::initializer_list<const char*> rows)
{
    CursorPlane plane;
    int row = 0;
    for (const char* text : rows) {
        for (int column = 0; text[column] != '\0'; column++)
            plane.Bit(row, column, text[column] == '#');
        row++;
    }
    return plane;
}

std::string Picture(const CursorPlane& plane)
{
    std::string text;
    for (int row = 0; row < CursorPlane::kSize; row++) {
        for (int column = 0; column < CursorPlane::kSize; column++)
            text += plane.Bit(row, column) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// A cell by row and column.
struct Cell
{
    int row, column;
};

class EditToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-edit-tools"); });
        window = new CursorEditWin();
        window->Run();
        window->Lock();
        window->Show();
        view = window->EditView();
        window->KeepAsUnchanged();
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
    }

    void TearDown() override
    {
        if (window != nullptr && window->Lock())
            window->Quit();
    }

    // The centre of a cell of the image editor (mask: 158 to the right), in the window.
    static BPoint CellPoint(const Cell& cell, bool mask = false)
    {
        return BPoint(5 + (mask ? 158 : 0) + 8 * float(cell.column) + 4,
                      55 + 8 * float(cell.row) + 4);
    }

    CursorBlock Cursor()
    {
        window->Lock();
        const CursorBlock block =
            CursorBlock::FromPlanes(view->ImageEditor()->Plane(), view->MaskEditor()->Plane());
        window->Unlock();
        return block;
    }

    void SetCursor(const CursorBlock& block)
    {
        window->Lock();
        BitRegion image(view->ImageEditor()->Plane());
        BitRegion mask(view->MaskEditor()->Plane());
        block.ToPlanes(image, mask);
        window->Unlock();
        window->Image(image);
        window->Mask(mask);
        window->Lock();
        window->KeepAsUnchanged();
        view->ImageEditor()->Invalidate();
        view->MaskEditor()->Invalidate();
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
    }

    void Key(char letter, uint32 modifiers = 0)
    {
        runner.PressKey(window, kKeyPrintable + uint8(letter), modifiers);
        ASSERT_TRUE(runner.WaitIdle());
    }

    std::string UndoLabel()
    {
        window->Lock();
        const std::string label = window->CanUndo() ? window->UndoLabel() : "";
        window->Unlock();
        return label;
    }

    bool Pressed(const char* name)
    {
        BControl* button = dynamic_cast<BControl*>(runner.FindView(window, name));
        window->Lock();
        const bool on = button != nullptr && button->Value() == B_CONTROL_ON;
        window->Unlock();
        return on;
    }

    AppRunner runner;
    CursorEditWin* window = nullptr;
    CursorEditView* view = nullptr;
};

TEST_F(EditToolsTest, EachToolDrawsByPressingDraggingAndReleasingAsOneStep)
{
    struct Case
    {
        const char* name;
        char key;
        uint32 modifiers;
        bool mask;
        std::vector<Cell> stroke;  // press, moves, release
        CursorPlane whileDragging; // before the release, after all but the last point
        CursorPlane drawn;
        const char* label;
    } cases[] = {
        {"pencil",
         'p',
         0,
         false,
         {{1, 1}, {1, 2}, {1, 4}},
         Drawn({"", ".##"}),
         Drawn({"", ".####"}),
         "Draw"},
        // The line follows the pointer: the longer line shown on the way is gone.
        {"line",
         'l',
         0,
         false,
         {{0, 0}, {5, 5}, {3, 3}},
         Drawn({"#", ".#", "..#", "...#", "....#", ".....#"}),
         Drawn({"#", ".#", "..#", "...#"}),
         "Line"},
        {"rectangle",
         'r',
         0,
         false,
         {{1, 1}, {2, 2}, {3, 4}},
         Drawn({"", ".##", ".##"}),
         Drawn({"", ".####", ".#..#", ".####"}),
         "Rectangle"},
        {"filled rectangle",
         'R',
         B_SHIFT_KEY,
         true,
         {{3, 4}, {1, 1}},
         Drawn({"", "", "", "....#"}),
         Drawn({"", ".####", ".####", ".####"}),
         "Filled Rectangle"},
        {"ellipse",
         'e',
         0,
         false,
         {{0, 0}, {2, 2}, {4, 4}},
         Drawn({".#.", "#.#", ".#."}),
         Drawn({".###.", "#...#", "#...#", "#...#", ".###."}),
         "Ellipse"},
        {"filled ellipse",
         'E',
         B_SHIFT_KEY,
         false,
         {{4, 4}, {0, 0}},
         Drawn({"", "", "", "", "....#"}),
         Drawn({".###.", "#####", "#####", "#####", ".###."}),
         "Filled Ellipse"},
        // A pointer dragged beyond the grid draws to the nearest cell of its edge.
        {"line beyond the grid",
         'l',
         0,
         false,
         {{0, 12}, {0, 20}},
         Drawn({"............#"}),
         Drawn({"............####"}),
         "Line"},
        {"fill", 'f', 0, true, {{5, 5}}, ~CursorPlane(), ~CursorPlane(), "Fill"},
    };
    for (const Case& c : cases) {
        Key(c.key, c.modifiers);
        const CursorBlock before = Cursor();
        runner.MouseDown(window, CellPoint(c.stroke.front(), c.mask));
        for (size_t i = 1; i + 1 < c.stroke.size(); i++)
            runner.MouseMove(window, CellPoint(c.stroke[i], c.mask));
        ASSERT_TRUE(runner.WaitIdle());
        const CursorBlock dragging = Cursor();
        EXPECT_EQ(Picture(c.mask ? dragging.Mask() : dragging.Image()), Picture(c.whileDragging))
            << c.name << " while dragging";
        runner.MouseUp(window, CellPoint(c.stroke.back(), c.mask));
        ASSERT_TRUE(runner.WaitIdle());
        const CursorBlock after = Cursor();
        EXPECT_EQ(Picture(c.mask ? after.Mask() : after.Image()), Picture(c.drawn)) << c.name;
        EXPECT_EQ(c.mask ? after.Image() : after.Mask(), CursorPlane()) << c.name;
        EXPECT_EQ(c.label, UndoLabel()) << c.name;
        // One step: Undo gives the cursor of before back, and nothing is left to undo.
        runner.Shortcut(window, 'z');
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(before, Cursor()) << c.name;
        EXPECT_EQ("", UndoLabel()) << c.name;
    }
}

TEST_F(EditToolsTest, ShapesTakeTheColourOfTheirStartAsThePencilDoes)
{
    // Toggling, a rectangle that starts on a black cell draws white.
    CursorBlock start;
    start.Image(~CursorPlane());
    start.Mask(~CursorPlane());
    SetCursor(start);
    Key('r');
    runner.Drag(window, CellPoint({0, 0}), CellPoint({2, 2}));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Picture(Cursor().Image()), Picture(~Drawn({"###", "#.#", "###"})));
    // A fill of the black cell inside the ring makes it white, and one of the white square
    // that gives makes it black again.
    Key('f');
    runner.Click(window, CellPoint({1, 1}));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Picture(Cursor().Image()), Picture(~Drawn({"###", "###", "###"})));
    runner.Click(window, CellPoint({0, 0}));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Picture(Cursor().Image()), Picture(~CursorPlane()));
    EXPECT_EQ("Fill", UndoLabel());
}

TEST_F(EditToolsTest, MirrorRepeatsThePencilAndTheShapesAboutTheCentreLines)
{
    Key('m');
    EXPECT_TRUE(Pressed("mirror_left_right"));
    runner.Click(window, CellPoint({2, 3}));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Picture(Cursor().Image()), Picture(Drawn({"", "", "...#........#"})));
    EXPECT_EQ("Draw", UndoLabel());

    Key('M', B_SHIFT_KEY);
    EXPECT_TRUE(Pressed("mirror_top_bottom"));
    Key('l');
    runner.Drag(window, CellPoint({0, 0}), CellPoint({0, 1}), 1);
    ASSERT_TRUE(runner.WaitIdle());
    CursorPlane expected = Drawn({"##............##", "", "...#........#"});
    expected.Row(15, 0xC003);
    EXPECT_EQ(Picture(Cursor().Image()), Picture(expected));

    // Off again, both; the pencil paints one cell.
    Key('m');
    Key('M', B_SHIFT_KEY);
    EXPECT_FALSE(Pressed("mirror_left_right"));
    EXPECT_FALSE(Pressed("mirror_top_bottom"));
    Key('p');
    runner.Click(window, CellPoint({5, 5}));
    ASSERT_TRUE(runner.WaitIdle());
    expected.Bit(5, 5, true);
    EXPECT_EQ(Picture(Cursor().Image()), Picture(expected));
}

TEST_F(EditToolsTest, KeysAndButtonsChooseTheToolExceptInTheNameEntry)
{
    const char* const buttons[] = {"pencil",  "line",           "rectangle", "filled_rectangle",
                                   "ellipse", "filled_ellipse", "fill"};
    auto chosen = [&]() {
        std::string names;
        for (const char* name : buttons)
            if (Pressed(name))
                names += std::string(names.empty() ? "" : " ") + name;
        return names;
    };
    EXPECT_EQ("pencil", chosen());
    struct Case
    {
        char key;
        uint32 modifiers;
        const char* chosen;
    } keys[] = {{'l', 0, "line"},      {'R', B_SHIFT_KEY, "filled_rectangle"},
                {'r', 0, "rectangle"}, {'E', B_SHIFT_KEY, "filled_ellipse"},
                {'e', 0, "ellipse"},   {'f', 0, "fill"},
                {'p', 0, "pencil"}};
    for (const Case& c : keys) {
        Key(c.key, c.modifiers);
        EXPECT_EQ(c.chosen, chosen()) << c.key;
    }
    // A click on a button chooses its tool.
    runner.Click(runner.FindView(window, "ellipse"), BPoint(10, 10));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("ellipse", chosen());
    window->Lock();
    EXPECT_EQ(DrawingTool::kEllipse, view->Tool());
    window->Unlock();

    // In the name entry the letters are typed.
    runner.Click(runner.FindView(window, "name"), BPoint(4, 4));
    ASSERT_TRUE(runner.WaitIdle());
    runner.Type(window, "lfm");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_STREQ("lfm", window->Name());
    EXPECT_EQ("ellipse", chosen());
    EXPECT_FALSE(Pressed("mirror_left_right"));
    // Drawing in a plane takes the keyboard from the entry: the keys choose tools again.
    runner.Click(window, CellPoint({8, 8}, true));
    ASSERT_TRUE(runner.WaitIdle());
    Key('l');
    EXPECT_EQ("line", chosen());
    EXPECT_STREQ("lfm", window->Name());
}

TEST_F(EditToolsTest, AButtonsTipNamesItsToolAndKey)
{
    ToolTipView* tip = dynamic_cast<ToolTipView*>(runner.FindView(window, "tooltip"));
    ASSERT_NE(nullptr, tip);
    struct Case
    {
        const char* button;
        const char* tip;
    } cases[] = {
        {"pencil", "Pencil (P)"},
        {"filled_rectangle", "Filled Rectangle (Shift+R)"},
        {"fill", "Flood Fill (F)"},
        {"mirror_left_right", "Mirror Left and Right (M)"},
        {"mirror_top_bottom", "Mirror Top and Bottom (Shift+M)"},
        {"make_mask", "Make Mask (Ctrl+M)"},
    };
    for (const Case& c : cases) {
        BView* button = runner.FindView(window, c.button);
        ASSERT_NE(nullptr, button) << c.button;
        runner.MouseMove(window, runner.InWindow(button, BPoint(5, 5)));
        ASSERT_TRUE(runner.WaitIdle());
        window->Lock();
        EXPECT_FALSE(tip->IsHidden()) << c.button;
        EXPECT_EQ(c.tip, tip->Text());
        // Inside the window, below the button and not over it.
        const BRect frame = tip->Frame();
        const BRect buttonFrame =
            view->ConvertFromScreen(button->ConvertToScreen(button->Bounds()));
        EXPECT_TRUE(view->Bounds().Contains(frame)) << c.button;
        EXPECT_GT(frame.top, buttonFrame.bottom) << c.button;
        window->Unlock();
    }
    // Off the buttons, the tip goes.
    runner.MouseMove(window, CellPoint({8, 8}));
    ASSERT_TRUE(runner.WaitIdle());
    window->Lock();
    EXPECT_TRUE(tip->IsHidden());
    window->Unlock();
}

TEST_F(EditToolsTest, TransformsWorkFromTheNameEntryAsOneStepEach)
{
    // The pencil's image and a mask of two cells, so that both planes show each move.
    CursorBlock start = PencilCursor;
    start.Mask(Drawn({"##"}));
    start.HotSpot(BPoint(2, 1));
    SetCursor(start);
    runner.Click(runner.FindView(window, "name"), BPoint(4, 4));
    ASSERT_TRUE(runner.WaitIdle());

    struct Case
    {
        int32 key;
        uint32 modifiers;
        const char* label;
        std::function<void(CursorBlock&)> transform;
        BPoint hotSpot; // after the transform, from (2, 1) then from each before it
    } cases[] = {
        {kKeyRight, 0, "Shift Right", [](CursorBlock& b) { b.Shift(0, 1); }, BPoint(3, 1)},
        {kKeyLeft, 0, "Shift Left", [](CursorBlock& b) { b.Shift(0, -1); }, BPoint(2, 1)},
        {kKeyUp, 0, "Shift Up", [](CursorBlock& b) { b.Shift(-1, 0); }, BPoint(2, 0)},
        {kKeyUp, 0, "Shift Up", [](CursorBlock& b) { b.Shift(-1, 0); }, BPoint(2, 15)},
        {kKeyDown, 0, "Shift Down", [](CursorBlock& b) { b.Shift(1, 0); }, BPoint(2, 0)},
        {kKeyPrintable + 'H', B_SHIFT_KEY, "Mirror Left to Right",
         [](CursorBlock& b) { b.MirrorLeftRight(); }, BPoint(13, 0)},
        {kKeyPrintable + 'V', B_SHIFT_KEY, "Mirror Top to Bottom",
         [](CursorBlock& b) { b.MirrorTopBottom(); }, BPoint(13, 15)},
        {kKeyPrintable + 'r', 0, "Rotate Clockwise", [](CursorBlock& b) { b.RotateClockwise(); },
         BPoint(0, 13)},
        {kKeyPrintable + 'R', B_SHIFT_KEY, "Rotate Counter-Clockwise",
         [](CursorBlock& b) { b.RotateCounterClockwise(); }, BPoint(13, 15)},
        {kKeyPrintable + 'i', 0, "Invert", [](CursorBlock& b) { b.Invert(); }, BPoint(13, 15)},
        {kKeyPrintable + 'm', 0, "Make Mask", [](CursorBlock& b) { b.MakeMask(); }, BPoint(13, 15)},
    };
    CursorBlock expected = start;
    for (const Case& c : cases) {
        const CursorBlock before = Cursor();
        runner.PressKey(window, c.key, c.modifiers | B_COMMAND_KEY);
        ASSERT_TRUE(runner.WaitIdle());
        c.transform(expected);
        EXPECT_EQ(expected, Cursor()) << c.label;
        EXPECT_EQ(c.hotSpot, Cursor().HotSpot()) << c.label;
        EXPECT_NE(before, Cursor()) << c.label << " changes the cursor";
        EXPECT_EQ(c.label, UndoLabel());
    }
    EXPECT_STREQ("", window->Name()) << "no key reached the entry";
    // Each was one step: undoing them all, one a key, gives the first cursor back.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        runner.Shortcut(window, 'z');
        ASSERT_TRUE(runner.WaitIdle());
    }
    EXPECT_EQ(start, Cursor());
    EXPECT_EQ("", UndoLabel());
}

TEST_F(EditToolsTest, ATransformReachesThePointerUnderTestAtOnce)
{
    CursorBlock start = PencilCursor;
    SetCursor(start);
    runner.Click(runner.FindView(window, "test"), BPoint(4, 4));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(editor_test::Block(start.Data()), runner.Pointer());
    // Over the image editor, where the pointer keeps the cursor as it was when Test went on
    // for strokes; a transform shows there at once.
    runner.MouseMove(window, CellPoint({8, 8}));
    ASSERT_TRUE(runner.WaitIdle());
    runner.PressKey(window, kKeyPrintable + 'r', B_COMMAND_KEY);
    ASSERT_TRUE(runner.WaitIdle());
    start.RotateClockwise();
    EXPECT_EQ(start, Cursor());
    EXPECT_EQ(editor_test::Block(start.Data()), runner.Pointer());
}

TEST_F(EditToolsTest, ATransformDuringADragEndsTheStrokeFirst)
{
    Key('l');
    runner.MouseDown(window, CellPoint({0, 0}));
    runner.MouseMove(window, CellPoint({0, 3}));
    ASSERT_TRUE(runner.WaitIdle());
    runner.PressKey(window, kKeyPrintable + 'r', B_COMMAND_KEY);
    ASSERT_TRUE(runner.WaitIdle());
    // The line as far as it was dragged, turned: column 15, rows 0 to 3.
    CursorBlock expected;
    expected.Image(Drawn({"####"}));
    expected.RotateClockwise();
    EXPECT_EQ(Picture(expected.Image()), Picture(Cursor().Image()));
    EXPECT_EQ("Rotate Clockwise", UndoLabel());
    // The release and later moves belong to no stroke any more.
    runner.MouseMove(window, CellPoint({5, 5}));
    runner.MouseUp(window, CellPoint({5, 5}));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Picture(expected.Image()), Picture(Cursor().Image()));
    runner.Shortcut(window, 'z');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Picture(Drawn({"####"})), Picture(Cursor().Image()));
    EXPECT_EQ("Line", UndoLabel());
}

TEST_F(EditToolsTest, MakeMaskOutlinesTheImageFromItsButton)
{
    CursorBlock start;
    start.Image(Drawn({"", ".#"}));
    SetCursor(start);
    runner.Click(runner.FindView(window, "make_mask"), BPoint(5, 5));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Picture(Cursor().Mask()), Picture(Drawn({".#", "###", ".#"})));
    EXPECT_EQ(Picture(Cursor().Image()), Picture(Drawn({"", ".#"})));
    EXPECT_EQ("Make Mask", UndoLabel());
    // Picking the hot spot hides the mask, and Make Mask with it.
    runner.Click(runner.FindView(window, "hotspot"), BPoint(4, 4));
    ASSERT_TRUE(runner.WaitIdle());
    BControl* button = dynamic_cast<BControl*>(runner.FindView(window, "make_mask"));
    window->Lock();
    EXPECT_FALSE(button->IsEnabled());
    window->Unlock();
}

TEST_F(EditToolsTest, ThePreviewShowsTheCursorOnFourBackgrounds)
{
    BView* preview = runner.FindView(window, "preview");
    ASSERT_NE(nullptr, preview);
    // Column 0 black, column 1 white, column 2 transparent; the hot spot on (row 0, column 1).
    CursorBlock block;
    block.Image(Drawn({"#"}));
    block.Mask(Drawn({"##"}));
    block.HotSpot(BPoint(1, 0));
    SetCursor(block);
    const uint32 black = 0xff000000u;
    const uint32 white = 0xffffffffu;
    const uint32 grey = editor_test::Argb(rgb_color{128, 128, 128, 255});
    const uint32 check = editor_test::Argb(rgb_color{200, 200, 200, 255});
    const uint32 red = editor_test::Argb(red_color);
    for (int background = 0; background < 4; background++) {
        for (int scale : {1, 2}) {
            const BPoint origin =
                runner.InWindow(preview, CursorPreview::PictureOrigin(background, scale));
            const float s = float(scale);
            auto at = [&](float column, float dx) {
                return BPoint(origin.x + s * column + dx, origin.y + s - 1);
            };
            EXPECT_TRUE(editor_test::ShowsPixel(runner, window, at(0, 0), black))
                << background << " " << scale;
            EXPECT_TRUE(editor_test::ShowsPixel(runner, window, at(1, s - 1), white))
                << background << " " << scale;
            // Where the mask is clear, the background.
            const BPoint clear = at(2, 0);
            EXPECT_TRUE(AppRunner::WaitFor([&] {
                const uint32 shown = runner.Pixel(window, int32(clear.x), int32(clear.y));
                switch (background) {
                case 0:
                    return shown == white;
                case 1:
                    return shown == black;
                case 2:
                    return shown == grey;
                default:
                    return shown == white || shown == check;
                }
            })) << background
                << " " << scale;
        }
        // The ticks over the hot spot's column and beside its row.
        const BPoint origin = runner.InWindow(preview, CursorPreview::PictureOrigin(background, 2));
        EXPECT_TRUE(editor_test::ShowsPixel(runner, window, origin + BPoint(2, -2), red));
        EXPECT_TRUE(editor_test::ShowsPixel(runner, window, origin + BPoint(-2, 0), red));
        EXPECT_FALSE(runner.Pixel(window, int32(origin.x), int32(origin.y) - 2) == red);
    }

    // A stroke shows at once: the pencil's cell at (row 1, column 0) turns black in the mask
    // and the image alike.
    runner.Click(window, CellPoint({1, 0}));
    runner.Click(window, CellPoint({1, 0}, true));
    ASSERT_TRUE(runner.WaitIdle());
    const BPoint origin = runner.InWindow(preview, CursorPreview::PictureOrigin(0, 1));
    EXPECT_TRUE(editor_test::ShowsPixel(runner, window, origin + BPoint(0, 1), black));
    // A transform too: shifted right, the black cell moves to column 1.
    runner.PressKey(window, kKeyRight, B_COMMAND_KEY);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(editor_test::ShowsPixel(runner, window, origin + BPoint(1, 0), black));
    EXPECT_TRUE(editor_test::ShowsPixel(runner, window, origin + BPoint(0, 0), white));
}

TEST_F(EditToolsTest, ThePartsControlsKeepTheirPlaces)
{
    struct Case
    {
        const char* name;
        BRect frame;
    } cases[] = {
        {"image", BRect(5, 55, 133, 183)},         {"mask", BRect(163, 55, 291, 183)},
        {"copy", BRect(138, 100, 158, 115)},       {"image_clear", BRect(40, 191, 90, 206)},
        {"mask_clear", BRect(203, 191, 253, 206)}, {"options_box", BRect(5, 223, 291, 303)},
    };
    window->Lock();
    for (const Case& c : cases) {
        BView* found = window->FindView(c.name);
        ASSERT_NE(nullptr, found) << c.name;
        EXPECT_EQ(c.frame, found->Frame()) << c.name;
    }
    // The window grew to the right only.
    EXPECT_EQ(310, window->Bounds().Height());
    for (const char* name : {"tools", "preview"}) {
        BView* found = window->FindView(name);
        ASSERT_NE(nullptr, found) << name;
        EXPECT_GT(found->Frame().left, 291) << name;
        EXPECT_TRUE(window->Bounds().Contains(found->Frame())) << name;
    }
    window->Unlock();
}

} // namespace
