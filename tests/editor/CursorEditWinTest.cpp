// The cursor edit window as its user meets it: the name entry, the copy and clear buttons, the
// hot-spot option, testing the cursor as the pointer, the pointer over the editors, closing,
// and the platform's cursors that a refused name can load.
#include "editor/CursorEditWin.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>

#include "colors/ColorConstants.h"
#include "editor/BitmapEditView.h"
#include "editor/CursorEditView.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BControl.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using editor_test::Argb;
using editor_test::Block;
using editor_test::BlockOf;

// TakeBackApp::MessageReceived raises this count while a test body polls it, hence the atomic. It
// outlives each fixture, so SetUp sets it back to 0.
std::atomic<int> sTakeBacks{0};

// Stands in for the cursor application: it only counts the take-back requests.
class TakeBackApp : public BApplication
{
public:
    TakeBackApp() : BApplication("application/x-vnd.test-cursor-edit") {}
    void MessageReceived(BMessage* message) override
    {
        // The request is counted but not answered, so the window stays open and a test can press
        // its close box again. Other messages go to the base class, which the application still
        // needs to run.
        if (message->what == CursorEditWin::kEditClosed)
            sTakeBacks++;
        else
            BApplication::MessageReceived(message);
    }
};

// An editor-shaped plane holding the block's image (or, from offset 36, its mask) bits.
BitRegion PlaneOf(const unsigned char* block, short offset, bool image)
{
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    plane.ShowGrid(true);
    plane.IsCursor(image);
    // The block's first four bytes hold its header, hot spot included. Only the image plane
    // carries a hot spot, so a mask plane is filled from its bits alone.
    if (image)
        plane.FillHeaderFromCursor(block);
    // Each plane takes 32 bytes, two for each of 16 rows: the image starts at offset 4 and the
    // mask at 4 + 32 = 36.
    plane.FillFromCursor(offset, block);
    return plane;
}

class CursorEditWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sTakeBacks = 0;
        // The application has to exist before the window is made, since a BWindow relies on a
        // BApplication.
        runner.Start([] { return new TakeBackApp; });
        window = new CursorEditWin();
        window->Run();
        window->Lock();
        window->Show();
        view = window->EditView();
        window->Unlock();
        // The first drawing has to be over before a test reads pixels. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(runner.WaitIdle());
    }

    void TearDown() override
    {
        // Quit() must be called with the window locked and destroys it, so no Unlock() follows.
        // The pointer is still null if SetUp stopped before making the window.
        if (window != nullptr && window->Lock())
            window->Quit();
    }

    // The centre of a cell of the image editor, in the window.
    static BPoint ImageCell(int row, int column)
    {
        // The image editor's left top is at (5, 55) in the window and each cell is 8 pixels wide
        // and high; adding 4 reaches the middle. Cell (row 3, column 5) gives x = 5 + 40 + 4 = 49
        // and y = 55 + 24 + 4 = 83.
        return BPoint(5 + 8 * float(column) + 4, 55 + 8 * float(row) + 4);
    }
    // The mask editor has the same cells 158 pixels further right: its cell (0, 0) is centred on
    // (167, 59).
    static BPoint MaskCell(int row, int column) { return ImageCell(row, column) + BPoint(158, 0); }

    // Clicks near the left top corner of the named view, in that view's own coordinates, and waits
    // until the click is handled. A missing view is a fatal failure, but it leaves only this
    // helper: the calling test goes on.
    void ClickView(const char* name)
    {
        BView* control = runner.FindView(window, name);
        ASSERT_NE(nullptr, control) << name;
        runner.Click(control, BPoint(4, 4));
        ASSERT_TRUE(runner.WaitIdle());
    }

    // A name that is not found, or a view that is not a BControl, counts as disabled. An
    // expectation of false therefore does not prove that the control exists.
    bool Enabled(const char* name)
    {
        BControl* control = dynamic_cast<BControl*>(runner.FindView(window, name));
        window->Lock();
        const bool enabled = control != nullptr && control->IsEnabled();
        window->Unlock();
        return enabled;
    }

    // A view that is not found counts as not hidden, so only a true result proves that the name
    // exists.
    bool Hidden(const char* name)
    {
        BView* found = runner.FindView(window, name);
        window->Lock();
        const bool hidden = found != nullptr && found->IsHidden();
        window->Unlock();
        return hidden;
    }

    // The plane is copied under the lock, so a test can examine it at leisure while the window
    // goes on handling events. Later drawing does not show in the copy: call again after each
    // change.
    BitRegion Image()
    {
        window->Lock();
        BitRegion plane(window->Image());
        window->Unlock();
        return plane;
    }

    BitRegion Mask()
    {
        window->Lock();
        BitRegion plane(window->Mask());
        window->Unlock();
        return plane;
    }

    bool ShowsPixel(BPoint where, uint32 argb)
    {
        return editor_test::ShowsPixel(runner, window, where, argb);
    }

    AppRunner runner;
    CursorEditWin* window = nullptr;
    CursorEditView* view = nullptr;
};

TEST_F(CursorEditWinTest, TheNameEntryRefusesTheThirtyFirstCharacter)
{
    // The click gives the entry the focus, which the typed characters follow.
    ClickView("name");
    // 26 letters and 5 digits make 31 characters; the last one, '4', must be dropped, which leaves
    // 30.
    runner.Type(window, "abcdefghijklmnopqrstuvwxyz01234");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_STREQ("abcdefghijklmnopqrstuvwxyz0123", window->Name());
}

TEST_F(CursorEditWinTest, CopyGivesTheMaskTheImagesCellsAndClearWhitensOnePlane)
{
    // The planes come from two different cursors, so that the pencil's image bits can turn up in
    // the mask only through the copy button.
    window->Image(PlaneOf(PencilCursor.Data(), 4, true));
    window->Mask(PlaneOf(HotSpotCursor.Data(), 36, false));
    const BPoint hotSpot = Image().HotSpot();
    // With a hot spot at (0, 0) the later checks could not tell one that was kept from one that
    // was reset.
    ASSERT_NE(BPoint(0, 0), hotSpot);

    ClickView("copy");
    // The mask's bits are the image's, the image keeps its hot spot, the mask has none.
    const std::array<uint8, 68> copied = BlockOf(Image(), Mask());
    // Equal planes alone would also result if both had been wiped, so the image is compared with
    // the pencil's own bits as well.
    EXPECT_EQ(0, memcmp(copied.data() + 4, copied.data() + 36, 32));
    EXPECT_EQ(0, memcmp(copied.data() + 4, PencilCursor.Data() + 4, 32));
    EXPECT_EQ(hotSpot, Image().HotSpot());
    EXPECT_FALSE(Mask().IsCursor());

    ClickView("image_clear");
    std::array<uint8, 68> cleared = BlockOf(Image(), Mask());
    const std::array<uint8, 32> white{};
    // A white cell is a 0 bit, so a cleared plane is 32 zero bytes.
    EXPECT_EQ(0, memcmp(cleared.data() + 4, white.data(), 32));
    EXPECT_EQ(0, memcmp(cleared.data() + 36, PencilCursor.Data() + 4, 32)) << "the mask stays";
    EXPECT_EQ(hotSpot, Image().HotSpot()) << "clearing keeps the hot spot";

    ClickView("mask_clear");
    cleared = BlockOf(Image(), Mask());
    EXPECT_EQ(0, memcmp(cleared.data() + 36, white.data(), 32));
}

// The pixels of the keyboard-focus colour inside a button (its frame, in the window).
int FocusPixels(AppRunner& runner, BWindow* window, BView* button)
{
    window->Lock();
    const BRect bounds = button->Bounds();
    window->Unlock();
    // The bounds are in the button's coordinates but the pixels are read in the window's, so the
    // corner is converted once and the loops count from it.
    const BPoint leftTop = runner.InWindow(button, bounds.LeftTop());
    int count = 0;
    // A BRect's height and width are differences of coordinates, one less than the number of
    // pixels: from 0 to 9 the height is 9 but there are 10 rows. Hence the <= in both loops.
    for (int32 y = 0; y <= int32(bounds.Height()); y++) {
        for (int32 x = 0; x <= int32(bounds.Width()); x++) {
            if (runner.Pixel(window, int32(leftTop.x) + x, int32(leftTop.y) + y) == 0xff0060c8u)
                count++;
        }
    }
    return count;
}

TEST_F(CursorEditWinTest, TabShowsTheFocusOnTheSmallButtons)
{
    const char* const buttons[] = {"copy", "image_clear", "mask_clear"};
    // No button may show the mark beforehand, or the counts below would say nothing about Tab.
    for (const char* name : buttons)
        ASSERT_EQ(0, FocusPixels(runner, window, runner.FindView(window, name))) << name;

    // Tab walks the window's controls; each small button that it reaches shows the mark, and
    // only that one.
    int reached = 0;
    // The limit of 12 steps ends the loop even if Tab never reaches one of the buttons; the count
    // after the loop then fails the test.
    for (int step = 0; step < 12 && reached < 3; step++) {
        runner.PressKey(window, kKeyTab);
        ASSERT_TRUE(runner.WaitIdle());
        window->Lock();
        BView* focus = window->CurrentFocus();
        // The name is copied while the lock is held. Without a focused view it is empty and
        // matches no button, so all three must then be free of the mark.
        const std::string focused = focus != nullptr ? focus->Name() : "";
        window->Unlock();
        for (const char* name : buttons) {
            const int pixels = FocusPixels(runner, window, runner.FindView(window, name));
            if (focused == name) {
                // A few pixels are enough: the exact shape of the mark is left open.
                EXPECT_GE(pixels, 3) << name;
                reached++;
            } else {
                EXPECT_EQ(0, pixels) << name << " while the focus is on " << focused;
            }
        }
    }
    EXPECT_EQ(3, reached);
}

TEST_F(CursorEditWinTest, EditHotSpotHidesTheMaskAndItsButtonsAndPicksTheHotSpot)
{
    // The mask gets some black cells, so that the later comparison would notice if hiding it or
    // showing it again lost them.
    window->Mask(PlaneOf(PencilCursor.Data(), 36, false));
    const std::array<uint8, 68> before = BlockOf(Image(), Mask());

    ClickView("hotspot");
    EXPECT_TRUE(Hidden("mask"));
    // Both buttons that write to the mask are off while it is hidden; clearing the image stays
    // possible because the image is still in view.
    EXPECT_FALSE(Enabled("copy"));
    EXPECT_FALSE(Enabled("mask_clear"));
    EXPECT_TRUE(Enabled("image_clear"));
    runner.Click(window, ImageCell(3, 5));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(BPoint(5, 3), Image().HotSpot());
    // The marker runs along the grid lines around the cell. Cell (3, 5) begins 40 pixels across
    // and 24 down, so this point is on its left line, halfway down: 24 + 4 = 28.
    EXPECT_TRUE(ShowsPixel(BPoint(5 + 40, 55 + 28), Argb(red_color)));

    ClickView("hotspot");
    EXPECT_FALSE(Hidden("mask"));
    EXPECT_TRUE(Enabled("copy"));
    EXPECT_TRUE(Enabled("mask_clear"));
    const std::array<uint8, 68> after = BlockOf(Image(), Mask());
    // The 64 bytes from offset 4 are the cells of both planes. The header is left out because the
    // hot spot in it has moved to (5, 3).
    EXPECT_EQ(0, memcmp(before.data() + 4, after.data() + 4, 64)) << "no cell changed";
    // Painting again, not picking.
    runner.Click(window, ImageCell(1, 1));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(Image().GetColor(1, 1) == black_color);
    EXPECT_EQ(BPoint(5, 3), Image().HotSpot());
}

TEST_F(CursorEditWinTest, TestPutsTheCursorAsDrawnOnThePointerAndShowsTheSwatches)
{
    const BPoint whiteSwatch(125, 205);
    const BPoint blueSwatch(166, 205);
    const uint32 panel = Argb(grey_color);
    EXPECT_TRUE(ShowsPixel(whiteSwatch, panel));

    // Three single cells, chosen so that their bits can be worked out by hand: one in the image
    // alone and one at the same place in both planes.
    runner.Click(window, ImageCell(0, 0));
    runner.Click(window, ImageCell(4, 7));
    runner.Click(window, MaskCell(4, 7));
    ASSERT_TRUE(runner.WaitIdle());
    ClickView("test");
    const std::array<uint8, 68> drawn = BlockOf(Image(), Mask());
    EXPECT_EQ(16, drawn[0]);
    EXPECT_EQ(0x80, drawn[4]) << "cell (0, 0) is the first bit";
    // Row 4 starts 4 * 2 = 8 bytes into the plane, and column 7 is the lowest bit of that row's
    // first byte: 0x01 in byte 12 for the image and in byte 44 for the mask.
    EXPECT_EQ(0x01, drawn[4 + 2 * 4]) << "cell (4, 7)";
    EXPECT_EQ(0x01, drawn[36 + 2 * 4]);
    // All 68 bytes must agree, so the header with the hot spot has to reach the pointer too.
    EXPECT_EQ(drawn, runner.Pointer());
    EXPECT_TRUE(ShowsPixel(whiteSwatch, 0xffffffff));
    EXPECT_TRUE(ShowsPixel(blueSwatch, Argb(dark_blue_color)));
    EXPECT_TRUE(ShowsPixel(BPoint(105, 205), Argb(dark_blue_color))) << "the white one's outline";

    // Over an editor the pointer is the cursor under test, not the pencil.
    runner.MouseMove(window, ImageCell(10, 10));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(drawn, runner.Pointer());
    // Drawing more reaches the pointer when it comes back to the window's panel.
    runner.Click(window, ImageCell(10, 10));
    runner.MouseMove(window, BPoint(150, 215));
    ASSERT_TRUE(runner.WaitIdle());
    const std::array<uint8, 68> redrawn = BlockOf(Image(), Mask());
    // If the click had changed nothing, the pointer would match even without being updated.
    EXPECT_NE(drawn, redrawn);
    EXPECT_EQ(redrawn, runner.Pointer());

    ClickView("test");
    // The pointer still rests on the check box, outside both editors, so the hand has to come back
    // without any move of the mouse.
    EXPECT_EQ(Block(B_HAND_CURSOR), runner.Pointer());
    EXPECT_TRUE(ShowsPixel(whiteSwatch, panel));
    EXPECT_TRUE(ShowsPixel(blueSwatch, panel));
    runner.MouseMove(window, ImageCell(2, 2));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(PencilCursor.Data()), runner.Pointer());
}

TEST_F(CursorEditWinTest, ThePointerIsThePencilOverTheEditorsTheCrossWhenPickingAndTheHandOff)
{
    struct Step
    {
        const char* where;
        BPoint point;
        const unsigned char* pointer;
    };
    // The steps alternate between an editor and the panel, so each move enters or leaves an editor
    // and has to change the pointer.
    const Step painting[] = {{"image", ImageCell(8, 8), PencilCursor.Data()},
                             {"panel", BPoint(150, 215), B_HAND_CURSOR},
                             {"mask", MaskCell(8, 8), PencilCursor.Data()},
                             {"panel again", BPoint(150, 30), B_HAND_CURSOR}};
    for (const Step& step : painting) {
        runner.MouseMove(window, step.point);
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(Block(step.pointer), runner.Pointer()) << step.where;
    }
    ClickView("hotspot");
    runner.MouseMove(window, ImageCell(8, 8));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(HotSpotCursor.Data()), runner.Pointer());
    runner.MouseLeave(window);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(B_HAND_CURSOR), runner.Pointer());
}

TEST_F(CursorEditWinTest, WhileEditHotSpotIsOnThePointerOverTheImageIsTheCross)
{
    runner.Click(window, ImageCell(2, 3));
    ASSERT_TRUE(runner.WaitIdle());
    // None of the steps below clicks in an editor, so this picture of the cursor stays valid for
    // the whole table.
    const std::array<uint8, 68> drawn = BlockOf(Image(), Mask());
    const std::array<uint8, 68> cross = Block(HotSpotCursor.Data());
    const std::array<uint8, 68> pencil = Block(PencilCursor.Data());
    enum Action
    {
        kClick,
        // A space for the focused check box, with the pointer resting over the image.
        kSpaceOverImage,
    };
    struct Step
    {
        const char* what;
        Action action;
        const char* box;
        std::array<uint8, 68> overImage;
    };
    // The steps build on each other, since each one flips a single check box: their order matters.
    // The cross wins whenever "hotspot" is on; with it off, the image shows the drawn cursor if
    // "test" is on and the pencil if not.
    const Step steps[] = {
        {"Edit Hot Spot on", kClick, "hotspot", cross},
        {"Test on", kClick, "test", cross},
        {"Test off", kClick, "test", cross},
        {"Test on from the keyboard", kSpaceOverImage, "test", cross},
        {"Test off from the keyboard", kSpaceOverImage, "test", cross},
        {"Edit Hot Spot off", kClick, "hotspot", pencil},
        {"Test on again", kClick, "test", drawn},
        {"Edit Hot Spot on under Test", kClick, "hotspot", cross},
        {"Edit Hot Spot off under Test", kClick, "hotspot", drawn},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.action == kClick) {
            ClickView(step.box);
            // The click has left the pointer on the check box, so it must return to the image
            // before it is compared.
            runner.MouseMove(window, ImageCell(8, 8));
        } else {
            // The pointer comes to rest over the image first, so the change has to reach it
            // without a mouse event. The space goes to the focused view, which is the "test" box
            // clicked in the step before; the step's box name is not used here.
            runner.MouseMove(window, ImageCell(8, 8));
            ASSERT_TRUE(runner.WaitIdle());
            runner.Type(window, " ");
        }
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(step.overImage, runner.Pointer());
    }
    // Clicks in the image still pick the hot spot while the cross shows.
    ClickView("hotspot");
    // Cells are given as row and column but the hot spot as x and y, so row 6, column 9 becomes
    // (9, 6).
    runner.Click(window, ImageCell(6, 9));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(cross, runner.Pointer());
    EXPECT_EQ(BPoint(9, 6), Image().HotSpot());
}

TEST_F(CursorEditWinTest, ClosingEndsTheTestAndAsksTheApplicationOnce)
{
    runner.Click(window, ImageCell(2, 2));
    ClickView("test");
    // The test must really have been running, or the hand seen after closing would prove nothing.
    ASSERT_NE(Block(B_HAND_CURSOR), runner.Pointer());

    runner.CloseBox(window);
    // The request travels from the window to the application, so the test waits for the count
    // itself.
    ASSERT_TRUE(AppRunner::WaitFor([] { return sTakeBacks == 1; }));
    // A second click before the application has answered asks nothing more.
    runner.CloseBox(window);
    // No second request is expected, so there is no count to wait for: once everything is idle,
    // the count must still be 1.
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(1, sTakeBacks.load());
    EXPECT_EQ(Block(B_HAND_CURSOR), runner.Pointer());
    window->Lock();
    EXPECT_EQ(0, view->TestBox()->Value());
    EXPECT_FALSE(window->IsHidden()) << "the window stays until the application closes it";
    window->Unlock();
    EXPECT_TRUE(ShowsPixel(BPoint(125, 205), Argb(grey_color)));
    // The editors have their pencil back.
    runner.MouseMove(window, ImageCell(9, 9));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Block(PencilCursor.Data()), runner.Pointer());

    // Once the application has refused the name (it focuses the entry), closing asks again.
    window->MakeNameFocus();
    runner.CloseBox(window);
    ASSERT_TRUE(AppRunner::WaitFor([] { return sTakeBacks == 2; }));
}

TEST_F(CursorEditWinTest, TheNamesHandAndIbeamLoadThePlatformsCursors)
{
    struct Case
    {
        const char* name;
        const unsigned char* block;
    };
    // Names are matched with their case: "hand" is no platform cursor, and its null block means
    // that the planes must stay as they were.
    const Case cases[] = {{"HAND", B_HAND_CURSOR}, {"IBEAM", B_I_BEAM_CURSOR}, {"hand", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both planes are set back to the pencil in each round, so that a cursor loaded for one
        // name cannot pass for the result of the next.
        window->Image(PlaneOf(PencilCursor.Data(), 4, true));
        window->Mask(PlaneOf(PencilCursor.Data(), 36, false));
        const std::array<uint8, 68> before = BlockOf(Image(), Mask());
        window->Name(c.name);
        // Focusing the entry is how the application answers a name it refuses, so together with
        // the line before it this plays a refusal.
        window->MakeNameFocus();
        ASSERT_TRUE(runner.WaitIdle());
        const std::array<uint8, 68> after = BlockOf(Image(), Mask());
        EXPECT_EQ(c.block != nullptr ? Block(c.block) : before, after);
        window->Lock();
        // The entry must have the focus whether or not a cursor was loaded, so that the user can
        // type another name.
        EXPECT_TRUE(runner.FindView(window, "name")->IsFocus());
        window->Unlock();
    }
}

} // namespace
