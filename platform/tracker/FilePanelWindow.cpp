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

const uint32 kUp = 'fpUp';
const uint32 kCancelled = 'fpCn';
const uint32 kConfirmed = 'fpOk';
const uint32 kSelected = 'fpSl';
const uint32 kInvoked = 'fpIv';
const uint32 kNameChanged = 'fpNm';
const uint32 kReplaceAnswer = 'fpRp';

const float kWidth = 420;
const float kHeight = 320;
const float kMargin = 10;
const float kButtonWidth = 84;
const float kButtonHeight = 24;
const float kFieldHeight = 22;
const float kUpWidth = 60;
// The scroll view's border, between its frame and the list.
const float kBorder = 2;

const int32 kReplaceButton = 1;
const char* const kSlashReason = "A file name cannot contain '/'.";
const bigtime_t kTypeAheadPause = 1000000;

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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
    MoveTo(std::floor(area.left + (area.Width() + 1 - kWidth) / 2),
           std::floor(area.top + (area.Height() + 1 - kHeight) / 2));
}

FilePanelWindow::~FilePanelWindow()
{
    {
        std::lock_guard<std::mutex> guard(fLink->lock);
        fLink->window = nullptr;
    }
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
        fName = new FileNameField(BRect(fieldLeft + kBorder, fieldTop + kBorder,
                                        kWidth - kMargin - 1 - kBorder,
                                        fieldTop + kFieldHeight - 1 - kBorder),
                                  "name", new BMessage(kNameChanged));
        background->AddChild(new BScrollView("name_frame", fName,
                                             B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, 0, false, false,
                                             B_FANCY_BORDER));
    }

    fList = new BListView(BRect(kMargin + kBorder, listTop + kBorder,
                                kWidth - kMargin - 1 - kBorder - B_V_SCROLL_BAR_WIDTH,
                                listBottom - kBorder),
                          "list", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL);
    fList->SetSelectionMessage(new BMessage(kSelected));
    fList->SetInvocationMessage(new BMessage(kInvoked));
    background->AddChild(
        new BScrollView("list_scroll", fList, B_FOLLOW_ALL, 0, false, true, B_FANCY_BORDER));

    const float statusTop = std::floor(buttonTop + (kButtonHeight - textHeight) / 2);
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
    UpdateButtons();
}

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
        const bool single = bytes[0] != '\0' && bytes[1] == '\0';
        if (single && bytes[0] == B_ESCAPE) {
            Cancel();
            return;
        }
        // Enter in the list acts on the row (a folder is gone into even in a save panel) before
        // the default button gets it; Backspace there goes up.
        if (single && CurrentFocus() == fList && fList != nullptr) {
            if (bytes[0] == B_ENTER && fList->CurrentSelection() >= 0) {
                ActOn(fList->CurrentSelection());
                return;
            }
            if (bytes[0] == B_BACKSPACE) {
                GoUp();
                return;
            }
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
    case kReplaceAnswer:
        fAsking = false;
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
    if (!IsHidden()) {
        Activate();
        return;
    }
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

status_t FilePanelWindow::SetFolder(const std::string& path, const std::string& select)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return errno == 0 ? B_ERROR : -errno;
    if (!IsFolder(resolved))
        return B_NOT_A_DIRECTORY;
    fFolderPath = resolved;
    std::vector<FolderEntry> entries;
    const status_t status = FolderListing::Read(fFolderPath, fFilter, &entries);
    ShowListing(entries, select);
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
    while (path != "/" && !IsFolder(path))
        path = ParentOf(path);
    SetFolder(path, path == fFolderPath ? keep : std::string());
}

void FilePanelWindow::SetSaveText(const char* text)
{
    if (fName == nullptr)
        return;
    fName->SetText(text != nullptr ? text : "");
    if (std::string(fStatus->Text()) == kSlashReason)
        fStatus->SetText("");
    fName->SelectAll();
    fName->MakeFocus(true);
    UpdateButtons();
}

status_t FilePanelWindow::GetNextSelectedRef(entry_ref* ref)
{
    if (fNextChosen >= fChosen.size())
        return B_ENTRY_NOT_FOUND;
    *ref = fChosen[fNextChosen++];
    return B_OK;
}

void FilePanelWindow::ClearList()
{
    if (fList == nullptr)
        return;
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
        if (!select.empty() && entry.name == select)
            chosen = fList->CountItems();
        fList->AddItem(new FilePanelItem(entry.name, entry.folder));
    }
    fList->ScrollTo(0, 0);
    if (chosen >= 0) {
        fList->Select(chosen);
        fList->ScrollToSelection();
    }
}

FilePanelItem* FilePanelWindow::ItemAt(int32 index) const
{
    return static_cast<FilePanelItem*>(fList->ItemAt(index));
}

void FilePanelWindow::ShowPath()
{
    // A long path keeps its end, where the user is, and loses its start.
    const float room = fPath->Bounds().Width();
    std::string shown = fFolderPath;
    if (fPath->StringWidth(shown.c_str()) > room) {
        size_t cut = 0;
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
    return fFolderPath == "/" ? "/" + name : fFolderPath + "/" + name;
}

void FilePanelWindow::TypeAhead(char typed)
{
    // Letters typed in quick succession spell the start of a name; a pause starts afresh.
    const bigtime_t now = system_time();
    if (now - fLastTyped > kTypeAheadPause)
        fTyped.clear();
    fLastTyped = now;
    fTyped += typed;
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
    HidePanel();
}

void FilePanelWindow::Confirm()
{
    if (fMode == B_SAVE_PANEL) {
        TrySave(fName->Text());
        return;
    }
    FilePanelItem* item = ItemAt(fList->CurrentSelection());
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
    if (refs.empty())
        return;
    fChosen = refs;
    fNextChosen = 0;
    BMessage reply(fMessage);
    for (const entry_ref& ref : fChosen)
        reply.AddRef("refs", &ref);
    fTarget.SendMessage(&reply);
    Done();
}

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

void FilePanelWindow::TrySave(const std::string& typed)
{
    std::string name = Stripped(typed);
    if (name.empty() || fAsking)
        return;
    if (name.find('/') != std::string::npos) {
        Refuse(kSlashReason);
        return;
    }
    // "." and ".." and the names of folders lead somewhere else, as in every desktop dialog.
    if (name == "." || name == ".." || IsFolder(ChildPath(name))) {
        if (name == "..")
            GoUp();
        else if (name != ".")
            GoInto(name);
        fName->SetText("");
        UpdateButtons();
        return;
    }
    std::string reason;
    if (fSaveCheck && !fSaveCheck(fFolderPath, name, reason)) {
        Refuse(reason);
        return;
    }
    // The folder's own file system sets the limit (255 bytes on most).
    const long longest = pathconf(fFolderPath.c_str(), _PC_NAME_MAX);
    const size_t limit = longest > 0 ? size_t(longest) : size_t(B_FILE_NAME_LENGTH - 1);
    if (name.size() > limit) {
        Refuse("The name is too long: at most " + std::to_string(limit) + " bytes.");
        return;
    }
    struct stat st;
    if (lstat(ChildPath(name).c_str(), &st) == 0)
        AskToReplace(name);
    else
        PostSave(fFolderPath, name);
}

void FilePanelWindow::AskToReplace(const std::string& name)
{
    fAsking = true;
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
    if (get_ref_for_path(folder.c_str(), &directory) != B_OK)
        return;
    BMessage reply(fMessage);
    reply.AddRef("directory", &directory);
    reply.AddString("name", name.c_str());
    fTarget.SendMessage(&reply);
    Done();
}

void FilePanelWindow::Done()
{
    if (fHideWhenDone)
        HidePanel();
}
