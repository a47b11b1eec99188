// The content of the cursor edit window.
#include "editor/CursorEditView.h"

#include <cstring>

#include "colors/ColorConstants.h"
#include "editor/BitmapEditView.h"
#include "editor/CursorEditWin.h"
#include "editor/CursorNameEntry.h"
#include "kit/LibEditEntry.h"
#include "kit/LibEditFrame.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BStringView.h"

namespace {

// Builds the panel and keeps the pointer, the editors' modes and their view cursors in step with
// the check boxes. The boxes themselves hold the state: methods read their values when called and
// pass the result to the two editors. While "Test" is on, the planes reach the pointer through
// fTestBlock, which has to be composed before it is handed out. Plane changes made here are
// followed by an Invalidate, because the editors do not redraw by themselves, and recording them
// as steps is left to the window.
const uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
// The editors show 16 x 16 cells of 8 pixels, with room for the last grid line.
const signed char kCellSize = 8;
const long kCells = 16;

// Only builds the button; the caller adds it to its parent. The command becomes the message's
// what, by which CursorEditWin::MessageReceived picks the action.
BButton* MakeButton(BRect frame, const char* name, const char* label, uint32 command)
{
    BButton* button =
        new BButton(frame, name, label, new BMessage(command), kFollow, kControlFlags);
    button->SetFontSize(12);
    return button;
}

BCheckBox* MakeCheckBox(BRect frame, const char* name, const char* label, uint32 command)
{
    BCheckBox* box =
        new BCheckBox(frame, name, label, new BMessage(command), kFollow, kControlFlags);
    box->SetFontSize(12);
    return box;
}

BStringView* MakeCaption(BRect frame, const char* name, const char* text)
{
    BStringView* caption = new BStringView(frame, name, text, kFollow, B_WILL_DRAW);
    caption->SetFontSize(12);
    return caption;
}

} // namespace

CursorEditView::CursorEditView(BRect frame)
    : BView(frame, "cursoredit", B_FOLLOW_NONE, B_WILL_DRAW),
      fSwatchColor(lib_nearest_system_color(dark_blue_color))
{
    SetViewColor(lib_nearest_system_color(grey_color));

    fName = new CursorNameEntry(BPoint(55, 5), 230, "name", kFollow);
    fName->SetMaxChars(30, 'W');
    fNameFrame = new LibEditFrame(fName, "name_frame", "Name", 50, B_FANCY_BORDER);
    AddChild(fNameFrame);

    fImageText = MakeCaption(BRect(5, 35, 133, 50), "image_text", "Image:");
    AddChild(fImageText);
    // A BRect includes both edges, so 5 to 133 is 129 pixels: 16 cells of 8 take 128, and the grid
    // line at offset 128 takes the last one.
    fImage = new BitmapEditView(BRect(5, 55, 133, 183), "image", kCellSize, kCells, kCells);
    fImage->ShowGrid(true);
    // Only the image is marked. The mask's editor therefore ignores a request for hot-spot mode.
    fImage->IsCursor(true);
    AddChild(fImage);

    fMaskText = MakeCaption(BRect(163, 35, 291, 50), "mask_text", "Mask:");
    AddChild(fMaskText);
    fMask = new BitmapEditView(BRect(163, 55, 291, 183), "mask", kCellSize, kCells, kCells);
    fMask->ShowGrid(true);
    AddChild(fMask);

    fCopy = MakeButton(BRect(138, 100, 158, 115), "copy", ">", CursorEditWin::kCopyImage);
    AddChild(fCopy);
    fImageClear =
        MakeButton(BRect(40, 191, 90, 206), "image_clear", "Clear", CursorEditWin::kClearImage);
    AddChild(fImageClear);
    fMaskClear =
        MakeButton(BRect(203, 191, 253, 206), "mask_clear", "Clear", CursorEditWin::kClearMask);
    AddChild(fMaskClear);

    fOptions = new BBox(BRect(5, 223, 291, 303), "options_box", kFollow,
                        B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    fOptions->SetLabel("Options");
    fOptions->SetFontSize(12);
    AddChild(fOptions);
    fTest = MakeCheckBox(BRect(10, 15, 160, 30), "test", "Test", CursorEditWin::kTest);
    fOptions->AddChild(fTest);
    fToggle = MakeCheckBox(BRect(10, 35, 160, 50), "toggle", "Toggle Selection",
                           CursorEditWin::kToggleSelection);
    fOptions->AddChild(fToggle);
    fHotSpot =
        MakeCheckBox(BRect(10, 55, 160, 70), "hotspot", "Edit Hot Spot", CursorEditWin::kHotSpot);
    fOptions->AddChild(fHotSpot);

    // Matches the toggle flag that the editors start with, since SetValue is not followed by
    // ToggleSelection here. Change one default and the other has to follow.
    fToggle->SetValue(1);
    // Until a view cursor is set, an editor leaves the pointer as it is on entering. The pencil is
    // what UpdateViewCursors gives with both boxes off.
    fImage->SetCurrentCursor(PencilCursor);
    fMask->SetCurrentCursor(PencilCursor);
}

CursorEditView::~CursorEditView() = default;

void CursorEditView::Draw(BRect update)
{
    BView::Draw(update);
    if (fTest->Value() != 0) {
        SetHighColor(white_color);
        FillRect(BRect(105, 195, 145, 215));
        SetHighColor(fSwatchColor);
        FillRect(BRect(146, 195, 186, 215));
        // Outlines the white swatch in the colour of its neighbour. The two abut: the first ends
        // at x = 145 and the second starts at 146.
        StrokeRect(BRect(105, 195, 145, 215));
    }
    SetHighColor(black_color);
    for (BitmapEditView* editor : {fImage, fMask}) {
        BRect frame = editor->Frame();
        // Negative insets grow the frame, here from 5..133 to 4..134, so the outline lies around
        // the editor on this view and not beneath the child.
        frame.InsetBy(-1, -1);
        StrokeRect(frame);
    }
}

void CursorEditView::MouseMoved(BPoint, uint32 transit, const BMessage*)
{
    if (transit != B_ENTERED_VIEW || fTest->Value() == 0 || be_app == nullptr)
        return;
    // Composed afresh on each entry, because a finished stroke goes to the window's history and
    // does not renew the test block.
    ComposeTestBlock();
    be_app->SetCursor(fTestBlock.Data());
}

void CursorEditView::ComposeTestBlock()
{
    fTestBlock = CursorBlock::FromPlanes(fImage->Plane(), fMask->Plane());
}

void CursorEditView::TestCursor()
{
    if (fTest->Value() != 0) {
        ComposeTestBlock();
        if (be_app != nullptr)
            be_app->SetCursor(fTestBlock.Data());
    } else if (be_app != nullptr) {
        be_app->SetCursor(B_HAND_CURSOR);
    }
    // After the pointer, so that an editor under it shows its own view cursor at once.
    UpdateViewCursors();
    // Draw shows the swatches only while "Test" is on, so the panel is repainted for either change
    // of the box.
    Invalidate();
    fTest->MakeFocus(true);
}

// Hands out fTestBlock as it was last composed, so a caller that needs the present planes runs
// ComposeTestBlock first. Each editor keeps a copy, and a later compose reaches it only through
// another call here.
void CursorEditView::UpdateViewCursors()
{
    // The editor that picks the hot spot shows the cross-hair, whatever "Test" says: its
    // clicks move the hot spot, and the pointer has to say so.
    const CursorBlock& painting = fTest->Value() != 0 ? fTestBlock : PencilCursor;
    fImage->SetCurrentCursor(fHotSpot->Value() != 0 ? HotSpotCursor : painting);
    fMask->SetCurrentCursor(painting);
}

void CursorEditView::EditHotSpot()
{
    const bool on = fHotSpot->Value() != 0;
    if (on) {
        // The IsHidden checks keep a repeated call with the same value from stacking a second Hide
        // or Show on the first.
        if (!fMask->IsHidden())
            fMask->Hide();
    } else if (fMask->IsHidden()) {
        fMask->Show();
    }
    UpdateViewCursors();
    fImage->EditHotSpot(on);
    fCopy->SetEnabled(!on);
    fMaskClear->SetEnabled(!on);
}

void CursorEditView::MakeNameFocus()
{
    fName->MakeFocus(true);
    const unsigned char* bytes = nullptr;
    // The match is exact, capitals included. Any other name only takes the focus and leaves both
    // planes alone.
    if (strcmp(fName->Text(), "HAND") == 0)
        bytes = B_HAND_CURSOR;
    else if (strcmp(fName->Text(), "IBEAM") == 0)
        bytes = B_I_BEAM_CURSOR;
    if (bytes == nullptr)
        return;
    // ToPlanes writes into regions it is given, so it gets copies of the editors' own planes,
    // which already have the right size. They are then assigned back whole.
    BitRegion image(fImage->Plane());
    BitRegion mask(fMask->Plane());
    CursorBlock::FromBytes(bytes).ToPlanes(image, mask);
    *fImage = image;
    *fMask = mask;
    fImage->Invalidate();
    fMask->Invalidate();
}

void CursorEditView::ToggleSelection()
{
    const bool on = fToggle->Value() != 0;
    fImage->UndoIfSameColor(on);
    fMask->UndoIfSameColor(on);
}

void CursorEditView::CopyImageToMask()
{
    // The image is only read, so the mask alone needs redrawing. The window records the step once
    // this returns.
    fMask->SetFromCells(fImage->Plane());
    fMask->Invalidate();
}

void CursorEditView::ClearImage()
{
    fImage->Clear();
    fImage->Invalidate();
}

void CursorEditView::ClearMask()
{
    fMask->Clear();
    fMask->Invalidate();
}

void CursorEditView::CursorChanged()
{
    // With "Test" off the view cursors are the pencil or the cross-hair, neither of which depends
    // on the planes.
    if (fTest->Value() == 0)
        return;
    ComposeTestBlock();
    if (be_app != nullptr)
        be_app->SetCursor(fTestBlock.Data());
    // Comes after the pointer is set, so that an image editor under it that picks the hot spot can
    // put its cross-hair back over the test cursor.
    UpdateViewCursors();
}

void CursorEditView::SetRenameHook(std::function<void()> hook)
{
    fName->SetFocusLostHook(hook);
}
