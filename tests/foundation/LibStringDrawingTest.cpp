// A string drawn as a list row.
#include <gtest/gtest.h>

#include "foundation/LibString.h"
#include "platform/interface/BView.h"
#include "platform/testing/BitmapCanvas.h"

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kInk = make_color(77, 113, 191);

} // namespace

TEST(LibStringDrawingTest, TheTextSitsAtFiveRightAndTwoUp)
{
    LibString text("Spinwheel");
    BitmapCanvas canvas(120, 30, kWhite);
    canvas.View()->SetHighColor(kInk);
    text.DrawItem(canvas.View(), BRect(10, 5, 110, 25));
    BitmapCanvas expected(120, 30, kWhite);
    expected.View()->SetHighColor(kInk);
    // The rect has left 10 and bottom 25, so five right and two up starts the text at (15, 23).
    expected.View()->DrawString("Spinwheel", BPoint(15, 23));
    EXPECT_EQ(canvas.BoundsOfOther(kWhite), expected.BoundsOfOther(kWhite));
    EXPECT_EQ(canvas.Count(kInk), expected.Count(kInk));
    // Two blank canvases would satisfy both comparisons above, so this makes sure that some ink
    // was drawn.
    EXPECT_GT(canvas.Count(kInk), 0);
}
