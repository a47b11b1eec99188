// The document window's Import... and Export..., and the files dropped on it: cursors of other
// files joining the document, and the document's cursors leaving it in the cursor formats.
#include "document/TalsWindow.h"

#include <cstring>
#include <string>
#include <vector>

#include "document/CursorImport.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/DocumentFormat.h"
#include "document/ExportPanel.h"
#include "formats/FileCursor.h"
#include "foundation/LibFiles.h"
#include "kit/MainMenuBar.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/storage/BPath.h"
#include "platform/tracker/BFilePanel.h"
#include "protocol/CursorMessages.h"

namespace {

// Where a panel of this document opens: beside its file, or where panels open by default.
entry_ref FolderOf(const BEntry& file)
{
    // A file with no folder gives a ref whose name is null. Both callers test for that and hand
    // the panel a null folder instead.
    entry_ref ref;
    file.GetRef(&ref);
    return LibGetParentRef(ref);
}

} // namespace

void TalsWindow::ShowImportPanel()
{
    if (fImportPanel != nullptr && fImportPanel->IsShowing()) {
        fImportPanel->Show();
        return;
    }
    // Unlike the export panel, this one is made once and shown again until DeletePanels, so the
    // document's folder is read only on the call that makes it.
    if (fImportPanel == nullptr) {
        // The panel gets a bare pointer to the filter, which the window owns, so the filter must
        // live as long as the panel. It is replaced here only when there is no panel.
        fImportFilter.reset(new CursorImport::FileFilter);
        const entry_ref folder = FolderOf(File());
        BMessenger target(this);
        BMessage reply(msg::kImportChosen);
        fImportPanel =
            new BFilePanel(B_OPEN_PANEL, &target, folder.name != nullptr ? &folder : nullptr,
                           B_FILE_NODE, false, &reply, fImportFilter.get(), false, true);
        // The panel's window runs in its own thread, so its title may be changed only under its
        // lock.
        if (fImportPanel->Window()->Lock()) {
            fImportPanel->Window()->SetTitle("Import");
            fImportPanel->Window()->Unlock();
        }
    }
    fImportPanel->Show();
}

void TalsWindow::ImportFiles(const std::vector<std::string>& paths)
{
    // A window that has agreed to close takes nothing more in.
    if (IsClosing() || paths.empty())
        return;
    std::vector<FileCursor> cursors;
    const NameIndex& names = Names();
    // This knows the names already in the list. Cursors read earlier in the same call are not in
    // the list yet, but Read receives them too, through cursors.
    const auto taken = [&names](const std::string& name) { return names.Contains(name.c_str()); };
    for (const std::string& path : paths) {
        std::string error;
        std::vector<std::string> warnings;
        // Marks where this file's cursors begin. If earlier files gave 3 and this one fails after
        // adding 2, the resize goes back to 3, so no part of a failed file is imported.
        const size_t before = cursors.size();
        if (CursorImport::Read(path.c_str(), taken, cursors, error, warnings) != B_OK) {
            cursors.resize(before);
            LibError("Unable to import '%s': %s", path.c_str(), error.c_str());
            continue;
        }
        if (cursors.size() == before)
            LibError("'%s' holds no cursor to import.", path.c_str());
        for (const std::string& warning : warnings)
            LibError("'%s' was imported, but %s", path.c_str(), warning.c_str());
    }
    AddCursors(cursors);
}

void TalsWindow::AddCursors(const std::vector<FileCursor>& cursors)
{
    if (cursors.empty())
        return;
    Lock();
    // All the cursors come in as one step of the history: one Undo takes them all back.
    ListStep step;
    for (const FileCursor& cursor : cursors) {
        // The zero fill pads a short name. A name longer than kNameLength bytes is cut there.
        unsigned char record[DocumentFormat::kRecordSize] = {};
        memcpy(record, cursor.name.data(),
               std::min(cursor.name.size(), size_t(DocumentFormat::kNameLength)));
        memcpy(record + DocumentFormat::kNameSize, cursor.block.Data(), DocumentFormat::kBlockSize);
        // The count is read again for every cursor, so they keep their order: in a list of 4, the
        // first goes in at 4 and the next at 5.
        InsertItem(fList->CountItems(), new CursorListItem(record, sizeof(record)), step);
    }
    RecordStep("Import", std::move(step));
    Unlock();
}

void TalsWindow::FilesDropped(BMessage* message)
{
    // The copy keeps the drop's other fields and loses its refs. The loop puts back those that are
    // not images, including a ref that yields no path.
    BMessage others(*message);
    others.RemoveName("refs");
    std::vector<std::string> images;
    entry_ref ref;
    for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
        BPath path(&ref);
        if (path.Path() != nullptr && CursorImport::IsImage(path.Path()))
            images.push_back(path.Path());
        else
            others.AddRef("refs", &ref);
    }
    // With two images and a document dropped, the images are imported and a message with one ref
    // goes on. With images alone, nothing goes on.
    ImportFiles(images);
    // Documents, and whatever else was dropped, go on as every drop does.
    if (images.empty())
        DocWindow::MessageReceived(message);
    else if (others.HasRef("refs"))
        DocWindow::MessageReceived(&others);
}

void TalsWindow::ShowExportPanel()
{
    if (fExportPanel != nullptr && fExportPanel->IsShowing()) {
        fExportPanel->Show();
        return;
    }
    // A hidden panel is made anew, since the proposed name, folder and format are given to it when
    // it is made.
    if (fExportPanel != nullptr) {
        delete fExportPanel;
        fExportPanel = nullptr;
    }
    // The selected cursor's name is proposed, else the document's.
    std::string name;
    // With nothing selected the index is -1, for which ItemAt returns null, so the name stays
    // empty and the title is used.
    if (const CursorListItem* item =
            static_cast<const CursorListItem*>(fList->ItemAt(fList->CurrentSelection(0))))
        name = item->Text();
    if (name.empty()) {
        name = Title();
        const size_t dot = name.rfind('.');
        // "Arrows.cur" becomes "Arrows", while a title whose only dot comes first, such as ".cur",
        // is kept whole.
        if (dot != std::string::npos && dot > 0)
            name.resize(dot);
    }
    const entry_ref folder = FolderOf(File());
    // fExportFormat is a position in Formats(), not a CursorFormat value, and must stay within
    // that list.
    const CursorFormat format = ExportPanel::Formats()[size_t(fExportFormat)];
    // The callback captures the window, so the panel must be deleted before the window is gone. It
    // reads the atomic flag because the list belongs to the window's thread.
    fExportPanel = ExportPanel::Make(BMessenger(this), BMessage(msg::kExportChosen),
                                     folder.name != nullptr ? &folder : nullptr, name, format,
                                     [this] { return fCursorSelected.load(); });
    fExportPanel->Show();
}

void TalsWindow::Export(const BMessage& reply)
{
    if (IsClosing())
        return;
    CursorFormat format = CursorFormat::kUnknown;
    std::string path;
    CursorWriter::Options options;
    std::string error;
    if (!ExportPanel::Read(reply, format, path, options, error)) {
        LibError("Unable to export: %s", error.c_str());
        return;
    }
    // Noted before anything is written, so an export that fails below still changes the format
    // proposed next.
    for (size_t i = 0; i < ExportPanel::Formats().size(); i++) {
        if (ExportPanel::Formats()[i] == format)
            fExportFormat = int32(i);
    }
    std::vector<FileCursor> cursors;
    const auto add = [&cursors](const CursorListItem* item) {
        FileCursor cursor;
        cursor.name = item->Text() != nullptr ? item->Text() : "";
        item->GetCursor(cursor.block);
        cursors.push_back(cursor);
    };
    // A document format takes the whole list in order, any other just the first selected cursor.
    // The selection is read now, not as it was when the panel opened.
    if (ExportPanel::WritesDocument(format)) {
        for (int32 i = 0; i < fList->CountItems(); i++)
            add(static_cast<const CursorListItem*>(fList->ItemAt(i)));
    } else if (const CursorListItem* item =
                   static_cast<const CursorListItem*>(fList->ItemAt(fList->CurrentSelection(0)))) {
        add(item);
    }
    if (cursors.empty()) {
        if (ExportPanel::WritesDocument(format))
            LibError("Unable to export '%s': the document holds no cursor.", path.c_str());
        else
            LibError("Unable to export '%s': %s", path.c_str(), ExportPanel::kSelectFirst);
        return;
    }
    std::vector<std::string> warnings;
    if (ExportPanel::Export(format, path, cursors, options, error, warnings) != B_OK) {
        LibError("Unable to export '%s': %s", path.c_str(), error.c_str());
        return;
    }
    for (const std::string& warning : warnings)
        LibError("'%s' was exported, but %s", path.c_str(), warning.c_str());
}

void TalsWindow::DeletePanels()
{
    // The pointers are cleared so that a second call does nothing and the next Show makes a new
    // panel.
    delete fImportPanel;
    fImportPanel = nullptr;
    delete fExportPanel;
    fExportPanel = nullptr;
}
