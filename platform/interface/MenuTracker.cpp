// Open menus: popups placed under their title or beside their item, the highlight that follows
// the pointer and the keys, and choosing.
#include "platform/interface/MenuTracker.h"

#include <algorithm>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuWindow.h"

// Keeps the open menus as a stack of levels: the bar at level 0, then each popup, opened from the
// highlighted item of the level below it. An empty stack means closed. While it is open, the
// owner's window points at this tracker through fMenuTracker. Filter takes the input and sorts it
// to Pointer or Key, which move highlights, push levels through OpenSubmenu and pop them through
// CloseFrom. Most methods index level 0 unchecked, so Open has to come first.
MenuTracker::MenuTracker(BMenuBar* bar) : fBar(bar) {}

MenuTracker::~MenuTracker()
{
    // Hands the menus back from their popups and clears the window's pointer to this tracker,
    // which would otherwise dangle.
    Close();
}

bool MenuTracker::Usable(BMenuItem* item)
{
    return item != nullptr && item->IsSelectable() && item->IsEnabled();
}

BRect MenuTracker::BarFrame() const
{
    return fBar->ConvertToScreen(fBar->Bounds());
}

void MenuTracker::Open(int32 index, bool highlightFirst)
{
    BWindow* window = fBar->Window();
    if (window == nullptr || !Usable(fBar->ItemAt(index)))
        return;
    if (!IsOpen()) {
        // The bar's level has no popup window and starts unlit. It must exist before SwitchTo,
        // which reads level 0.
        fLevels.push_back(Level{fBar, nullptr, BarFrame(), -1});
        window->fMenuTracker = this;
    }
    SwitchTo(index, highlightFirst);
}

void MenuTracker::OpenFirst()
{
    for (int32 index = 0; index < fBar->CountItems(); index++) {
        if (Usable(fBar->ItemAt(index))) {
            Open(index, true);
            return;
        }
    }
}

void MenuTracker::Close()
{
    if (!IsOpen())
        return;
    // The popups go first, then the title's highlight, and the bar's level last, because
    // SetHighlight still needs it.
    CloseFrom(1);
    SetHighlight(0, -1);
    fLevels.clear();
    if (BWindow* window = fBar->Window()) {
        // Cleared only if it still names this tracker, so another one registered with the window
        // is left alone.
        if (window->fMenuTracker == this)
            window->fMenuTracker = nullptr;
    }
}

void MenuTracker::SwitchTo(int32 index, bool highlightFirst)
{
    // The old popups close before the highlight moves, since they hang from the old title.
    // OpenSubmenu then reads the new highlight, and level 1 exists for Step only if it returned
    // true.
    CloseFrom(1);
    SetHighlight(0, index);
    if (OpenSubmenu(0) && highlightFirst)
        Step(1, 1);
}

void MenuTracker::StepBar(int32 direction)
{
    const int32 count = fBar->CountItems();
    for (int32 step = 1; step <= count; step++) {
        // Adding count keeps the index in range, as the remainder of a negative number is
        // negative: from title 0 of 4 going left, -1 % 4 is -1, and (-1 + 4) % 4 gives 3. The last
        // step comes back to the current title.
        const int32 index = ((fLevels[0].highlight + direction * step) % count + count) % count;
        BMenuItem* item = fBar->ItemAt(index);
        if (Usable(item) && item->Submenu() != nullptr) {
            SwitchTo(index, true);
            return;
        }
    }
}

void MenuTracker::SetHighlight(size_t level, int32 index)
{
    Level& open = fLevels[level];
    if (open.highlight == index)
        return;
    if (BMenuItem* old = open.menu->ItemAt(open.highlight))
        old->Highlight(false);
    open.highlight = index;
    if (BMenuItem* item = open.menu->ItemAt(index))
        item->Highlight(true);
}

void MenuTracker::Step(size_t level, int32 direction)
{
    BMenu* menu = fLevels[level].menu;
    const int32 count = menu->CountItems();
    int32 start = fLevels[level].highlight;
    if (start < 0)
        start = direction > 0 ? -1 : count;
    for (int32 step = 1; step <= count; step++) {
        const int32 index = ((start + direction * step) % count + count) % count;
        if (Usable(menu->ItemAt(index))) {
            SetHighlight(level, index);
            return;
        }
    }
}

bool MenuTracker::OpenSubmenu(size_t level)
{
    const Level& parent = fLevels[level];
    BMenuItem* item = parent.menu->ItemAt(parent.highlight);
    if (!Usable(item) || item->Submenu() == nullptr)
        return false;
    BMenu* menu = item->Submenu();
    // Laid out before measuring, because the size and the first item's frame are both used below
    // to place the popup.
    menu->LayoutItems();
    float width, height;
    menu->GetPreferredSize(&width, &height);

    // Under the title in the bar, or beside the item with the first items level; always on the
    // screen, on the other side when there is no room.
    const BRect screen = BScreen().Frame();
    // Item frames are relative to their menu, so the parent's screen position is added.
    const BRect itemFrame = item->Frame().OffsetByCopy(parent.frame.left, parent.frame.top);
    BRect frame;
    if (level == 0) {
        frame = BRect(itemFrame.left, parent.frame.bottom + 1, itemFrame.left + width,
                      parent.frame.bottom + 1 + height);
        if (frame.right > screen.right)
            frame.OffsetBy(screen.right - frame.right, 0);
        // Flips above the bar, but never above 0: with the bar's top at 700 and a height of 200,
        // the popup runs from 499 to 699.
        if (frame.bottom > screen.bottom)
            frame.OffsetBy(0, std::max(parent.frame.top - 1 - height, 0.0f) - frame.top);
    } else {
        // The first item lines up with the item it opens from; an empty menu's top does.
        const BMenuItem* first = menu->ItemAt(0);
        // If the parent item is at 120 on the screen and the first item sits 2 down in its menu,
        // the popup's top is 118 and both items line up at 120.
        const float top = itemFrame.top - (first != nullptr ? first->Frame().top : 0);
        frame = BRect(parent.frame.right + 1, top, parent.frame.right + 1 + width, top + height);
        if (frame.right > screen.right)
            frame.OffsetBy(parent.frame.left - 1 - width - frame.left, 0);
        if (frame.bottom > screen.bottom)
            frame.OffsetBy(0, screen.bottom - frame.bottom);
    }
    // Done last, so a menu too big for the screen keeps its left and top edges visible and runs
    // off the right or bottom.
    frame.OffsetBy(std::max(screen.left - frame.left, 0.0f),
                   std::max(screen.top - frame.top, 0.0f));

    MenuWindow* window = new MenuWindow(menu, fBar->Window(), frame);
    // This may move the vector's storage, after which the reference parent must not be used.
    fLevels.push_back(Level{menu, window, frame, -1});
    window->Show();
    return true;
}

void MenuTracker::CloseFrom(size_t level)
{
    // Stops at one level whatever is asked, as the bar has no window to release. Popups close
    // deepest first.
    while (fLevels.size() > std::max<size_t>(level, 1)) {
        Level& open = fLevels.back();
        // The next opening starts without a highlight; the menu does not show now.
        if (BMenuItem* item = open.menu->ItemAt(open.highlight))
            item->fHighlighted = false;
        // The popup quits by itself after this, so it is not deleted here.
        open.window->Release();
        fLevels.pop_back();
    }
}

int32 MenuTracker::LevelAt(BPoint where, int32* item)
{
    *item = -1;
    // Read again each time, since the window may have moved since the menus opened.
    fLevels[0].frame = BarFrame();
    // Searched from the deepest level down, so a submenu that overlaps its parent gets the
    // pointer.
    for (size_t level = fLevels.size(); level-- > 0;) {
        const Level& open = fLevels[level];
        if (open.frame.Contains(where)) {
            *item =
                open.menu->ItemIndexAt(BPoint(where.x - open.frame.left, where.y - open.frame.top));
            return int32(level);
        }
    }
    return -1;
}

void MenuTracker::Choose(BMenuItem* item)
{
    // Closed first, so whatever the message does finds the menus closed.
    Close();
    item->Fire();
}

bool MenuTracker::Filter(BMessage* message)
{
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED: {
        BPoint where;
        message->FindPoint("where", &where);
        // The owner's events come in window coordinates, a popup's already in screen coordinates;
        // Pointer expects the latter.
        Pointer(message->what, fBar->Window()->ConvertToScreen(where),
                message->GetBool("_exited", false));
        return true;
    }
    case MenuWindow::kPointerMessage: {
        BPoint where;
        message->FindPoint("be:screen_where", &where);
        Pointer(uint32(message->GetInt32("be:what", B_MOUSE_MOVED)), where,
                message->GetBool("be:exited", false));
        return true;
    }
    case B_KEY_DOWN:
        return Key(message);
    case B_KEY_UP:
        return true;
    case B_WINDOW_ACTIVATED:
        if (!message->GetBool("active", false))
            Close();
        // Not taken, so the window still handles its own activation.
        return false;
    default:
        return false;
    }
}

void MenuTracker::Pointer(uint32 what, BPoint where, bool exited)
{
    int32 index = -1;
    const int32 level = exited ? -1 : LevelAt(where, &index);
    BMenuItem* item = level >= 0 ? fLevels[size_t(level)].menu->ItemAt(index) : nullptr;

    if (what == B_MOUSE_MOVED) {
        if (level > 0) {
            const size_t at = size_t(level);
            // Over the item whose submenu is already open, nothing changes; otherwise each small
            // move would close and rebuild the popup.
            const bool opensNext = at + 1 < fLevels.size() && fLevels[at].highlight == index;
            if (!opensNext) {
                CloseFrom(at + 1);
                // An unusable item clears the highlight, and OpenSubmenu then finds nothing to
                // open.
                SetHighlight(at, Usable(item) ? index : -1);
                OpenSubmenu(at);
            }
        } else if (level == 0) {
            if (index >= 0 && index != fLevels[0].highlight && Usable(item))
                SwitchTo(index, false);
        } else if (fLevels.size() > 1) {
            // Off every menu: the deepest lets its highlight go unless it opened a submenu.
            const size_t deepest = fLevels.size() - 1;
            BMenuItem* lit = fLevels[deepest].menu->ItemAt(fLevels[deepest].highlight);
            if (lit != nullptr && lit->Submenu() == nullptr)
                SetHighlight(deepest, -1);
        }
        return;
    }

    if (what == B_MOUSE_DOWN) {
        // A press in a menu chooses at its release; on the open title it closes the menus, on
        // another title it opens that one; anywhere else it closes them and goes no further.
        if (level > 0)
            return;
        if (level == 0 && index >= 0 && index != fLevels[0].highlight && Usable(item))
            SwitchTo(index, false);
        else
            Close();
        return;
    }

    // A release over a usable item chooses it; over the bar it leaves the menu open (the click
    // that opened it); anywhere else it ends a press that dragged off the menus.
    if (level > 0) {
        // An item with a submenu is not chosen; its release leaves the menus open.
        if (Usable(item) && item->Submenu() == nullptr)
            Choose(item);
    } else if (level == 0) {
        if (Usable(item) && item->Submenu() == nullptr && index == fLevels[0].highlight)
            Choose(item);
    } else {
        Close();
    }
}

bool MenuTracker::Key(BMessage* message)
{
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    // A shortcut closes the menus and then does what it does.
    if ((uint32(message->GetInt32("modifiers", 0)) & B_COMMAND_KEY) != 0) {
        Close();
        return false;
    }
    // Keys of no byte or several, such as an accented letter in UTF-8, do nothing but are still
    // taken, so they don't reach the view behind the menu.
    if (bytes[0] == '\0' || bytes[1] != '\0')
        return true;
    const size_t deepest = fLevels.size() - 1;
    BMenuItem* lit = fLevels[deepest].menu->ItemAt(fLevels[deepest].highlight);
    switch (bytes[0]) {
    case B_ESCAPE:
        // With a submenu open (deepest 2 or more), only that one closes; from the bar's own menu,
        // everything does.
        if (deepest > 1)
            CloseFrom(deepest);
        else
            Close();
        break;
    case B_UP_ARROW:
    case B_DOWN_ARROW:
        if (deepest > 0)
            Step(deepest, bytes[0] == B_DOWN_ARROW ? 1 : -1);
        break;
    case B_ENTER:
    case B_SPACE:
        if (deepest == 0 || lit == nullptr)
            break;
        if (lit->Submenu() != nullptr) {
            if (OpenSubmenu(deepest))
                Step(deepest + 1, 1);
        } else if (Usable(lit)) {
            Choose(lit);
        }
        break;
    case B_RIGHT_ARROW:
        // Right goes into a submenu if the lit item opens one, and otherwise on to the next
        // title's menu.
        if (deepest > 0 && lit != nullptr && lit->Submenu() != nullptr && OpenSubmenu(deepest))
            Step(deepest + 1, 1);
        else
            StepBar(1);
        break;
    case B_LEFT_ARROW:
        if (deepest > 1)
            CloseFrom(deepest);
        else
            StepBar(-1);
        break;
    default:
        break;
    }
    return true;
}
