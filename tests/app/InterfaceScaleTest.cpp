// The program at interface scales 1, 2 and 3 on the in-memory screen: windows and views keep
// their sizes in units and take scale times the screen's pixels, clicks at the screen's pixels
// reach the unit under them, text is scale times as wide, Test shows the cursor magnified, and
// the screen at a scale is the screen at 1 with every pixel magnified, text aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/TallisApp.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "editor/CursorEditView.h"
#include "editor/CursorEditWin.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/TextRenderer.h"
#include "platform/testing/AppRunner.h"
#include "platform/tracker/FilePanelWindow.h"
#include "tests/app/AppTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using app_test::ScratchFolder;

// Every text drawn while a test watches, in the screen's pixels, with the scale it was drawn at.
struct DrawnText
{
    std::string text;
    clipping_rect pixels;
    int32 scale;
};

std::mutex gTextLock;
std::vector<DrawnText> gTexts;

void RecordText(const char* text, int32 length, const clipping_rect& pixels, int32 scale)
{
    std::lock_guard<std::mutex> guard(gTextLock);
    gTexts.push_back(DrawnText{std::string(text, size_t(length)), pixels, scale});
}

// What one run shows: a window's place and size in units and on the screen, and its pixels.
struct WindowShot
{
    BRect frame;
    HeadlessBackend::WindowState state;
    std::vector<uint32> pixels;

    uint32 At(int32 x, int32 y) const { return pixels[size_t(y) * size_t(state.setup.width) + x]; }
};

WindowShot Photograph(AppRunner& runner, BWindow* window)
{
    WindowShot shot;
    window->Lock();
    shot.frame = window->Frame();
    window->Unlock();
    shot.state = runner.NativeState(window);
    for (int32 y = 0; y < shot.state.setup.height; y++) {
        for (int32 x = 0; x < shot.state.setup.width; x++)
            shot.pixels.push_back(runner.ScreenPixel(window, x, y));
    }
    return shot;
}

const std::vector<std::string> kNames = {"Wide Words", "Second", "Third"};

// The program at a scale with a document of three cursors, and its edit window on the first.
class ScaledProgram
{
public:
    explicit ScaledProgram(int32 scale) : runner(1024, 768, scale)
    {
        app_test::WriteBytes(folder.Join("A.tals"), app_test::NamedDocumentBytes(kNames));
        runner.Start([] { return new TallisApp; }, {folder.Join("A.tals")});
        document = app_test::WaitForDocument(runner, "A.tals");
    }

    ~ScaledProgram()
    {
        if (runner.App() != nullptr)
            app_test::ThrowAwayDocuments(runner);
    }

    // The edit window once it shows the row's cursor (its planes come after the window).
    CursorEditWin* OpenEditor(int32 row)
    {
        std::array<uint8, 68> block{};
        document->Lock();
        static_cast<CursorListItem*>(document->List()->ItemAt(row))->GetCursor(block.data());
        document->Unlock();
        runner.DoubleClick(document, RowPoint(row));
        BWindow* window = nullptr;
        const bool shown = AppRunner::WaitFor([&] {
            window = runner.FindWindow("Edit Cursor");
            if (window == nullptr || !runner.NativeState(window).shown ||
                !AppRunner::LockIfListed(window)) {
                return false;
            }
            CursorEditWin* editor = static_cast<CursorEditWin*>(window);
            const bool loaded = editor_test::BlockOf(editor->Image(), editor->Mask()) == block;
            window->Unlock();
            return loaded;
        });
        runner.WaitIdle();
        return shown ? static_cast<CursorEditWin*>(window) : nullptr;
    }

    // A point inside a row of the list, in the window's units.
    BPoint RowPoint(int32 row)
    {
        return runner.InWindow(document->List(), BPoint(30, 17 * row + 8));
    }

    // The last pixel of the unit's block on the screen, so that only a division that rounds
    // down puts it back into the unit.
    BPoint LastPixelOf(BPoint unit) const
    {
        const int32 s = runner.Scale();
        return BPoint(unit.x * s + s - 1, unit.y * s + s - 1);
    }

    ScratchFolder folder;
    AppRunner runner;
    TalsWindow* document = nullptr;
};

class InterfaceScaleTest : public ::testing::TestWithParam<int32>
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> guard(gTextLock);
        gTexts.clear();
        set_text_drawn_observer(RecordText);
    }

    void TearDown() override { set_text_drawn_observer(nullptr); }

    static std::vector<DrawnText> Texts()
    {
        std::lock_guard<std::mutex> guard(gTextLock);
        return gTexts;
    }
};

TEST_P(InterfaceScaleTest, WindowsTakeScaleTimesTheirPixelsAndViewsKeepTheirUnits)
{
    const int32 s = GetParam();
    // The frames in units at scale 1: the window's and its list's.
    BRect window, list;
    auto frames = [](ScaledProgram& program, BRect& window, BRect& list) {
        program.document->Lock();
        window = program.document->Frame();
        list = program.document->List()->Frame();
        program.document->Unlock();
    };
    {
        ScaledProgram program(1);
        ASSERT_NE(nullptr, program.document);
        frames(program, window, list);
    }
    ScaledProgram program(s);
    ASSERT_NE(nullptr, program.document);
    EXPECT_EQ(s, program.runner.App()->InterfaceScale());
    BRect scaledWindow, scaledList;
    frames(program, scaledWindow, scaledList);
    EXPECT_EQ(window, scaledWindow);
    EXPECT_EQ(list, scaledList);
    EXPECT_EQ(BRect(0, 0, 1023, 767), BScreen().Frame()) << "the screen in units";

    // On the screen the window takes s times the pixels: 281 x 201 at 1 is 562 x 402 at 2.
    const HeadlessBackend::WindowState state = program.runner.NativeState(program.document);
    EXPECT_EQ(int32(window.Width() + 1) * s, state.setup.width);
    EXPECT_EQ(int32(window.Height() + 1) * s, state.setup.height);
    EXPECT_EQ(int32(window.left) * s, state.setup.x);
    EXPECT_EQ(int32(window.top) * s, state.setup.y);
}

TEST_P(InterfaceScaleTest, AClickAtTheScreensPixelsReachesTheUnitUnderIt)
{
    const int32 s = GetParam();
    ScaledProgram program(s);
    ASSERT_NE(nullptr, program.document);
    const BPoint row = program.LastPixelOf(program.RowPoint(2));
    program.runner.ClickPixel(program.document, int32(row.x), int32(row.y));
    ASSERT_TRUE(program.runner.WaitIdle());
    program.document->Lock();
    EXPECT_EQ(2, program.document->List()->CurrentSelection(0));
    program.document->Unlock();

    CursorEditWin* editor = program.OpenEditor(0);
    ASSERT_NE(nullptr, editor);
    editor->Lock();
    const std::array<uint8, 68> before = editor_test::BlockOf(editor->Image(), editor->Mask());
    editor->Unlock();
    // Cell (row 3, column 5) of the image editor, at the last pixel of its last unit.
    const BPoint cell = program.LastPixelOf(BPoint(5 + 8 * 5 + 7, 55 + 8 * 3 + 7));
    program.runner.ClickPixel(editor, int32(cell.x), int32(cell.y));
    ASSERT_TRUE(program.runner.WaitIdle());
    editor->Lock();
    const std::array<uint8, 68> after = editor_test::BlockOf(editor->Image(), editor->Mask());
    editor->Unlock();
    std::array<uint8, 68> expected = before;
    expected[4 + 3 * 2] ^= 0x80 >> 5;
    EXPECT_EQ(expected, after) << "only the cell under the click changed";
}

TEST_P(InterfaceScaleTest, TextIsScaleTimesAsWideWithinAPixelAGlyph)
{
    const int32 s = GetParam();
    std::vector<DrawnText> one;
    {
        ScaledProgram program(1);
        ASSERT_NE(nullptr, program.document);
        one = Texts();
    }
    {
        std::lock_guard<std::mutex> guard(gTextLock);
        gTexts.clear();
    }
    ScaledProgram program(s);
    ASSERT_NE(nullptr, program.document);
    const std::vector<DrawnText> scaled = Texts();
    int32 compared = 0;
    for (const std::string& name : kNames) {
        auto find = [&](const std::vector<DrawnText>& texts) {
            return std::find_if(texts.begin(), texts.end(),
                                [&](const DrawnText& each) { return each.text == name; });
        };
        const auto small = find(one);
        const auto large = find(scaled);
        ASSERT_NE(one.end(), small) << name;
        ASSERT_NE(scaled.end(), large) << name;
        EXPECT_EQ(1, small->scale);
        EXPECT_EQ(s, large->scale);
        const int32 width = small->pixels.right - small->pixels.left + 1;
        const int32 height = small->pixels.bottom - small->pixels.top + 1;
        const int32 glyphs = int32(name.size());
        // Each glyph may land a unit off its place at scale 1, so s pixels.
        EXPECT_NEAR(width * s, large->pixels.right - large->pixels.left + 1, glyphs * s) << name;
        EXPECT_NEAR(height * s, large->pixels.bottom - large->pixels.top + 1, 2 * s) << name;
        // The text starts where it starts at scale 1, scaled.
        EXPECT_NEAR(small->pixels.left * s, large->pixels.left, s) << name;
        compared++;
    }
    EXPECT_EQ(3, compared);
}

TEST_P(InterfaceScaleTest, TestShowsTheCursorAtTheSizeChosenBesideIt)
{
    const int32 s = GetParam();
    ScaledProgram program(s);
    ASSERT_NE(nullptr, program.document);
    CursorEditWin* editor = program.OpenEditor(0);
    ASSERT_NE(nullptr, editor);
    editor->Lock();
    const std::array<uint8, 68> drawn = editor_test::BlockOf(editor->Image(), editor->Mask());
    BButton* size = editor->EditView()->SizeButton();
    EXPECT_EQ(s, editor->EditView()->TestSize()) << "at first the desktop's size";
    EXPECT_EQ("Size: " + std::to_string(s) + "x", std::string(size->Label()));
    editor->Unlock();

    auto expectPointer = [&](int32 magnified, const std::array<uint8, 68>& block) {
        const PointerImage shown = program.runner.ShownPointer();
        EXPECT_EQ(16 * magnified, shown.width);
        EXPECT_EQ(16 * magnified, shown.height);
        EXPECT_EQ(block[3] * magnified, shown.hotX);
        EXPECT_EQ(block[2] * magnified, shown.hotY);
        // Each pixel is a block of the same colour, the block's own.
        int32 wrong = 0;
        for (int32 y = 0; y < shown.height; y++) {
            for (int32 x = 0; x < shown.width; x++) {
                const int32 row = y / magnified, column = x / magnified;
                const uint8 bit = uint8(0x80 >> (column % 8));
                const bool mask = (block[36 + row * 2 + column / 8] & bit) != 0;
                const bool black = mask && (block[4 + row * 2 + column / 8] & bit) != 0;
                wrong += shown.Shows(x, y) != mask || shown.IsBlack(x, y) != black;
            }
        }
        EXPECT_EQ(0, wrong);
    };

    program.runner.Click(program.runner.FindView(editor, "test"), BPoint(4, 4));
    ASSERT_TRUE(program.runner.WaitIdle());
    EXPECT_EQ(drawn, program.runner.Pointer());
    {
        SCOPED_TRACE("Test at the desktop's size");
        expectPointer(s, drawn);
    }

    // "Size" steps to the next size and the pointer follows at once.
    program.runner.Click(program.runner.FindView(editor, "test_size"), BPoint(10, 8));
    ASSERT_TRUE(program.runner.WaitIdle());
    const int32 next = s % std::max(3, s) + 1;
    editor->Lock();
    EXPECT_EQ(next, editor->EditView()->TestSize());
    EXPECT_EQ("Size: " + std::to_string(next) + "x", std::string(size->Label()));
    editor->Unlock();
    {
        SCOPED_TRACE("Test at the next size");
        expectPointer(next, drawn);
    }

    // Off, the hand comes back at the interface scale.
    program.runner.Click(program.runner.FindView(editor, "test"), BPoint(4, 4));
    ASSERT_TRUE(program.runner.WaitIdle());
    EXPECT_EQ(editor_test::Block(B_HAND_CURSOR), program.runner.Pointer());
    {
        SCOPED_TRACE("the hand");
        expectPointer(s, editor_test::Block(B_HAND_CURSOR));
    }
}

// Every shown window takes s times the pixels of its frame, at s times its place.
void ExpectScaled(AppRunner& runner, BWindow* window, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_NE(nullptr, window);
    const int32 s = runner.Scale();
    ASSERT_TRUE(AppRunner::LockIfListed(window));
    const BRect frame = window->Frame();
    window->Unlock();
    const HeadlessBackend::WindowState state = runner.NativeState(window);
    EXPECT_TRUE(state.shown);
    EXPECT_EQ(int32(frame.Width() + 1) * s, state.setup.width);
    EXPECT_EQ(int32(frame.Height() + 1) * s, state.setup.height);
    EXPECT_EQ(int32(frame.left) * s, state.setup.x);
    EXPECT_EQ(int32(frame.top) * s, state.setup.y);
}

TEST_P(InterfaceScaleTest, MenusTheFilePanelAndTheAboutBoxAreScaledAndTakeScaledClicks)
{
    ScaledProgram program(GetParam());
    ASSERT_NE(nullptr, program.document);
    AppRunner& runner = program.runner;
    // The middle of a menu item (a bar's in its window, an open menu's in its popup), as the
    // last pixel of that unit on the screen.
    auto middle = [&](const char* label) {
        program.document->Lock();
        const BRect frame = program.document->KeyMenuBar()->FindItem(label)->Frame();
        program.document->Unlock();
        return program.LastPixelOf(BPoint(float(int32((frame.left + frame.right) / 2)),
                                          float(int32((frame.top + frame.bottom) / 2))));
    };
    auto popup = [&](const char* title) {
        BWindow* found = nullptr;
        AppRunner::WaitFor([&] {
            found = runner.FindWindow(title);
            return found != nullptr && runner.NativeState(found).shown;
        });
        return found;
    };

    const BPoint file = middle("File");
    runner.ClickPixel(program.document, int32(file.x), int32(file.y));
    ASSERT_TRUE(runner.WaitIdle());
    BWindow* menu = popup("File");
    ExpectScaled(runner, menu, "the File menu");
    const BPoint open = middle("Open...");
    runner.ClickPixel(menu, int32(open.x), int32(open.y));
    ASSERT_TRUE(
        AppRunner::WaitFor([&] { return app_test::CountPanels(runner, B_OPEN_PANEL, true) == 1; }));
    ASSERT_TRUE(runner.WaitIdle());
    BWindow* panel = nullptr;
    for (BWindow* window : AppRunner::ListedWindows()) {
        if (dynamic_cast<FilePanelWindow*>(window) != nullptr && runner.NativeState(window).shown)
            panel = window;
    }
    ExpectScaled(runner, panel, "the open panel");
    runner.PressKey(panel, kKeyEscape);
    ASSERT_TRUE(
        AppRunner::WaitFor([&] { return app_test::CountPanels(runner, B_OPEN_PANEL, true) == 0; }));

    // The about box, from the first item of the application's menu.
    program.document->Lock();
    BMenuItem* icon = program.document->KeyMenuBar()->ItemAt(0);
    const std::string iconTitle = icon->Label();
    const std::string aboutLabel = icon->Submenu()->ItemAt(0)->Label();
    program.document->Unlock();
    const BPoint iconPoint = middle(iconTitle.c_str());
    runner.ClickPixel(program.document, int32(iconPoint.x), int32(iconPoint.y));
    ASSERT_TRUE(runner.WaitIdle());
    menu = popup(iconTitle.c_str());
    ExpectScaled(runner, menu, "the application's menu");
    const BPoint about = middle(aboutLabel.c_str());
    runner.ClickPixel(menu, int32(about.x), int32(about.y));
    BWindow* box = popup(aboutLabel.substr(0, aboutLabel.size() - 3).c_str());
    ASSERT_TRUE(runner.WaitIdle());
    ExpectScaled(runner, box, "the about box");
}

INSTANTIATE_TEST_SUITE_P(Scales, InterfaceScaleTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int32>& info) {
                             return "Scale" + std::to_string(info.param);
                         });

// The screen at a scale, block by block, against the screen at 1: every unit that no text
// touches is a block of the very pixel that scale 1 shows there.
class InterfaceScaleScreenTest : public InterfaceScaleTest
{
};

TEST_P(InterfaceScaleScreenTest, TheScreenIsTheScreenAtOneWithEveryPixelMagnifiedTextAside)
{
    const int32 s = GetParam();
    auto run = [&](int32 scale, WindowShot& list, WindowShot& edit, std::vector<DrawnText>& texts) {
        {
            std::lock_guard<std::mutex> guard(gTextLock);
            gTexts.clear();
        }
        ScaledProgram program(scale);
        ASSERT_NE(nullptr, program.document);
        CursorEditWin* editor = program.OpenEditor(1);
        ASSERT_NE(nullptr, editor);
        ASSERT_TRUE(program.runner.WaitIdle());
        list = Photograph(program.runner, program.document);
        edit = Photograph(program.runner, editor);
        texts = Texts();
        program.runner.Dump(
            editor, (std::to_string(getpid()) + "-" + std::to_string(scale) + ".png").c_str());
        if (scale == 2) {
            program.runner.Dump(program.document, "scale-2x-document.png");
            program.runner.Dump(editor, "scale-2x-edit.png");
        }
    };
    WindowShot oneList, oneEdit, bigList, bigEdit;
    std::vector<DrawnText> oneTexts, bigTexts;
    ASSERT_NO_FATAL_FAILURE(run(1, oneList, oneEdit, oneTexts));
    ASSERT_NO_FATAL_FAILURE(run(s, bigList, bigEdit, bigTexts));

    for (const auto& pair :
         {std::make_pair(&oneList, &bigList), std::make_pair(&oneEdit, &bigEdit)}) {
        const WindowShot& one = *pair.first;
        const WindowShot& big = *pair.second;
        ASSERT_EQ(one.state.setup.width * s, big.state.setup.width);
        ASSERT_EQ(one.state.setup.height * s, big.state.setup.height);
        const int32 width = one.state.setup.width;
        const int32 height = one.state.setup.height;
        // The units that any text touched, at either scale, a unit around for anti-aliasing.
        std::vector<bool> text(size_t(width) * size_t(height), false);
        for (const std::vector<DrawnText>* texts : {&oneTexts, &bigTexts}) {
            for (const DrawnText& each : *texts) {
                const int32 k = each.scale;
                for (int32 y = each.pixels.top / k - 1; y <= each.pixels.bottom / k + 1; y++) {
                    for (int32 x = each.pixels.left / k - 1; x <= each.pixels.right / k + 1; x++) {
                        if (x >= 0 && y >= 0 && x < width && y < height)
                            text[size_t(y) * size_t(width) + size_t(x)] = true;
                    }
                }
            }
        }
        int32 compared = 0, differing = 0;
        std::string first;
        for (int32 y = 0; y < height; y++) {
            for (int32 x = 0; x < width; x++) {
                if (text[size_t(y) * size_t(width) + size_t(x)])
                    continue;
                compared++;
                bool same = true;
                for (int32 dy = 0; dy < s; dy++) {
                    for (int32 dx = 0; dx < s; dx++)
                        same = same && big.At(x * s + dx, y * s + dy) == one.At(x, y);
                }
                if (!same && differing++ == 0)
                    first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
        EXPECT_EQ(0, differing) << "first at unit " << first;
        // Text covers a part of each window only: most of it is compared.
        EXPECT_GT(compared, width * height / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, InterfaceScaleScreenTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int32>& info) {
                             return "Scale" + std::to_string(info.param);
                         });

} // namespace
