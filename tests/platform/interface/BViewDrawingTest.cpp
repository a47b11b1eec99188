// Pixel tests of the drawing calls: each case draws into a small bitmap and compares the pixels
// it covered with a picture.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/interface/BBitmap.h"
#include "platform/interface/BView.h"
#include "platform/testing/BitmapCanvas.h"

namespace {

// White is also the colour a BitmapCanvas starts with when none is given, so these tests find ink
// by looking for pixels that differ from it.
const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255);

// One row of the table below: the name labels a failure, draw receives the canvas' view, and the
// result must match the picture exactly.
struct DrawCase
{
    const char* name;
    // The lambdas in the table each have their own type; std::function lets them share one array.
    std::function<void(BView*)> draw;
    // The 8 x 6 pixels at the canvas' left top: '#' black, '.' anything else.
    const char* picture;
};

} // namespace

TEST(BViewDrawingTest, PrimitivesCoverExactlyTheirPixels)
{
    // Rectangle edges are inclusive: (1, 1) to (3, 2) covers 3 x 2 pixels. Unless a case sets
    // colours, it draws in the view's default high colour, black. In a picture each row ends with
    // a newline, the last one included.
    const DrawCase cases[] = {
        {"FillRect of a whole-pixel rectangle paints both edges",
         [](BView* v) { v->FillRect(BRect(1, 1, 3, 2)); },
         "........\n.###....\n.###....\n........\n........\n........\n"},
        {"FillRect of one pixel", [](BView* v) { v->FillRect(BRect(4, 3, 4, 3)); },
         "........\n........\n........\n....#...\n........\n........\n"},
        {"FillRect of half-pixel edges takes the pixels whose centres it holds",
         [](BView* v) { v->FillRect(BRect(0.5f, 0.5f, 3.5f, 1.5f)); },
         "........\n.###....\n........\n........\n........\n........\n"},
        {"FillRect of an invalid rectangle paints nothing",
         [](BView* v) { v->FillRect(BRect(4, 4, 3, 3)); },
         "........\n........\n........\n........\n........\n........\n"},
        {"StrokeRect outlines on the rectangle's own edge pixels",
         [](BView* v) { v->StrokeRect(BRect(1, 1, 5, 4)); },
         "........\n.#####..\n.#...#..\n.#...#..\n.#####..\n........\n"},
        {"StrokeRect of a one-pixel rectangle", [](BView* v) { v->StrokeRect(BRect(2, 2, 2, 2)); },
         "........\n........\n..#.....\n........\n........\n........\n"},
        {"a horizontal line draws both end points",
         [](BView* v) { v->StrokeLine(BPoint(6, 1), BPoint(1, 1)); },
         "........\n.######.\n........\n........\n........\n........\n"},
        {"a vertical line", [](BView* v) { v->StrokeLine(BPoint(0, 0), BPoint(0, 5)); },
         "#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n"},
        {"a diagonal line", [](BView* v) { v->StrokeLine(BPoint(1, 1), BPoint(4, 4)); },
         "........\n.#......\n..#.....\n...#....\n....#...\n........\n"},
        {"a shallow line steps once halfway",
         [](BView* v) { v->StrokeLine(BPoint(0, 0), BPoint(5, 1)); },
         "###.....\n...###..\n........\n........\n........\n........\n"},
        {"a line far beyond the view is drawn where it crosses it",
         [](BView* v) { v->StrokeLine(BPoint(-1e6f, -1e6f), BPoint(1e6f, 1e6f)); },
         "#.......\n.#......\n..#.....\n...#....\n....#...\n.....#..\n"},
        {"a line from the pen, which then moves to its end",
         [](BView* v) {
             // The pen goes from (2, 0) to (2, 2) and on to (4, 2). The second line gives no
             // start, so it lands correctly only if the first one moved the pen.
             v->MovePenTo(2, 0);
             v->StrokeLine(BPoint(2, 2));
             v->StrokeLine(BPoint(4, 2));
         },
         "..#.....\n..#.....\n..###...\n........\n........\n........\n"},
        {"a line array draws every line",
         [](BView* v) {
             // The count matches the three AddLine calls that follow, and the lines touch at (3,
             // 0) to (3, 5) only through their end pixels.
             v->BeginLineArray(3);
             v->AddLine(BPoint(0, 0), BPoint(7, 0), kBlack);
             v->AddLine(BPoint(0, 5), BPoint(7, 5), kBlack);
             v->AddLine(BPoint(3, 1), BPoint(3, 4), kBlack);
             v->EndLineArray();
         },
         "########\n...#....\n...#....\n...#....\n...#....\n########\n"},
        {"lines added outside a line array are ignored",
         [](BView* v) {
             // With no BeginLineArray before them, both the added line and the unmatched end must
             // leave the canvas white.
             v->AddLine(BPoint(0, 0), BPoint(7, 0), kBlack);
             v->EndLineArray();
         },
         "........\n........\n........\n........\n........\n........\n"},
        {"drawing past the view's bounds is clipped",
         [](BView* v) { v->FillRect(BRect(-100, 4, 100, 1000)); },
         "........\n........\n........\n........\n########\n########\n"},
        {"B_SOLID_LOW fills in the low colour",
         [](BView* v) {
             // High is red, which the picture shows as '.', so any '#' must come from the low
             // colour.
             v->SetHighColor(kRed);
             v->SetLowColor(kBlack);
             v->FillRect(BRect(0, 0, 1, 1), B_SOLID_LOW);
         },
         "##......\n##......\n........\n........\n........\n........\n"},
        {"B_MIXED_COLORS alternates high and low",
         [](BView* v) {
             // High stays black. Pixels whose x + y is even take it, such as (0, 0) and (1, 1);
             // the others turn red and show as '.'.
             v->SetLowColor(kRed);
             v->FillRect(BRect(0, 0, 3, 1), B_MIXED_COLORS);
         },
         "#.#.....\n.#.#....\n........\n........\n........\n........\n"},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each case keeps pen, colours and pixels of one case out of the next.
        BitmapCanvas canvas(8, 6);
        c.draw(canvas.View());
        EXPECT_EQ(canvas.Picture(kBlack, 0, 0, 7, 5), c.picture);
    }
}

// Draws each line once in either direction and compares the pictures. The hard spots are ties:
// from (0, 0) to (2, 1) the line passes the middle between two pixels at x = 1, and rounding that
// depended on the direction would pick a different one each way.
TEST(BViewDrawingTest, ALineCoversTheSamePixelsEitherWayRound)
{
    const BPoint ends[][2] = {
        {BPoint(0, 0), BPoint(2, 1)}, {BPoint(1, 5), BPoint(6, 0)}, {BPoint(0, 1), BPoint(7, 4)},
        {BPoint(3, 0), BPoint(5, 5)}, {BPoint(7, 5), BPoint(0, 2)},
    };
    for (const auto& line : ends) {
        BitmapCanvas forward(8, 6), backward(8, 6);
        forward.View()->StrokeLine(line[0], line[1]);
        backward.View()->StrokeLine(line[1], line[0]);
        const std::string picture = forward.Picture(kBlack, 0, 0, 7, 5);
        EXPECT_EQ(backward.Picture(kBlack, 0, 0, 7, 5), picture);
        // One pixel for every step along the longer axis.
        const int32 steps =
            int32(std::max(std::abs(line[1].x - line[0].x), std::abs(line[1].y - line[0].y)));
        // From (0, 1) to (7, 4) the longer axis takes 7 steps, so 8 pixels. More would mean
        // doubled corners, fewer would mean gaps.
        EXPECT_EQ(forward.Count(kBlack), steps + 1) << picture;
    }
}

TEST(BViewDrawingTest, LinesOfALineArrayKeepTheirColours)
{
    BitmapCanvas canvas(4, 2);
    BView* view = canvas.View();
    // Black is the colour of neither line, so its appearing in a row would show that the view's
    // colour was used instead of the line's. It must also still be set afterwards.
    view->SetHighColor(kBlack);
    view->BeginLineArray(2);
    view->AddLine(BPoint(0, 0), BPoint(3, 0), kRed);
    view->AddLine(BPoint(0, 1), BPoint(3, 1), kBlue);
    view->EndLineArray();
    EXPECT_TRUE(canvas.AllAre(kRed, 0, 0, 3, 0));
    EXPECT_TRUE(canvas.AllAre(kBlue, 0, 1, 3, 1));
    EXPECT_TRUE(same_rgb(view->HighColor(), kBlack));
}

TEST(BViewDrawingTest, AChildDrawsInItsOwnCoordinatesInsideItsFrame)
{
    // A 6 x 4 child at (2, 1) of a parent at (1, 1) of the bitmap: its (0, 0) is the bitmap's
    // (3, 2), and nothing it draws leaves its frame.
    BView* parent = new BView(BRect(1, 1, 10, 8), "parent", B_FOLLOW_ALL, B_WILL_DRAW);
    // The canvas draws through the given parent instead of a view of its own, so the bitmap can be
    // larger than the view.
    BitmapCanvas canvas(12, 10, parent);
    BView* child = new BView(BRect(2, 1, 7, 4), "child", B_FOLLOW_ALL, B_WILL_DRAW);
    parent->AddChild(child);
    EXPECT_EQ(canvas.Bitmap().FindView("child"), child);

    // Child (0, 0) plus the child's offset (2, 1) plus the parent's (1, 1) gives (3, 2).
    child->FillRect(BRect(0, 0, 0, 0));
    EXPECT_TRUE(same_rgb(canvas.Pixel(3, 2), kBlack));
    // Far larger than the child on all sides, so the box that remains is the child's frame:
    // columns 3 to 8 and rows 2 to 5.
    child->FillRect(BRect(-50, -50, 50, 50));
    EXPECT_EQ(canvas.BoundsOfOther(kWhite), BRect(3, 2, 8, 5));

    // The parent draws around its child, never over it.
    canvas.Clear(kWhite);
    parent->SetHighColor(kRed);
    // The parent has 10 x 8 = 80 pixels and the child hides 24 of them, which leaves 56 red ones.
    // The child's area keeps the white from the Clear.
    parent->FillRect(parent->Bounds());
    EXPECT_TRUE(canvas.AllAre(kWhite, 3, 2, 8, 5));
    EXPECT_EQ(canvas.Count(kRed), 10 * 8 - 6 * 4);

    // Moving the child moves what it draws; removed, it draws nowhere.
    canvas.Clear(kWhite);
    // The new position is in the parent's coordinates, so the child's left top lands on (1, 1) of
    // the bitmap.
    child->MoveTo(BPoint(0, 0));
    child->FillRect(child->Bounds());
    EXPECT_EQ(canvas.BoundsOfOther(kWhite), BRect(1, 1, 6, 4));
    // The rest relies on the child being detached: it must draw nothing, and with no parent left
    // to delete it, the test has to.
    ASSERT_TRUE(child->RemoveSelf());
    canvas.Clear(kWhite);
    child->FillRect(child->Bounds());
    EXPECT_EQ(canvas.Count(kWhite), 12 * 10);
    delete child;
}

TEST(BViewDrawingTest, TextIsDrawnWhereItsMeasurementsSay)
{
    BitmapCanvas canvas(120, 40);
    BView* view = canvas.View();
    view->SetFontSize(12);
    font_height height;
    view->GetFontHeight(&height);
    const char* text = "Cursor12";
    const float width = view->StringWidth(text);
    // Guards against empty metrics, with which the bounds checked below would say little.
    ASSERT_GT(width, 20);
    ASSERT_GT(height.ascent, 6);

    const BPoint baseline(10, 25);
    view->DrawString(text, baseline);
    // Drawing moves the pen by the measured width and leaves it on the baseline.
    EXPECT_EQ(view->PenLocation(), BPoint(baseline.x + width, baseline.y));
    const BRect ink = canvas.BoundsOfOther(kWhite);
    ASSERT_TRUE(ink.IsValid());
    // The ink has to stay inside the box given by the width, ascent and descent around the
    // baseline.
    EXPECT_GE(ink.left, baseline.x);
    EXPECT_LE(ink.right, baseline.x + width);
    EXPECT_GE(ink.top, baseline.y - height.ascent);
    EXPECT_LE(ink.bottom, baseline.y + height.descent);
    // The digits and capital reach close to the ascent; nothing hangs below the baseline.
    EXPECT_LE(ink.top, baseline.y - height.ascent * 0.6f);
    EXPECT_LE(ink.bottom, baseline.y);

    // Drawn from the pen, the text goes on where the last one ended.
    canvas.Clear(kWhite);
    view->MovePenTo(baseline);
    view->DrawString("Cursor");
    view->DrawString("12");
    // The reference draws the text in one call. The pieces match it pixel for pixel only if
    // "Cursor" moves the pen to the very place where "12" starts in the whole string.
    BitmapCanvas whole(120, 40);
    whole.View()->SetFontSize(12);
    whole.View()->DrawString(text, baseline);
    for (int32 y = 0; y < 40; y++) {
        for (int32 x = 0; x < 120; x++)
            ASSERT_TRUE(same_rgb(canvas.Pixel(x, y), whole.Pixel(x, y))) << x << ", " << y;
    }
}

// Starts from a font that differs from the view's in both style and size, then applies one
// attribute at a time through the mask, so an attribute taken without being asked for shows up.
TEST(BViewDrawingTest, SetFontTakesOnlyTheAttributesAsked)
{
    BitmapCanvas canvas(4, 4);
    BView* view = canvas.View();
    BFont big(be_bold_font);
    big.SetSize(30);
    view->SetFontSize(12);
    // Only family and style are taken: the view turns bold but keeps its size of 12 and not the 30
    // of the font passed in.
    view->SetFont(&big, B_FONT_FAMILY_AND_STYLE);
    BFont font;
    view->GetFont(&font);
    EXPECT_EQ(font.Size(), 12);
    BFont bold(be_bold_font);
    bold.SetSize(12);
    EXPECT_EQ(font, bold);
    // Now only the size is taken, so 12 becomes 30.
    view->SetFont(&big, B_FONT_SIZE);
    view->GetFont(&font);
    EXPECT_EQ(font.Size(), 30);
    // Without a mask every attribute is replaced, so the bold style and the size of 30 set above
    // are both gone.
    view->SetFont(be_plain_font);
    view->GetFont(&font);
    EXPECT_EQ(font, *be_plain_font);
}

TEST(BViewDrawingDeathTest, DrawingWithoutTheBitmapsLockStops)
{
    // This style runs the statement in a freshly started copy of the test program, which avoids
    // forking a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument lets the bitmap take child views. The bitmap is not locked anywhere in
    // this test.
    BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32, true);
    BView* view = new BView(bitmap.Bounds(), "view", B_FOLLOW_ALL, B_WILL_DRAW);
    bitmap.AddChild(view);
    // The statement must end the process, and its error output must contain "lock"; dying for
    // another reason does not pass.
    EXPECT_DEATH(view->FillRect(view->Bounds()), "lock");
}

TEST(BViewDrawingTest, AViewOutsideAnyBitmapDrawsNothingAndStillMeasures)
{
    // The view is on the stack and has no parent or bitmap, so there are no pixels to draw on and
    // no lock to hold.
    BView view(BRect(0, 0, 9, 9), "loose", B_FOLLOW_ALL, B_WILL_DRAW);
    view.FillRect(view.Bounds());
    view.DrawString("abc", BPoint(0, 8));
    // The text started at x = 0, so the pen's x equals the text's width. The pen moves even though
    // nothing is painted.
    EXPECT_EQ(view.PenLocation().x, view.StringWidth("abc"));
}

namespace {

// A 16 x 16 colour-mapped picture like a cursor preview: index 0 (black) on a diagonal and in
// the left column, index 255 (the transparent index, white) elsewhere.
BBitmap* MakePreview()
{
    // The caller takes ownership; the test below holds the result in a unique_ptr.
    BBitmap* preview = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
    uint8 bits[256];
    // i % 16 is the column and i / 16 the row. So i = 17 is (1, 1) on the diagonal, i = 32 is (0,
    // 2) in the left column, and i = 18 is transparent.
    for (int i = 0; i < 256; i++)
        bits[i] = (i % 16 == i / 16 || i % 16 == 0) ? 0 : B_TRANSPARENT_MAGIC_CMAP8;
    preview->SetBits(bits, 256, 0, B_CMAP8);
    return preview;
}

} // namespace

TEST(BViewDrawingTest, APreviewIsDrawnThroughThePaletteInBothModes)
{
    // Grey differs from both colours of the picture, so a pixel left untouched can be told from
    // one painted white.
    const rgb_color grey = make_color(216, 216, 216);
    const std::unique_ptr<BBitmap> preview(MakePreview());
    const BRect frame(0, 0, 39, 17);
    // With this frame the destination is (1, 2) to (16, 17), 16 pixels each way like the source,
    // so nothing is scaled.
    const BRect destination(frame.left + 1, frame.bottom - 15, frame.left + 16, frame.bottom);

    // The modes differ only at the transparent index: copying paints it white, while drawing over
    // leaves the grey background.
    for (drawing_mode mode : {B_OP_COPY, B_OP_OVER}) {
        SCOPED_TRACE(mode == B_OP_COPY ? "B_OP_COPY" : "B_OP_OVER");
        BitmapCanvas canvas(40, 18, grey);
        canvas.View()->SetDrawingMode(mode);
        canvas.View()->DrawBitmap(preview.get(), BRect(0, 0, 15, 15), destination);
        // The picture lands on (1, 2) to (16, 17), pixel for pixel.
        for (int32 y = 0; y < 16; y++) {
            for (int32 x = 0; x < 16; x++) {
                // The same rule as in MakePreview, written with x and y.
                const bool black = x == y || x == 0;
                const rgb_color expected =
                    black ? make_color(0, 0, 0)
                          : (mode == B_OP_COPY ? make_color(255, 255, 255) : grey);
                ASSERT_TRUE(same_rgb(canvas.Pixel(1 + x, 2 + y), expected)) << x << ", " << y;
            }
        }
        // This box holds in both modes. When drawing over, the black left column still reaches
        // from (1, 2) to (1, 17), and the diagonal ends at (16, 17).
        EXPECT_EQ(canvas.BoundsOfOther(grey), BRect(1, 2, 16, 17));
        EXPECT_TRUE(canvas.AllAre(grey, 0, 0, 39, 1));
        EXPECT_TRUE(canvas.AllAre(grey, 17, 0, 39, 17));
    }
}

TEST(BViewDrawingTest, BitmapsScaleFromSourceToDestination)
{
    const rgb_color red = make_color(255, 0, 0), green = make_color(0, 255, 0),
                    blue = make_color(0, 0, 255), white = make_color(255, 255, 255);
    BBitmap quads(BRect(0, 0, 1, 1), B_RGB32);
    uint32* pixels = static_cast<uint32*>(quads.Bits());
    // A row may be longer than its two pixels need, so the second row is found through
    // BytesPerRow, divided by 4 bytes a pixel.
    const int32 stride = quads.BytesPerRow() / 4;
    // Each value holds alpha in the top byte, then red, green and blue.
    pixels[0] = 0xFFFF0000;          // red
    pixels[1] = 0xFF00FF00;          // green
    pixels[stride] = 0xFF0000FF;     // blue
    pixels[stride + 1] = 0xFFFFFFFF; // white

    BitmapCanvas canvas(10, 10, make_color(0, 0, 0));
    // Two pixels spread over four each way, so every source pixel becomes a 2 x 2 block with no
    // blending at the borders.
    canvas.View()->DrawBitmap(&quads, BRect(2, 2, 5, 5));
    EXPECT_TRUE(canvas.AllAre(red, 2, 2, 3, 3));
    EXPECT_TRUE(canvas.AllAre(green, 4, 2, 5, 3));
    EXPECT_TRUE(canvas.AllAre(blue, 2, 4, 3, 5));
    EXPECT_TRUE(canvas.AllAre(white, 4, 4, 5, 5));
    EXPECT_EQ(canvas.BoundsOfOther(make_color(0, 0, 0)), BRect(2, 2, 5, 5));

    // A part of the source, and a whole bitmap at a point at its own size.
    canvas.Clear(make_color(0, 0, 0));
    // The source is the right column alone, green above white. It fills 3 x 6 pixels, so each
    // colour takes three rows.
    canvas.View()->DrawBitmap(&quads, BRect(1, 0, 1, 1), BRect(0, 0, 2, 5));
    EXPECT_TRUE(canvas.AllAre(green, 0, 0, 2, 2));
    EXPECT_TRUE(canvas.AllAre(white, 0, 3, 2, 5));
    canvas.Clear(make_color(0, 0, 0));
    // At its own size the 2 x 2 bitmap ends on (9, 9), the last pixel of the canvas.
    canvas.View()->DrawBitmap(&quads, BPoint(8, 8));
    EXPECT_TRUE(same_rgb(canvas.Pixel(8, 8), red));
    EXPECT_TRUE(same_rgb(canvas.Pixel(9, 9), white));
    EXPECT_EQ(canvas.BoundsOfOther(make_color(0, 0, 0)), BRect(8, 8, 9, 9));
}
