// The cursor edit window.
#include "editor/CursorEditWin.h"

#include <cctype>

#include "editor/BitmapEditView.h"
#include "editor/CursorEditView.h"
#include "editor/ToolBar.h"
#include "kit/LibEditEntry.h"
#include "model/BitRegion.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/InterfaceDefs.h"

namespace {

// The transforms of the whole cursor: their command, their key with Ctrl (and Shift) and the
// name of the step they make.
struct TransformCommand
{
    uint32 command;
    uint32 key;
    uint32 modifiers;
    const char* label;
    void (*apply)(CursorBlock& block);
};

const TransformCommand kTransforms[] = {
    {CursorEditWin::kShiftLeft, B_LEFT_ARROW, 0, "Shift Left",
     [](CursorBlock& b) { b.Shift(0, -1); }},
    {CursorEditWin::kShiftRight, B_RIGHT_ARROW, 0, "Shift Right",
     [](CursorBlock& b) { b.Shift(0, 1); }},
    {CursorEditWin::kShiftUp, B_UP_ARROW, 0, "Shift Up", [](CursorBlock& b) { b.Shift(-1, 0); }},
    {CursorEditWin::kShiftDown, B_DOWN_ARROW, 0, "Shift Down",
     [](CursorBlock& b) { b.Shift(1, 0); }},
    {CursorEditWin::kFlipLeftRight, 'h', B_SHIFT_KEY, "Mirror Left to Right",
     [](CursorBlock& b) { b.MirrorLeftRight(); }},
    {CursorEditWin::kFlipTopBottom, 'v', B_SHIFT_KEY, "Mirror Top to Bottom",
     [](CursorBlock& b) { b.MirrorTopBottom(); }},
    {CursorEditWin::kRotateClockwise, 'r', 0, "Rotate Clockwise",
     [](CursorBlock& b) { b.RotateClockwise(); }},
    {CursorEditWin::kRotateCounterClockwise, 'r', B_SHIFT_KEY, "Rotate Counter-Clockwise",
     [](CursorBlock& b) { b.RotateCounterClockwise(); }},
    {CursorEditWin::kInvert, 'i', 0, "Invert", [](CursorBlock& b) { b.Invert(); }},
    {CursorEditWin::kMakeMask, 'm', 0, "Make Mask", [](CursorBlock& b) { b.MakeMask(); }},
};

} // namespace

CursorEditWin::CursorEditWin()
    : LibWindow(LibRect(80, 80, 530, 310), "Edit Cursor", B_TITLED_WINDOW_LOOK,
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
    for (const TransformCommand& transform : kTransforms)
        AddShortcut(transform.key, transform.modifiers, new BMessage(transform.command));
    fRecorded = Current();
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
    case kChooseTool: {
        const int32 tool = message->GetInt32("tool", 0);
        if (tool >= 0 && tool < ToolBar::kToolCount)
            fView->ChooseTool(DrawingTool(tool));
        break;
    }
    case kMirrorLeftRight:
        fView->MirrorLeftRight(!fView->MirrorLeftRight());
        break;
    case kMirrorTopBottom:
        fView->MirrorTopBottom(!fView->MirrorTopBottom());
        break;
    default:
        if (!Transform(message->what))
            LibWindow::MessageReceived(message);
        break;
    }
}

void CursorEditWin::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_KEY_DOWN && HandleToolKey(message))
        return;
    LibWindow::DispatchMessage(message, handler);
    // Whatever the message changed (a stroke, a button, a transform, Undo), the preview shows
    // it; the same cursor again draws nothing.
    fView->UpdatePreview();
}

bool CursorEditWin::HandleToolKey(BMessage* message)
{
    const int32 modifiers = message->GetInt32("modifiers", 0);
    if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0)
        return false;
    const char* bytes = "";
    if (message->FindString("bytes", &bytes) != B_OK || bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    if (CurrentFocus() == fView->NameEntry())
        return false;
    const bool shift = (modifiers & B_SHIFT_KEY) != 0;
    switch (tolower(uint8(bytes[0]))) {
    case 'p':
        fView->ChooseTool(DrawingTool::kPencil);
        return true;
    case 'l':
        fView->ChooseTool(DrawingTool::kLine);
        return true;
    case 'r':
        fView->ChooseTool(shift ? DrawingTool::kFilledRectangle : DrawingTool::kRectangle);
        return true;
    case 'e':
        fView->ChooseTool(shift ? DrawingTool::kFilledEllipse : DrawingTool::kEllipse);
        return true;
    case 'f':
        fView->ChooseTool(DrawingTool::kFill);
        return true;
    case 'm':
        if (shift)
            fView->MirrorTopBottom(!fView->MirrorTopBottom());
        else
            fView->MirrorLeftRight(!fView->MirrorLeftRight());
        return true;
    default:
        return false;
    }
}

bool CursorEditWin::Transform(uint32 command)
{
    for (const TransformCommand& transform : kTransforms) {
        if (transform.command != command)
            continue;
        // The mask editor steps aside while the hot spot is picked, and with it what changes
        // the mask alone; a transform of the whole cursor moves the hot spot with the rest.
        if (command == kMakeMask && fView->MaskEditor()->IsHidden())
            return true;
        // A stroke under way is a step of its own, before the transform.
        FinishStrokes();
        fView->TransformCursor(transform.apply);
        RecordChange(transform.label);
        return true;
    }
    return false;
}

bool CursorEditWin::QuitRequested()
{
    Lock();
    if (fView->TestBox()->Value() != 0) {
        fView->TestBox()->SetValue(0);
        fView->TestCursor();
    }
    RecordRename();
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
    fView->UpdatePreview();
    Unlock();
}

void CursorEditWin::Mask(const BitRegion& mask)
{
    Lock();
    *fView->MaskEditor() = mask;
    fView->UpdatePreview();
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
    RecordChange("Load Cursor");
    Unlock();
}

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
    State renamed = fRecorded;
    renamed.name = name;
    fHistory.Record("Rename", Step{fRecorded, renamed});
    fRecorded = renamed;
}

void CursorEditWin::RecordChange(const char* label)
{
    RecordRename();
    const State now = Current();
    if (now == fRecorded)
        return;
    fHistory.Record(label, Step{fRecorded, now});
    fRecorded = now;
}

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
    BitRegion imagePlane(image->Plane());
    BitRegion maskPlane(mask->Plane());
    state.block.ToPlanes(imagePlane, maskPlane);
    *image = imagePlane;
    *mask = maskPlane;
    image->Invalidate();
    mask->Invalidate();
    if (state.name != fView->NameEntry()->Text())
        fView->NameEntry()->SetText(state.name.c_str());
    fRecorded = state;
    fView->CursorChanged();
}
