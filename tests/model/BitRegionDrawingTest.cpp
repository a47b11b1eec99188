// Drawing cursor planes: cells, the grid inset, the hot-spot marker and its moves, in pixels.
#include <gtest/gtest.h>

#include "colors/ColorConstants.h"
#include "model/BitRegion.h"
#include "platform/interface/BView.h"
#include "platform/testing/BitmapCanvas.h"

namespace {

const rgb_color kGridColor = make_color(108, 108, 108);

// The plane's own view, as the editor has one: the grid colour under the cells, then the plane.
class PlaneView : public BView
{
public:
    explicit PlaneView(BitRegion& plane)
        : BView(BRect(0, 0, 129, 129), "plane", B_FOLLOW_ALL, B_WILL_DRAW), fPlane(plane)
    {
    }
    void Draw(BRect update) override
    {
        fUpdates++;
        fLastUpdate = update;
        SetHighColor(kGridColor);
        FillRect(update);
        fPlane.Draw(this, update);
    }

    BitRegion& fPlane;
    int fUpdates = 0;
    BRect fLastUpdate;
};

BitRegion MakeCursorPlane(bool grid)
{
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    plane.IsCursor(true);
    plane.ShowGrid(grid);
    return plane;
}

// Whether exactly the outline of the rectangle has the colour, and nothing else of the canvas.
void ExpectOnlyOutline(const BitmapCanvas& canvas, const rgb_color& color, const BRect& rect)
{
    const int32 left = int32(rect.left), top = int32(rect.top), right = int32(rect.right),
                bottom = int32(rect.bottom);
    EXPECT_TRUE(canvas.AllAre(color, left, top, right, top));
    EXPECT_TRUE(canvas.AllAre(color, left, bottom, right, bottom));
    EXPECT_TRUE(canvas.AllAre(color, left, top, left, bottom));
    EXPECT_TRUE(canvas.AllAre(color, right, top, right, bottom));
    EXPECT_EQ(canvas.Count(color), 2 * (right - left + 1) + 2 * (bottom - top - 1));
}

} // namespace

TEST(BitRegionDrawingTest, ABlackCellPaintsItsPixelsLessTheGridLines)
{
    struct Case
    {
        bool grid;
        BRect painted;
    };
    const Case cases[] = {{true, BRect(1, 1, 7, 7)}, {false, BRect(0, 0, 7, 7)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid ? "grid" : "no grid");
        BitRegion plane(8);
        plane.SetRegion(16, 16, 0);
        plane.ShowGrid(c.grid);
        BitmapCanvas canvas(20, 20, kGridColor);
        plane.SetColor(0, 0, GColor(black_color), canvas.View());
        EXPECT_EQ(canvas.BoundsOfOther(kGridColor), c.painted);
        EXPECT_TRUE(canvas.AllAre(black_color, int32(c.painted.left), int32(c.painted.top), 7, 7));
        // The cell's colour stays the view's high colour.
        EXPECT_EQ(canvas.View()->HighColor(), black_color);
    }
}

TEST(BitRegionDrawingTest, APlaneDrawsItsCellsThenTheMarker)
{
    BitRegion plane = MakeCursorPlane(true);
    plane.SetColor(2, 3, GColor(black_color), nullptr);
    plane.HotSpot(BPoint(5, 4), nullptr);
    PlaneView* view = new PlaneView(plane);
    BitmapCanvas canvas(130, 130, view, kGridColor);
    view->Draw(view->Bounds());

    // Cell (row 2, column 3) is (24, 16, 31, 23): black less its grid lines.
    EXPECT_TRUE(canvas.AllAre(black_color, 25, 17, 31, 23));
    EXPECT_TRUE(canvas.AllAre(kGridColor, 24, 16, 31, 16));
    EXPECT_TRUE(canvas.AllAre(kGridColor, 24, 16, 24, 23));
    EXPECT_EQ(canvas.Count(black_color), 7 * 7);
    // The marker lies on the grid lines around the hot-spot cell (column 5, row 4).
    ExpectOnlyOutline(canvas, red_color, plane.RectAt(BPoint(5, 4)));
    EXPECT_EQ(plane.RectAt(BPoint(5, 4)), BRect(40, 32, 48, 40));
    // Every other cell is white inside its lines; the last lines, at 128, belong to no cell.
    EXPECT_TRUE(canvas.AllAre(white_color, 121, 121, 127, 127));
    EXPECT_TRUE(canvas.AllAre(kGridColor, 0, 128, 129, 129));
}

TEST(BitRegionDrawingTest, OnlyCellsMeetingTheUpdateAreDrawn)
{
    BitRegion plane = MakeCursorPlane(false);
    plane.IsCursor(false);
    BitmapCanvas canvas(130, 130, kGridColor);
    // (12, 12, 17, 17) meets the cells of rows and columns 1 and 2.
    plane.Draw(canvas.View(), BRect(12, 12, 17, 17));
    EXPECT_EQ(canvas.BoundsOfOther(kGridColor), BRect(8, 8, 23, 23));
}

TEST(BitRegionDrawingTest, NothingIsDrawnForAnEmptyPlaneOrWithoutTheCursorFlag)
{
    BitRegion empty(8);
    empty.IsCursor(true);
    BitmapCanvas canvas(130, 130, kGridColor);
    empty.Draw(canvas.View(), canvas.View()->Bounds());
    empty.DrawHotSpot(canvas.View(), true);
    EXPECT_EQ(canvas.Count(kGridColor), 130 * 130);

    BitRegion mask = MakeCursorPlane(true);
    mask.IsCursor(false);
    mask.DrawHotSpot(canvas.View(), true);
    EXPECT_EQ(canvas.Count(kGridColor), 130 * 130);
    mask.Draw(canvas.View(), canvas.View()->Bounds());
    EXPECT_EQ(canvas.Count(red_color), 0);
}

TEST(BitRegionDrawingTest, TheMarkerIsStrokedInRedAndErasedInWhite)
{
    BitRegion plane = MakeCursorPlane(true);
    plane.HotSpot(BPoint(3, 2), nullptr);
    BitmapCanvas canvas(130, 130, kGridColor);
    plane.DrawHotSpot(canvas.View(), true);
    ExpectOnlyOutline(canvas, lib_nearest_system_color(red_color), BRect(24, 16, 32, 24));
    plane.DrawHotSpot(canvas.View(), false);
    ExpectOnlyOutline(canvas, lib_nearest_system_color(white_color), BRect(24, 16, 32, 24));
    EXPECT_EQ(canvas.Count(red_color), 0);
}

TEST(BitRegionDrawingTest, MovingTheHotSpotRepaintsTheOldCellThroughTheView)
{
    BitRegion plane = MakeCursorPlane(true);
    plane.SetColor(0, 0, GColor(black_color), nullptr);
    PlaneView* view = new PlaneView(plane);
    BitmapCanvas canvas(130, 130, view, kGridColor);
    view->Draw(view->Bounds());
    ExpectOnlyOutline(canvas, red_color, BRect(0, 0, 8, 8));

    view->fUpdates = 0;
    plane.HotSpot(BPoint(6, 9), view);
    EXPECT_EQ(plane.HotSpot(), BPoint(6, 9));
    // One direct call of the view's Draw, for the old cell and its lines.
    EXPECT_EQ(view->fUpdates, 1);
    EXPECT_EQ(view->fLastUpdate, BRect(0, 0, 8, 8));
    // The old marker is gone without a trace: its lines are grid lines again and the old cell
    // is black again; the new marker is the only red.
    ExpectOnlyOutline(canvas, red_color, BRect(48, 72, 56, 80));
    EXPECT_TRUE(canvas.AllAre(kGridColor, 0, 0, 8, 0));
    EXPECT_TRUE(canvas.AllAre(kGridColor, 0, 0, 0, 8));
    EXPECT_TRUE(canvas.AllAre(black_color, 1, 1, 7, 7));
    EXPECT_TRUE(canvas.AllAre(white_color, 9, 1, 15, 7));
    EXPECT_TRUE(canvas.AllAre(white_color, 1, 9, 7, 15));
    EXPECT_TRUE(canvas.AllAre(kGridColor, 8, 0, 8, 8));
    EXPECT_TRUE(canvas.AllAre(kGridColor, 0, 8, 8, 8));
}

TEST(BitRegionDrawingTest, NearestSystemColoursOfTheNamedColours)
{
    // The palette holds every named colour exactly; others go to their nearest entry.
    const rgb_color named[] = {black_color,       red_color,          green_color,
                               blue_color,        dark_green_color,   light_green_color,
                               light_blue_color,  medium_blue_color,  dark_blue_color,
                               dark_grey_color,   grey160_color,      shadow_color,
                               dark_shadow_color, light_shadow_color, grey_color,
                               light_grey_color,  white_color};
    for (const rgb_color& color : named) {
        EXPECT_EQ(lib_nearest_system_color(color), color);
        EXPECT_EQ(lib_nearest_system_color(color.red, color.green, color.blue, color.alpha), color);
    }
    EXPECT_EQ(lib_nearest_system_color(make_color(250, 5, 5)), red_color);
}
