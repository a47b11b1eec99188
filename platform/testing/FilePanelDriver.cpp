// The file panel driver reaches into the panel's window, locked, for its rows and its folder.
#include "platform/testing/FilePanelDriver.h"

#include "platform/app/BApplication.h"
#include "platform/interface/BListView.h"
#include "platform/support/BAutolock.h"
#include "platform/testing/AppRunner.h"
#include "platform/tracker/FilePanelItem.h"
#include "platform/tracker/FilePanelWindow.h"

namespace {

// Operates a file panel from a test, partly by calling its window directly under the window's lock
// and partly by clicks sent through the AppRunner. A test first gets the window from WaitForPanel
// and passes it to the other methods. Locks are given up before each WaitIdle, since the panel's
// thread needs the window to finish its work.
FilePanelWindow* ShowingPanel(file_panel_mode mode)
{
    if (be_app == nullptr)
        return nullptr;
    // Each window is looked at only while it is locked and still listed, so a panel that is
    // deleted meanwhile is never touched.
    for (BWindow* window : AppRunner::ListedWindows()) {
        // A window that closed or stayed locked is passed over; WaitForPanel's next try looks
        // again.
        if (!AppRunner::LockIfListed(window))
            continue;
        FilePanelWindow* panel = dynamic_cast<FilePanelWindow*>(window);
        const bool found = panel != nullptr && panel->Mode() == mode && panel->IsShowing();
        window->Unlock();
        // The panel is returned unlocked.
        if (found)
            return panel;
    }
    return nullptr;
}

} // namespace

FilePanelDriver::FilePanelDriver(AppRunner& runner) : fRunner(runner) {}

BWindow* FilePanelDriver::WaitForPanel(file_panel_mode mode, bigtime_t timeout) const
{
    FilePanelWindow* panel = nullptr;
    AppRunner::WaitFor([&] { return (panel = ShowingPanel(mode)) != nullptr; }, timeout);
    if (panel != nullptr)
        fRunner.WaitIdle();
    return panel;
}

bool FilePanelDriver::GoTo(BWindow* window, const char* folder) const
{
    // Null, or a window of another kind, ends in false here.
    FilePanelWindow* panel = dynamic_cast<FilePanelWindow*>(window);
    if (panel == nullptr || folder == nullptr || !panel->Lock())
        return false;
    const status_t status = panel->SetFolder(folder);
    panel->Unlock();
    fRunner.WaitIdle();
    return status == B_OK;
}

std::vector<std::string> FilePanelDriver::Rows(BWindow* window) const
{
    std::vector<std::string> rows;
    // The cast is unchecked: the view named "list" must be a BListView. FindView has released the
    // window by now, so it is locked again for reading.
    BListView* list = static_cast<BListView*>(fRunner.FindView(window, "list"));
    BAutolock lock(window);
    if (list == nullptr || !lock.IsLocked())
        return rows;
    for (int32 i = 0; i < list->CountItems(); i++) {
        const FilePanelItem* item = static_cast<const FilePanelItem*>(list->ItemAt(i));
        // A folder "docs" is listed as "docs/", but Open expects the bare name.
        rows.push_back(item->IsFolder() ? item->Name() + "/" : item->Name());
    }
    return rows;
}

bool FilePanelDriver::Open(BWindow* window, const char* name) const
{
    BListView* list = static_cast<BListView*>(fRunner.FindView(window, "list"));
    if (list == nullptr || name == nullptr)
        return false;
    // A default BRect is invalid, and stays so when no row has the name.
    BRect frame;
    window->Lock();
    for (int32 i = 0; i < list->CountItems(); i++) {
        const FilePanelItem* item = static_cast<const FilePanelItem*>(list->ItemAt(i));
        if (item->Name() == name) {
            // Scrolled first, so that the click lands on a visible row.
            list->ScrollToItem(i);
            frame = list->ItemFrame(i);
            break;
        }
    }
    window->Unlock();
    if (!frame.IsValid())
        return false;
    fRunner.WaitIdle();
    // A row with top 40 and height 18 is clicked at y 49.
    fRunner.DoubleClick(
        window, fRunner.InWindow(list, BPoint(frame.left + 30, frame.top + frame.Height() / 2)));
    fRunner.WaitIdle();
    // True says the row was found and double-clicked, not that anything opened.
    return true;
}

bool FilePanelDriver::Save(BWindow* window, const char* name) const
{
    FilePanelWindow* panel = dynamic_cast<FilePanelWindow*>(window);
    BView* save = fRunner.FindView(window, "save");
    if (panel == nullptr || save == nullptr || !panel->Lock())
        return false;
    // The name is set directly, not typed, and settles before the button is clicked. As in Open,
    // true does not tell whether the save succeeded.
    panel->SetSaveText(name);
    panel->Unlock();
    fRunner.WaitIdle();
    fRunner.Click(save, BPoint(5, 5));
    fRunner.WaitIdle();
    return true;
}

void FilePanelDriver::Cancel(BWindow* window) const
{
    if (BView* cancel = fRunner.FindView(window, "cancel")) {
        fRunner.Click(cancel, BPoint(5, 5));
        fRunner.WaitIdle();
    }
}
