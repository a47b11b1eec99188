// Shared pieces of the application's GUI tests: a scratch folder, documents of named cursors,
// document windows found and waited for, and menu items, titles and frames read under their
// window's lock.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/DocumentFile.h"
#include "document/TalsWindow.h"
#include "framework/DocApp.h"
#include "framework/DocWindow.h"
#include "kit/MainMenuBar.h"
#include "model/CursorBlocks.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"
#include "platform/tracker/FilePanelWindow.h"

namespace app_test {

// A fresh folder per test, removed with everything in it afterwards. Its path is canonical, so
// it compares equal to the paths that the application builds from references.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/tallis-app-XXXXXX";
        const char* made = mkdtemp(pattern);
        char resolved[PATH_MAX];
        if (made != nullptr && realpath(made, resolved) != nullptr)
            fPath = resolved;
    }
    ~ScratchFolder()
    {
        if (!fPath.empty())
            nftw(fPath.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return fPath; }
    std::string Join(const std::string& leaf) const { return fPath + "/" + leaf; }

private:
    static int Remove(const char* path, const struct stat*, int, struct FTW*)
    {
        ::remove(path);
        return 0;
    }
    std::string fPath;
};

// The 99-byte record of a cursor named name with the block as its picture (one of the
// built-in blocks unless given).
inline std::string CursorRecord(const std::string& name,
                                const unsigned char* block = Spinwheel45.Data())
{
    std::string record(CursorListItem::kRecordSize, '\0');
    memcpy(&record[0], name.data(), std::min(name.size(), size_t(CursorListItem::kNameLength)));
    memcpy(&record[CursorListItem::kNameSize], block, CursorListItem::kBlockSize);
    return record;
}

// The bytes of a document of count cursors named "<prefix>1", "<prefix>2", ...
inline std::string DocumentBytes(int count, const std::string& prefix = "Cursor")
{
    std::string bytes(reinterpret_cast<const char*>(DocumentFile::kVersionHeader),
                      DocumentFile::kHeaderSize);
    for (int i = 1; i <= count; i++)
        bytes += CursorRecord(prefix + std::to_string(i));
    return bytes;
}

// The bytes of a document of the named cursors, in order, each drawn as the spinning wheel.
inline std::string NamedDocumentBytes(const std::vector<std::string>& names)
{
    std::string bytes = DocumentBytes(0);
    for (const std::string& name : names)
        bytes += CursorRecord(name);
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Writes a document of count named cursors at the path and returns the path.
inline std::string WriteDocument(const std::string& path, int count,
                                 const std::string& prefix = "Cursor")
{
    WriteBytes(path, DocumentBytes(count, prefix));
    return path;
}

// The file's bytes, or nullopt when there is no such file.
inline std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline DocApp* Application(const AppRunner& runner)
{
    return dynamic_cast<DocApp*>(runner.App());
}

// How many document windows the application's list holds.
inline int32 CountDocuments(const AppRunner& runner)
{
    DocApp* app = Application(runner);
    return app != nullptr ? app->CountDocuments() : 0;
}

inline bool WaitForDocuments(AppRunner& runner, int32 count)
{
    const bool reached = AppRunner::WaitFor([&] { return CountDocuments(runner) == count; });
    runner.WaitIdle();
    return reached && CountDocuments(runner) == count;
}

// The document window with that document id, or null.
inline TalsWindow* DocumentAt(const AppRunner& runner, long id)
{
    DocApp* app = Application(runner);
    // Not dereferenced here: the window may go as soon as the list lets it go.
    return app != nullptr ? static_cast<TalsWindow*>(app->WindowAt(id)) : nullptr;
}

// The title, read under the window's lock. A window that stays locked (its thread waits for
// an alert's answer) reads as "<busy>" rather than holding the test up, and one that has gone
// as "<gone>".
inline std::string TitleOf(BWindow* window)
{
    if (window == nullptr || !AppRunner::LockIfListed(window)) {
        bool listed = false;
        AppRunner::VisitWindows([&](BWindow* each) { return !(listed = each == window); });
        return listed ? "<busy>" : "<gone>";
    }
    const std::string title = window->Title();
    window->Unlock();
    return title;
}

// The oldest document window with the title, or null. Windows are looked for in the
// application's document list, which a window joins only once it is made, and their titles
// read under their locks, since a window's thread may be changing its title.
inline TalsWindow* FindDocument(const AppRunner& runner, const std::string& title)
{
    DocApp* app = Application(runner);
    const int32 count = app != nullptr ? app->CountDocuments() : 0;
    for (long id = 1, found = 0; app != nullptr && found < count && id < 1000; id++) {
        TalsWindow* window = static_cast<TalsWindow*>(app->WindowAt(id));
        if (window == nullptr)
            continue;
        found++;
        if (TitleOf(window) == title)
            return window;
    }
    return nullptr;
}

// The document window with the title, once there is one, with the application idle again
// (null at the timeout).
inline TalsWindow* WaitForDocument(AppRunner& runner, const std::string& title)
{
    TalsWindow* found = nullptr;
    AppRunner::WaitFor([&] { return (found = FindDocument(runner, title)) != nullptr; });
    if (found != nullptr)
        runner.WaitIdle();
    return found;
}

// Whether the window is still one of the application's windows; the pointer is only compared,
// so it may name a window that has gone.
inline bool IsListed(const AppRunner& runner, const BWindow* window)
{
    bool listed = false;
    if (runner.App() != nullptr)
        AppRunner::VisitWindows([&](BWindow* each) { return !(listed = each == window); });
    return listed;
}

// Whether a window with the display's id for it is still listed. Ids are never given twice,
// while a new window may take the memory of one that has gone.
inline bool IsListedWithId(const AppRunner& runner, int32 id)
{
    bool listed = false;
    if (runner.App() != nullptr)
        AppRunner::VisitWindows(
            [&](BWindow* each) { return !(listed = runner.NativeId(each) == id); });
    return listed;
}

// Waits until the window has quit.
inline bool WaitUntilGone(const AppRunner& runner, const BWindow* window)
{
    return AppRunner::WaitFor([&] { return !IsListed(runner, window); });
}

// The windows with the title; for a moment when no window is coming or going.
inline int32 CountWindowsTitled(const AppRunner& runner, const std::string& title)
{
    int32 count = 0;
    if (runner.App() == nullptr)
        return count;
    for (BWindow* window : AppRunner::ListedWindows()) {
        if (title == TitleOf(window))
            count++;
    }
    return count;
}

inline BRect FrameOf(BWindow* window)
{
    BRect frame;
    if (window != nullptr && window->Lock()) {
        frame = window->Frame();
        window->Unlock();
    }
    return frame;
}

// The menu item of the command in the window's menu bar (the application-icon menu included),
// read under the window's lock: nullopt when the bar has no such item, else whether it is
// enabled.
inline std::optional<bool> ItemEnabled(DocWindow* window, uint32 command)
{
    if (window == nullptr || !window->Lock())
        return std::nullopt;
    std::optional<bool> enabled;
    if (BMenuItem* item = window->MenuBar()->FindItem(command))
        enabled = item->IsEnabled();
    window->Unlock();
    return enabled;
}

inline bool IsDirty(DocWindow* window)
{
    if (window == nullptr || !window->Lock())
        return false;
    const bool dirty = window->IsDirty();
    window->Unlock();
    return dirty;
}

// The number of cursors in the window's list.
inline int32 CountCursors(TalsWindow* window)
{
    if (window == nullptr || !window->Lock())
        return -1;
    const int32 count = window->List()->CountItems();
    window->Unlock();
    return count;
}

// The names of the window's cursors, in list order.
inline std::vector<std::string> CursorNames(TalsWindow* window)
{
    std::vector<std::string> names;
    window->Lock();
    for (int32 i = 0; i < window->List()->CountItems(); i++)
        names.push_back(static_cast<CursorListItem*>(window->List()->ItemAt(i))->Text());
    window->Unlock();
    return names;
}

// Marks the window's document changed, as an edit does.
inline void MakeDirty(DocWindow* window)
{
    if (window != nullptr && window->Lock()) {
        window->Dirty(true);
        window->Unlock();
    }
}

// Adds a cursor named name to the window's document and marks it changed.
inline void AddCursor(TalsWindow* window, const std::string& name)
{
    const std::string record = CursorRecord(name);
    if (window != nullptr && window->Lock()) {
        window->AppendItem(new CursorListItem(reinterpret_cast<const unsigned char*>(record.data()),
                                              record.size()));
        window->Dirty(true);
        window->Unlock();
    }
}

// Clicks the row (16 high and one between) and tells whether it is then the selection.
inline bool SelectRow(AppRunner& runner, TalsWindow* window, int32 index)
{
    runner.Click(window, runner.InWindow(window->List(), BPoint(30, 17 * float(index) + 8)));
    if (!runner.WaitIdle() || !window->Lock())
        return false;
    const int32 selected = window->List()->CurrentSelection(0);
    window->Unlock();
    return selected == index;
}

// The shown alert whose text is text, once there is one (null at the timeout).
inline BAlert* WaitForAlertText(AppRunner& runner, const std::string& text)
{
    BAlert* alert = nullptr;
    AppRunner::WaitFor([&] {
        alert = runner.ShownAlert();
        return alert != nullptr && text == alert->Text();
    });
    return alert != nullptr && text == alert->Text() ? alert : nullptr;
}

// Clicks the alert's button (0 is the leftmost) and waits until the alert has gone. The
// application need not be idle then: the answer may lead to another alert that holds its
// caller.
inline bool ClickAlertButton(AppRunner& runner, BAlert* alert, int index)
{
    BView* button = runner.FindView(alert, ("button" + std::to_string(index)).c_str());
    if (button == nullptr)
        return false;
    // Known by its id: with two alerts up the shown one may be the other, and a later alert
    // may take this one's memory.
    const int32 id = runner.NativeId(alert);
    runner.Click(button, BPoint(10, 10));
    return AppRunner::WaitFor([&] { return !IsListedWithId(runner, id); });
}

// Ends a test's documents without questions: alerts still shown (by a test that stopped
// midway) are answered with their first button, and every document is marked unchanged, so that
// the application quits without asking.
inline void ThrowAwayDocuments(AppRunner& runner)
{
    for (int i = 0; i < 3 && runner.ShownAlert() != nullptr; i++) {
        BAlert* alert = runner.ShownAlert();
        const int32 id = runner.NativeId(alert);
        runner.Click(runner.FindView(alert, "button0"), BPoint(5, 5));
        AppRunner::WaitFor([&] { return !IsListedWithId(runner, id); });
    }
    for (BWindow* window : AppRunner::ListedWindows()) {
        if (!AppRunner::LockIfListed(window, 5000000))
            continue;
        if (DocWindow* document = dynamic_cast<DocWindow*>(window))
            document->Dirty(false);
        window->Unlock();
    }
}

// The panel windows of the mode, shown or hidden (only shown ones when showingOnly).
inline int32 CountPanels(const AppRunner& runner, file_panel_mode mode, bool showingOnly)
{
    int32 count = 0;
    if (runner.App() == nullptr)
        return count;
    for (BWindow* window : AppRunner::ListedWindows()) {
        if (!AppRunner::LockIfListed(window))
            continue;
        FilePanelWindow* panel = dynamic_cast<FilePanelWindow*>(window);
        if (panel != nullptr && panel->Mode() == mode && (!showingOnly || panel->IsShowing()))
            count++;
        window->Unlock();
    }
    return count;
}

// The text of a save panel's name entry.
inline std::string SaveText(AppRunner& runner, BWindow* panel)
{
    BTextView* name = dynamic_cast<BTextView*>(runner.FindView(panel, "name"));
    if (name == nullptr || !panel->Lock())
        return "<no entry>";
    const std::string text = name->Text();
    panel->Unlock();
    return text;
}

// The folder a panel shows.
inline std::string PanelFolder(BWindow* window)
{
    FilePanelWindow* panel = dynamic_cast<FilePanelWindow*>(window);
    if (panel == nullptr || !panel->Lock())
        return "<no panel>";
    const std::string folder = panel->FolderPath();
    panel->Unlock();
    return folder;
}

// Whether window a is in front of window b on the screen.
inline bool InFrontOf(const AppRunner& runner, BWindow* a, BWindow* b)
{
    const std::vector<int32> order = runner.Screen().Order();
    const int32 idA = runner.NativeId(a);
    const int32 idB = runner.NativeId(b);
    for (int32 id : order) {
        if (id == idA)
            return true;
        if (id == idB)
            return false;
    }
    return false;
}

} // namespace app_test
