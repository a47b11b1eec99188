// A magnified plane that paints the cell under a click and puts the plane on the pointer.
#include "app/TrialWindow.h"

#include "model/BitRegion.h"
#include "model/ColorConstants.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BView.h"

namespace {

const signed char kCellSize = 16;
const float kMargin = 10;

class PlaneView : public BView
{
public:
    explicit PlaneView(BPoint where)
        : BView(LibRect(where.x, where.y, 16 * kCellSize - 1, 16 * kCellSize - 1), "plane",
                B_FOLLOW_NONE, B_WILL_DRAW),
          fImage(kCellSize), fMask(kCellSize)
    {
        // The grid lines are the view's own colour, showing between the cells.
        SetViewColor(160, 160, 160);
        fImage.SetRegion(16, 16, 0);
        fImage.ShowGrid(true);
        fMask.SetRegion(16, 16, 0);
        for (long row = 0; row < 16; row++) {
            for (long column = 0; column < 16; column++)
                fMask.SetColor(row, column, black_color, nullptr);
        }
    }

    void Draw(BRect update) override { fImage.Draw(this, update); }

    void MouseDown(BPoint where) override
    {
        long row;
        long column;
        if (!fImage.WhichCell(where, row, column))
            return;
        const bool black = fImage.GetColor(row, column) == black_color;
        fImage.SetColor(row, column, black ? white_color : black_color, this);
        // The pointer shows the plane: its black cells black, the rest white.
        unsigned char block[68];
        fImage.FillCursorHeader(block);
        fImage.FillCursor(4, block);
        fMask.FillCursor(36, block);
        be_app->SetCursor(block);
    }

private:
    BitRegion fImage;
    BitRegion fMask;
};

} // namespace

TrialWindow::TrialWindow()
    : LibWindow(LibRect(20, 50, 16 * kCellSize + 2 * kMargin - 1, 16 * kCellSize + 2 * kMargin - 1),
                "Tallis", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE,
                B_CURRENT_WORKSPACE)
{
    AddChild(new PlaneView(BPoint(kMargin, kMargin)));
}

bool TrialWindow::QuitRequested()
{
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
