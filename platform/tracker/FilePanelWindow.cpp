// The file panel's window: its layout, its navigation, and its replies.
#include "platform/tracker/FilePanelWindow.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <unistd.h>

#include "platform/app/AppDefs.h"
#include "platform/app/BInvoker.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BListView.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/storage/entry_paths.h"
#include "platform/tracker/FileNameField.h"
#include "platform/tracker/FilePanelItem.h"
#include "platform/tracker/FilePanelLink.h"

namespace {

// These are the codes of the messages that the panel's own views and its replace question send to
// this window; MessageReceived has a case for each.
const uint32 kUp = 'fpUp';
const uint32 kCancelled = 'fpCn';
const uint32 kConfirmed = 'fpOk';
const uint32 kSelected = 'fpSl';
const uint32 kInvoked = 'fpIv';
const uint32 kNameChanged = 'fpNm';
const uint32 kReplaceAnswer = 'fpRp';
const uint32 kChoiceChosen = 'fpCh';

// Sizes count pixels, while a BRect names its last pixel, so right and bottom edges subtract 1: a
// width of 420 spans 0 to 419.
const float kWidth = 420;
const float kHeight = 320;
const float kMargin = 10;
const float kButtonWidth = 84;
const float kButtonHeight = 24;
const float kFieldHeight = 22;
const float kUpWidth = 60;
// A row of choices: a field with the room between rows.
const float kChoiceRow = kFieldHeight + 8;
const float kChoiceWidth = 220;
// The scroll view's border, between its frame and the list.
const float kBorder = 2;

// The alert numbers its buttons from 0, so this must match the place of "Replace" in AskToReplace.
const int32 kReplaceButton = 1;
// SetSaveText compares the status line with this text to know whether it shows this reason, so
// both must use the constant.
const char* const kSlashReason = "A file name cannot contain '/'.";
// One second, in microseconds as system_time counts.
const bigtime_t kTypeAheadPause = 1000000;

// stat follows links, so a link to a folder counts as a folder; a missing path or a dangling link
// does not.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/home/anna" gives "/home", and "/home" gives "/". The root is its own parent, so a loop that
// climbs must stop there by itself.
std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string LeafOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// White space at both ends is what a user does not see, and what the application drops too.
std::string Stripped(const std::string& text)
{
    // The cast matters because isspace is undefined for negative values, which the bytes of UTF-8
    // text can be where char is signed. Text that is all white space comes out empty.
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        start++;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        end--;
    return text.substr(start, end - start);
}

BMessage DefaultReply(file_panel_mode mode)
{
    return BMessage(mode == B_SAVE_PANEL ? B_SAVE_REQUESTED : B_REFS_RECEIVED);
}

} // namespace

// Flavours of 0 are turned into B_FILE_NODE here, so the tests of fFlavors elsewhere need no case
// for 0. The view pointers start as null, and fName stays null in an open panel.
FilePanelWindow::FilePanelWindow(file_panel_mode mode, const BMessenger& target, uint32 nodeFlavors,
                                 const BMessage* message, BRefFilter* filter, bool modal,
                                 bool hideWhenDone, const std::shared_ptr<FilePanelLink>& link)
    : BWindow(BRect(0, 0, kWidth - 1, kHeight - 1), mode == B_SAVE_PANEL ? "Save" : "Open",
              B_TITLED_WINDOW_LOOK, modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMode(mode), fFlavors(nodeFlavors != 0 ? nodeFlavors : uint32(B_FILE_NODE)), fTarget(target),
      fMessage(message != nullptr ? *message : DefaultReply(mode)), fFilter(filter),
      fHideWhenDone(hideWhenDone), fLink(link), fNextChosen(0), fAsking(false), fLastTyped(0),
      fUp(nullptr), fPath(nullptr), fList(nullptr), fStatus(nullptr), fName(nullptr),
      fCancel(nullptr), fDefault(nullptr)
{
    BuildViews(mode == B_SAVE_PANEL);
    BScreen screen;
    const BRect area = screen.Frame();
    // Centres the window: on a screen of 1024 by 768 it lands at ((1024 - 420) / 2, (768 - 320) /
    // 2) = (302, 224).
    MoveTo(std::floor(area.left + (area.Width() + 1 - kWidth) / 2),
           std::floor(area.top + (area.Height() + 1 - kHeight) / 2));
}

FilePanelWindow::~FilePanelWindow()
{
    {
        // The link is cleared before anything is torn down, so a panel calling from another thread
        // finds null rather than a window half destroyed.
        std::lock_guard<std::mutex> guard(fLink->lock);
        fLink->window = nullptr;
    }
    // The list view does not own its rows, so they are deleted here while the view still exists.
    ClearList();
}

void FilePanelWindow::BuildViews(bool save)
{
    BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(control_look::kPanel);
    background->SetLowColor(control_look::kPanel);
    AddChild(background);

    font_height height;
    be_plain_font->GetHeight(&height);
    const float textHeight = std::ceil(height.ascent) + std::ceil(height.descent);

    fUp = new BButton(BRect(kMargin, kMargin, kMargin + kUpWidth - 1, kMargin + kButtonHeight - 1),
                      "up", "Up", new BMessage(kUp));
    background->AddChild(fUp);
    const float pathTop = std::floor(kMargin + (kButtonHeight - textHeight) / 2);
    fPath = new BStringView(
        BRect(kMargin + kUpWidth + 10, pathTop, kWidth - kMargin - 1, pathTop + textHeight), "path",
        "");
    background->AddChild(fPath);

    // The layout is worked out from the bottom up. The buttons start at 320 - 10 - 24 = 286 and
    // the list at 44. In an open panel the list ends at 275; in a save panel the name entry starts
    // at 286 - 12 - 22 = 252 and the list ends at 241.
    const float buttonTop = kHeight - kMargin - kButtonHeight;
    const float listTop = kMargin + kButtonHeight + 10;
    float listBottom = buttonTop - 10 - 1;
    if (save) {
        const float fieldTop = buttonTop - 12 - kFieldHeight;
        listBottom = fieldTop - 10 - 1;
        const char* label = "Name:";
        const float labelWidth = std::ceil(be_plain_font->StringWidth(label));
        const float labelTop = std::floor(fieldTop + (kFieldHeight - textHeight) / 2);
        background->AddChild(
            new BStringView(BRect(kMargin, labelTop, kMargin + labelWidth, labelTop + textHeight),
                            "name_label", label));
        const float fieldLeft = kMargin + labelWidth + 8;
        // The entry is made smaller by the border on each side, because the scroll view wraps its
        // frame around it. The entry owns the message and deletes it.
        fName = new FileNameField(BRect(fieldLeft + kBorder, fieldTop + kBorder,
                                        kWidth - kMargin - 1 - kBorder,
                                        fieldTop + kFieldHeight - 1 - kBorder),
                                  "name", new BMessage(kNameChanged));
        background->AddChild(new BScrollView("name_frame", fName,
                                             B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, 0, false, false,
                                             B_FANCY_BORDER));
    }

    // Room for the vertical scroll bar is left at the right, inside the frame that the scroll view
    // draws.
    fList = new BListView(BRect(kMargin + kBorder, listTop + kBorder,
                                kWidth - kMargin - 1 - kBorder - B_V_SCROLL_BAR_WIDTH,
                                listBottom - kBorder),
                          "list", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL);
    fList->SetSelectionMessage(new BMessage(kSelected));
    fList->SetInvocationMessage(new BMessage(kInvoked));
    background->AddChild(
        new BScrollView("list_scroll", fList, B_FOLLOW_ALL, 0, false, true, B_FANCY_BORDER));

    const float statusTop = std::floor(buttonTop + (kButtonHeight - textHeight) / 2);
    // The status line ends at 420 - 10 - 168 - 20 = 222 and Cancel starts at 232, so a long status
    // does not run under the button.
    fStatus = new BStringView(
        BRect(kMargin, statusTop, kWidth - kMargin - 2 * kButtonWidth - 20, statusTop + textHeight),
        "status", "");
    background->AddChild(fStatus);

    const float right = kWidth - kMargin - 1;
    fDefault = new BButton(
        BRect(right - kButtonWidth + 1, buttonTop, right, buttonTop + kButtonHeight - 1),
        save ? "save" : "open", save ? "Save" : "Open", new BMessage(kConfirmed));
    fCancel = new BButton(BRect(right - 2 * kButtonWidth - 9, buttonTop, right - kButtonWidth - 10,
                                buttonTop + kButtonHeight - 1),
                          "cancel", "Cancel", new BMessage(kCancelled));
    background->AddChild(fCancel);
    background->AddChild(fDefault);
    fDefault->MakeDefault(true);
    // No folder is set yet, so Up starts disabled. This call reads the list, the default button
    // and, in a save panel, the name entry, so it must come after they are made.
    UpdateButtons();

    // The rows of choices go between the name entry and the buttons: what lies below the list
    // is kept where it was built, and moved down by the rows (the last three).
    BView* base[6] = {FindView("list_scroll"),
                      FindView("name_label"),
                      FindView("name_frame"),
                      fStatus,
                      fCancel,
                      fDefault};
    // An open panel has no name label or name frame, so those places stay null and LayOutChoices
    // skips them. The order matters there: the places 0 to 2 stay put and 3 to 5 move down.
    for (int i = 0; i < 6; i++) {
        fBaseViews[i] = base[i];
        fBaseFrames[i] = base[i] != nullptr ? base[i]->Frame() : BRect();
    }
}

// Keys are looked at here, before the view with the focus gets them. A key that is handled returns
// without the base class, so neither the list nor the default button acts on it a second time.
void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_QUIT_REQUESTED) {
        // The close box cancels, as Escape does; the window itself stays for the next Show.
        Cancel();
        return;
    }
    if (message->what == B_KEY_DOWN) {
        const char* bytes = "";
        message->FindString("bytes", &bytes);
        // Only keys of one byte are handled here. A character of several bytes in UTF-8 goes on to
        // the base class and takes no part in the type-ahead.
        const bool single = bytes[0] != '\0' && bytes[1] == '\0';
        if (single && bytes[0] == B_ESCAPE) {
            Cancel();
            return;
        }
        // Enter in the list acts on the row (a folder is gone into even in a save panel) before
        // the default button gets it; Backspace there goes up.
        if (single && CurrentFocus() == fList && fList != nullptr) {
            // With no row selected, Enter falls through to the base class and so can still reach
            // the default button.
            if (bytes[0] == B_ENTER && fList->CurrentSelection() >= 0) {
                ActOn(fList->CurrentSelection());
                return;
            }
            if (bytes[0] == B_BACKSPACE) {
                GoUp();
                return;
            }
            // Type-ahead takes visible ASCII characters only. Space, control characters and Delete
            // (0x7f) pass on, as do keys held with Command or Control, which may be shortcuts.
            const int32 modifiers = message->GetInt32("modifiers", 0);
            if (static_cast<unsigned char>(bytes[0]) > ' ' && bytes[0] != 0x7f &&
                (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
                TypeAhead(bytes[0]);
                return;
            }
        }
    }
    BWindow::DispatchMessage(message, handler);
}

void FilePanelWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kUp:
        GoUp();
        break;
    case kCancelled:
        Cancel();
        break;
    case kConfirmed:
        Confirm();
        break;
    case kSelected: {
        FilePanelItem* item = ItemAt(fList->CurrentSelection());
        // Selecting a file offers its name for saving. A folder, or a selection that was cleared,
        // leaves the typed name alone.
        if (fName != nullptr && item != nullptr && !item->IsFolder()) {
            fName->SetText(item->Name().c_str());
            if (fName->IsFocus())
                fName->SelectAll();
        }
        UpdateButtons();
        break;
    }
    case kInvoked:
        ActOn(message->GetInt32("index", -1));
        break;
    case kNameChanged:
        // A slash that the entry did not take is told of while the panel shows that name, so
        // that the keys typed after it do not hide the reason at once.
        if (message->GetBool("slash", false))
            fStatus->SetText(kSlashReason);
        UpdateButtons();
        break;
    case kChoiceChosen:
        ChoiceChanged(size_t(message->GetInt32("row", 0)), message->GetInt32("option", 0));
        break;
    case kReplaceAnswer:
        // This is cleared whatever the answer, since TrySave ignores every attempt while it is
        // set.
        fAsking = false;
        // The folder and name kept when the question was asked are used, not the current ones, so
        // the answer applies to the file that the alert named. Any other answer, or none, saves
        // nothing.
        if (message->GetInt32("which", -1) == kReplaceButton)
            PostSave(fPendingFolder, fPendingName);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void FilePanelWindow::ShowPanel()
{
    // A panel already on the screen only comes to the front; its listing, selection and scroll
    // position stay as they are.
    if (!IsHidden()) {
        Activate();
        return;
    }
    // The folder is read before the window appears, so the user does not first see the old
    // listing.
    Refresh();
    Show();
    Activate();
    if (fName != nullptr)
        fName->MakeFocus(true);
    else
        fList->MakeFocus(true);
}

void FilePanelWindow::HidePanel()
{
    // Calls of Hide on a BWindow add up, and a second one would need a second Show to undo, so a
    // hidden panel is left alone.
    if (!IsHidden())
        Hide();
}

void FilePanelWindow::SetMessage(const BMessage* message)
{
    fMessage = message != nullptr ? *message : DefaultReply(fMode);
}

status_t FilePanelWindow::SetFolder(const std::string& path)
{
    return SetFolder(path, std::string());
}

// The path is checked before anything changes, so a missing path or a plain file leaves the panel
// where it was. After that the folder is taken over even if reading it fails; the status line then
// says so and the error is returned.
status_t FilePanelWindow::SetFolder(const std::string& path, const std::string& select)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return errno == 0 ? B_ERROR : -errno;
    if (!IsFolder(resolved))
        return B_NOT_A_DIRECTORY;
    // The resolved path is absolute, without links, "..", or a slash at its end (except for the
    // root itself). ParentOf, LeafOf and ChildPath rely on that form.
    fFolderPath = resolved;
    std::vector<FolderEntry> entries;
    const status_t status = FolderListing::Read(fFolderPath, fFilter, &entries);
    ShowListing(entries, select);
    // A successful read also wipes what the line said before, such as the reason about the slash.
    fStatus->SetText(status == B_OK ? "" : "This folder cannot be read.");
    ShowPath();
    UpdateButtons();
    return status;
}

status_t FilePanelWindow::GetFolder(entry_ref* ref) const
{
    if (fFolderPath.empty())
        return B_NO_INIT;
    return get_ref_for_path(fFolderPath.c_str(), ref);
}

void FilePanelWindow::Refresh()
{
    if (fFolderPath.empty())
        return;
    // A save panel keeps no selection: a selected file would put its name over the one the
    // application proposed.
    FilePanelItem* selected = ItemAt(fList->CurrentSelection());
    const std::string keep =
        selected != nullptr && fMode == B_OPEN_PANEL ? selected->Name() : std::string();
    std::string path = fFolderPath;
    // If the folder was deleted since the last reading, the nearest parent that still exists is
    // shown: with "/home/anna/a" gone, "/home/anna/a/b" becomes "/home/anna". The test for "/"
    // ends the climb.
    while (path != "/" && !IsFolder(path))
        path = ParentOf(path);
    // The kept name belongs to the old folder, so it is dropped when the panel had to climb; a row
    // of the same name elsewhere is not the same file.
    SetFolder(path, path == fFolderPath ? keep : std::string());
}

void FilePanelWindow::SetSaveText(const char* text)
{
    if (fName == nullptr)
        return;
    fName->SetText(text != nullptr ? text : "");
    // Only the reason about the slash is cleared, because it spoke of the text just replaced. A
    // note that the folder cannot be read still holds.
    if (std::string(fStatus->Text()) == kSlashReason)
        fStatus->SetText("");
    fName->SelectAll();
    fName->MakeFocus(true);
    UpdateButtons();
}

status_t FilePanelWindow::GetNextSelectedRef(entry_ref* ref)
{
    // fNextChosen is the place of the next ref to give. Each new reply sets it to 0, and at the
    // end ref is left unchanged.
    if (fNextChosen >= fChosen.size())
        return B_ENTRY_NOT_FOUND;
    *ref = fChosen[fNextChosen++];
    return B_OK;
}

void FilePanelWindow::ClearList()
{
    if (fList == nullptr)
        return;
    // The pointers are gathered first and the list emptied before the rows are deleted, so the
    // view does not hold a deleted row at any point.
    std::vector<BListItem*> items;
    items.reserve(size_t(fList->CountItems()));
    for (int32 i = 0; i < fList->CountItems(); i++)
        items.push_back(fList->ItemAt(i));
    fList->MakeEmpty();
    for (BListItem* item : items)
        delete item;
}

void FilePanelWindow::ShowListing(const std::vector<FolderEntry>& entries,
                                  const std::string& select)
{
    ClearList();
    int32 chosen = -1;
    for (const FolderEntry& entry : entries) {
        if (!entry.folder && (fFlavors & B_FILE_NODE) == 0)
            continue;
        // The row number is the count before the row is added, not the place in entries, because
        // skipped files shift it. With folder "a", file "b" and folder "c" and files not listed,
        // "c" is row 1.
        if (!select.empty() && entry.name == select)
            chosen = fList->CountItems();
        fList->AddItem(new FilePanelItem(entry.name, entry.folder));
    }
    // The view goes back to the top, since the old scroll position belonged to another listing; a
    // chosen row is then scrolled to.
    fList->ScrollTo(0, 0);
    if (chosen >= 0) {
        fList->Select(chosen);
        fList->ScrollToSelection();
    }
}

FilePanelItem* FilePanelWindow::ItemAt(int32 index) const
{
    // The cast holds because ShowListing puts nothing but FilePanelItem rows in the list. Callers
    // must expect null when no row has the index, as with -1 for no selection.
    return static_cast<FilePanelItem*>(fList->ItemAt(index));
}

void FilePanelWindow::ShowPath()
{
    // A long path keeps its end, where the user is, and loses its start.
    const float room = fPath->Bounds().Width();
    std::string shown = fFolderPath;
    if (fPath->StringWidth(shown.c_str()) > room) {
        size_t cut = 0;
        // Each round drops one more character from the start: "/home/anna" is tried as
        // "...home/anna", then "...ome/anna". The inner loop skips UTF-8 continuation bytes
        // (10xxxxxx), so the cut never falls inside a character. If nothing fits, "..." is left.
        do {
            cut++;
            while (cut < fFolderPath.size() &&
                   (static_cast<unsigned char>(fFolderPath[cut]) & 0xc0) == 0x80)
                cut++;
            shown = "..." + fFolderPath.substr(cut);
        } while (cut < fFolderPath.size() && fPath->StringWidth(shown.c_str()) > room);
    }
    fPath->SetText(shown.c_str());
}

// The rules here follow what Confirm can do: a save needs a name that is not blank; opening needs
// a selected row, unless folders may be chosen, when the folder shown will do.
void FilePanelWindow::UpdateButtons()
{
    fUp->SetEnabled(!fFolderPath.empty() && fFolderPath != "/");
    if (fMode == B_SAVE_PANEL) {
        const std::string name = Stripped(fName->Text());
        fDefault->SetEnabled(!name.empty());
    } else {
        fDefault->SetEnabled(fList->CurrentSelection() >= 0 || (fFlavors & B_DIRECTORY_NODE) != 0);
    }
}

std::string FilePanelWindow::ChildPath(const std::string& name) const
{
    // The root already ends in a slash, so "etc" in "/" gives "/etc" and not "//etc".
    return fFolderPath == "/" ? "/" + name : fFolderPath + "/" + name;
}

void FilePanelWindow::TypeAhead(char typed)
{
    // Letters typed in quick succession spell the start of a name; a pause starts afresh.
    const bigtime_t now = system_time();
    if (now - fLastTyped > kTypeAheadPause)
        fTyped.clear();
    // The time is renewed by every key, so the pause is measured from the last letter and not from
    // the first.
    fLastTyped = now;
    fTyped += typed;
    // The first row that starts with the letters wins, ignoring the case of ASCII letters: "d" and
    // then "o" look for "do" and find "Documents". Without a match the selection stays, but the
    // letter still counts as part of the spelling until the next pause.
    for (int32 i = 0; i < fList->CountItems(); i++) {
        const std::string& name = ItemAt(i)->Name();
        if (name.size() >= fTyped.size() &&
            strncasecmp(name.c_str(), fTyped.c_str(), fTyped.size()) == 0) {
            fList->Select(i);
            fList->ScrollToSelection();
            return;
        }
    }
}

void FilePanelWindow::GoInto(const std::string& name)
{
    // The status is not needed: if the folder has gone meanwhile, SetFolder changes nothing and
    // the panel stays.
    SetFolder(ChildPath(name));
}

void FilePanelWindow::GoUp()
{
    if (fFolderPath.empty() || fFolderPath == "/")
        return;
    // The folder we come from stays selected, so the user sees where they were.
    SetFolder(ParentOf(fFolderPath), LeafOf(fFolderPath));
}

void FilePanelWindow::Cancel()
{
    // Cancelling hides the panel whatever fHideWhenDone says, and sends the target nothing.
    HidePanel();
}

void FilePanelWindow::Confirm()
{
    if (fMode == B_SAVE_PANEL) {
        TrySave(fName->Text());
        return;
    }
    FilePanelItem* item = ItemAt(fList->CurrentSelection());
    // With no row selected, the folder shown is itself the choice, but only if folders may be
    // chosen; otherwise nothing happens.
    if (item == nullptr) {
        if ((fFlavors & B_DIRECTORY_NODE) != 0)
            ChooseFolder(fFolderPath);
        return;
    }
    if (!item->IsFolder())
        ChooseFiles(std::vector<std::string>(1, item->Name()));
    else if ((fFlavors & B_DIRECTORY_NODE) != 0)
        ChooseFolder(ChildPath(item->Name()));
    else
        GoInto(item->Name());
}

// Unlike Confirm, this goes into a folder even when folders may be chosen. So invoking a row
// browses, while the default button chooses the folder.
void FilePanelWindow::ActOn(int32 index)
{
    FilePanelItem* item = ItemAt(index);
    if (item == nullptr)
        return;
    if (item->IsFolder())
        GoInto(item->Name());
    else if (fMode == B_SAVE_PANEL)
        TrySave(item->Name());
    else
        ChooseFiles(std::vector<std::string>(1, item->Name()));
}

void FilePanelWindow::ChooseFiles(const std::vector<std::string>& names)
{
    std::vector<entry_ref> refs;
    for (const std::string& name : names) {
        entry_ref ref;
        if (get_ref_for_path(ChildPath(name).c_str(), &ref) == B_OK)
            refs.push_back(ref);
    }
    // Files for which no ref can be made are dropped. If none is left, no reply is sent, the panel
    // stays open and the earlier choice is kept.
    if (refs.empty())
        return;
    // The choice is stored before the reply goes out, so a target that asks GetNextSelectedRef on
    // receiving it gets these files from the first on.
    fChosen = refs;
    fNextChosen = 0;
    // The reply is a copy, so the refs do not pile up in fMessage from one reply to the next.
    BMessage reply(fMessage);
    for (const entry_ref& ref : fChosen)
        reply.AddRef("refs", &ref);
    fTarget.SendMessage(&reply);
    Done();
}

// This takes a full path and not a name, since the choice may be the folder shown as well as one
// of its rows.
void FilePanelWindow::ChooseFolder(const std::string& path)
{
    entry_ref ref;
    if (get_ref_for_path(path.c_str(), &ref) != B_OK)
        return;
    fChosen.assign(1, ref);
    fNextChosen = 0;
    BMessage reply(fMessage);
    reply.AddRef("refs", &ref);
    fTarget.SendMessage(&reply);
    Done();
}

// The order of the steps matters: the name is completed first, then tested as a folder, then given
// to the owner's checks, and only the name they leave is measured and looked up on the disk.
void FilePanelWindow::TrySave(const std::string& typed)
{
    std::string name = Stripped(typed);
    // While the replace question is open a further attempt is ignored, as it would overwrite the
    // pending name that the answer refers to.
    if (name.empty() || fAsking)
        return;
    // Tested here too, because the name may come from SetSaveText or a list row and not only from
    // typing.
    if (name.find('/') != std::string::npos) {
        Refuse(kSlashReason);
        return;
    }
    // A name without an extension of the kinds of file offered takes the chosen kind's.
    if (const ChoiceRow* menu = ExtensionMenu()) {
        // The index fits because AddSaveChoice gives extensions one item for each option and keeps
        // selected in range. With "png" chosen, "drawing" becomes "drawing.png", while
        // "drawing.jpg" stays if the menu also offers "jpg".
        const std::string& extension = menu->choice.extensions[size_t(menu->choice.selected)];
        if (!extension.empty() && !HasMenuExtension(name, nullptr) && name != "." && name != "..")
            name += "." + extension;
    }
    // "." and ".." and the names of folders lead somewhere else, as in every desktop dialog,
    // unless what is saved is a folder itself.
    if (name == "." || name == ".." || (IsFolder(ChildPath(name)) && !NamesFolder())) {
        if (name == "..")
            GoUp();
        else if (name != ".")
            GoInto(name);
        // The entry is emptied after the move, so pressing Enter again does not use the folder's
        // name once more.
        fName->SetText("");
        UpdateButtons();
        return;
    }
    std::string reason;
    // The check gets the name by reference and may change it, which is why the length and the
    // existing file are tested after it.
    if (fSaveCheck && !fSaveCheck(fFolderPath, name, reason)) {
        Refuse(reason);
        return;
    }
    // This check sees the name as the first one left it, and the choices as AddChoices will put
    // them in the reply.
    if (fSaveChoicesCheck) {
        BMessage choices;
        AddChoices(choices);
        if (!fSaveChoicesCheck(fFolderPath, name, choices, reason)) {
            Refuse(reason);
            return;
        }
    }
    // The folder's own file system sets the limit (255 bytes on most).
    const long longest = pathconf(fFolderPath.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when it fails or knows no limit, and the platform's own limit is then
    // used. The length counts bytes, so an accented letter in UTF-8 takes two or more.
    const size_t limit = longest > 0 ? size_t(longest) : size_t(B_FILE_NAME_LENGTH - 1);
    if (name.size() > limit) {
        Refuse("The name is too long: at most " + std::to_string(limit) + " bytes.");
        return;
    }
    struct stat st;
    // lstat does not follow links, so a link that points nowhere still counts as an existing entry
    // and is asked about.
    if (lstat(ChildPath(name).c_str(), &st) == 0)
        AskToReplace(name);
    else
        PostSave(fFolderPath, name);
}

void FilePanelWindow::AskToReplace(const std::string& name)
{
    fAsking = true;
    // The name and folder are kept because the answer arrives later as a message, after this
    // method has returned.
    fPendingName = name;
    fPendingFolder = fFolderPath;
    const std::string text = "\"" + name + "\" already exists. Do you want to replace it?";
    // Replace sits at the right, where Enter chooses it; Escape and the close box keep the file.
    BAlert* alert = new BAlert("Replace", text.c_str(), "Cancel", "Replace", nullptr,
                               B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    alert->SetShortcut(0, B_ESCAPE);
    // The asynchronous form keeps this window's thread free while the question is open.
    alert->Go(new BInvoker(new BMessage(kReplaceAnswer), BMessenger(this)));
}

void FilePanelWindow::Refuse(const std::string& reason)
{
    BAlert* alert =
        new BAlert("", reason.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
    alert->SetShortcut(0, B_ESCAPE);
    // Asynchronous like the replace question: the panel's thread stays free, and the alert
    // keeps the panel from taking input until it is answered.
    alert->Go(nullptr);
}

void FilePanelWindow::PostSave(const std::string& folder, const std::string& name)
{
    entry_ref directory;
    // When the folder gives no ref, nothing is sent and the panel stays open, so the user can
    // choose another place.
    if (get_ref_for_path(folder.c_str(), &directory) != B_OK)
        return;
    BMessage reply(fMessage);
    reply.AddRef("directory", &directory);
    reply.AddString("name", name.c_str());
    AddChoices(reply);
    fTarget.SendMessage(&reply);
    Done();
}

void FilePanelWindow::Done()
{
    // Without fHideWhenDone the panel stays open after a reply and can send further ones.
    if (fHideWhenDone)
        HidePanel();
}

void FilePanelWindow::AddSaveChoice(const BFilePanel::SaveChoice& choice)
{
    if (fMode != B_SAVE_PANEL)
        return;
    BView* background = FindView("background");
    ChoiceRow row;
    row.choice = choice;
    // The row is appended at the end of fChoices below, so the present size is its index. The menu
    // items carry it as "row" and ChoiceChanged finds the row by it.
    const size_t index = fChoices.size();
    row.label = new BStringView(BRect(0, 0, 10, 10), ("label_" + choice.name).c_str(),
                                choice.label.c_str());
    background->AddChild(row.label);
    if (!choice.options.empty()) {
        // A selected option outside the menu falls back to the first one, so later code may use it
        // as an index.
        if (row.choice.selected < 0 || size_t(row.choice.selected) >= choice.options.size())
            row.choice.selected = 0;
        // Options without a given extension get an empty one, so the list can be indexed by
        // option.
        row.choice.extensions.resize(choice.options.size());
        BMenu* menu = new BMenu(choice.options[size_t(row.choice.selected)].c_str());
        menu->SetRadioMode(true);
        for (size_t i = 0; i < choice.options.size(); i++) {
            BMessage* chosen = new BMessage(kChoiceChosen);
            chosen->AddInt32("row", int32(index));
            chosen->AddInt32("option", int32(i));
            BMenuItem* item = new BMenuItem(choice.options[i].c_str(), chosen);
            item->SetMarked(int32(i) == row.choice.selected);
            menu->AddItem(item);
        }
        row.bar = new BMenuBar(BRect(0, 0, kChoiceWidth - 1, kFieldHeight - 1), choice.name.c_str(),
                               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, false);
        row.bar->AddItem(menu);
        background->AddChild(row.bar);
    } else {
        // The entry is 216 by 18 pixels; with the border of 2 on each side its frame is 220 by 22,
        // as large as a menu bar in the same column.
        const BRect frame(0, 0, kChoiceWidth - 1 - 2 * kBorder, kFieldHeight - 1 - 2 * kBorder);
        row.entry = new BTextView(frame, choice.name.c_str(),
                                  BRect(3, 2, frame.Width() - 3, frame.Height() - 2),
                                  B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
        row.entry->DisallowChar('\n');
        row.entry->SetText(choice.text.c_str());
        background->AddChild(new BScrollView(("frame_" + choice.name).c_str(), row.entry,
                                             B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, false,
                                             B_FANCY_BORDER));
    }
    // The row is copied into the list, so its view pointers must be set before this.
    fChoices.push_back(row);
    LayOutChoices();
    // An entry that follows a menu added before it starts with that menu's option.
    for (size_t i = 0; i < fChoices.size(); i++) {
        if (fChoices[i].bar != nullptr)
            FollowMenu(i);
    }
}

void FilePanelWindow::LayOutChoices()
{
    const float extra = float(fChoices.size()) * kChoiceRow;
    // Each row adds 30 pixels: with two choices the window is 380 high. The resize comes first
    // because views that follow the window's edges move or stretch with it; the loop below then
    // sets their places outright.
    ResizeTo(kWidth - 1, kHeight + extra - 1);
    for (int i = 0; i < 6; i++) {
        if (fBaseViews[i] == nullptr)
            continue;
        BRect frame = fBaseFrames[i];
        if (i >= 3)
            frame.OffsetBy(0, extra);
        // Places are worked out from the frames kept by BuildViews and not from the current ones,
        // so adding one row after another does not add up the shifts.
        fBaseViews[i]->MoveTo(frame.LeftTop());
        fBaseViews[i]->ResizeTo(frame.Width(), frame.Height());
    }
    font_height height;
    be_plain_font->GetHeight(&height);
    const float textHeight = std::ceil(height.ascent) + std::ceil(height.descent);
    float labelWidth = 0;
    for (const ChoiceRow& row : fChoices)
        labelWidth =
            std::max(labelWidth, std::ceil(be_plain_font->StringWidth(row.choice.label.c_str())));
    const float left = kMargin + labelWidth + 8;
    // The first row starts 8 pixels below the name frame, which ends at 273, so at 282.
    float top = fBaseFrames[2].bottom + 1 + 8;
    for (const ChoiceRow& row : fChoices) {
        const float labelTop = std::floor(top + (kFieldHeight - textHeight) / 2);
        row.label->MoveTo(kMargin, labelTop);
        row.label->ResizeTo(labelWidth, textHeight);
        // A text entry sits inside a bordered scroll view, so that parent is what has to move.
        if (row.bar != nullptr)
            row.bar->MoveTo(left, top);
        else
            row.entry->Parent()->MoveTo(left, top);
        top += kChoiceRow;
    }
    BScreen screen;
    const BRect area = screen.Frame();
    MoveTo(std::floor(area.left + (area.Width() + 1 - kWidth) / 2),
           std::floor(area.top + (area.Height() + 1 - kHeight - extra) / 2));
}

void FilePanelWindow::ChoiceChanged(size_t index, int32 option)
{
    // The row and option come from a message, so both are checked, and a row without a menu is
    // left alone.
    if (index >= fChoices.size())
        return;
    ChoiceRow& row = fChoices[index];
    if (row.bar == nullptr || option < 0 || size_t(option) >= row.choice.options.size())
        return;
    const int32 before = row.choice.selected;
    row.choice.selected = option;
    // The bar's single item shows the chosen option as its label, so it is changed by hand.
    if (BMenuItem* title = row.bar->ItemAt(0))
        title->SetLabel(row.choice.options[size_t(option)].c_str());
    FollowMenu(index);
    // The name typed changes its extension with the kind of file.
    if (&row != ExtensionMenu() || fName == nullptr || before == option)
        return;
    std::string name = fName->Text();
    // Only an extension that the menu offers is cut off. Going from "png" to "jpg", "drawing.png"
    // is cut at 7 and becomes "drawing.jpg", while "notes.v2" becomes "notes.v2.jpg".
    size_t dot = std::string::npos;
    if (HasMenuExtension(name, &dot))
        name.resize(dot);
    const std::string& extension = row.choice.extensions[size_t(option)];
    // A blank name gets no extension, as ".jpg" alone would look like a name and enable Save. An
    // option without an extension just leaves the old one off.
    if (!extension.empty() && !Stripped(name).empty())
        name += "." + extension;
    fName->SetText(name.c_str());
    UpdateButtons();
}

void FilePanelWindow::FollowMenu(size_t index)
{
    const ChoiceRow& menu = fChoices[index];
    for (ChoiceRow& row : fChoices) {
        if (row.entry == nullptr || row.choice.menu != menu.choice.name)
            continue;
        // An option beyond the end of textForOption counts as an empty text, so the entry is
        // disabled for it.
        const size_t option = size_t(menu.choice.selected);
        const std::string text =
            option < row.choice.textForOption.size() ? row.choice.textForOption[option] : "";
        row.entry->SetText(text.c_str());
        // AddChoices reads this flag to decide whether the entry goes into the reply, so it is
        // more than a matter of looks.
        row.entry->MakeEditable(!text.empty());
        row.entry->MakeSelectable(!text.empty());
        row.label->SetHighColor(text.empty() ? control_look::kDisabledText : control_look::kText);
        row.label->Invalidate();
    }
}

// The first menu with an extension that is not empty is the one that counts; later ones do not
// affect the name. The pointer leads into fChoices, so it must not be kept while a row is added.
const FilePanelWindow::ChoiceRow* FilePanelWindow::ExtensionMenu() const
{
    for (const ChoiceRow& row : fChoices) {
        if (row.bar == nullptr)
            continue;
        for (const std::string& extension : row.choice.extensions) {
            if (!extension.empty())
                return &row;
        }
    }
    return nullptr;
}

bool FilePanelWindow::HasMenuExtension(const std::string& name, size_t* dot) const
{
    const ChoiceRow* menu = ExtensionMenu();
    if (menu == nullptr)
        return false;
    for (const std::string& extension : menu->choice.extensions) {
        // At least one character must stand before the dot, so ".png" is a name without an
        // extension.
        if (extension.empty() || name.size() <= extension.size() + 1)
            continue;
        // This is where the dot must be: "a.png" has 5 characters and "png" 3, so it is at 1. The
        // extensions of all options count, not just the chosen one's, and case is ignored, so
        // "a.PNG" matches too.
        const size_t at = name.size() - extension.size() - 1;
        if (name[at] == '.' && strcasecmp(name.c_str() + at + 1, extension.c_str()) == 0) {
            if (dot != nullptr)
                *dot = at;
            return true;
        }
    }
    return false;
}

// True while a menu stands on an option whose files are folders. TrySave then does not go into an
// existing folder of that name but asks about replacing it.
bool FilePanelWindow::NamesFolder() const
{
    for (const ChoiceRow& row : fChoices) {
        for (int32 option : row.choice.folderOptions) {
            if (row.bar != nullptr && option == row.choice.selected)
                return true;
        }
    }
    return false;
}

void FilePanelWindow::AddChoices(BMessage& reply) const
{
    for (const ChoiceRow& row : fChoices) {
        if (row.bar != nullptr)
            reply.AddInt32(row.choice.name.c_str(), row.choice.selected);
        else if (row.entry->IsEditable())
            reply.AddString(row.choice.name.c_str(), row.entry->Text());
    }
}
