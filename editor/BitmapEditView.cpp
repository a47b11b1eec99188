// The magnified pixel editor of one cursor plane.
#include "editor/BitmapEditView.h"

#include <cmath>

#include "editor/PencilTool.h"

#include "colors/ColorConstants.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"

// Shows one BitRegion as magnified squares and turns pointer events into strokes of the current
// tool. A press copies the plane, moves give the tool the previous and the new cell, and EndStroke
// compares the plane with that copy, so the change hook hears only of strokes that altered
// something. In hot-spot mode a press moves the hot spot and starts no stroke. Tools paint back
// through PaintCell and SetCells, which draw at once, while replacing or clearing the plane leaves
// the redraw to the caller.
void (*BitmapEditView::sStrokeObserver)(BitmapEditView*, BPoint) = nullptr;

BitmapEditView::BitmapEditView(BRect frame, const char* name, const signed char& cellSize,
                               const long& width, const long& height)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fPlane(new BitRegion(cellSize)),
      fDrawingColor(black_color), fAlternateColor(white_color),
      fGridColor(lib_nearest_system_color(light_grey_color)),
      fCenterGridColor(lib_nearest_system_color(grey_color)), fUndoIfSameColor(true),
      fEditHotSpot(false), fTool(std::make_unique<PencilTool>()), fStroking(false), fLastCell{0, 0}
{
    fPlane->SetRegion(width, height, 0);
}

BitmapEditView::~BitmapEditView()
{
    // The view owns the region from construction to here. Assignment writes into the same object,
    // so a reference from Plane() holds as long as the view does.
    delete fPlane;
}

void BitmapEditView::Draw(BRect update)
{
    if (fPlane->ShowGrid()) {
        const float cell = float(fPlane->CellSize());
        const int32 width = fPlane->Width();
        const int32 height = fPlane->Height();
        // The count is an upper limit: 16 by 16 cells reserve 289 lines, and the two loops add 34.
        BeginLineArray((width + 1) * (height + 1));
        for (int32 i = 0; i <= width; i++) {
            AddLine(BPoint(cell * i, 0), BPoint(cell * i, cell * height),
                    i == width / 2 ? fCenterGridColor : fGridColor);
        }
        for (int32 i = 0; i <= height; i++) {
            AddLine(BPoint(0, cell * i), BPoint(cell * width, cell * i),
                    i == height / 2 ? fCenterGridColor : fGridColor);
        }
        EndLineArray();
    }
    fPlane->Draw(this, update);
}

void BitmapEditView::MouseDown(BPoint where)
{
    if (Window() != nullptr)
        Window()->Activate(true);
    // A second button during a stroke belongs to it (the window gave the pointer up with it).
    if (fStroking) {
        SetMouseEventMask(B_POINTER_EVENTS);
        return;
    }
    const GridCell cell = CellOf(where);
    if (fEditHotSpot) {
        // Column is x and row is y. A press outside the plane, or on the present hot spot, changes
        // nothing and so does not call the hook.
        if (HasCell(cell) && BPoint(float(cell.column), float(cell.row)) != fPlane->HotSpot()) {
            fPlane->HotSpot(BPoint(float(cell.column), float(cell.row)), this);
            if (fChangeHook)
                fChangeHook("Move Hot Spot");
        }
        return;
    }
    // The view hears of every move and of the release until the buttons are up, inside it or
    // not, and paints as each arrives.
    SetMouseEventMask(B_POINTER_EVENTS);
    fStroking = true;
    // Copied before the tool sees the press, which may already paint: PlaneAtPress and the
    // comparison in EndStroke need the untouched plane.
    fPlaneAtPress = std::make_unique<BitRegion>(*fPlane);
    fLastCell = cell;
    fTool->Press(*this, cell);
    Observe(where);
}

void BitmapEditView::MouseUp(BPoint where)
{
    if (!fStroking)
        return;
    // Another button still held keeps the stroke going.
    int32 buttons = 0;
    // Without a current message the count of held buttons stays 0 and the stroke ends.
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    if (buttons != 0)
        return;
    EndStroke(where);
}

void BitmapEditView::EndStroke(BPoint where)
{
    const GridCell cell = CellOf(where);
    // The button can come up in a cell that no move reported, so a last Drag takes the tool there
    // before its Release.
    if (cell != fLastCell) {
        fTool->Drag(*this, fLastCell, cell);
        fLastCell = cell;
    }
    fTool->Release(*this, cell);
    // Cleared before the change hook runs, so a FinishStroke called from the hook returns at once.
    fStroking = false;
    bool changed = false;
    // The loops stop at the first cell that differs. The hot spot is compared as well, so a stroke
    // that moved only that still counts as a change.
    for (int32 row = 0; row < fPlane->Height() && !changed; row++) {
        for (int32 column = 0; column < fPlane->Width() && !changed; column++)
            changed = fPlane->GetColor(row, column) != fPlaneAtPress->GetColor(row, column);
    }
    changed = changed || fPlane->HotSpot() != fPlaneAtPress->HotSpot();
    fPlaneAtPress.reset();
    Observe(where);
    if (changed && fChangeHook)
        fChangeHook(fTool->StepLabel());
}

void BitmapEditView::Observe(BPoint where)
{
    if (sStrokeObserver != nullptr)
        sStrokeObserver(this, where);
}

void BitmapEditView::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (fStroking) {
        const GridCell cell = CellOf(where);
        // Moves within one cell do not reach the tool: with cells of 8 pixels, x from 16 up to
        // just below 24 is column 2 throughout.
        if (cell != fLastCell) {
            fTool->Drag(*this, fLastCell, cell);
            fLastCell = cell;
        }
        Observe(where);
    }
    if (be_app == nullptr)
        return;
    if (transit == B_ENTERED_VIEW) {
        if (fViewCursor.has_value())
            be_app->SetCursor(fViewCursor->Data());
    } else if (transit == B_EXITED_VIEW) {
        be_app->SetCursor(B_HAND_CURSOR);
    }
}

BitmapEditView& BitmapEditView::operator=(const BitRegion& plane)
{
    *fPlane = plane;
    return *this;
}

void BitmapEditView::SetFromCells(const BitRegion& plane)
{
    fPlane->CopyImage(plane);
}

void BitmapEditView::Clear()
{
    fPlane->ClearColor();
}

// Ignored, on or off, unless the plane was marked with IsCursor, so that call has to come first.
void BitmapEditView::EditHotSpot(const bool& on)
{
    if (fPlane->IsCursor())
        fEditHotSpot = on;
}

void BitmapEditView::SetCurrentCursor(const CursorBlock& block)
{
    fViewCursor = block;
    // A pointer already over the view takes the new shape now, not only when it next enters:
    // a check box switched from the keyboard changes what a click here does.
    if (be_app != nullptr && Window() != nullptr && Window()->LastMouseMovedView() == this &&
        !IsHidden())
        be_app->SetCursor(fViewCursor->Data());
}

short BitmapEditView::FillCursorHeader(unsigned char* block) const
{
    return fPlane->FillCursorHeader(block);
}

short BitmapEditView::FillCursor(const short& offset, unsigned char* block) const
{
    return fPlane->FillCursor(offset, block);
}

void BitmapEditView::FinishStroke()
{
    if (!fStroking)
        return;
    BPoint where;
    uint32 buttons = 0;
    // There is no release message to take the point from, so the pointer is asked. Buttons still
    // held do not matter here, and their later release finds fStroking false and is ignored.
    GetMouse(&where, &buttons, false);
    EndStroke(where);
}

void BitmapEditView::SetTool(std::unique_ptr<EditTool> tool)
{
    // Must come before the swap, because EndStroke still calls Drag, Release and StepLabel on the
    // old tool.
    FinishStroke();
    fTool = tool != nullptr ? std::move(tool) : std::make_unique<PencilTool>();
}

GridCell BitmapEditView::CellOf(BPoint where) const
{
    const float cell = float(fPlane->CellSize());
    // Floor, not a plain cast: x = -3 gives -0.375 and so column -1, which is outside, where a
    // cast would give column 0. x = 20 gives 2.5 and so column 2.
    return GridCell{int32(std::floor(where.y / cell)), int32(std::floor(where.x / cell))};
}

bool BitmapEditView::HasCell(const GridCell& cell) const
{
    return cell.row >= 0 && cell.row < fPlane->Height() && cell.column >= 0 &&
           cell.column < fPlane->Width();
}

void BitmapEditView::PaintCell(const GridCell& cell, const GColor& color)
{
    // The bounds test comes first so that GetColor is not asked about a cell a drag reached
    // outside the plane.
    if (HasCell(cell) && fPlane->GetColor(cell.row, cell.column) != color)
        fPlane->SetColor(cell.row, cell.column, color, this);
}

void BitmapEditView::SetCells(const BitRegion& cells)
{
    // Walks this plane's rows and columns, so the other region must have at least as many. The hot
    // spot is not carried over.
    for (int32 row = 0; row < fPlane->Height(); row++) {
        for (int32 column = 0; column < fPlane->Width(); column++)
            PaintCell(GridCell{row, column}, cells.GetColor(row, column));
    }
}
