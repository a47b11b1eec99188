// The document application: the list of open document windows and their ids, opening files
// from the open panel, the file manager and drops, the commands of the application-icon menu
// and of New and Open..., and quitting once the last document window has closed.
#pragma once

#include <mutex>
#include <vector>

#include "foundation/LibString.h"
#include "foundation/LinkList.h"
#include "framework/DocumentHost.h"
#include "framework/LibRefFilter.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessenger.h"
#include "platform/storage/entry_ref.h"
#include "protocol/DocMessages.h"

class BFilePanel;
class BPath;
class BWindow;
class DocWindow;

// Only the application's thread changes the window list; document windows read it from their
// own threads (FileAlreadyOpen while they save). The list's lock is held around each change and
// each read only, never while waiting for a window's lock: the application takes a copy of the
// list and then locks one window after another.
class DocApp : public BApplication, public DocumentHost
{
public:
    // The closing words of the about box and the system window under the application's names.
    enum : uint32
    {
        kAboutClosed = msg::kAboutClosed,
        kSystemClosed = msg::kSystemClosed,
    };

    DocApp(const char* signature, const char* name, const char* releaseDate);
    ~DocApp() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    void ReadyToRun() override;
    // The arguments of a launch that name no existing file: the program takes every argument
    // for a document, so each is one that cannot be opened, and the user is told why.
    void ArgvReceived(int32 argc, char** argv) override;
    void RefsReceived(BMessage* message) override;

    // Creates a document window, shown or not; the base creates nothing.
    virtual DocWindow* NewWindow(bool show);
    // Opens the file in a new window, or brings forward the window that shows it.
    virtual void OpenWindow(const entry_ref& ref);

    void DraggedFile(const entry_ref& ref);
    DocWindow* FirstEmptyWindow();
    DocWindow* WindowAt(const long& id);
    DocWindow* FileAlreadyOpen(const entry_ref& ref);
    // Safe from any thread: the oldest window but the one with the id whose file is the path,
    // with a messenger to it (the pointer itself may be gone by the time a window uses it).
    DocWindow* FileAlreadyOpen(const BPath& path, const long& id,
                               BMessenger* messenger = nullptr) override;
    // Shows the open panel, in the folder of the document opened or saved last in this run, or
    // in the user's home folder before the first.
    void OpenPanel();
    void OpenPanelClosed();
    // The folder of the document becomes the one that the next open panel starts in; called as
    // a document is opened or saved, from any thread.
    void RememberFolderOf(const entry_ref& document) override;
    // The folder that the next open panel starts in; an empty reference for the home folder.
    entry_ref LastFolder() const;
    void DocumentClosed(const long& id);
    void DisplayAboutWindow();
    void DisplaySysWindow();

    const LibString& AppName() const override { return fAppName; }
    const LibString& ReleaseDate() const { return fReleaseDate; }
    // The number of document windows open now.
    int32 CountDocuments();

protected:
    // Appends a window made by NewWindow and advances the window counter; the new counter
    // value is the window's document id.
    long NextWindowNumber() { return ++fWindowCounter; }
    void AddDocument(DocWindow* window);
    // The open windows, oldest first, as they were when asked.
    std::vector<DocWindow*> Documents();
    LibRefFilter& OpenFilter() { return fOpenFilter; }
    // Quit asks the documents one at a time: a window that was asked and stays (its user
    // cancelled) lets Quit go on to the next one.
    void CloseDeclined(const long& id);

private:
    bool IsEmptyLocked(DocWindow* window);
    // Brings the box forward, or makes a new one with make when there is none or it has gone.
    void DisplayBox(BWindow*& box, BMessenger& messenger, BWindow* (DocApp::*make)());
    BWindow* MakeAboutWindow();
    BWindow* MakeSysWindow();
    // Asks the next document that Quit has not asked yet to close.
    void AskNextToClose();

    // Set from the windows' threads as they save, read by the application's.
    mutable std::mutex fLastFolderLock;
    entry_ref fLastFolder;
    LibString fAppName;
    LibString fReleaseDate;
    BFilePanel* fOpenPanel;
    // The boxes close by themselves, so they are reached only through messengers, which fail
    // cleanly once a box has gone; the pointers only identify which box a closing word is from.
    BWindow* fAboutWindow;
    BMessenger fAboutMessenger;
    BWindow* fSysWindow;
    BMessenger fSysMessenger;
    bool fStarted;
    LinkList<DocWindow> fWindows;
    long fWindowCounter;
    LibRefFilter fOpenFilter;
    int32 fOpenPanelSerial;
    // The documents that Quit is still to ask, oldest first, and the one it asks now (0 for
    // none): one question shows at a time, each over its own window.
    std::vector<long> fQuitQueue;
    long fQuitAsking = 0;

    // Guards fWindows (and its one built-in cursor).
    mutable std::mutex fWindowsLock;
};
