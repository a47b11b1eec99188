// The window of an open or save panel: the folder's path, its listing, the name entry of a save
// panel, the buttons, and the replies they post.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"
#include "platform/storage/entry_ref.h"
#include "platform/tracker/BFilePanel.h"
#include "platform/tracker/FolderListing.h"

class BButton;
class BListView;
class BMenuBar;
class BScrollView;
class BStringView;
class BTextView;
class FileNameField;
class FilePanelItem;
struct FilePanelLink;

// Everything here runs in the window's thread or with the window locked; BFilePanel locks it
// before calling in. The window never calls back into its BFilePanel, so whoever holds the
// panel may lock the window from any thread.
//
// The close box, Escape and "Cancel" hide the window (nothing is posted). A B_QUIT_REQUESTED
// message is taken for the close box; the window quits only through Quit(), which its owner or
// the application calls.
class FilePanelWindow : public BWindow
{
public:
    // The message is copied (null: B_REFS_RECEIVED for an open panel, B_SAVE_REQUESTED for a
    // save panel); the filter stays the caller's.
    FilePanelWindow(file_panel_mode mode, const BMessenger& target, uint32 nodeFlavors,
                    const BMessage* message, BRefFilter* filter, bool modal, bool hideWhenDone,
                    const std::shared_ptr<FilePanelLink>& link);
    ~FilePanelWindow() override;

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    file_panel_mode Mode() const { return fMode; }

    // Shows the window with a fresh listing, or brings it to the front when it shows already.
    void ShowPanel();
    void HidePanel();
    bool IsShowing() const { return !IsHidden(); }

    // Lists the folder at the path; B_NOT_A_DIRECTORY (and nothing changes) for anything else.
    // A folder that cannot be read is shown empty, with a line that says so, and its status
    // returned.
    status_t SetFolder(const std::string& path);
    // The folder the panel shows (B_NO_INIT before it shows one).
    status_t GetFolder(entry_ref* ref) const;
    const std::string& FolderPath() const { return fFolderPath; }
    // Reads the folder again; a folder that has gone gives way to its nearest existing parent.
    void Refresh();

    void SetTarget(const BMessenger& target) { fTarget = target; }
    BMessenger Target() const { return fTarget; }
    // Copies the message; null restores the default reply.
    void SetMessage(const BMessage* message);
    void SetFilter(BRefFilter* filter) { fFilter = filter; }
    BRefFilter* Filter() const { return fFilter; }

    // Fills the name entry of a save panel and selects its text.
    void SetSaveText(const char* text);
    void SetSaveNameCheck(const BFilePanel::SaveNameCheck& check) { fSaveCheck = check; }
    void SetSaveChoicesCheck(const BFilePanel::SaveChoicesCheck& check)
    {
        fSaveChoicesCheck = check;
    }
    void AddSaveChoice(const BFilePanel::SaveChoice& choice);

    // The files of the last open reply, one after the other.
    void Rewind() { fNextChosen = 0; }
    status_t GetNextSelectedRef(entry_ref* ref);

private:
    status_t SetFolder(const std::string& path, const std::string& select);
    void BuildViews(bool save);
    void ShowListing(const std::vector<FolderEntry>& entries, const std::string& select);
    void ClearList();
    void ShowPath();
    void UpdateButtons();
    // The row's item, or null.
    FilePanelItem* ItemAt(int32 index) const;

    // Selects the first row whose name starts with what was just typed.
    void TypeAhead(char typed);
    void GoInto(const std::string& name);
    void GoUp();
    void Cancel();
    // The default button: Open or Save.
    void Confirm();
    // A double click, or Enter in the list, on the row.
    void ActOn(int32 index);
    void ChooseFiles(const std::vector<std::string>& names);
    void ChooseFolder(const std::string& path);
    void TrySave(const std::string& typed);
    // Tells why the name cannot be used; the panel stays as it is.
    void Refuse(const std::string& reason);
    void AskToReplace(const std::string& name);
    void PostSave(const std::string& folder, const std::string& name);
    void Done();
    std::string ChildPath(const std::string& name) const;

    // A row of the save panel's choices.
    struct ChoiceRow
    {
        BFilePanel::SaveChoice choice;
        BStringView* label = nullptr;
        BMenuBar* bar = nullptr;
        BTextView* entry = nullptr;
    };
    // Places every view for the rows of choices below the name entry.
    void LayOutChoices();
    void ChoiceChanged(size_t row, int32 option);
    // The entries that go with the menu of that row take its option's texts.
    void FollowMenu(size_t row);
    // The extension menu's chosen extension, and whether the name typed ends in one of its
    // extensions (set to where it begins).
    const ChoiceRow* ExtensionMenu() const;
    bool HasMenuExtension(const std::string& name, size_t* dot) const;
    // Whether the option chosen writes folders.
    bool NamesFolder() const;
    void AddChoices(BMessage& reply) const;

    const file_panel_mode fMode;
    const uint32 fFlavors;
    BMessenger fTarget;
    BMessage fMessage;
    BRefFilter* fFilter;
    const bool fHideWhenDone;
    std::shared_ptr<FilePanelLink> fLink;

    std::string fFolderPath;
    std::vector<entry_ref> fChosen;
    size_t fNextChosen;
    // The name waiting for the answer to the replace question (in the folder of that moment).
    std::string fPendingName;
    std::string fPendingFolder;
    bool fAsking;
    BFilePanel::SaveNameCheck fSaveCheck;
    BFilePanel::SaveChoicesCheck fSaveChoicesCheck;
    std::vector<ChoiceRow> fChoices;
    // Where the views below the list stood before any row of choices was added.
    BRect fBaseFrames[6];
    BView* fBaseViews[6];
    std::string fTyped;
    bigtime_t fLastTyped;

    BButton* fUp;
    BStringView* fPath;
    BListView* fList;
    BStringView* fStatus;
    FileNameField* fName;
    BButton* fCancel;
    BButton* fDefault;
};
