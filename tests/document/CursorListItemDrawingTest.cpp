// Drawing a cursor's row of the document list: the preview, the name and the selection band.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "MakeItem.h"
#include "colors/ColorConstants.h"
#include "document/CursorListItem.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/interface/BView.h"
#include "platform/testing/BitmapCanvas.h"
#include "platform/testing/DumpPng.h"

namespace {

bool ImageBit(const unsigned char* block, int32 row, int32 column)
{
    return (block[4 + row * 2 + column / 8] & (0x80 >> (column % 8))) != 0;
}

// The preview's pixels at (left + 1, bottom - 15) are the image: black where a bit is set,
// white elsewhere (the list draws with B_OP_COPY).
void ExpectPreview(const BitmapCanvas& canvas, const unsigned char* block, const BRect& frame)
{
    for (int32 row = 0; row < 16; row++) {
        for (int32 column = 0; column < 16; column++) {
            const rgb_color expected = ImageBit(block, row, column) ? black_color : white_color;
            ASSERT_TRUE(same_rgb(
                canvas.Pixel(int32(frame.left) + 1 + column, int32(frame.bottom) - 15 + row),
                expected))
                << row << ", " << column;
        }
    }
}

} // namespace

TEST(CursorListItemDrawingTest, TheRowShowsThePreviewAndTheNameAtItsBaseline)
{
    const std::unique_ptr<CursorListItem> item = make_item("Pencil", PencilCursor.Data());
    const rgb_color background = make_color(250, 250, 250);
    BitmapCanvas canvas(120, 40, background);
    BView* list = canvas.View();
    list->SetViewColor(white_color);
    const BRect frame(0, 20, 119, 37);
    item->DrawItem(list, frame, true);

    ExpectPreview(canvas, PencilCursor.Data(), frame);
    // The band from x = 18 is the list's view colour; the columns left of it keep what was
    // there, around the preview.
    EXPECT_TRUE(canvas.AllAre(background, 0, 20, 0, 37));
    EXPECT_TRUE(canvas.AllAre(background, 17, 20, 17, 37));
    EXPECT_TRUE(canvas.AllAre(background, 0, 20, 17, 21));
    EXPECT_TRUE(canvas.AllAre(background, 0, 0, 119, 19));

    // The name is exactly what DrawString gives at (left + 21, bottom - 3) on the band.
    BitmapCanvas expected(120, 40, white_color);
    expected.View()->DrawString("Pencil", BPoint(21, 34));
    for (int32 y = 20; y <= 37; y++) {
        for (int32 x = 18; x < 120; x++)
            ASSERT_TRUE(same_rgb(canvas.Pixel(x, y), expected.Pixel(x, y))) << x << ", " << y;
    }
    const BRect ink = expected.BoundsOfOther(white_color);
    EXPECT_GE(ink.left, 21);
    EXPECT_LE(ink.right, 21 + list->StringWidth("Pencil"));
}

TEST(CursorListItemDrawingTest, ASelectedRowHasAGreyBandAndTheSamePreview)
{
    const std::unique_ptr<CursorListItem> item = make_item("Wheel", Spinwheel0.Data());
    const BRect frame(0, 0, 99, 17);
    BitmapCanvas plain(100, 18, white_color);
    item->DrawItem(plain.View(), frame);
    item->Select();
    BitmapCanvas selected(100, 18, white_color);
    item->DrawItem(selected.View(), frame);

    ExpectPreview(selected, Spinwheel0.Data(), frame);
    for (int32 y = 0; y <= 17; y++) {
        for (int32 x = 0; x < 18; x++)
            ASSERT_TRUE(same_rgb(selected.Pixel(x, y), plain.Pixel(x, y))) << x << ", " << y;
    }
    // Grey from x = 18 to the right edge over the full height, with the name on it.
    BitmapCanvas expected(100, 18, grey_color);
    expected.View()->DrawString("Wheel", BPoint(21, 14));
    for (int32 y = 0; y <= 17; y++) {
        for (int32 x = 18; x < 100; x++)
            ASSERT_TRUE(same_rgb(selected.Pixel(x, y), expected.Pixel(x, y))) << x << ", " << y;
    }
    EXPECT_TRUE(selected.AllAre(grey_color, 18, 0, 99, 0));
    EXPECT_TRUE(selected.AllAre(grey_color, 18, 15, 99, 17));
}

TEST(CursorListItemDrawingTest, AnItemDrawnBeforeItIsReadShowsAWhitePreview)
{
    CursorListItem item("Fresh");
    BitmapCanvas canvas(100, 18, make_color(10, 10, 10));
    item.DrawItem(canvas.View(), BRect(0, 0, 99, 17));
    EXPECT_TRUE(canvas.AllAre(white_color, 1, 2, 16, 17));
}
