// The menus that are open from one menu bar, and how the pointer and the keys move through
// them; layer use only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"
#include "platform/support/SupportDefs.h"

class BMenu;
class BMenuBar;
class BMenuItem;
class BMessage;
class MenuWindow;

// Locking: everything here runs with the window that holds the bar (the owner) locked, in the
// owner's thread or in one that locked it. The owner takes a popup's lock only after its own,
// and only for the short time it draws into the popup. A popup's thread holds nothing but its
// own lock, and under it only posts to the owner: it never waits for the owner. So the locks
// are always taken owner first, and no thread can wait for a lock held by a thread that waits
// for it in turn. Closing never waits for a popup either: the popup quits itself afterwards.
class MenuTracker
{
public:
    explicit MenuTracker(BMenuBar* bar);
    ~MenuTracker();

    bool IsOpen() const { return !fLevels.empty(); }
    // Opens the bar's item at the index: its menu, or just its highlight for an item without one.
    // From the keyboard the menu's first usable item is highlighted too.
    void Open(int32 index, bool highlightFirst = false);
    // Opens the first usable menu of the bar, as F10 does.
    void OpenFirst();
    // Closes every open menu and lets the bar's title go.
    void Close();
    // The owner hands it its input while a menu is open: true when the message was taken (it
    // then goes nowhere else).
    bool Filter(BMessage* message);

private:
    // The bar (level 0) and the menus open from it, each shown in its popup window.
    struct Level
    {
        BMenu* menu;
        MenuWindow* window;
        // In screen coordinates.
        BRect frame;
        int32 highlight;
    };

    void Pointer(uint32 what, BPoint where, bool exited);
    bool Key(BMessage* message);
    // The deepest level under the point (screen coordinates) and the item there, or -1.
    int32 LevelAt(BPoint where, int32* item);
    BRect BarFrame() const;
    void SetHighlight(size_t level, int32 index);
    // Moves the level's highlight to the next usable item in the direction, wrapping.
    void Step(size_t level, int32 direction);
    // Opens the submenu of the level's highlighted item; false when it has none.
    bool OpenSubmenu(size_t level);
    // Closes the levels from level on (level >= 1).
    void CloseFrom(size_t level);
    void SwitchTo(int32 index, bool highlightFirst);
    // Moves along the bar to the next title with a usable menu.
    void StepBar(int32 direction);
    void Choose(BMenuItem* item);
    static bool Usable(BMenuItem* item);

    BMenuBar* fBar;
    std::vector<Level> fLevels;
};
