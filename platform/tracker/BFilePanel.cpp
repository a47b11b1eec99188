// The panel object is a handle on its window: each call locks the window and forwards.
#include "platform/tracker/BFilePanel.h"

#include <string>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/kernel/OS.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/entry_paths.h"
#include "platform/tracker/FilePanelLink.h"
#include "platform/tracker/FilePanelWindow.h"

namespace {

// How long a caller waits between tries while another thread holds the window.
const bigtime_t kLockRetry = 1000;

// A ref whose name is null or empty counts as no folder at all, so the constructor treats it like
// a null pointer and does not try to find a path for it.
bool IsEmptyRef(const entry_ref* ref)
{
    return ref == nullptr || ref->name == nullptr || ref->name[0] == '\0';
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool /*allowMultipleSelection*/, BMessage* message,
                       BRefFilter* filter, bool modal, bool hideWhenDone)
    : fMode(mode), fWindow(nullptr), fLink(std::make_shared<FilePanelLink>())
{
    fWindow = new FilePanelWindow(mode, target != nullptr ? *target : be_app_messenger, nodeFlavors,
                                  message, filter, modal, hideWhenDone, fLink);
    {
        // The window was given the link as it was made, but it only clears the pointer there, in
        // its destructor; setting it is the panel's part. Until this is done LockWindow would
        // report the window as gone.
        std::lock_guard<std::mutex> guard(fLink->lock);
        fLink->window = fWindow;
    }

    // The given folder, else the home folder, else the root: the panel always shows one.
    std::string path;
    // SetFolder also returns an error for a folder that it entered but could not read, so such a
    // folder counts as not placed and the panel moves on to the home folder. SetPanelDirectory, in
    // contrast, stays in it.
    const bool placed = !IsEmptyRef(directory) && get_path_for_ref(directory, &path) == B_OK &&
                        fWindow->SetFolder(path) == B_OK;
    if (!placed) {
        BPath home;
        if (find_directory(B_USER_DIRECTORY, &home) != B_OK || home.Path() == nullptr ||
            fWindow->SetFolder(home.Path()) != B_OK)
            fWindow->SetFolder("/");
    }

    // The window's thread starts now, so that from here on any thread may lock the window;
    // the window stays hidden until Show.
    fWindow->Run();
}

// Quit is called with the window's lock held and ends the window, so no Unlock follows. If the
// owner has quit the window before, LockWindow returns null and nothing is left to do.
BFilePanel::~BFilePanel()
{
    if (FilePanelWindow* window = LockWindow())
        window->Quit();
}

BWindow* BFilePanel::Window() const
{
    // This is the bare pointer, neither locked nor checked against the link, so the caller must
    // lock the window before using it.
    return fWindow;
}

FilePanelWindow* BFilePanel::LockWindow() const
{
    // The window's lock is only tried while the link is held: whoever quits the window holds
    // the window's lock and then needs the link to destroy it, so waiting here would deadlock.
    for (;;) {
        {
            // The window's destructor needs this mutex to clear the pointer, so while it is held a
            // pointer that is not null names a window that still exists, and trying its lock is
            // possible.
            std::lock_guard<std::mutex> guard(fLink->lock);
            if (fLink->window == nullptr)
                return nullptr;
            if (fLink->window->LockWithTimeout(0) == B_OK)
                return fLink->window;
        }
        // The link is free during the pause, so a window that is being quit can clear its pointer;
        // the next round then returns null. There is no time limit: the loop ends with the lock or
        // with the window gone.
        snooze(kLockRetry);
    }
}

void BFilePanel::Show()
{
    if (FilePanelWindow* window = LockWindow()) {
        window->ShowPanel();
        window->Unlock();
    }
}

void BFilePanel::Hide()
{
    if (FilePanelWindow* window = LockWindow()) {
        window->HidePanel();
        window->Unlock();
    }
}

bool BFilePanel::IsShowing() const
{
    // A panel whose window has gone counts as not showing.
    bool showing = false;
    if (FilePanelWindow* window = LockWindow()) {
        showing = window->IsShowing();
        window->Unlock();
    }
    return showing;
}

void BFilePanel::SetTarget(BMessenger target)
{
    if (FilePanelWindow* window = LockWindow()) {
        window->SetTarget(target);
        window->Unlock();
    }
}

void BFilePanel::SetMessage(BMessage* message)
{
    if (FilePanelWindow* window = LockWindow()) {
        window->SetMessage(message);
        window->Unlock();
    }
}

status_t BFilePanel::SetPanelDirectory(const entry_ref* directory)
{
    if (directory == nullptr)
        return B_BAD_VALUE;
    std::string path;
    status_t status = get_path_for_ref(directory, &path);
    if (status != B_OK)
        return status;
    return SetPanelDirectory(path.c_str());
}

status_t BFilePanel::SetPanelDirectory(const char* path)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    // The path is made absolute before the window is locked, so a failure here leaves the panel
    // untouched.
    std::string absolute;
    status_t status = make_absolute_path(path, &absolute);
    if (status != B_OK)
        return status;
    FilePanelWindow* window = LockWindow();
    if (window == nullptr)
        return B_NO_INIT;
    status = window->SetFolder(absolute);
    window->Unlock();
    return status;
}

status_t BFilePanel::GetPanelDirectory(entry_ref* directory) const
{
    if (directory == nullptr)
        return B_BAD_VALUE;
    FilePanelWindow* window = LockWindow();
    if (window == nullptr)
        return B_NO_INIT;
    status_t status = window->GetFolder(directory);
    window->Unlock();
    return status;
}

void BFilePanel::SetSaveText(const char* text)
{
    if (FilePanelWindow* window = LockWindow()) {
        window->SetSaveText(text);
        window->Unlock();
    }
}

void BFilePanel::SetSaveNameCheck(const SaveNameCheck& check)
{
    if (FilePanelWindow* window = LockWindow()) {
        window->SetSaveNameCheck(check);
        window->Unlock();
    }
}

void BFilePanel::SetSaveChoicesCheck(const SaveChoicesCheck& check)
{
    if (FilePanelWindow* window = LockWindow()) {
        window->SetSaveChoicesCheck(check);
        window->Unlock();
    }
}

void BFilePanel::AddSaveChoice(const SaveChoice& choice)
{
    if (FilePanelWindow* window = LockWindow()) {
        window->AddSaveChoice(choice);
        window->Unlock();
    }
}

void BFilePanel::Rewind()
{
    if (FilePanelWindow* window = LockWindow()) {
        window->Rewind();
        window->Unlock();
    }
}

status_t BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    FilePanelWindow* window = LockWindow();
    // A window that has gone answers like the end of the selection, so a caller's loop that runs
    // while the result is B_OK simply ends.
    if (window == nullptr)
        return B_ENTRY_NOT_FOUND;
    status_t status = window->GetNextSelectedRef(ref);
    window->Unlock();
    return status;
}

void BFilePanel::SetRefFilter(BRefFilter* filter)
{
    if (FilePanelWindow* window = LockWindow()) {
        // The filter is asked only while a folder is read, so the folder is read again to apply
        // it. Both steps happen under one lock, and once this returns the listing no longer rests
        // on the old filter.
        window->SetFilter(filter);
        window->Refresh();
        window->Unlock();
    }
}

BRefFilter* BFilePanel::RefFilter() const
{
    BRefFilter* filter = nullptr;
    if (FilePanelWindow* window = LockWindow()) {
        filter = window->Filter();
        window->Unlock();
    }
    return filter;
}
