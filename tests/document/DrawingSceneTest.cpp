// A whole picture of what the document and the editor draw: a magnified plane with its grid and
// hot-spot marker beside two rows of a cursor list, one of them selected. Run with
// TALLIS_DUMP_DIR set to see it as drawing.png.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MakeItem.h"
#include "colors/ColorConstants.h"
#include "document/CursorListItem.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/interface/BView.h"
#include "platform/testing/BitmapCanvas.h"
#include "platform/testing/DumpPng.h"

namespace {

class PlaneView : public BView
{
public:
    PlaneView(BRect frame, const BitRegion& plane)
        : BView(frame, "plane", B_FOLLOW_ALL, B_WILL_DRAW), fPlane(plane)
    {
    }
    void Draw(BRect update) override
    {
        SetHighColor(lib_nearest_system_color(dark_shadow_color));
        FillRect(update);
        fPlane.Draw(this, update);
    }

private:
    const BitRegion& fPlane;
};

class ListView : public BView
{
public:
    ListView(BRect frame) : BView(frame, "list", B_FOLLOW_ALL, B_WILL_DRAW) {}
    void Draw(BRect) override
    {
        SetHighColor(ViewColor());
        FillRect(Bounds());
        float top = 0;
        for (CursorListItem* item : fItems) {
            const BRect frame(0, top, Bounds().right, top + 17);
            item->DrawItem(this, frame, true);
            top = frame.bottom + 1;
        }
    }
    std::vector<CursorListItem*> fItems;
};

} // namespace

TEST(DrawingSceneTest, APlaneItsMarkerAndTwoListRows)
{
    const std::unique_ptr<CursorListItem> pencil = make_item("Pencil", PencilCursor.Data());
    const std::unique_ptr<CursorListItem> wheel = make_item("Spinwheel0", Spinwheel0.Data());
    wheel->Select();
    const BitRegion& plane = pencil->Image();

    BitmapCanvas canvas(320, 140, lib_nearest_system_color(grey_color));
    PlaneView* planeView = new PlaneView(BRect(5, 5, 133, 133), plane);
    ListView* listView = new ListView(BRect(145, 5, 314, 40));
    listView->SetViewColor(white_color);
    listView->fItems = {pencil.get(), wheel.get()};
    canvas.View()->AddChild(planeView);
    canvas.View()->AddChild(listView);
    canvas.View()->SetHighColor(lib_nearest_system_color(dark_grey_color));
    canvas.View()->StrokeRect(listView->Frame().InsetByCopy(-1, -1));
    planeView->Draw(planeView->Bounds());
    listView->Draw(listView->Bounds());
    ASSERT_EQ(dump_png(canvas.Bitmap(), "drawing.png"), B_OK);

    // The marker sits on the grid lines around the hot-spot cell of the pencil.
    const BRect marker = plane.RectAt(plane.HotSpot()).OffsetByCopy(5, 5);
    EXPECT_TRUE(canvas.AllAre(red_color, int32(marker.left), int32(marker.top), int32(marker.right),
                              int32(marker.top)));
    // A black cell of the plane shows black inside its grid lines, magnified 8 times.
    long row = -1, column = -1;
    for (long r = 0; r < 16 && row < 0; r++) {
        for (long c = 0; c < 16; c++) {
            if (plane.GetColor(r, c) == black_color) {
                row = r;
                column = c;
                break;
            }
        }
    }
    ASSERT_GE(row, 0);
    const int32 left = 5 + 8 * int32(column), top = 5 + 8 * int32(row);
    EXPECT_TRUE(canvas.AllAre(black_color, left + 1, top + 1, left + 7, top + 7));
    // The second row is selected: its band is grey, the first row's is white.
    EXPECT_TRUE(same_rgb(canvas.Pixel(314, 5), white_color));
    EXPECT_TRUE(same_rgb(canvas.Pixel(314, 5 + 18), grey_color));
    EXPECT_TRUE(same_rgb(canvas.Pixel(145 + 17, 5 + 18), white_color));
}
