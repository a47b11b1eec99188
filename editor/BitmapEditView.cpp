// The magnified pixel editor of one cursor plane.
#include "editor/BitmapEditView.h"

#include "colors/ColorConstants.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BWindow.h"
#include "platform/kernel/OS.h"

void (*BitmapEditView::sPollObserver)(BitmapEditView*, BPoint, uint32) = nullptr;

BitmapEditView::BitmapEditView(BRect frame, const char* name, const signed char& cellSize,
                               const long& width, const long& height)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fPlane(new BitRegion(cellSize)),
      fDrawingColor(black_color), fAlternateColor(white_color),
      fGridColor(lib_nearest_system_color(light_grey_color)),
      fCenterGridColor(lib_nearest_system_color(grey_color)), fUndoIfSameColor(true),
      fEditHotSpot(false)
{
    fPlane->SetRegion(width, height, 0);
}

BitmapEditView::~BitmapEditView()
{
    delete fPlane;
}

void BitmapEditView::Draw(BRect update)
{
    if (fPlane->ShowGrid()) {
        const float cell = float(fPlane->CellSize());
        const int32 width = fPlane->Width();
        const int32 height = fPlane->Height();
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
    long row = 0;
    long column = 0;
    const bool hit = fPlane->WhichCell(where, row, column);
    if (fEditHotSpot) {
        if (hit)
            fPlane->HotSpot(BPoint(float(column), float(row)), this);
        return;
    }
    if (hit)
        PaintCell(row, column);

    // The first poll only records where the pointer is: the press itself painted its cell, and
    // the pointer has to enter a cell after that for it to be painted.
    BPoint last = where;
    bool first = true;
    uint32 buttons = 0;
    do {
        snooze(kPollInterval);
        BPoint point;
        GetMouse(&point, &buttons, true);
        const BPoint read = point;
        long r = 0;
        long c = 0;
        if (fPlane->WhichCell(point, r, c) && point != last && !first)
            PaintCell(r, c);
        last = point;
        first = false;
        if (sPollObserver != nullptr)
            sPollObserver(this, read, buttons);
    } while (buttons != 0);
}

void BitmapEditView::MouseMoved(BPoint, uint32 transit, const BMessage*)
{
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

void BitmapEditView::PaintCell(const long& row, const long& column)
{
    GColor color = fDrawingColor;
    if (fUndoIfSameColor && fPlane->GetColor(row, column) == fDrawingColor)
        color = fAlternateColor;
    fPlane->SetColor(row, column, color, this);
}
