// The document window base: its menus, Save, Save As, Load, closing and the watch on its file.
#include "framework/DocWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sys/stat.h>

#include "foundation/LibFiles.h"
#include "framework/DocumentHost.h"
#include "kit/MainMenuBar.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BScreen.h"
#include "platform/storage/NodeMonitor.h"
#include "platform/support/BAutolock.h"
#include "platform/tracker/BFilePanel.h"
#include "protocol/DocMessages.h"

namespace {

const char* const kOpenElsewhere = "You may not replace a document that is open. Please close "
                                   "the document prior to replacing it.";

} // namespace

DocWindow::DocWindow(BRect frame, const char* title, const long& id, DocumentHost& host,
                     window_look look, window_feel feel, unsigned long flags,
                     unsigned long workspaces)
    : LibWindow(frame, title, look, feel, flags, workspaces), fHost(host), fMenuBar(nullptr),
      fDocumentId(id), fDirty(false), fSavePanel(nullptr), fSavePanelSerial(0), fSavingPanel(0),
      fClosing(false), fReplacedOnDisk(false), fWatching(false)
{
    fMenuBar = new MainMenuBar(this, true, false);
    AddChild(fMenuBar);
    DocWindow::Dirty(false);
}

DocWindow::~DocWindow()
{
    StopWatching();
    DeleteSavePanel();
}

void DocWindow::SetFileMenu(long, bool withNew)
{
    fMenuBar->MakeAppIconMenuCurrent();
    char about[256];
    snprintf(about, sizeof(about), "About %s...", fHost.AppName().String());
    fMenuBar->AddMenuItem(about, msg::kAboutCommand, 0, 0, be_app);
    fMenuBar->AddMenuItem("Help...", msg::kHelpCommand, 0, 0, be_app);
    fMenuBar->AddMenuItem("System...", msg::kSystemCommand, 0, 0, be_app);
    fMenuBar->AddSeparator();
    fMenuBar->AddMenuItem("Quit", B_QUIT_REQUESTED, 'Q', 0, be_app);

    fMenuBar->AddMenu("File", false);
    if (withNew)
        fMenuBar->AddMenuItem("New", msg::kNewCommand, 'N', 0, be_app);
    fMenuBar->AddMenuItem("Open...", msg::kOpenCommand, 'O', 0, nullptr);
    fMenuBar->AddMenuItem("Close", msg::kCloseCommand, 'W', 0, nullptr);
    fMenuBar->AddSeparator();
    fMenuBar->AddMenuItem("Save", msg::kSaveCommand, 'S', 0, nullptr);
    fMenuBar->AddMenuItem("Save As...", msg::kSaveAsCommand, 0, 0, nullptr);
    AdditionalFileItems();
    Dirty(false);
}

void DocWindow::MessageReceived(BMessage* message)
{
    BAutolock lock(this);
    if (message->WasDropped()) {
        if (be_app != nullptr)
            be_app->PostMessage(message);
        return;
    }
    switch (message->what) {
    case msg::kCloseCommand:
        PostMessage(B_QUIT_REQUESTED);
        break;
    case B_NODE_MONITOR:
        NodeAction(message);
        break;
    case msg::kOpenCommand:
        OpenMenuSelected();
        break;
    // A window that has agreed to close has had its last word about its file: a save still
    // queued behind the close question (Ctrl+W and Ctrl+S typed together) would write the
    // changes the user just chose not to save.
    case msg::kSavePanelCommand:
        if (!fClosing)
            HandleSavePanel(message);
        break;
    case msg::kSaveCommand:
        if (!fClosing)
            Save();
        break;
    case msg::kSaveAsCommand:
        if (!fClosing)
            SaveAs();
        break;
    default:
        LibWindow::MessageReceived(message);
        break;
    }
}

bool DocWindow::AboutToSave()
{
    return true;
}

bool DocWindow::SaveDoc()
{
    return true;
}

status_t DocWindow::LoadDoc()
{
    return B_OK;
}

bool DocWindow::IsEmpty()
{
    return true;
}

void DocWindow::Dirty(const bool& dirty)
{
    fDirty = dirty;
    if (dirty)
        fMenuBar->Enable(msg::kSaveCommand);
    else
        fMenuBar->Disable(msg::kSaveCommand);
}

bool DocWindow::AdditionalFileItems()
{
    return false;
}

void DocWindow::SaveFileName(LibString& name)
{
    name = Title();
    // An untitled document's name is proposed as the file it will be.
    if (fFile.InitCheck() != B_OK)
        name += FileExtension();
}

const char* DocWindow::FileExtension() const
{
    return "";
}

void DocWindow::Saved(const int32&) {}

void DocWindow::OpenMenuSelected()
{
    if (be_app != nullptr)
        be_app->PostMessage(msg::kOpenCommand);
}

void DocWindow::SetWindowTitle()
{
    if (fFile.InitCheck() != B_OK)
        return;
    BPath path;
    if (fFile.GetPath(&path) == B_OK && path.Leaf() != nullptr)
        SetTitle(path.Leaf());
}

bool DocWindow::Save()
{
    if (fFile.InitCheck() != B_OK) {
        SaveAs();
        return false;
    }
    if (!AboutToSave())
        return false;
    const bool saved = SaveDoc();
    if (saved) {
        fReplacedOnDisk = false;
        SetWindowTitle();
        Dirty(false);
        WatchFile();
        RememberFolder();
        Saved(fSavingPanel);
    }
    return saved;
}

void DocWindow::SaveAs()
{
    if (!AboutToSave())
        return;
    // A panel that is still on the screen is brought forward rather than replaced, so the
    // user never has two panels of one document.
    if (fSavePanel != nullptr && fSavePanel->IsShowing()) {
        fSavePanel->Show();
        return;
    }
    DeleteSavePanel();

    entry_ref file;
    fFile.GetRef(&file);
    const entry_ref folder = LibGetParentRef(file);
    BMessenger target(this);
    BMessage reply(msg::kSavePanelCommand);
    reply.AddInt32(msg::kFieldPanel, ++fSavePanelSerial);
    fSavePanel = new BFilePanel(B_SAVE_PANEL, &target, folder.name != nullptr ? &folder : nullptr,
                                B_FILE_NODE, false, &reply, nullptr, false, true);
    // The panel asks before it asks about replacing a file: a name without an extension takes
    // the document's, and the file of another open document is refused, since that window
    // would write over it again. The check runs in the panel's thread, so it reads nothing of
    // this window but its id and its file's path, which are safe there.
    const long id = fDocumentId;
    const std::string extension = FileExtension();
    fSavePanel->SetSaveNameCheck(
        [this, id, extension](const std::string& where, std::string& name, std::string& reason) {
            const size_t dot = name.rfind('.');
            const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
            const std::string path = where == "/" ? "/" + name : where + "/" + name;
            // Saving over its own file keeps the name it has.
            if (!hasExtension && path != FilePath())
                name += extension;
            BMessenger other;
            const BPath chosen(where.c_str(), name.c_str());
            if (fHost.FileAlreadyOpen(chosen, id, &other) != nullptr) {
                other.SendMessage(LibWindow::kPopRequest);
                reason = kOpenElsewhere;
                return false;
            }
            return true;
        });
    LibString name;
    SaveFileName(name);
    fSavePanel->SetSaveText(name.String());
    fSavePanel->Show();
}

int32 DocWindow::ShownSavePanel() const
{
    return fSavePanel != nullptr && fSavePanel->IsShowing() ? fSavePanelSerial : 0;
}

void DocWindow::HandleSavePanel(BMessage* message)
{
    int32 serial = 0;
    if (fSavePanel == nullptr || message->FindInt32(msg::kFieldPanel, &serial) != B_OK ||
        serial != fSavePanelSerial)
        return;
    const BEntry previous = fFile;
    if (!SavePanelClosed(message)) {
        if (fSavePanel != nullptr)
            fSavePanel->Show();
        return;
    }
    // A document that could not be written under the new name keeps its old file, so that the
    // next Save neither writes to a name the user never saw succeed nor claims that file.
    fSavingPanel = serial;
    const bool saved = Save();
    fSavingPanel = 0;
    if (!saved)
        SetFile(previous);
}

bool DocWindow::SavePanelClosed(const BMessage* message)
{
    BPath path;
    if (LibGetFilePath(message, path) <= 0)
        return false;
    BMessenger other;
    if (fHost.FileAlreadyOpen(path, fDocumentId, &other) != nullptr) {
        // The other window is asked to come forward rather than locked: two windows locking
        // each other from their own threads could wait for each other for ever.
        other.SendMessage(LibWindow::kPopRequest);
        LibError("%s", kOpenElsewhere);
        return false;
    }
    BEntry chosen;
    if (chosen.SetTo(path.Path(), false) != B_OK)
        return false;
    SetFile(chosen);
    DeleteSavePanel();
    return true;
}

status_t DocWindow::Load(const entry_ref& ref)
{
    BAutolock lock(this);
    // A window that has agreed to close would take the document with it.
    if (fClosing)
        return B_NOT_ALLOWED;
    const BEntry previous = fFile;
    const std::string previousTitle = Title();
    BEntry file;
    file.SetTo(&ref, false);
    SetFile(file);
    Dirty(false);
    fReplacedOnDisk = false;
    if (fFile.InitCheck() == B_OK) {
        BPath path;
        if (fFile.GetPath(&path) == B_OK && path.Leaf() != nullptr)
            SetTitle(path.Leaf());
    }
    const status_t result = LoadDoc();
    // A document that could not be read is not taken on: the window goes back to what it
    // showed, so that no save ever writes the little it holds over that file.
    if (result != B_OK && result != B_NO_INIT) {
        SetFile(previous);
        SetTitle(previousTitle.c_str());
    }
    if (fFile.InitCheck() == B_OK)
        WatchFile();
    if (result == B_OK)
        RememberFolder();
    return result;
}

void DocWindow::NodeAction(BMessage* message)
{
    int32 opcode = 0;
    if (message->FindInt32("opcode", &opcode) != B_OK)
        return;
    // News of a node the window no longer shows (the file it had before a Save As, or the old
    // node that a save renamed its new file over) is not about this document.
    int32 device = 0;
    int64 node = 0;
    if (!fWatching || message->FindInt32("device", &device) != B_OK ||
        message->FindInt64("node", &node) != B_OK || dev_t(device) != fWatchedNode.device ||
        ino_t(node) != fWatchedNode.node)
        return;
    switch (opcode) {
    case B_ENTRY_REMOVED: {
        // A late word about a node whose number a new file of ours has taken since is not
        // about the file the window shows, which is still there.
        struct stat st;
        const bool named = fFile.GetStat(&st) == B_OK;
        if (named && st.st_nlink > 0 && st.st_ino == fWatchedNode.node &&
            st.st_dev == fWatchedNode.device)
            return;
        fWatching = false;
        // A program that saves by renaming a new file over the document takes the watched
        // node's name away and gives it to its new file at once: the name names a file again.
        if (named && S_ISREG(st.st_mode)) {
            FileReplaced();
            break;
        }
        PostMessage(B_QUIT_REQUESTED);
        break;
    }
    case B_ENTRY_MOVED: {
        int64 directory = 0;
        const char* name = nullptr;
        if (message->FindInt64("to directory", &directory) != B_OK ||
            message->FindString("name", &name) != B_OK)
            return;
        const entry_ref moved(dev_t(device), ino_t(directory), name);
        BEntry file;
        if (file.SetTo(&moved, false) != B_OK)
            return;
        SetFile(file);
        SetWindowTitle();
        break;
    }
    default:
        break;
    }
}

void DocWindow::FileReplaced()
{
    // A window that has agreed to close has had its last word about its file.
    entry_ref ref;
    if (fClosing || fFile.GetRef(&ref) != B_OK)
        return;
    if (!fDirty) {
        Load(ref);
        return;
    }
    char text[512];
    snprintf(text, sizeof(text),
             "'%s' was changed on disk by another program. Do you want to reload it and lose "
             "your changes, or keep your version (Save then writes it over the other one)?",
             Title());
    BAlert* alert =
        new BAlert("", text, "Reload", "Keep Mine", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    if (alert->Go() == 0) {
        // A version that cannot be read leaves the window with the user's changes, which are
        // still changes.
        if (Load(ref) != B_OK)
            Dirty(true);
        return;
    }
    fReplacedOnDisk = true;
    WatchFile();
}

bool DocWindow::QuitRequested()
{
    // A second request queued before the first was answered (a repeated Ctrl+W, the close box
    // and a removed file together) neither asks again nor undoes the answer.
    if (fClosing)
        return false;
    if (fDirty) {
        switch (AskToSaveChanges()) {
        case 0:
            break;
        case 2:
            if (!Save()) {
                CloseDeclined();
                return false;
            }
            break;
        default:
            CloseDeclined();
            return false;
        }
    }
    CloseNow();
    return false;
}

int32 DocWindow::AskToSaveChanges()
{
    char text[512];
    if (fReplacedOnDisk)
        snprintf(text, sizeof(text),
                 "'%s' was changed on disk by another program. Do you want to save your "
                 "changes over it before closing?",
                 Title());
    else
        snprintf(text, sizeof(text), "Do you want to save changes to '%s' before closing?",
                 Title());
    BAlert* alert =
        new BAlert("", text, "Don't Save", "Cancel", "Save", B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    // The question is about this window: it comes to the front, and the question over it, a
    // third of the way down, kept on the screen.
    if (!IsHidden())
        Activate();
    const BRect frame = Frame();
    const BRect size = alert->Frame();
    const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    float left = frame.left + (frame.Width() - size.Width()) / 2;
    float top = frame.top + std::max(0.0f, (frame.Height() - size.Height()) / 3);
    left = std::max(screen.left, std::min(left, screen.right - size.Width()));
    top = std::max(screen.top, std::min(top, screen.bottom - size.Height()));
    alert->MoveTo(BPoint(std::floor(left), std::floor(top)));
    return alert->Go();
}

void DocWindow::CloseNow()
{
    fClosing = true;
    BMessage closed(msg::kDocumentClosed);
    closed.AddInt32(msg::kFieldIndex, int32(fDocumentId));
    if (be_app != nullptr)
        be_app->PostMessage(&closed);
}

void DocWindow::CloseDeclined()
{
    BMessage declined(msg::kCloseDeclined);
    declined.AddInt32(msg::kFieldIndex, int32(fDocumentId));
    if (be_app != nullptr)
        be_app->PostMessage(&declined);
}

std::string DocWindow::FilePath() const
{
    // The path as the file's folder stands now (it may have been renamed since the file was
    // set); the one it had then once the folder is gone.
    entry_ref ref;
    std::string path;
    {
        std::lock_guard<std::mutex> guard(fFileLock);
        ref = fFileRef;
        path = fFilePath;
    }
    std::string current;
    if (ref.name != nullptr && get_path_for_ref(&ref, &current) == B_OK)
        return current;
    return path;
}

bool DocWindow::IsSame(const BPath& path) const
{
    // Compared with the path that the file has now: a folder above it may have been renamed
    // by another program, which no news of the file itself tells.
    entry_ref ref;
    {
        std::lock_guard<std::mutex> guard(fFileLock);
        ref = fFileRef;
    }
    std::string current;
    return ref.name != nullptr && path.Path() != nullptr &&
           get_path_for_ref(&ref, &current) == B_OK && current == path.Path();
}

bool DocWindow::IsSame(const entry_ref& ref) const
{
    std::lock_guard<std::mutex> guard(fFileLock);
    return fFileRef.name != nullptr && fFileRef == ref;
}

void DocWindow::SetFile(const BEntry& file)
{
    fFile = file;
    std::string path;
    entry_ref ref;
    BPath filePath;
    if (fFile.InitCheck() == B_OK && fFile.GetPath(&filePath) == B_OK &&
        filePath.Path() != nullptr) {
        path = filePath.Path();
        fFile.GetRef(&ref);
    }
    std::lock_guard<std::mutex> guard(fFileLock);
    fFilePath = path;
    fFileRef = ref;
}

void DocWindow::RememberFolder()
{
    // The user is likely to look for the next document beside this one.
    entry_ref file;
    if (fFile.GetRef(&file) == B_OK)
        fHost.RememberFolderOf(file);
}

void DocWindow::WatchFile()
{
    node_ref node;
    if (fFile.GetNodeRef(&node) != B_OK) {
        StopWatching();
        return;
    }
    if (fWatching && node == fWatchedNode)
        return;
    StopWatching();
    if (watch_node(&node, B_WATCH_NAME, this, nullptr) == B_OK) {
        fWatching = true;
        fWatchedNode = node;
    }
}

void DocWindow::StopWatching()
{
    if (!fWatching)
        return;
    watch_node(&fWatchedNode, B_STOP_WATCHING, this, nullptr);
    fWatching = false;
}

void DocWindow::DeleteSavePanel()
{
    if (fSavePanel == nullptr)
        return;
    fSavePanel->Hide();
    if (BWindow* panel = fSavePanel->Window()) {
        if (panel->Lock())
            panel->Quit();
    }
    delete fSavePanel;
    fSavePanel = nullptr;
}
