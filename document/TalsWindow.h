// The window of one cursor document: the cursor list with its Edit and Cursor menus, loading
// and saving the document, and generating its header.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/ListStep.h"
#include "document/NameIndex.h"
#include "framework/DocWindow.h"
#include "model/UndoHistory.h"
#include "platform/app/BMessenger.h"
#include "protocol/CursorMessages.h"

class AnimateCursor;
class AnimateWin;
class BitRegion;
class BFilePanel;
class BScrollView;
class BMessage;
class BRefFilter;
class CursorListItem;
class CursorListView;
class LibString;
struct FileCursor;

class TalsWindow : public DocWindow
{
public:
    // The window's commands under its own names.
    enum : uint32
    {
        kGenerate = msg::kGenerate,
        kImport = msg::kImport,
        kExport = msg::kExport,
        kCopyBuffer = msg::kCopyBuffer,
        kCut = msg::kCut,
        kCopy = msg::kCopy,
        kPaste = msg::kPaste,
        kDuplicate = msg::kDuplicate,
        kUndo = msg::kUndo,
        kRedo = msg::kRedo,
        kItemReordered = msg::kItemReordered,
        kEdit = msg::kEdit,
        kCreate = msg::kCreate,
        kDelete = msg::kDelete,
        kAnimate = msg::kAnimate,
        kAnimateCancel = msg::kAnimateCancel,
        kAnimateToggle = msg::kAnimateToggle,
        kAnimateActivated = msg::kAnimateActivated,
        kCompareHotSpots = msg::kCompareHotSpots,
    };

    TalsWindow(BRect frame, const char* title, const long& id, DocumentHost& host);
    ~TalsWindow() override;

    void MessageReceived(BMessage* message) override;
    // The animation preview goes with the window: no dialog or animator outlives it.
    void Quit() override;

    // A document whose cursor is being edited asks the application about the edit first.
    bool QuitRequested() override;

    bool SaveDoc() override;
    status_t LoadDoc() override;
    // Also false while a cursor of the document is being edited: a document opened into the
    // window would take that cursor when it comes back.
    bool IsEmpty() override;
    void Dirty(const bool& dirty) override;
    bool AdditionalFileItems() override;
    const char* FileExtension() const override;
    // A save through the panel that Generate opened generates once it has succeeded.
    void Saved(const int32& panel) override;

    // Whether the edit window edits a cursor of this document (a new one included); set by the
    // application, read from any thread.
    void CursorEdited(const bool& edited) { fCursorEdited = edited; }
    bool CursorEdited() const { return fCursorEdited.load(); }

    // Deletes the cursor at index, after a question when ask is true; one step of the history
    // under the label.
    void RemoveItem(const long& index, bool ask, const char* label = "Delete");
    BitRegion* Image(const long& index);
    BitRegion* Mask(const long& index);
    void EnablePaste(const bool& on);

    // Writes the header of the document; a changed document is saved first (an untitled one
    // through the save panel, and the header follows that save).
    void GenerateFiles();

    // The edit hand-over: asking the application to edit a cursor (-1 for a new one), and the
    // cursor coming back.
    void DisplayEdit(const long& index);
    // Each is one step of the history: adding under the label (a new cursor from the edit
    // window is "Create"), and a cursor changed through the edit window.
    void AddItem(const char* name, const BitRegion& image, const BitRegion& mask,
                 const char* label = "Create");
    void ModifyItem(const long& index, const char* name, const BitRegion& image,
                    const BitRegion& mask);
    bool DuplicateName(const char* name, const long& except);
    // The list index of the cursor with the serial number, or -1 when it is not in the list.
    long IndexOf(const uint64_t& serial);

    // Moving cursors between documents: Copy sends the cursor to the application's buffer
    // (true when there was one to send), PasteCursor appends one built from the buffer (called
    // from the application's thread), Duplicate appends a copy named after the original
    // with "Copy".
    bool Copy(const long& index);
    void Duplicate(const long& index);
    void PasteCursor(const BMessage& buffer);
    // Makes the name unique in this document with the smallest free suffix 1, 2, 3 ...; false,
    // with the name unchanged, when the name or every free form of it is longer than a cursor
    // name may be.
    bool CheckForName(LibString& name);

    // Import... and Export...: the open panel of documents and cursor images, whose cursors
    // join the end of the document; the save panel with its formats.
    void ShowImportPanel();
    void ShowExportPanel();
    // Reads the files' cursors and adds them all, as one change, at the end of the document;
    // a file that cannot be read is told of, and the others are still added.
    void ImportFiles(const std::vector<std::string>& paths);
    // Appends the cursors (named already) at the end of the list as one step of the history,
    // "Import".
    void AddCursors(const std::vector<FileCursor>& cursors);
    // Writes what the export panel's reply asks for; a failure is told of.
    void Export(const BMessage& reply);

    // The animation preview.
    void ShowAnimateWindow();
    void DismissAnimateWindow();
    void Animate(BMessage* message);
    void CheckAnimation(const bool& resume);
    // Opens the hot-spot comparison of the document's cursors.
    void CompareHotSpots();

    // The history. Loading a document starts it empty; saving marks the place that is saved,
    // and the document is unchanged exactly when undoing and redoing have brought it back
    // there. A command changes the list only through the four calls below, in the window's
    // thread or under its lock: each makes its change and notes it in the step; RecordStep then
    // makes the step one entry of the history (an empty step makes none) and brings the
    // document's changed state and the menus up to date.
    void InsertItem(const long& index, CursorListItem* item, ListStep& step);
    bool RemoveItemAt(const long& index, ListStep& step);
    void ReplaceItem(const long& index, const char* name, const BitRegion& image,
                     const BitRegion& mask, ListStep& step);
    void MoveItem(const long& from, const long& to, ListStep& step);
    void RecordStep(const char* label, ListStep step);
    // Take back the last step, or make the last one undone again; the selection follows the
    // cursor that came back. Both do nothing when there is nothing to undo or redo.
    void Undo();
    void Redo();
    bool CanUndo() const { return fHistory.CanUndo(); }
    bool CanRedo() const { return fHistory.CanRedo(); }
    const std::string& UndoLabel() const { return fHistory.UndoLabel(); }
    const std::string& RedoLabel() const { return fHistory.RedoLabel(); }

    CursorListView* List() const { return fList; }
    // The open animation dialog, or null.
    AnimateWin* AnimateWindow() const { return fAnimateWindow; }
    // Appends an item that is not in a list yet, sized as every row is.
    void AppendItem(CursorListItem* item);

    // For tests of the loader: called on the loading thread right after the busy pointer has
    // started and before the file is read. Normal runs leave it null.
    static void (*sLoadObserver)(TalsWindow* window);

private:
    void SelectionChanged();
    // The header of the document as saved.
    void WriteHeader();
    // Compare Hot Spots... is offered while the document holds a cursor.
    void UpdateCompareItem();
    // "Generate" is offered while the document holds a cursor.
    void UpdateGenerateItem();
    // The close question of a document whose cursor is edited; changed: the edit counts.
    void CloseWithEdit(bool changed);
    // The names of the list's cursors, so that a free name is found without reading every
    // name. The window's own changes keep it up to date; it is made again, once, when it is
    // next needed after the list has changed in any other way (loaded, reordered).
    const NameIndex& Names();
    // Tells the index of a change that the window is making: the item removed leaves it (still
    // alive, with the name it had), the item added joins it (either may be null); before is the
    // list's change count from before the change.
    void NamesChanged(const CursorListItem* removed, const CursorListItem* added, uint64 before);
    // A drop of files: images of cursors are imported, anything else goes on to the
    // application, which opens documents.
    void FilesDropped(BMessage* message);
    void DeletePanels();
    // Makes one change, forward (as made, or redone) or backward (undone); the index of the
    // row it leaves in the list, or -1 when it took the row out.
    long Apply(ListChange& change, bool forward);
    // The changed state, "Generate", "Animate..." (offered while the document holds more than
    // one cursor) and the Undo and Redo items as the history and the list now stand.
    void FollowHistory();
    // A step of the history taken back (forward false) or made again.
    void Replay(ListStep& step, bool forward);
    // The Undo and Redo items: enabled when there is a step, named after it.
    void UpdateHistoryItems();

    BScrollView* fScrollView;
    CursorListView* fList;
    AnimateWin* fAnimateWindow;
    AnimateCursor* fAnimator;
    // The hot-spot comparison, which quits by itself: reached only through the messenger.
    BMessenger fCompareWindow;
    NameIndex fNames;
    // The change count of the list that fNames describes; the index is made again when the
    // list's own count differs.
    uint64 fNamesChange;
    std::atomic<bool> fCursorEdited;
    // Set while the application is asked about the edit, so that a second close request
    // queued meanwhile does not ask again.
    bool fEditAsked;
    // The save panel that Generate opened, whose save is followed by the header; 0 for none.
    int32 fGeneratePanel;
    BFilePanel* fImportPanel;
    std::unique_ptr<BRefFilter> fImportFilter;
    BFilePanel* fExportPanel;
    // The format last exported to, which the next export proposes.
    int32 fExportFormat;
    // Whether a cursor is selected, for the export panel's thread.
    std::atomic<bool> fCursorSelected;
    UndoHistory<ListStep> fHistory;
};
