// The base of every document window: the link to the document's file, the title that follows
// the file's name, the dirty flag, the application-icon and File menus, Save, Save As and Load
// with the save panel, the question on closing, and the watch on the file's name.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "foundation/LibString.h"
#include "kit/LibWindow.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "platform/storage/entry_ref.h"
#include "protocol/DocMessages.h"

class BFilePanel;
class DocumentHost;
class MainMenuBar;

// A document window never quits itself: when it agrees to close it posts 'DOCQ' with its
// document id to the application, which takes it out of its list and quits it.
//
// The window's file is read by other windows' threads (FileAlreadyOpen, through IsSame) while
// this window may be changing it, so IsSame reads a copy that is kept under a small lock of its
// own and never waits for the window's lock.
class DocWindow : public LibWindow
{
public:
    // The framework's codes under the window's own names.
    enum : uint32
    {
        kOpenCommand = msg::kOpenCommand,
        kNewCommand = msg::kNewCommand,
        kCloseCommand = msg::kCloseCommand,
        kSaveCommand = msg::kSaveCommand,
        kSaveAsCommand = msg::kSaveAsCommand,
        kSavePanelCommand = msg::kSavePanelCommand,
        kDocumentClosed = msg::kDocumentClosed,
        kAboutCommand = msg::kAboutCommand,
        kHelpCommand = msg::kHelpCommand,
        kSystemCommand = msg::kSystemCommand,
    };

    // The host is the application that makes the window, and outlives it.
    DocWindow(BRect frame, const char* title, const long& id, DocumentHost& host, window_look look,
              window_feel feel, unsigned long flags, unsigned long workspaces);
    ~DocWindow() override;

    void MessageReceived(BMessage* message) override;
    // Asks about unsaved changes, then posts 'DOCQ'; always false.
    bool QuitRequested() override;

    virtual bool AboutToSave();
    virtual bool SaveDoc();
    virtual status_t LoadDoc();
    virtual bool IsEmpty();
    virtual void Dirty(const bool& dirty);
    virtual bool AdditionalFileItems();
    virtual void SaveFileName(LibString& name);
    virtual void OpenMenuSelected();
    // The extension of the document's files (with its dot), given to a name typed without one
    // in the save panel; none in the base.
    virtual const char* FileExtension() const;
    // Called after every successful save, with the number of the save panel whose choice led
    // to it (0 for a save to the file the window had).
    virtual void Saved(const int32& panel);

    void SetFileMenu(long flags, bool withNew);
    // Makes the window show the file and reads it; called from the application's thread.
    status_t Load(const entry_ref& ref);
    bool Save();
    void SaveAs();
    bool SavePanelClosed(const BMessage* message);
    void NodeAction(BMessage* message);
    void SetWindowTitle();

    bool IsSame(const BPath& path) const;
    bool IsSame(const entry_ref& ref) const;
    bool operator==(const DocWindow& other) const { return fDocumentId == other.fDocumentId; }

    long DocumentId() const { return fDocumentId; }
    bool IsDirty() const { return fDirty; }
    // Whether the window has agreed to close and waits for the application to quit it; read
    // by the application without the window's lock.
    bool IsClosing() const { return fClosing.load(); }
    MainMenuBar* MenuBar() const { return fMenuBar; }

protected:
    // The document's file: unset (B_NO_INIT) while the document is untitled.
    const BEntry& File() const { return fFile; }
    // The number of the save panel on the screen, or 0 when none shows.
    int32 ShownSavePanel() const;
    // The close question, in front of the window and over it: 0 "Don't Save", 1 "Cancel",
    // 2 "Save".
    int32 AskToSaveChanges();
    // The window agrees to close: the application is told, which quits it.
    void CloseNow();
    // The window stays after a close was asked for; the application is told.
    void CloseDeclined();
    // The file's path as last known, also once its folder has gone.
    std::string FilePath() const;

private:
    void SetFile(const BEntry& file);
    // Makes the file's folder the one that the application's open panel starts in.
    void RememberFolder();
    // Watches the name of the file's current node, ending the watch of any other node.
    void WatchFile();
    void StopWatching();
    // Another program put a new file under the document's name (renamed it over the one the
    // window watched): a clean window reads it; a changed one asks whether to.
    void FileReplaced();
    void HandleSavePanel(BMessage* message);
    void DeleteSavePanel();

    DocumentHost& fHost;
    BEntry fFile;
    MainMenuBar* fMenuBar;
    long fDocumentId;
    bool fDirty;
    BFilePanel* fSavePanel;
    // Every panel's replies carry its number, so a reply of a panel that was replaced is
    // recognised and dropped.
    int32 fSavePanelSerial;
    // The number of the panel whose choice is being saved, while it is.
    int32 fSavingPanel;

    std::atomic<bool> fClosing;
    // The file was replaced by another program while the window had changes that the user
    // chose to keep: the next save writes over that program's version, and closing says so.
    bool fReplacedOnDisk;
    bool fWatching;
    node_ref fWatchedNode;

    mutable std::mutex fFileLock;
    std::string fFilePath;
    entry_ref fFileRef;
};
