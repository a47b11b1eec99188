// The cursor edit window.
#include "editor/CursorEditWin.h"

#include "editor/BitmapEditView.h"
#include "editor/CursorEditView.h"
#include "kit/LibEditEntry.h"
#include "model/BitRegion.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BCheckBox.h"

CursorEditWin::CursorEditWin()
    : LibWindow(LibRect(80, 80, 300, 310), "Edit Cursor", B_TITLED_WINDOW_LOOK,
                B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
                B_CURRENT_WORKSPACE),
      fView(nullptr), fOwningDoc(-1), fListItem(-1), fEditedSerial(0), fTakeBackAsked(false)
{
    fView = new CursorEditView(Bounds());
    AddChild(fView);
}

CursorEditWin::~CursorEditWin() {}

void CursorEditWin::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kTest:
        fView->TestCursor();
        break;
    case kToggleSelection:
        fView->ToggleSelection();
        break;
    case kHotSpot:
        fView->EditHotSpot();
        break;
    case kCopyImage:
        fView->CopyImageToMask();
        break;
    case kClearImage:
        fView->ClearImage();
        break;
    case kClearMask:
        fView->ClearMask();
        break;
    default:
        LibWindow::MessageReceived(message);
        break;
    }
}

bool CursorEditWin::QuitRequested()
{
    Lock();
    if (fView->TestBox()->Value() != 0) {
        fView->TestBox()->SetValue(0);
        fView->TestCursor();
    }
    const bool asked = fTakeBackAsked;
    fTakeBackAsked = true;
    Unlock();
    if (be_app != nullptr && !asked)
        be_app->PostMessage(msg::kEditClosed);
    return false;
}

void CursorEditWin::Image(const BitRegion& image)
{
    Lock();
    *fView->ImageEditor() = image;
    Unlock();
}

void CursorEditWin::Mask(const BitRegion& mask)
{
    Lock();
    *fView->MaskEditor() = mask;
    Unlock();
}

const BitRegion& CursorEditWin::Image()
{
    Lock();
    const BitRegion& plane = fView->ImageEditor()->Plane();
    Unlock();
    return plane;
}

const BitRegion& CursorEditWin::Mask()
{
    Lock();
    const BitRegion& plane = fView->MaskEditor()->Plane();
    Unlock();
    return plane;
}

void CursorEditWin::Name(const char* name)
{
    Lock();
    fView->NameEntry()->SetText(name);
    Unlock();
}

const char* CursorEditWin::Name()
{
    Lock();
    const char* text = fView->NameEntry()->Text();
    Unlock();
    return text;
}

void CursorEditWin::MakeNameFocus()
{
    Lock();
    // The application refused the name: the next close asks again.
    fTakeBackAsked = false;
    fView->MakeNameFocus();
    Unlock();
}

void CursorEditWin::KeepAsUnchanged()
{
    Lock();
    fKeptName = fView->NameEntry()->Text();
    fKeptBlock =
        CursorBlock::FromPlanes(fView->ImageEditor()->Plane(), fView->MaskEditor()->Plane());
    Unlock();
}

bool CursorEditWin::HasChanges()
{
    Lock();
    const bool changed = fKeptName != fView->NameEntry()->Text() ||
                         fKeptBlock != CursorBlock::FromPlanes(fView->ImageEditor()->Plane(),
                                                               fView->MaskEditor()->Plane());
    Unlock();
    return changed;
}
