// A list of menu items laid out in a row (a menu bar) or a column (a menu that opens), which
// draws them and finds them by command or label.
#pragma once

#include <vector>

#include "platform/app/BMessenger.h"
#include "platform/interface/BView.h"

class BHandler;
class BLooper;
class BMenuItem;
class MenuWindow;

enum menu_layout
{
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN,
    B_ITEMS_IN_MATRIX,
};

// Threads: a menu and its items belong to the window that holds the menu bar; they are read and
// changed only with that window locked. A menu that is open shows in a popup window of its own
// (MenuWindow), which the holding window draws into (see MenuTracker for the locking).
class BMenu : public BView
{
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    // Deletes its items (and so their submenus).
    ~BMenu() override;

    // The menu takes the item; false when it already belongs to a menu or the index is out of
    // range. AddItem(submenu) wraps the submenu in an item labelled with its name.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenu* submenu);
    bool AddSeparatorItem();
    // Takes the item out without deleting it (the caller then owns it).
    bool RemoveItem(BMenuItem* item);
    BMenuItem* RemoveItem(int32 index);

    BMenuItem* ItemAt(int32 index) const;
    int32 CountItems() const { return int32(fItems.size()); }
    // The item's place, or -1.
    int32 IndexOf(BMenuItem* item) const;
    // The first item, depth first through the submenus, whose message has the command or that
    // has the label; null when there is none.
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindMarked() const;

    // In radio mode the item chosen becomes the only marked one.
    virtual void SetRadioMode(bool radio);
    bool IsRadioMode() const { return fRadioMode; }
    // A disabled menu greys its title and opens no more; its items cannot be chosen.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    status_t SetTargetForItems(BHandler* target);
    status_t SetTargetForItems(BMessenger target);

    // The item that opens this menu and the menu that holds that item, or null.
    BMenuItem* Superitem() const { return fSuperitem; }
    BMenu* Supermenu() const;
    menu_layout Layout() const { return fLayout; }

    // The size the items need: for a row, the sum of their widths and the bar's height; for a
    // column, the widest item with its margins and the items' heights.
    virtual void GetPreferredSize(float* width, float* height);

    void Draw(BRect update) override;
    void AttachedToWindow() override;

protected:
    // For menu bars: a menu view with its own frame and resizing mode.
    BMenu(BRect frame, const char* name, uint32 resizingMode, menu_layout layout);

    // The frames of the items, from their content sizes and the menu font.
    void LayoutItems();
    // The height of a bar: the menu font's size with a few pixels around it.
    float BarHeight() const;

private:
    friend class BMenuBar;
    friend class BMenuItem;
    friend class BWindow;
    friend class MenuTracker;
    friend class MenuWindow;

    // The item whose shortcut the key (with the modifiers held) is, depth first; null for none.
    BMenuItem* FindShortcut(uint32 key, uint32 modifiers) const;
    // The item under the point (the menu's coordinates), or -1.
    int32 ItemIndexAt(BPoint point) const;
    // The area of the item changed: draw it again wherever the menu shows.
    void ItemChanged(BMenuItem* item);
    void ItemsChanged();
    // Closes the open menus of the bar this menu belongs to, before an item goes from under
    // them.
    void CloseOpenMenus();
    // Where the content of an item starts inside its frame.
    BPoint ContentOffset(const BMenuItem* item) const;
    void ApplyMenuFont();

    std::vector<BMenuItem*> fItems;
    menu_layout fLayout;
    BMenuItem* fSuperitem;
    bool fRadioMode;
    bool fEnabled;
    // Set while the menu shows in a popup window.
    MenuWindow* fPopup;
    // Widths of the label and shortcut columns of a column menu, from the last layout.
    float fLabelWidth;
    float fShortcutWidth;
    bool fHasSubmenus;
};
