// The one window where a cursor is drawn: it holds the cursor's name and planes for the
// application, remembers which cursor of which document it edits, and on closing asks the
// application to take the cursor back instead of closing itself.
#pragma once

#include <cstdint>
#include <string>

#include "kit/LibWindow.h"
#include "model/CursorBlock.h"
#include "model/UndoHistory.h"
#include "protocol/CursorMessages.h"

class BitRegion;
class CursorEditView;

class CursorEditWin : public LibWindow
{
public:
    enum
    {
        kTest = 300,
        kToggleSelection = 301,
        kHotSpot = 302,
        kCopyImage = 303,
        kClearImage = 304,
        kClearMask = 305,
        // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y, wherever the focus is.
        kUndo = 310,
        kRedo = 311,
        // Posted to the application as the user closes the window.
        kEditClosed = msg::kEditClosed,
    };

    // Built hidden, with empty white planes, for no document and no cursor.
    CursorEditWin();
    ~CursorEditWin() override;

    void MessageReceived(BMessage* message) override;
    // Ends a live test, asks the application to take the cursor back (once, until it has
    // answered), and stays open: the application closes the window once it has the cursor.
    bool QuitRequested() override;

    // These lock the window around their work. The planes and the text returned belong to
    // the window: callers copy them at once.
    void Image(const BitRegion& image);
    void Mask(const BitRegion& mask);
    const BitRegion& Image();
    const BitRegion& Mask();
    void Name(const char* name);
    const char* Name();
    void MakeNameFocus();
    // The cursor as it is now (name, planes, hot spot) becomes the one that HasChanges compares
    // with: the application calls it once it has filled the window.
    void KeepAsUnchanged();
    // Whether the user has changed the cursor since KeepAsUnchanged.
    bool HasChanges();

    // The history. KeepAsUnchanged starts it empty. Every change of the cursor is one step:
    // whoever changes the planes (a stroke, a button, a tool, a transform) calls RecordChange
    // afterwards, in the window's thread, with the step's name; the window compares the cursor
    // with the one after the last step and records the difference, if any, as one step. A new
    // name becomes a step of its own when the name entry loses the focus, before any other step,
    // before Undo, and as the window closes. Each step keeps the whole cursor (name and block)
    // before and after it.
    void RecordChange(const char* label);
    void RecordRename();
    // Undo and Redo put the cursor back as it was before or after the step, planes and name,
    // and redraw it; with "Test" on, the pointer shows the cursor as it is then. Both do
    // nothing when there is nothing to undo or redo.
    void Undo();
    void Redo();
    bool CanUndo() const { return fHistory.CanUndo(); }
    bool CanRedo() const { return fHistory.CanRedo(); }
    const std::string& UndoLabel() const { return fHistory.UndoLabel(); }
    const std::string& RedoLabel() const { return fHistory.RedoLabel(); }

    // Which cursor is edited: the document id of its window, and its place in that window's
    // list (-1 for a cursor that is not in the list yet). Set and read by the application.
    void OwningDoc(const long& document) { fOwningDoc = document; }
    long OwningDoc() const { return fOwningDoc; }
    void ListItem(const long& item) { fListItem = item; }
    long ListItem() const { return fListItem; }
    // The edited cursor's own serial number (0 for a new cursor), by which the application
    // finds it again wherever it has moved in its list meanwhile.
    void EditedSerial(const uint64_t& serial) { fEditedSerial = serial; }
    uint64_t EditedSerial() const { return fEditedSerial; }

    CursorEditView* EditView() const { return fView; }

private:
    // The cursor as the edit window holds it: what a step keeps.
    struct State
    {
        std::string name;
        CursorBlock block;

        bool operator==(const State& other) const
        {
            return name == other.name && block == other.block;
        }
    };
    struct Step
    {
        State before;
        State after;
    };

    State Current() const;
    // A stroke under way ends before the history moves.
    void FinishStrokes();
    void Apply(const State& state);

    CursorEditView* fView;
    long fOwningDoc;
    long fListItem;
    uint64_t fEditedSerial;
    // Set while the application has a take-back request of this window to answer, so that a
    // second click on the close box does not ask again.
    bool fTakeBackAsked;
    std::string fKeptName;
    CursorBlock fKeptBlock;
    UndoHistory<Step> fHistory;
    // The cursor after the last step done (or at KeepAsUnchanged).
    State fRecorded;
};
