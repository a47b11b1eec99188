// The document application: its window list, opening files, the application-icon commands and
// quitting.
#include "framework/DocApp.h"

#include <cerrno>

#include <sys/stat.h>

#include "about/AboutSysWindow.h"
#include "about/LibAboutWindow.h"
#include "about/LibHelp.h"
#include "about/WebLinkStringView.h"
#include "foundation/LibFiles.h"
#include "framework/DocWindow.h"
#include "kit/LibWindow.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/BPath.h"
#include "platform/storage/entry_paths.h"
#include "platform/tracker/BFilePanel.h"
#include "protocol/DocMessages.h"

DocApp::DocApp(const char* signature, const char* name, const char* releaseDate)
    : BApplication(signature), fAppName(name), fReleaseDate(releaseDate), fOpenPanel(nullptr),
      fAboutWindow(nullptr), fSysWindow(nullptr), fStarted(false), fWindowCounter(0),
      fOpenPanelSerial(0)
{
}

DocApp::~DocApp()
{
    delete fOpenPanel;
    fOpenPanel = nullptr;
    // Windows still open when the loop ended (the application was quit from outside) are quit
    // here, while the list they may still read is whole.
    for (DocWindow* window : Documents()) {
        {
            std::lock_guard<std::mutex> guard(fWindowsLock);
            fWindows.UnLink(window);
        }
        if (window->Lock())
            window->Quit();
    }
}

void DocApp::MessageReceived(BMessage* message)
{
    // Files dropped together open as a launch with several opens them: each in a window of its
    // own, the last into an empty window, and each that cannot be read says so as it is loaded.
    if (message->WasDropped()) {
        DocApp::RefsReceived(message);
        return;
    }
    switch (message->what) {
    case msg::kAboutCommand:
        DisplayAboutWindow();
        break;
    case msg::kAboutClosed:
        if (!fAboutMessenger.IsValid())
            fAboutWindow = nullptr;
        break;
    case msg::kHelpCommand:
        LibHelp::Show(fAppName.String());
        break;
    case kWebLinkFailed:
        LibError("%s", WebLinkFailureText(message).String());
        break;
    case msg::kSystemCommand:
        DisplaySysWindow();
        break;
    case msg::kSystemClosed:
        if (!fSysMessenger.IsValid())
            fSysWindow = nullptr;
        break;
    case msg::kNewCommand:
    // The program started again with no document (from the desktop's menu, say): the user
    // wants to work, so a new document comes up in front.
    case B_SILENT_RELAUNCH:
        NewWindow(true);
        break;
    case msg::kOpenCommand:
        OpenPanel();
        break;
    case msg::kOpenPanelCommand: {
        // Only the reply of the panel that is still ours is taken.
        int32 serial = 0;
        if (fOpenPanel != nullptr && message->FindInt32(msg::kFieldPanel, &serial) == B_OK &&
            serial == fOpenPanelSerial)
            OpenPanelClosed();
        break;
    }
    case msg::kDocumentClosed: {
        int32 id = 0;
        message->FindInt32(msg::kFieldIndex, &id);
        const bool asked = id != 0 && id == fQuitAsking;
        DocumentClosed(id);
        if (asked)
            AskNextToClose();
        break;
    }
    case msg::kCloseDeclined:
        CloseDeclined(message->GetInt32(msg::kFieldIndex, 0));
        break;
    default:
        BApplication::MessageReceived(message);
        break;
    }
}

bool DocApp::QuitRequested()
{
    const std::vector<DocWindow*> windows = Documents();
    // Asked all at once, every changed document would show its question at the same time; they
    // are asked in turn, the next once the one before has answered. A Quit while that goes on
    // changes nothing.
    if (fQuitAsking == 0) {
        fQuitQueue.clear();
        for (DocWindow* window : windows)
            fQuitQueue.push_back(window->DocumentId());
        AskNextToClose();
    }
    return windows.empty();
}

void DocApp::AskNextToClose()
{
    fQuitAsking = 0;
    while (!fQuitQueue.empty()) {
        const long id = fQuitQueue.front();
        fQuitQueue.erase(fQuitQueue.begin());
        // Only this thread quits document windows, so the one found stays while it is asked;
        // one that is closing already has had its question.
        DocWindow* window = WindowAt(id);
        if (window != nullptr && !window->IsClosing() &&
            window->PostMessage(B_QUIT_REQUESTED) == B_OK) {
            fQuitAsking = id;
            return;
        }
    }
}

void DocApp::CloseDeclined(const long& id)
{
    if (id != 0 && id == fQuitAsking)
        AskNextToClose();
}

void DocApp::ReadyToRun()
{
    if (fStarted)
        return;
    NewWindow(true);
    fStarted = true;
}

void DocApp::ArgvReceived(int32 argc, char** argv)
{
    // The launch goes on as one without documents, and its window is up before the user is
    // told, so the alert is not the only thing on the screen.
    if (!fStarted)
        ReadyToRun();
    for (int32 i = 1; i < argc; i++) {
        const char* path = argv[i];
        struct stat st;
        entry_ref ref;
        const status_t found =
            stat(path, &st) == 0 ? get_ref_for_path(path, &ref) : status_from_errno(errno);
        // Made since the launch looked: it is opened as a document named at launch would be.
        if (found == B_OK)
            DraggedFile(ref);
        else
            LibError("Unable to open '%s': %s", path, status_text(found));
    }
}

void DocApp::RefsReceived(BMessage* message)
{
    type_code type = 0;
    int32 count = 0;
    if (message->GetInfo("refs", &type, &count) != B_OK || type != B_REF_TYPE)
        return;
    if (!fStarted)
        ReadyToRun();
    for (int32 i = count - 1; i >= 0; i--) {
        entry_ref ref;
        if (message->FindRef("refs", i, &ref) == B_OK)
            DraggedFile(ref);
    }
}

DocWindow* DocApp::NewWindow(bool)
{
    return nullptr;
}

void DocApp::OpenWindow(const entry_ref& ref)
{
    if (DocWindow* open = FileAlreadyOpen(ref)) {
        LibPopWindow(open);
        return;
    }
    if (DocWindow* window = NewWindow(false)) {
        // A window made for a document that could not be read (the user was told) has
        // nothing to show: it closes unseen, and at once, so that the next of several
        // documents opened together is not loaded into it as it goes.
        const status_t loaded = window->Load(ref);
        if (loaded != B_OK && loaded != B_NO_INIT) {
            DocumentClosed(window->DocumentId());
        } else if (window->Lock()) {
            window->Show();
            window->Unlock();
        }
    }
}

void DocApp::DraggedFile(const entry_ref& ref)
{
    BNode node(&ref);
    // Only files are documents: a folder, a FIFO or a device is never loaded, even when its
    // type would pass the filter (folders do, so that the open panel can go into them).
    struct stat st;
    if (node.InitCheck() != B_OK || node.GetStat(&st) != B_OK || !S_ISREG(st.st_mode))
        return;
    char type[B_MIME_TYPE_LENGTH] = "";
    BNodeInfo info(&node);
    if (info.GetType(type) != B_OK || !fOpenFilter.Filter(nullptr, nullptr, nullptr, type))
        return;
    // A document that is open already comes forward rather than into a second window, where
    // the two would save over each other.
    if (DocWindow* open = FileAlreadyOpen(ref)) {
        LibPopWindow(open);
        return;
    }
    // The empty window may have begun to close since it was found; then a new one is opened.
    if (DocWindow* empty = FirstEmptyWindow()) {
        if (empty->Load(ref) != B_NOT_ALLOWED)
            return;
    }
    OpenWindow(ref);
}

DocWindow* DocApp::FirstEmptyWindow()
{
    for (DocWindow* window : Documents()) {
        if (IsEmptyLocked(window))
            return window;
    }
    return nullptr;
}

bool DocApp::IsEmptyLocked(DocWindow* window)
{
    if (!window->Lock())
        return false;
    // A window about to close would take the file with it; an empty document with changes
    // (its last cursor deleted) is not given up for another without a word.
    const bool empty = !window->IsClosing() && !window->IsDirty() && window->IsEmpty();
    window->Unlock();
    return empty;
}

DocWindow* DocApp::WindowAt(const long& id)
{
    // The walk is under the list's lock, so that no window read in it is unlinked and deleted
    // meanwhile, whichever thread asks; the window returned is the caller's to keep safe.
    std::lock_guard<std::mutex> guard(fWindowsLock);
    for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next()) {
        if (window->DocumentId() == id)
            return window;
    }
    return nullptr;
}

DocWindow* DocApp::FileAlreadyOpen(const entry_ref& ref)
{
    // A window that is closing has let its file go.
    for (DocWindow* window : Documents()) {
        if (!window->IsClosing() && window->IsSame(ref))
            return window;
    }
    return nullptr;
}

DocWindow* DocApp::FileAlreadyOpen(const BPath& path, const long& id, BMessenger* messenger)
{
    // Called from document windows' threads: the walk stays under the list's lock, and IsSame
    // never waits for a window's lock.
    std::lock_guard<std::mutex> guard(fWindowsLock);
    for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next()) {
        if (window->DocumentId() != id && !window->IsClosing() && window->IsSame(path)) {
            if (messenger != nullptr)
                *messenger = BMessenger(window);
            return window;
        }
    }
    return nullptr;
}

void DocApp::OpenPanel()
{
    // An open panel that is still on the screen is brought forward; a hidden one is replaced.
    if (fOpenPanel != nullptr && fOpenPanel->IsShowing()) {
        fOpenPanel->Show();
        return;
    }
    delete fOpenPanel;
    BMessenger target(this);
    BMessage reply(msg::kOpenPanelCommand);
    reply.AddInt32(msg::kFieldPanel, ++fOpenPanelSerial);
    // Without a folder (none remembered yet) the panel opens in the user's home folder, as it
    // does when the remembered one has gone since.
    const entry_ref folder = LastFolder();
    fOpenPanel = new BFilePanel(B_OPEN_PANEL, &target, folder.name != nullptr ? &folder : nullptr,
                                B_FILE_NODE, false, &reply, &fOpenFilter, false, true);
    fOpenPanel->Show();
}

void DocApp::RememberFolderOf(const entry_ref& document)
{
    const entry_ref folder = LibGetParentRef(document);
    if (folder.name == nullptr)
        return;
    std::lock_guard<std::mutex> guard(fLastFolderLock);
    fLastFolder = folder;
}

entry_ref DocApp::LastFolder() const
{
    std::lock_guard<std::mutex> guard(fLastFolderLock);
    return fLastFolder;
}

void DocApp::OpenPanelClosed()
{
    fOpenPanel->Rewind();
    entry_ref ref;
    if (fOpenPanel->GetNextSelectedRef(&ref) != B_ENTRY_NOT_FOUND)
        DraggedFile(ref);
    if (fOpenPanel != nullptr) {
        fOpenPanel->Hide();
        if (BWindow* panel = fOpenPanel->Window()) {
            if (panel->Lock())
                panel->Quit();
        }
        delete fOpenPanel;
        fOpenPanel = nullptr;
    }
}

void DocApp::DocumentClosed(const long& id)
{
    DocWindow* window = WindowAt(id);
    if (window != nullptr) {
        {
            std::lock_guard<std::mutex> guard(fWindowsLock);
            fWindows.UnLink(window);
        }
        if (window->Lock())
            window->Quit();
    }
    if (CountDocuments() == 0) {
        Lock();
        Quit();
    }
}

void DocApp::DisplayAboutWindow()
{
    DisplayBox(fAboutWindow, fAboutMessenger, &DocApp::MakeAboutWindow);
}

void DocApp::DisplaySysWindow()
{
    DisplayBox(fSysWindow, fSysMessenger, &DocApp::MakeSysWindow);
}

void DocApp::DisplayBox(BWindow*& box, BMessenger& messenger, BWindow* (DocApp::*make)())
{
    // A box that closed while this command waited in the queue refuses the message; its
    // closing word, still to come, then names a box that is no longer the current one.
    if (box != nullptr && messenger.SendMessage(LibWindow::kPopRequest) == B_OK)
        return;
    box = (this->*make)();
    messenger = BMessenger(box);
    box->Run();
    messenger.SendMessage(LibWindow::kPopRequest);
}

BWindow* DocApp::MakeAboutWindow()
{
    return new LibAboutWindow(this, fAppName.String(), fReleaseDate.String());
}

BWindow* DocApp::MakeSysWindow()
{
    return new AboutSysWindow(this);
}

int32 DocApp::CountDocuments()
{
    std::lock_guard<std::mutex> guard(fWindowsLock);
    return fWindows.Size();
}

void DocApp::AddDocument(DocWindow* window)
{
    std::lock_guard<std::mutex> guard(fWindowsLock);
    fWindows.Insert(window);
}

std::vector<DocWindow*> DocApp::Documents()
{
    std::vector<DocWindow*> windows;
    std::lock_guard<std::mutex> guard(fWindowsLock);
    for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next())
        windows.push_back(window);
    return windows;
}
