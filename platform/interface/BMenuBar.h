// The bar of menus along the top of a window: its titles open their menus on a click.
#pragma once

#include <memory>

#include "platform/interface/BMenu.h"

class MenuTracker;

// The first bar added to a window becomes the window's key menu bar: Ctrl and a letter choose
// its items without opening a menu. While one of its menus is open the bar takes the window's
// pointer and keys (MenuTracker).
class BMenuBar : public BMenu
{
public:
    // A bar that resizes to fit takes the height its font needs, and, when it follows both
    // sides of its parent, the parent's width; otherwise the width of its titles.
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    // Closes its open menus.
    ~BMenuBar() override;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;

private:
    friend class BMenu;
    friend class BWindow;

    void ResizeToPreferred();

    std::unique_ptr<MenuTracker> fTracker;
    bool fResizeToFit;
};
