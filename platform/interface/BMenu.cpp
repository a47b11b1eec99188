// Menus: their items, the search through submenus, layout in a row or a column, and drawing.
#include "platform/interface/BMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BSeparatorItem.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuTracker.h"
#include "platform/interface/MenuWindow.h"
#include "platform/support/Debug.h"

using namespace control_look;

namespace {

// A bar title has this much room on each side of its content.
const float kTitlePadding = 8;
// A column menu: its border, the space above the first and below the last item, the room
// above and below each item's content, the column of the check mark left of the labels, the
// gap between a label and its shortcut, and the room right of the shortcuts.
const float kBorder = 1;
// Together with kBorder this puts the first item at y = 3 and leaves three pixels under the last
// one.
const float kColumnPadding = 2;
const float kItemPadding = 4;
// The distance from an item's left edge to its label. Item frames start at kBorder, so labels
// start at x = 23 in the menu.
const float kMarkColumn = 22;
const float kShortcutGap = 32;
// BMenuItem::Draw ends the shortcut this far from the item's right edge by its own constant
// kRightMargin, so the two must stay equal.
const float kColumnRight = 12;
// The extra width when some item has a submenu. It equals the kArrowWidth + 6 by which
// BMenuItem::Draw moves the shortcut left, so change both together.
const float kSubmenuArrow = 10;
const float kMinimumWidth = 100;

} // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLayout(layout),
      fSuperitem(nullptr), fRadioMode(false), fEnabled(true), fPopup(nullptr), fLabelWidth(0),
      fShortcutWidth(0), fHasSubmenus(false)
{
    SetViewColor(kMenu);
    SetLowColor(kMenu);
    ApplyMenuFont();
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, menu_layout layout)
    : BView(frame, name, resizingMode, B_WILL_DRAW), fLayout(layout), fSuperitem(nullptr),
      fRadioMode(false), fEnabled(true), fPopup(nullptr), fLabelWidth(0), fShortcutWidth(0),
      fHasSubmenus(false)
{
    SetViewColor(kMenu);
    SetLowColor(kMenu);
    ApplyMenuFont();
}

// The popup must be gone before the items are, as it shows this menu. CloseOpenMenus reaches the
// tracker only while the menu still hangs under a living bar, and the assertion catches the other
// cases.
BMenu::~BMenu()
{
    if (fPopup != nullptr)
        CloseOpenMenus();
    ALWAYS_ASSERT(fPopup == nullptr, "a menu is deleted while its popup still shows it");
    for (BMenuItem* item : fItems) {
        // With fMenu still set, the item's destructor would call RemoveItem and erase from fItems
        // in the middle of this loop.
        item->fMenu = nullptr;
        delete item;
    }
}

bool BMenu::AddItem(BMenuItem* item)
{
    return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    // An item belongs to one menu at a time, so it must be removed from its old menu before it can
    // be added here. An index equal to CountItems() appends.
    if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
        return false;
    fItems.insert(fItems.begin() + index, item);
    item->fMenu = this;
    ItemsChanged();
    return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
    // A submenu that already has a superitem is refused, since two items would otherwise both
    // delete it.
    if (submenu == nullptr || submenu->fSuperitem != nullptr)
        return false;
    BMenuItem* item = new BMenuItem(submenu);
    if (AddItem(item))
        return true;
    // Both links are cut before the item is deleted, because its destructor deletes fSubmenu. On
    // failure the caller thus keeps the submenu and can add it elsewhere.
    item->fSubmenu = nullptr;
    submenu->fSuperitem = nullptr;
    delete item;
    return false;
}

bool BMenu::AddSeparatorItem()
{
    return AddItem(new BSeparatorItem);
}

bool BMenu::RemoveItem(BMenuItem* item)
{
    const int32 index = IndexOf(item);
    if (index < 0)
        return false;
    RemoveItem(index);
    return true;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    // Menus close while the item is still in place, so that no popup is left showing the item or
    // its submenu once the caller owns it.
    CloseOpenMenus();
    BMenuItem* item = fItems[size_t(index)];
    fItems.erase(fItems.begin() + index);
    item->fMenu = nullptr;
    // The highlight is cleared so that the item does not appear lit when it is added to a menu
    // again.
    item->fHighlighted = false;
    ItemsChanged();
    return item;
}

// Climbs to the topmost menu, since the one tracker belongs to the bar. A menu that does not hang
// under a BMenuBar has nothing to close, and the call does nothing.
void BMenu::CloseOpenMenus()
{
    BMenu* top = this;
    while (BMenu* super = top->Supermenu())
        top = super;
    BMenuBar* bar = dynamic_cast<BMenuBar*>(top);
    if (bar != nullptr && bar->fTracker != nullptr)
        bar->fTracker->Close();
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    return index >= 0 && index < CountItems() ? fItems[size_t(index)] : nullptr;
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found != fItems.end() ? int32(found - fItems.begin()) : -1;
}

// Each item is tested before its submenu, so a superitem wins over the items below it. An item
// without a message is passed over whatever Command() returns for it, but its submenu is still
// searched.
BMenuItem* BMenu::FindItem(uint32 command) const
{
    for (BMenuItem* item : fItems) {
        if (item->Message() != nullptr && item->Command() == command)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(command))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == nullptr)
        return nullptr;
    for (BMenuItem* item : fItems) {
        if (strcmp(item->Label(), label) == 0)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(label))
                return found;
        }
    }
    return nullptr;
}

// Looks at this menu's own items only, unlike the FindItem searches.
BMenuItem* BMenu::FindMarked() const
{
    for (BMenuItem* item : fItems) {
        if (item->IsMarked())
            return item;
    }
    return nullptr;
}

// Letter case is ignored and only Shift and Option are compared: an item with 'S' and B_SHIFT_KEY
// matches 's' or 'S' while Shift is held and Option is not. Neither the command key nor the
// enabled state is tested, so a match does not prove that the item may be chosen.
BMenuItem* BMenu::FindShortcut(uint32 key, uint32 modifiers) const
{
    const uint32 relevant = B_SHIFT_KEY | B_OPTION_KEY;
    for (BMenuItem* item : fItems) {
        // Keys from 0x80 up never match, which keeps tolower to ASCII. The uint8 cast matters
        // because tolower is undefined for negative char values.
        if (item->fShortcut != 0 && key < 0x80 &&
            std::tolower(int(uint8(item->fShortcut))) == std::tolower(int(key)) &&
            (item->fModifiers & relevant) == (modifiers & relevant)) {
            return item;
        }
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindShortcut(key, modifiers))
                return found;
        }
    }
    return nullptr;
}

void BMenu::SetRadioMode(bool radio)
{
    fRadioMode = radio;
}

void BMenu::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    // The title in the menu above greys with this menu, so it is drawn again as well as the items.
    if (fSuperitem != nullptr)
        fSuperitem->Redraw();
    if (fPopup != nullptr)
        fPopup->Redraw(Bounds());
    else if (Window() != nullptr)
        Invalidate();
}

bool BMenu::IsEnabled() const
{
    // The superitem asks its own menu in turn, so disabling a menu disables everything below it,
    // down to the deepest submenu.
    return fEnabled && (fSuperitem == nullptr || fSuperitem->IsEnabled());
}

// Carries on after a failure and returns the last error, so some items may have the new target
// even when the result is not B_OK. Submenus are not entered; call it on each of them.
status_t BMenu::SetTargetForItems(BHandler* target)
{
    status_t result = B_OK;
    for (BMenuItem* item : fItems) {
        const status_t status = item->SetTarget(target, nullptr);
        if (status != B_OK)
            result = status;
    }
    return result;
}

status_t BMenu::SetTargetForItems(BMessenger target)
{
    for (BMenuItem* item : fItems)
        item->SetTarget(target);
    return B_OK;
}

BMenu* BMenu::Supermenu() const
{
    return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

void BMenu::ApplyMenuFont()
{
    menu_info info;
    get_menu_info(&info);
    BFont font(be_plain_font);
    font.SetFamilyAndStyle(info.f_family, info.f_style);
    font.SetSize(info.font_size);
    SetFont(&font);
}

// A size of 10 gives 15, 12 gives 18 and 15 gives 22. Sizes between 10 and 12 fall through to the
// last case, so 11 gives 18 too.
float BMenu::BarHeight() const
{
    // Small fonts need less room around them than large ones.
    BFont font;
    GetFont(&font);
    const float size = font.Size();
    if (size <= 10)
        return size + 5;
    if (size >= 12 && size <= 14)
        return size + 6;
    return size + 7;
}

void BMenu::LayoutItems()
{
    // The font comes first because the content sizes and shortcut widths below are measured with
    // it.
    ApplyMenuFont();
    for (BMenuItem* item : fItems)
        item->GetContentSize(&item->fContentWidth, &item->fContentHeight);
    if (fLayout == B_ITEMS_IN_ROW) {
        const float height = BarHeight();
        float x = 0;
        for (BMenuItem* item : fItems) {
            // Titles lie edge to edge: contents 30 and 40 wide give frames from 0 to 45 and from
            // 46 to 101.
            const float width = item->fContentWidth + 2 * kTitlePadding;
            item->fFrame.Set(x, 0, x + width - 1, height - 1);
            x += width;
        }
        return;
    }
    // Reset first, so that the columns can shrink after a label, shortcut or submenu has gone.
    fLabelWidth = 0;
    fShortcutWidth = 0;
    fHasSubmenus = false;
    float y = kBorder + kColumnPadding;
    for (BMenuItem* item : fItems) {
        fLabelWidth = std::max(fLabelWidth, item->fContentWidth);
        const std::string shortcut = item->ShortcutText();
        if (!shortcut.empty())
            fShortcutWidth = std::max(fShortcutWidth, std::ceil(StringWidth(shortcut.c_str())));
        fHasSubmenus = fHasSubmenus || item->Submenu() != nullptr;
        // With content 15 high a row covers 23 pixels, so the first item runs from y = 3 to 25 and
        // the second from 26 to 48.
        const float height = item->fContentHeight + 2 * kItemPadding;
        item->fFrame.top = y;
        item->fFrame.bottom = y + height - 1;
        y += height;
    }
    float width, height;
    // This must follow the loop above, as it reads the column widths and the last item's bottom.
    // The items then all get the full width, so a highlight spans the menu.
    GetPreferredSize(&width, &height);
    for (BMenuItem* item : fItems) {
        item->fFrame.left = kBorder;
        item->fFrame.right = width - kBorder;
    }
}

// Works from what the last LayoutItems left and measures nothing itself. A row's width is a count
// of pixels, while a column's is already one less. Either pointer may be null.
void BMenu::GetPreferredSize(float* width, float* height)
{
    float w = 0;
    float h = 0;
    if (fLayout == B_ITEMS_IN_ROW) {
        for (const BMenuItem* item : fItems)
            w += item->fContentWidth + 2 * kTitlePadding;
        h = BarHeight();
    } else {
        // A label 50 wide with a shortcut 40 wide needs 1 + 22 + 50 + 32 + 40 + 12 + 1 = 158
        // pixels, returned as 157.
        w = kBorder + kMarkColumn + fLabelWidth +
            (fShortcutWidth > 0 ? kShortcutGap + fShortcutWidth : 0) +
            (fHasSubmenus ? kSubmenuArrow : 0) + kColumnRight + kBorder;
        w = std::max(w, kMinimumWidth);
        // Frames and sizes are the rectangle's width, one less than its pixels.
        w -= 1;
        // A last item ending at y = 48 gives 51, which is where Draw strokes the bottom border.
        h = fItems.empty() ? 2 * (kBorder + kColumnPadding)
                           : fItems.back()->fFrame.bottom + kColumnPadding + kBorder;
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

BPoint BMenu::ContentOffset(const BMenuItem* item) const
{
    if (fLayout == B_ITEMS_IN_ROW) {
        // A title 18 pixels high with content of 15 has 3 to spare and starts 1 down. Content
        // taller than the bar starts at the top.
        const float room = item->fFrame.Height() + 1 - item->fContentHeight;
        return BPoint(kTitlePadding, std::floor(std::max(room, 0.0f) / 2));
    }
    return BPoint(kMarkColumn, kItemPadding);
}

int32 BMenu::ItemIndexAt(BPoint point) const
{
    for (size_t i = 0; i < fItems.size(); i++) {
        if (fItems[i]->fFrame.Contains(point))
            return int32(i);
    }
    return -1;
}

// An open menu is redrawn through its popup and a bar through its own window. A menu that shows
// nowhere needs no drawing.
void BMenu::ItemChanged(BMenuItem* item)
{
    if (fPopup != nullptr)
        fPopup->Redraw(item->Frame());
    else if (Window() != nullptr)
        Invalidate(item->Frame());
}

void BMenu::ItemsChanged()
{
    // Runs even when the menu is not showing, so the sizes are ready when it is opened or
    // attached.
    LayoutItems();
    if (fPopup != nullptr)
        fPopup->Redraw(Bounds());
    else if (Window() != nullptr)
        Invalidate();
}

void BMenu::AttachedToWindow()
{
    LayoutItems();
    BView::AttachedToWindow();
}

void BMenu::Draw(BRect update)
{
    for (BMenuItem* item : fItems) {
        if (item->Frame().Intersects(update))
            item->Draw();
    }
    // The border goes on after the items, and only column menus have one.
    if (fLayout != B_ITEMS_IN_ROW) {
        SetHighColor(kEdge);
        StrokeRect(Bounds());
    }
}
