// The open and save panels: windows in which the user picks files to open, or a folder and a
// name to save under, and which post the choice to a target.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/BMessenger.h"
#include "platform/storage/entry_ref.h"
#include "platform/support/SupportDefs.h"

class BMessage;
class BRefFilter;
class BWindow;
class FilePanelWindow;
struct FilePanelLink;

enum file_panel_mode
{
    B_OPEN_PANEL,
    B_SAVE_PANEL,
};

// What an open panel lets the user choose; 0 means files.
enum : uint32
{
    B_FILE_NODE = 1,
    B_SYMLINK_NODE = 2,
    B_DIRECTORY_NODE = 4,
};

// The panel is a window of its own, with its own thread; every method here locks the window
// first, from whatever thread calls it.
//
// Replies go to the target (be_app_messenger by default) as a copy of the panel's message
// (B_REFS_RECEIVED for an open panel, B_SAVE_REQUESTED for a save panel, unless a message is
// given). An open reply carries the chosen files as "refs" (entry_ref), which Rewind and
// GetNextSelectedRef give again afterwards. A save reply carries "directory" (the folder's
// entry_ref) and "name" (the typed name, white space at both ends removed). Cancelling posts
// nothing: the panel just hides. With hideWhenDone the panel hides after a reply too, and may be
// shown again; Show reads the folder afresh.
//
// A save panel asks before it replies with the name of an existing file ("Cancel" or
// "Replace"); a name that is "." or ".." or names a folder goes into that folder instead. A name
// that the folder cannot take (one with a '/', one longer than its file system allows) is
// refused with the reason in an alert, and the panel stays with the name as typed.
// Folders that the user chooses in an open panel are gone into, unless nodeFlavors includes
// B_DIRECTORY_NODE: then "Open" chooses the selected folder (or the folder shown); without
// B_FILE_NODE files are not listed. Links are listed as what they point to; a chosen link is
// given as the link itself, as the file manager gives it. The list selects one row at a time, so an
// open reply holds one file; allowMultipleSelection is kept for the platform's signature.
//
// The panel opens in the given folder, or in the user's home folder when none is given (null,
// or an empty entry_ref) or the folder cannot be read. It is centred on the screen.
//
// The message is copied (the caller keeps its own); the filter stays the caller's and must
// outlive the panel or be replaced first. The panel may be deleted from any thread but the
// window's own at any time, also after its owner has locked Window() and called Quit() on it.
class BFilePanel
{
public:
    // Looks at the name that the user chose in a save panel (white space at its ends removed,
    // no '/' in it) before the panel asks about replacing a file, and may change it (give it an
    // extension, say). False, with the reason to show, when the name cannot be used: the panel
    // then stays. It runs in the panel's thread and must not wait for another window's lock.
    using SaveNameCheck =
        std::function<bool(const std::string& folder, std::string& name, std::string& reason)>;
    // The same, also given the choices as the reply will carry them.
    using SaveChoicesCheck = std::function<bool(const std::string& folder, std::string& name,
                                                const BMessage& choices, std::string& reason)>;

    // A choice that a save panel offers in a row of its own under the name entry: a menu of
    // options, or, without options, a text entry. The reply carries each choice under its name:
    // a menu the index of the option chosen (int32), an entry its text (string).
    struct SaveChoice
    {
        std::string name;
        std::string label;
        std::vector<std::string> options;
        int32 selected = 0;
        // A menu whose options are kinds of file: each option's extension (without its dot;
        // "" for none). Choosing an option changes the extension of the name typed, and a name
        // saved without an extension of the menu takes the chosen one's.
        std::vector<std::string> extensions;
        // A menu's options whose files are folders: a folder of the name typed is then asked
        // about as a file would be, rather than gone into.
        std::vector<int32> folderOptions;
        // An entry's text.
        std::string text;
        // An entry that goes with a menu (named here) takes its text for the option chosen
        // there, one text for each option; an empty text disables the entry while its option
        // is chosen, and the reply leaves it out.
        std::string menu;
        std::vector<std::string> textForOption;
    };

    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
               const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
               bool allowMultipleSelection = true, BMessage* message = nullptr,
               BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
    virtual ~BFilePanel();

    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    void Show();
    void Hide();
    bool IsShowing() const;
    // The panel's window, for its title and the like. It stays valid until it is quit.
    BWindow* Window() const;

    void SetTarget(BMessenger target);
    void SetMessage(BMessage* message);
    // B_NOT_A_DIRECTORY (and the panel stays where it is) for anything but a folder. A folder
    // that cannot be read is shown empty, and its status (B_PERMISSION_DENIED) returned.
    status_t SetPanelDirectory(const entry_ref* directory);
    status_t SetPanelDirectory(const char* path);
    status_t GetPanelDirectory(entry_ref* directory) const;
    // Fills the name entry of a save panel and selects it.
    void SetSaveText(const char* text);
    // The check of a save panel's chosen names; none by default.
    void SetSaveNameCheck(const SaveNameCheck& check);
    void SetSaveChoicesCheck(const SaveChoicesCheck& check);
    // Adds a row for the choice at the bottom of a save panel, which grows to hold it.
    void AddSaveChoice(const SaveChoice& choice);

    void Rewind();
    // B_ENTRY_NOT_FOUND after the last file of the last open reply.
    status_t GetNextSelectedRef(entry_ref* ref);

    void SetRefFilter(BRefFilter* filter);
    BRefFilter* RefFilter() const;
    file_panel_mode PanelMode() const { return fMode; }

private:
    // The window, locked, or null once it has gone.
    FilePanelWindow* LockWindow() const;

    const file_panel_mode fMode;
    FilePanelWindow* fWindow;
    std::shared_ptr<FilePanelLink> fLink;
};
