// The cursor edit window.
#include "editor/CursorEditWin.h"

#include "editor/BitmapEditView.h"
#include "editor/CursorEditView.h"
#include "kit/LibEditEntry.h"
#include "model/BitRegion.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BCheckBox.h"

// Holds the edited cursor for the application and records its changes as steps to undo. Commands
// arrive in MessageReceived and go on to the view; changes by buttons and strokes alike end in
// RecordChange, which compares the present name and planes with fRecorded and stores the
// difference. Undo, Redo and KeepAsUnchanged therefore set fRecorded too. The calls meant for the
// application lock the window themselves, while recording and undoing take no lock and rely on
// running in the window's thread or under a lock already held.
CursorEditWin::CursorEditWin()
    : LibWindow(LibRect(80, 80, 300, 310), "Edit Cursor", B_TITLED_WINDOW_LOOK,
                B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
                B_CURRENT_WORKSPACE),
      fView(nullptr), fOwningDoc(-1), fListItem(-1), fEditedSerial(0), fTakeBackAsked(false)
{
    fView = new CursorEditView(Bounds());
    AddChild(fView);
    for (BitmapEditView* editor : {fView->ImageEditor(), fView->MaskEditor()})
        editor->SetChangeHook([this](const char* label) { RecordChange(label); });
    fView->SetRenameHook([this] { RecordRename(); });
    // Commands, not keys of a view: they work wherever the focus is, the name entry included.
    AddShortcut('Z', 0, new BMessage(kUndo));
    AddShortcut('Z', B_SHIFT_KEY, new BMessage(kRedo));
    AddShortcut('Y', 0, new BMessage(kRedo));
    // Needs the finished view to read from. Without it the first RecordChange would compare with a
    // default State and could record a step that nobody made.
    fRecorded = Current();
}

CursorEditWin::~CursorEditWin() {}

void CursorEditWin::MessageReceived(BMessage* message)
{
    switch (message->what) {
    // The three check boxes change how the cursor is shown or edited, not the cursor itself, so
    // they record nothing. The buttons below change a plane first and record afterwards.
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
        RecordChange("Copy Image to Mask");
        break;
    case kClearImage:
        fView->ClearImage();
        RecordChange("Clear Image");
        break;
    case kClearMask:
        fView->ClearMask();
        RecordChange("Clear Mask");
        break;
    case kUndo:
        Undo();
        break;
    case kRedo:
        Redo();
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
        // The box is switched off first because TestCursor reads it; the call then gives back the
        // hand and the pencil.
        fView->TestBox()->SetValue(0);
        fView->TestCursor();
    }
    RecordRename();
    // Read and set under the lock. The first close finds false and posts; a second finds true and
    // posts nothing, until MakeNameFocus clears the flag.
    const bool asked = fTakeBackAsked;
    fTakeBackAsked = true;
    Unlock();
    if (be_app != nullptr && !asked)
        be_app->PostMessage(msg::kEditClosed);
    return false;
}

// Neither redraws nor records. KeepAsUnchanged has to follow once the window is filled, or the
// next recorded step would take in the new planes as well.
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
    // Records a step only if the name made the view load other planes. A name typed just before
    // becomes its own "Rename" step first.
    RecordChange("Load Cursor");
    Unlock();
}

// Sets two bases: the kept name and block stay put for HasChanges, while fRecorded moves on with
// each step.
void CursorEditWin::KeepAsUnchanged()
{
    Lock();
    fKeptName = fView->NameEntry()->Text();
    fKeptBlock =
        CursorBlock::FromPlanes(fView->ImageEditor()->Plane(), fView->MaskEditor()->Plane());
    fHistory.Clear();
    fRecorded = Current();
    Unlock();
}

bool CursorEditWin::HasChanges()
{
    Lock();
    // Compares contents, not history: a cell painted and then painted back, or undone, counts as
    // unchanged.
    const bool changed = fKeptName != fView->NameEntry()->Text() ||
                         fKeptBlock != CursorBlock::FromPlanes(fView->ImageEditor()->Plane(),
                                                               fView->MaskEditor()->Plane());
    Unlock();
    return changed;
}

CursorEditWin::State CursorEditWin::Current() const
{
    return State{fView->NameEntry()->Text(), CursorBlock::FromPlanes(fView->ImageEditor()->Plane(),
                                                                     fView->MaskEditor()->Plane())};
}

void CursorEditWin::RecordRename()
{
    const char* name = fView->NameEntry()->Text();
    if (fRecorded.name == name)
        return;
    // Takes only the name from the entry and the planes from fRecorded. After typing a name and
    // pressing Clear, the history gets "Rename" and then "Clear Image", each with its own
    // difference.
    State renamed = fRecorded;
    renamed.name = name;
    fHistory.Record("Rename", Step{fRecorded, renamed});
    fRecorded = renamed;
}

void CursorEditWin::RecordChange(const char* label)
{
    RecordRename();
    const State now = Current();
    // A button that altered nothing, such as Clear on an empty plane, leaves no step.
    if (now == fRecorded)
        return;
    fHistory.Record(label, Step{fRecorded, now});
    fRecorded = now;
}

// Ending a stroke runs the change hook and so records it. An Undo in mid-stroke then takes back
// that very stroke if it changed anything.
void CursorEditWin::FinishStrokes()
{
    fView->ImageEditor()->FinishStroke();
    fView->MaskEditor()->FinishStroke();
}

void CursorEditWin::Undo()
{
    FinishStrokes();
    // Typing not yet recorded is the last change, and the first to take back.
    RecordRename();
    if (const Step* step = fHistory.Undo())
        Apply(step->before);
}

void CursorEditWin::Redo()
{
    FinishStrokes();
    // A name typed since the last undo is a new change, after which nothing is left to redo.
    RecordRename();
    if (const Step* step = fHistory.Redo())
        Apply(step->after);
}

void CursorEditWin::Apply(const State& state)
{
    BitmapEditView* image = fView->ImageEditor();
    BitmapEditView* mask = fView->MaskEditor();
    // Copies of the present planes give ToPlanes regions of the editors' size to write into.
    BitRegion imagePlane(image->Plane());
    BitRegion maskPlane(mask->Plane());
    state.block.ToPlanes(imagePlane, maskPlane);
    *image = imagePlane;
    *mask = maskPlane;
    image->Invalidate();
    mask->Invalidate();
    if (state.name != fView->NameEntry()->Text())
        fView->NameEntry()->SetText(state.name.c_str());
    // Set directly instead of through RecordChange, so that going back or forward does not itself
    // become a new step.
    fRecorded = state;
    // Comes last, since with "Test" on it composes the pointer from the planes just put back.
    fView->CursorChanged();
}
