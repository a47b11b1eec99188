// The cursor document window: its views and menus, its commands, and the enabling of its items.
#include "document/TalsWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "animation/AnimateCursor.h"
#include "animation/AnimateWin.h"
#include "colors/ColorConstants.h"
#include "compare/CompareWin.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/DocumentFile.h"
#include "document/HeaderWriter.h"
#include "foundation/LibFiles.h"
#include "foundation/LibString.h"
#include "kit/MainMenuBar.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/storage/SafeSave.h"
#include "platform/support/BList.h"
#include "platform/tracker/BFilePanel.h"
#include "platform/tracker/BRefFilter.h"

#include "TallisConfig.h"
#include "protocol/CursorMessages.h"

namespace {

// A save gives the name a new file; a file's other names (hard links) still name the old one.
const char kOtherLinksKeepTheOld[] =
    "'%s' was %s. Its other names (hard links) still show the old contents.";

} // namespace

// Runs one document window: a list of cursors with the menu commands that edit, save, load,
// animate and export it. Menu items and the list send messages to MessageReceived, which hands
// them to the methods here; editing and pasting go by way of the application, which gets requests
// bearing the document's id. Changes to the list mark the document dirty and keep the index of
// names in step through the list's change count. The window's lock guards the list, and methods
// that take it may call each other while they hold it.
void (*TalsWindow::sLoadObserver)(TalsWindow* window) = nullptr;

TalsWindow::TalsWindow(BRect frame, const char* title, const long& id, DocumentHost& host)
    : DocWindow(frame, title, id, host, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
                B_NOT_H_RESIZABLE, B_CURRENT_WORKSPACE),
      fScrollView(nullptr), fList(nullptr), fAnimateWindow(nullptr), fAnimator(nullptr),
      fNamesChange(~uint64(0)), fCursorEdited(false), fEditAsked(false), fGeneratePanel(0),
      fImportPanel(nullptr), fExportPanel(nullptr), fExportFormat(0), fCursorSelected(false)
{
    SetFileMenu(0, true);

    MainMenuBar* bar = MenuBar();
    bar->AddMenu("Edit", false);
    bar->AddMenuItem("Undo", msg::kUndo, 'Z', 0, nullptr);
    bar->AddMenuItem("Redo", msg::kRedo, 'Z', B_SHIFT_KEY, nullptr);
    bar->AddSeparator();
    bar->AddMenuItem("Cut", msg::kCut, 'X', 0, nullptr);
    bar->AddMenuItem("Copy", msg::kCopy, 'C', 0, nullptr);
    bar->AddMenuItem("Paste", msg::kPaste, 'V', 0, nullptr);
    bar->AddMenuItem("Duplicate", msg::kDuplicate, 0, 0, nullptr);

    bar->AddMenu("Cursor", false);
    bar->AddMenuItem("Create...", msg::kCreate, 'K', 0, nullptr);
    bar->AddMenuItem("Edit...", msg::kEdit, 'E', 0, nullptr);
    bar->AddMenuItem("Delete", msg::kDelete, 'D', 0, nullptr);
    bar->AddSeparator();
    bar->AddMenuItem("Animate...", msg::kAnimate, 0, 0, nullptr);
    bar->AddMenuItem("Compare Hot Spots...", msg::kCompareHotSpots, 0, 0, nullptr);

    const float h = bar->MenuHeight();
    BStringView* banner = new BStringView(LibRect(10, h + 1, 100, 17), "banner", "Cursor",
                                          B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    banner->SetFontSize(12);

    const float width = frame.right - frame.left;
    const float height = frame.bottom - frame.top;
    BView* background =
        new BView(BRect(0, h + 1, width, height), "view", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(lib_nearest_system_color(grey_color));
    AddChild(background);
    // The caption lies over the background's top band, where it labels the list; it ends just
    // above the list's border.
    AddChild(banner);
    banner->SetViewColor(background->ViewColor());
    banner->SetLowColor(background->ViewColor());

    fList = new CursorListView(BRect(10, 20, width - 24, height - 30));
    fList->SetFontSize(12);
    fList->SetSelectionMessage(new BMessage(msg::kSelectionChanged));
    fList->SetInvocationMessage(new BMessage(msg::kItemInvoked));
    fList->SetDeleteCommand(msg::kDelete);
    fScrollView = new BScrollView("scroll", fList, B_FOLLOW_ALL, 0, false, true, B_FANCY_BORDER);
    background->AddChild(fScrollView);

    fList->AllowReorder(true, fScrollView->ScrollBar(B_VERTICAL));
    fList->SetReorderCommand(msg::kItemReordered);

    for (uint32 command :
         {msg::kCut, msg::kCopy, msg::kPaste, msg::kDuplicate, msg::kEdit, msg::kDelete,
          msg::kGenerate, msg::kAnimate, msg::kCompareHotSpots, msg::kUndo, msg::kRedo})
        bar->Disable(command);
    // Ctrl+Y redoes as well, as in the edit window.
    AddShortcut('Y', 0, new BMessage(msg::kRedo));
    // A cursor dragged to another place is one step.
    fList->SetReorderHook([this](int32 from, int32 to) {
        ListStep step;
        step.push_back(ListChange{ListChange::Kind::Move, from, to, nullptr, {}});
        RecordStep("Move", std::move(step));
    });

    SetSizeLimits(width, 2 * width, height, 2 * height);
}

TalsWindow::~TalsWindow()
{
    delete fAnimator;
    fAnimator = nullptr;
    DeletePanels();
}

void TalsWindow::Quit()
{
    if (!IsLocked() || LockingThread() != find_thread(nullptr))
        Lock();
    DismissAnimateWindow();
    // The comparison closes itself, giving the pointer back, and never waits for this window.
    fCompareWindow.SendMessage(B_QUIT_REQUESTED);
    DocWindow::Quit();
}

void TalsWindow::MessageReceived(BMessage* message)
{
    Lock();
    if (message->WasDropped()) {
        FilesDropped(message);
        Unlock();
        return;
    }
    switch (message->what) {
    case msg::kGenerate:
        GenerateFiles();
        break;
    case msg::kImport:
        ShowImportPanel();
        break;
    case msg::kExport:
        ShowExportPanel();
        break;
    case msg::kImportChosen: {
        std::vector<std::string> paths;
        entry_ref ref;
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
            BPath path(&ref);
            if (path.Path() != nullptr)
                paths.push_back(path.Path());
        }
        ImportFiles(paths);
        break;
    }
    case msg::kExportChosen:
        Export(*message);
        break;
    case msg::kCut: {
        const int32 index = fList->CurrentSelection(0);
        if (Copy(index))
            RemoveItem(index, false, "Cut");
        break;
    }
    case msg::kCopy:
        Copy(fList->CurrentSelection(0));
        break;
    case msg::kPaste: {
        BMessage paste(msg::kPaste);
        paste.AddInt32(msg::kFieldIndex, int32(DocumentId()));
        if (be_app != nullptr)
            be_app->PostMessage(&paste);
        break;
    }
    case msg::kDuplicate:
        Duplicate(fList->CurrentSelection(0));
        break;
    case msg::kSelectionChanged:
        SelectionChanged();
        break;
    case msg::kItemInvoked:
    case msg::kEdit:
        DisplayEdit(fList->CurrentSelection(0));
        break;
    // The move is a step of the history already (the list's reorder hook).
    case msg::kItemReordered:
        break;
    case msg::kUndo:
        Undo();
        break;
    case msg::kRedo:
        Redo();
        break;
    case msg::kCreate:
        DisplayEdit(-1);
        break;
    case msg::kDelete:
        RemoveItem(fList->CurrentSelection(0), true);
        break;
    case msg::kAnimate:
        ShowAnimateWindow();
        break;
    case msg::kAnimateCancel:
        DismissAnimateWindow();
        break;
    case msg::kAnimateToggle:
        Animate(message);
        break;
    case msg::kAnimateActivated: {
        bool resume = false;
        message->FindBool(msg::kFieldResume, &resume);
        CheckAnimation(resume);
        break;
    }
    case msg::kCompareHotSpots:
        CompareHotSpots();
        break;
    case msg::kCloseWithEdit:
        fEditAsked = false;
        CloseWithEdit(message->GetBool(msg::kFieldChanged, false));
        break;
    case msg::kSaveAndClose:
        if (!IsClosing()) {
            if (Save())
                CloseNow();
            else
                CloseDeclined();
        }
        break;
    // The user's own Save and Save As are saves of their own, not the one Generate waits for.
    case msg::kSaveCommand:
    case msg::kSaveAsCommand:
        fGeneratePanel = 0;
        DocWindow::MessageReceived(message);
        break;
    default:
        DocWindow::MessageReceived(message);
        break;
    }
    Unlock();
}

void TalsWindow::SelectionChanged()
{
    MainMenuBar* bar = MenuBar();
    const bool selected = fList->CurrentSelection(0) >= 0;
    fCursorSelected = selected;
    for (uint32 command : {msg::kCut, msg::kCopy, msg::kDuplicate, msg::kEdit, msg::kDelete}) {
        if (selected)
            bar->Enable(command);
        else
            bar->Disable(command);
    }
}

bool TalsWindow::SaveDoc()
{
    BPath path;
    if (File().GetPath(&path) != B_OK || path.Path() == nullptr) {
        LibError("Unable to save '%s': its folder is gone.", FilePath().c_str());
        return false;
    }
    BList cursors(fList->CountItems());
    for (int32 i = 0; i < fList->CountItems(); i++)
        cursors.AddItem(fList->ItemAt(i));

    // The new document goes into a new file that replaces the old one only once it is
    // complete, so a failure anywhere leaves the old document as it was.
    // The save keeps the first failed write, which Commit then reports (after putting back
    // what a save in place changed); any other failure of the writer ends the save here.
    SafeSave save;
    status_t status = save.Begin(path.Path());
    if (status == B_OK) {
        status = DocumentFile::Write(save.File(), cursors);
        if (status == B_OK || save.WriteStatus() != B_OK)
            status = save.Commit();
    }
    if (status != B_OK && !save.Replaced()) {
        save.Abort();
        if (save.FolderRefused())
            LibError("Unable to save '%s': %s. Choose \"Save As...\" to save the document in "
                     "another folder.",
                     path.Path(), save.ErrorText());
        else
            LibError("Unable to save '%s': %s", path.Path(),
                     save.ErrorText()[0] != '\0' ? save.ErrorText() : status_text(status));
        return false;
    }
    LibSetFileType(path.Path(), TALLIS_DOC_MIME_TYPE, nullptr);
    // The new document is in place; only making its name durable failed.
    if (status != B_OK)
        LibError("'%s' was saved, but %s.", path.Path(), save.ErrorText());
    else if (save.OtherLinks() > 0)
        LibError(kOtherLinksKeepTheOld, path.Path(), "saved");
    return true;
}

status_t TalsWindow::LoadDoc()
{
    if (File().InitCheck() == B_NO_INIT)
        return B_NO_INIT;
    entry_ref ref;
    File().GetRef(&ref);
    // Reading a file that is not a regular file (a FIFO, a device) is refused by BFile without
    // waiting, so such a file reads as an empty document. A file that cannot be opened for any
    // other reason (no right to read it, say) is not empty: taken on, the next save would
    // write over the cursors it holds, so it fails as a file that fails as it is read.
    BFile file(&ref, B_READ_ONLY);
    const status_t opened = file.InitCheck();
    const bool notAFile = opened == B_BAD_VALUE || opened == B_IS_A_DIRECTORY;

    AnimateCursor* busy = new AnimateCursor("LoadCursor", 4);
    busy->SetCursor(0, Spinwheel0);
    busy->SetCursor(1, Spinwheel45);
    busy->SetCursor(2, Spinwheel90);
    busy->SetCursor(3, Spinwheel135);
    busy->Run(0.1f);
    if (sLoadObserver != nullptr)
        sLoadObserver(this);

    // Each cursor is sized for the list as it is made, on the threads that read it, while it
    // is fresh in their caches (CursorListItem::Update gives the size of SizeItem); then all
    // join the list at once, without another pass over them: one change of the list, however
    // many they are. The window is locked all the while, and the reading threads touch
    // nothing of it but the list's frame.
    BFont font;
    fList->GetFont(&font);
    const DocumentFile::Prepare size = [this, &font](void* const* made, size_t count) {
        for (size_t i = 0; i < count; i++)
            static_cast<CursorListItem*>(made[i])->Update(fList, &font);
    };
    BList cursors;
    const status_t read =
        opened == B_OK ? DocumentFile::Read(file, cursors, size) : (notAFile ? B_OK : opened);
    // A document read only in part is not shown as if it were whole; the window then lets the
    // file go (DocWindow::Load), so that no save writes over it.
    if (read != B_OK) {
        for (int32 i = 0; i < cursors.CountItems(); i++)
            delete static_cast<CursorListItem*>(cursors.ItemAt(i));
        cursors.MakeEmpty();
    }
    // A document read again (another program replaced its file) takes the place of the
    // cursors the window showed; a document that could not be read leaves them as they were.
    if (read == B_OK && !fList->IsEmpty()) {
        const std::vector<BListItem*> shown(fList->Items(), fList->Items() + fList->CountItems());
        fList->MakeEmpty();
        for (BListItem* item : shown)
            delete item;
        MenuBar()->Disable(msg::kAnimate);
    }
    fList->AddSizedList(&cursors, fList->CountItems(), CursorListItem::kRowHeight);
    file.Unset();
    // The steps of the cursors shown before are no steps of this document.
    if (read == B_OK) {
        fHistory.Clear();
        UpdateHistoryItems();
    }

    Dirty(false);
    if (fList->CountItems() > 1)
        MenuBar()->Enable(msg::kAnimate);
    delete busy;
    if (read != B_OK) {
        LibError("Unable to read '%s': %s", FilePath().c_str(), status_text(read));
        return read;
    }
    return B_OK;
}

bool TalsWindow::IsEmpty()
{
    return fList->CountItems() == 0 && !fCursorEdited;
}

void TalsWindow::Dirty(const bool& dirty)
{
    // Declared unchanged (loaded, saved): the place in the history is the saved one. Declared
    // changed by the framework (a version that could not be read again): no place is.
    if (dirty)
        fHistory.ForgetSaved();
    else
        fHistory.MarkSaved();
    DocWindow::Dirty(dirty);
    // Every change of the list marks the document changed, and a load ends unchanged: the
    // item follows the list from here.
    UpdateGenerateItem();
    UpdateCompareItem();
}

void TalsWindow::UpdateCompareItem()
{
    if (fList != nullptr && fList->CountItems() > 0)
        MenuBar()->Enable(msg::kCompareHotSpots);
    else
        MenuBar()->Disable(msg::kCompareHotSpots);
}

void TalsWindow::UpdateGenerateItem()
{
    // A saved document may be generated even when empty (the header then declares nothing);
    // an untitled one once it holds a cursor, since Generate names its file first.
    const bool hasCursors = fList != nullptr && fList->CountItems() > 0;
    if (hasCursors || File().InitCheck() == B_OK)
        MenuBar()->Enable(msg::kGenerate);
    else
        MenuBar()->Disable(msg::kGenerate);
}

const char* TalsWindow::FileExtension() const
{
    return ".tals";
}

bool TalsWindow::QuitRequested()
{
    if (IsClosing() || fEditAsked)
        return false;
    if (!fCursorEdited)
        return DocWindow::QuitRequested();
    // The edit window belongs to the application, which alone may look into it: it says
    // whether the edit counts as a change of this document (3006).
    fEditAsked = true;
    BMessage asked(msg::kCloseWithEditAsked);
    asked.AddInt32(msg::kFieldIndex, int32(DocumentId()));
    if (be_app == nullptr || be_app->PostMessage(&asked) != B_OK) {
        fEditAsked = false;
        return DocWindow::QuitRequested();
    }
    return false;
}

void TalsWindow::CloseWithEdit(bool changed)
{
    if (IsClosing())
        return;
    // An edit without a change closes with its document, which asks about its own changes; so
    // does an edit that ended since the application answered (its cursor is in the list now).
    if (!changed || !fCursorEdited) {
        DocWindow::QuitRequested();
        return;
    }
    switch (AskToSaveChanges()) {
    case 0:
        // The application drops the edit as the document closes.
        CloseNow();
        break;
    case 2: {
        // The cursor goes back into the document under the naming rules first; the
        // application answers with 3008, or tells of a refused name and leaves both open.
        BMessage takeBack(msg::kTakeBackEdit);
        takeBack.AddInt32(msg::kFieldIndex, int32(DocumentId()));
        if (be_app != nullptr)
            be_app->PostMessage(&takeBack);
        break;
    }
    default:
        CloseDeclined();
        break;
    }
}

bool TalsWindow::AdditionalFileItems()
{
    MenuBar()->AddMenuItem("Generate", msg::kGenerate, 'G', 0, nullptr);
    MenuBar()->AddSeparator();
    MenuBar()->AddMenuItem("Import...", msg::kImport, 0, 0, nullptr);
    MenuBar()->AddMenuItem("Export...", msg::kExport, 0, 0, nullptr);
    return true;
}

void TalsWindow::AppendItem(CursorListItem* item)
{
    // The count is taken before the cursor joins, as NamesChanged needs it to tell whether the
    // index was up to date until then. If the list refuses the cursor, the index is left alone.
    const uint64 before = fList->ChangeCount();
    if (fList->AddItem(item))
        NamesChanged(nullptr, item, before);
    fList->SizeItem(item);
}

// Makes the index only when the list has changed without it being told, so a run of single
// additions costs no full rebuild. The reference shows the names as they are now; a later change
// to the list calls for a new call.
const NameIndex& TalsWindow::Names()
{
    if (fNamesChange != fList->ChangeCount()) {
        fNames.Build(fList->Items(), size_t(fList->CountItems()));
        fNamesChange = fList->ChangeCount();
    }
    return fNames;
}

// Carries one change of the list over to the index. The argument before is the list's change count
// from before that change: with the index at 7 and before 7, the item is added or removed and the
// index takes the list's new count. With the index at 5 it has missed something, so it is marked
// as behind.
void TalsWindow::NamesChanged(const CursorListItem* removed, const CursorListItem* added,
                              uint64 before)
{
    // An index that was behind already stays so, to be made again when it is next needed.
    if (fNamesChange != before) {
        fNamesChange = ~uint64(0);
        return;
    }
    // The item must still be alive and bear its old name, because the index finds it by hashing
    // that name.
    if (removed != nullptr)
        fNames.Remove(removed);
    if (added != nullptr)
        fNames.Add(added);
    fNamesChange = fList->ChangeCount();
}

void TalsWindow::RemoveItem(const long& index, bool ask, const char* label)
{
    Lock();
    bool remove = true;
    if (ask) {
        BAlert* alert = new BAlert("", "Are you certain you want to delete this cursor?", "Cancel",
                                   "Delete", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
        remove = alert->Go() == 1;
    }
    ListStep step;
    if (remove)
        RemoveItemAt(index, step);
    RecordStep(label, std::move(step));
    if (fList->CountItems() <= 1)
        MenuBar()->Disable(msg::kAnimate);
    Unlock();
}

// The pointer leads into the cursor itself and is handed out after the lock is given back, so it
// holds good only as long as that cursor exists. It is null when the index has no cursor. Drawing
// through it does not mark the document dirty.
BitRegion* TalsWindow::Image(const long& index)
{
    Lock();
    CursorListItem* item = static_cast<CursorListItem*>(fList->ItemAt(int32(index)));
    BitRegion* image = item != nullptr ? const_cast<BitRegion*>(&item->Image()) : nullptr;
    Unlock();
    return image;
}

// The pointer follows the same rules as that of Image.
BitRegion* TalsWindow::Mask(const long& index)
{
    Lock();
    CursorListItem* item = static_cast<CursorListItem*>(fList->ItemAt(int32(index)));
    BitRegion* mask = item != nullptr ? const_cast<BitRegion*>(&item->Mask()) : nullptr;
    Unlock();
    return mask;
}

void TalsWindow::EnablePaste(const bool& on)
{
    if (on)
        MenuBar()->Enable(msg::kPaste);
    else
        MenuBar()->Disable(msg::kPaste);
}

void TalsWindow::GenerateFiles()
{
    // A window that has agreed to close has had its last word about its file.
    if (IsClosing())
        return;
    if (File().InitCheck() != B_OK) {
        // The header goes beside the file, which the user names first; a cancelled panel
        // generates nothing.
        SaveAs();
        fGeneratePanel = ShownSavePanel();
        return;
    }
    // The header matches the document on the disk; a failed save has told the user why.
    if (IsDirty() && !Save())
        return;
    WriteHeader();
}

void TalsWindow::Saved(const int32& panel)
{
    if (panel != 0 && panel == fGeneratePanel) {
        fGeneratePanel = 0;
        WriteHeader();
    }
}

void TalsWindow::WriteHeader()
{
    BPath path;
    if (File().GetPath(&path) != B_OK || path.Path() == nullptr) {
        LibError("Unable to write the header of '%s': its folder is gone.", FilePath().c_str());
        return;
    }
    BList cursors(fList->CountItems());
    for (int32 i = 0; i < fList->CountItems(); i++)
        cursors.AddItem(fList->ItemAt(i));
    LibString error;
    bool replaced = false;
    const LibString header = HeaderWriter::OutputPath(path.Path());
    struct stat st;
    const bool linked = stat(header.String(), &st) == 0 && st.st_nlink > 1;
    if (HeaderWriter::Write(path.Path(), cursors, nullptr, &error, &replaced) != B_OK) {
        if (replaced)
            LibError("'%s' was written, but %s.", header.String(), error.String());
        else
            LibError("Unable to write '%s': %s", header.String(), error.String());
    } else if (linked) {
        LibError(kOtherLinksKeepTheOld, header.String(), "written");
    }
}

void TalsWindow::DisplayEdit(const long& index)
{
    BMessage request(msg::kEdit);
    request.AddInt32(msg::kFieldIndex, int32(DocumentId()));
    Lock();
    if (index == -1) {
        char name[32];
        snprintf(name, sizeof(name), "Cursor%d", int(fList->CountItems() + 1));
        request.AddString(msg::kFieldName, name);
        request.AddInt32(msg::kFieldItem, -1);
    } else if (CursorListItem* item = static_cast<CursorListItem*>(fList->ItemAt(int32(index)))) {
        request.AddString(msg::kFieldName, item->Text());
        request.AddInt32(msg::kFieldItem, int32(index));
        request.AddInt64(msg::kFieldSerial, int64(item->Serial()));
    }
    Unlock();
    if (be_app != nullptr)
        be_app->PostMessage(&request);
}

void TalsWindow::AddItem(const char* name, const BitRegion& image, const BitRegion& mask,
                         const char* label)
{
    Lock();
    CursorListItem* item = new CursorListItem(name);
    item->Image(image);
    item->Mask(mask);
    ListStep step;
    InsertItem(fList->CountItems(), item, step);
    RecordStep(label, std::move(step));
    Unlock();
}

void TalsWindow::ModifyItem(const long& index, const char* name, const BitRegion& image,
                            const BitRegion& mask)
{
    Lock();
    ListStep step;
    ReplaceItem(index, name, image, mask, step);
    RecordStep("Edit", std::move(step));
    Unlock();
}

// Tells whether a cursor other than the one at except bears the name; a negative except leaves
// none out. If only that cursor bears it, the count of 1 drops to 0 and the name is free to keep;
// with two bearers 1 is left.
bool TalsWindow::DuplicateName(const char* name, const long& except)
{
    int32 bearers = Names().Count(name);
    if (except >= 0 && except < fList->CountItems()) {
        const char* text = static_cast<const CursorListItem*>(fList->ItemAt(int32(except)))->Text();
        if (text != nullptr && strcmp(text, name) == 0)
            bearers--;
    }
    return bearers > 0;
}

// Returns -1 when no cursor has the serial, as after it was deleted.
long TalsWindow::IndexOf(const uint64_t& serial)
{
    for (int32 i = 0; i < fList->CountItems(); i++) {
        if (static_cast<const CursorListItem*>(fList->ItemAt(i))->Serial() == serial)
            return i;
    }
    return -1;
}

bool TalsWindow::Copy(const long& index)
{
    const CursorListItem* item =
        index < 0 ? nullptr : static_cast<const CursorListItem*>(fList->ItemAt(int32(index)));
    if (item == nullptr)
        return false;
    BMessage copy(msg::kCopyBuffer);
    copy.AddInt32(msg::kFieldIndex, int32(DocumentId()));
    copy.AddInt32(msg::kFieldItem, int32(index));
    copy.AddString(msg::kFieldName, item->Text());
    item->Image().FillCursorHeader(copy);
    item->Image().FillCursor(msg::kFieldImage, copy);
    item->Mask().FillCursor(msg::kFieldMask, copy);
    if (be_app != nullptr)
        be_app->PostMessage(&copy);
    return true;
}

void TalsWindow::Duplicate(const long& index)
{
    if (index < 0)
        return;
    Lock();
    const CursorListItem* original =
        static_cast<const CursorListItem*>(fList->ItemAt(int32(index)));
    if (original == nullptr) {
        Unlock();
        return;
    }
    LibString name(original->Text());
    name += "Copy";
    if (CheckForName(name)) {
        AddItem(name.String(), original->Image(), original->Mask(), "Duplicate");
    } else {
        LibError("Unable to duplicate '%s'.  The name is too long", name.String());
    }
    Unlock();
}

void TalsWindow::PasteCursor(const BMessage& buffer)
{
    if (buffer.IsEmpty())
        return;
    Lock();
    BitRegion image(CursorListItem::kCellSize);
    image.SetRegion(16, 16, 0);
    image.IsCursor(true);
    image.ShowGrid(true);
    BitRegion mask(CursorListItem::kCellSize);
    mask.SetRegion(16, 16, 0);
    mask.ShowGrid(true);
    const char* bufferName = nullptr;
    buffer.FindString(msg::kFieldName, &bufferName);
    LibString name(bufferName != nullptr ? bufferName : "");
    const bool pasted = CheckForName(name);
    if (pasted) {
        image.FillHeaderFromCursor(buffer);
        image.FillFromCursor(msg::kFieldImage, buffer);
        mask.FillFromCursor(msg::kFieldMask, buffer);
        AddItem(name.String(), image, mask, "Paste");
    }
    // The application's thread tells of a refused name without holding up this window.
    Unlock();
    if (!pasted)
        LibError("Unable to paste '%s'.  The name is too long",
                 bufferName != nullptr ? bufferName : "");
}

// Turns name into one that no cursor here bears, by adding the lowest free number from 1: with
// "Hand" and "Hand1" taken, "Hand" becomes "Hand2". Returns false when the name, or the name with
// its number, is longer than kNameLength; name is then left as it was, for the caller's message.
bool TalsWindow::CheckForName(LibString& name)
{
    const std::string wanted = name.String();
    if (wanted.size() > size_t(CursorListItem::kNameLength))
        return false;
    const auto& taken = Names();
    std::string candidate = wanted;
    for (long n = 1; taken.Contains(candidate.c_str()); n++) {
        // The number is added to the wanted name, not to the last candidate, so "Hand1" is
        // followed by "Hand2" and not by "Hand12". As the numbers grow longer, the length limit
        // ends the search.
        candidate = wanted + std::to_string(n);
        if (candidate.size() > size_t(CursorListItem::kNameLength))
            return false;
    }
    name = candidate.c_str();
    return true;
}

void TalsWindow::ShowAnimateWindow()
{
    // One animation window is made at the first request and brought up again at later ones, until
    // DismissAnimateWindow clears the pointer.
    if (fAnimateWindow == nullptr) {
        fAnimateWindow = new AnimateWin(this);
        fAnimateWindow->Run();
        fAnimateWindow->SetPosition(LibWindow::Center, this);
    }
    fAnimateWindow->Pop();
}

void TalsWindow::DismissAnimateWindow()
{
    if (fAnimateWindow != nullptr) {
        // Quit wants the window locked and also deletes it, so the pointer is cleared and not used
        // again.
        if (fAnimateWindow->Lock())
            fAnimateWindow->Quit();
        fAnimateWindow = nullptr;
    }
    // The animation ends with the window that controls it, and the next run starts from the
    // cursors as they are then.
    delete fAnimator;
    fAnimator = nullptr;
}

void TalsWindow::Animate(BMessage* message)
{
    Lock();
    bool run = false;
    message->FindBool(msg::kFieldRun, &run);
    if (run) {
        float cycle = 0;
        message->FindFloat(msg::kFieldCycle, &cycle);
        if (fAnimator != nullptr) {
            fAnimator->Resume(cycle);
        } else {
            const int32 count = fList->CountItems();
            fAnimator = new AnimateCursor(Title(), count);
            CursorBlock block;
            for (int32 i = 0; i < count; i++) {
                if (const CursorListItem* item =
                        static_cast<const CursorListItem*>(fList->ItemAt(i))) {
                    item->GetCursor(block);
                    fAnimator->SetCursor(i, block);
                }
            }
            fAnimator->Run(cycle);
        }
    } else if (fAnimator != nullptr) {
        fAnimator->Suspend();
    }
    Unlock();
}

// Suspends or resumes an animator that Animate has already made, and does not start one.
void TalsWindow::CheckAnimation(const bool& resume)
{
    if (fAnimator == nullptr)
        return;
    if (resume)
        fAnimator->Resume(0);
    else
        fAnimator->Suspend();
}

void TalsWindow::CompareHotSpots()
{
    // The list selects one cursor at a time, so the comparison takes every cursor of the
    // document, as the document holds them now: a comparison already open gives way to it.
    std::vector<CompareWin::Cursor> cursors;
    cursors.reserve(size_t(fList->CountItems()));
    for (int32 i = 0; i < fList->CountItems(); i++) {
        const CursorListItem* item = static_cast<const CursorListItem*>(fList->ItemAt(i));
        CompareWin::Cursor cursor{item->Text(), CursorBlock()};
        item->GetCursor(cursor.block);
        cursors.push_back(cursor);
    }
    if (cursors.empty())
        return;
    fCompareWindow.SendMessage(B_QUIT_REQUESTED);
    CompareWin* window = new CompareWin(this, cursors);
    window->Run();
    window->SetPosition(LibWindow::Center, this);
    fCompareWindow = BMessenger(nullptr, window);
    window->Pop();
}

void TalsWindow::InsertItem(const long& index, CursorListItem* item, ListStep& step)
{
    // A place past the end is the end.
    const int32 at = int32(std::clamp<long>(index, 0, fList->CountItems()));
    ListChange change{ListChange::Kind::Insert, at, 0, nullptr, {}};
    change.held.reset(item);
    Apply(change, true);
    step.push_back(std::move(change));
}

bool TalsWindow::RemoveItemAt(const long& index, ListStep& step)
{
    if (index < 0 || index >= fList->CountItems())
        return false;
    ListChange change{ListChange::Kind::Remove, int32(index), 0, nullptr, {}};
    Apply(change, true);
    step.push_back(std::move(change));
    return true;
}

void TalsWindow::ReplaceItem(const long& index, const char* name, const BitRegion& image,
                             const BitRegion& mask, ListStep& step)
{
    CursorListItem* item = static_cast<CursorListItem*>(fList->ItemAt(int32(index)));
    if (item == nullptr)
        return;
    // The new cursor made as a record of its own, then exchanged with the row's.
    NamedCursor made(name);
    made.Image(image);
    made.Mask(mask);
    ListChange change{ListChange::Kind::Replace, int32(index), 0, nullptr, {}};
    made.FillRecord(change.other.data());
    // An edit window closed without a change changes nothing.
    std::array<unsigned char, CursorListItem::kRecordSize> now;
    item->FillRecord(now.data());
    if (now == change.other)
        return;
    Apply(change, true);
    step.push_back(std::move(change));
}

void TalsWindow::MoveItem(const long& from, const long& to, ListStep& step)
{
    if (from < 0 || from >= fList->CountItems() || to < 0 || to >= fList->CountItems())
        return;
    ListChange change{ListChange::Kind::Move, int32(from), int32(to), nullptr, {}};
    Apply(change, true);
    step.push_back(std::move(change));
}

long TalsWindow::Apply(ListChange& change, bool forward)
{
    const uint64 before = fList->ChangeCount();
    const bool insert = (change.kind == ListChange::Kind::Insert) == forward;
    switch (change.kind) {
    case ListChange::Kind::Insert:
    case ListChange::Kind::Remove:
        if (insert) {
            CursorListItem* item = change.held.release();
            fList->AddItem(item, change.index);
            NamesChanged(nullptr, item, before);
            fList->SizeItem(item);
            return change.index;
        } else {
            CursorListItem* item = static_cast<CursorListItem*>(fList->RemoveItem(change.index));
            NamesChanged(item, nullptr, before);
            change.held.reset(item);
            return -1;
        }
    case ListChange::Kind::Replace: {
        CursorListItem* item = static_cast<CursorListItem*>(fList->ItemAt(change.index));
        std::array<unsigned char, CursorListItem::kRecordSize> now;
        item->FillRecord(now.data());
        // Out of the index under its old name, back in under the new one.
        NamesChanged(item, nullptr, before);
        item->ReadRecord(change.other.data(), change.other.size());
        NamesChanged(nullptr, item, before);
        change.other = now;
        fList->InvalidateItem(change.index);
        return change.index;
    }
    case ListChange::Kind::Move: {
        const int32 from = forward ? change.index : change.to;
        const int32 to = forward ? change.to : change.index;
        // A move is a change of the list that the names' index need not hear of.
        BListItem* item = fList->RemoveItem(from);
        fList->AddItem(item, to);
        NamesChanged(nullptr, nullptr, before);
        return to;
    }
    }
    return -1;
}

void TalsWindow::RecordStep(const char* label, ListStep step)
{
    if (step.empty())
        return;
    fHistory.Record(label, std::move(step));
    FollowHistory();
}

void TalsWindow::Undo()
{
    Lock();
    if (ListStep* step = fHistory.Undo())
        Replay(*step, false);
    Unlock();
}

void TalsWindow::Redo()
{
    Lock();
    if (ListStep* step = fHistory.Redo())
        Replay(*step, true);
    Unlock();
}

void TalsWindow::Replay(ListStep& step, bool forward)
{
    // Taken back last change first, made again first change first; the selection follows the
    // cursor that the last of them brought back.
    long shown = -1;
    if (forward) {
        for (ListChange& change : step)
            shown = Apply(change, true);
    } else {
        for (auto change = step.rbegin(); change != step.rend(); ++change)
            shown = Apply(*change, false);
    }
    if (shown >= 0)
        fList->Select(int32(shown));
    else
        fList->DeselectAll();
    FollowHistory();
}

void TalsWindow::FollowHistory()
{
    DocWindow::Dirty(!fHistory.AtSaved());
    UpdateGenerateItem();
    UpdateCompareItem();
    if (fList->CountItems() > 1)
        MenuBar()->Enable(msg::kAnimate);
    else
        MenuBar()->Disable(msg::kAnimate);
    UpdateHistoryItems();
}

void TalsWindow::UpdateHistoryItems()
{
    const struct
    {
        uint32 command;
        bool enabled;
        const char* verb;
        const std::string& label;
    } items[] = {{msg::kUndo, fHistory.CanUndo(), "Undo", fHistory.UndoLabel()},
                 {msg::kRedo, fHistory.CanRedo(), "Redo", fHistory.RedoLabel()}};
    for (const auto& each : items) {
        if (each.enabled)
            MenuBar()->Enable(each.command);
        else
            MenuBar()->Disable(each.command);
        if (BMenuItem* item = MenuBar()->FindItem(each.command)) {
            const std::string label = each.label.empty()
                                          ? std::string(each.verb)
                                          : std::string(each.verb) + " " + each.label;
            item->SetLabel(label.c_str());
        }
    }
}
