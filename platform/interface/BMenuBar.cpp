// Menu bars: sizing to the window, the line under the titles, and opening menus.
#include "platform/interface/BMenuBar.h"

#include "platform/interface/BMenuItem.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/MenuTracker.h"

using namespace control_look;

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, layout), fTracker(new MenuTracker(this)),
      fResizeToFit(resizeToFit)
{
}

BMenuBar::~BMenuBar()
{
    // Has to happen here: once the bar's own part is destroyed, CloseOpenMenus can no longer reach
    // the tracker from a submenu.
    fTracker->Close();
}

void BMenuBar::AttachedToWindow()
{
    // The base class lays out the titles, and ResizeToPreferred depends on those sizes.
    BMenu::AttachedToWindow();
    if (fResizeToFit)
        ResizeToPreferred();
}

void BMenuBar::DetachedFromWindow()
{
    fTracker->Close();
    BMenu::DetachedFromWindow();
}

void BMenuBar::ResizeToPreferred()
{
    float width, height;
    GetPreferredSize(&width, &height);
    if ((ResizingMode() & B_FOLLOW_LEFT_RIGHT) == B_FOLLOW_LEFT_RIGHT) {
        const BRect parent = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
        // The bar ends at the parent's right edge: with left at 10 and the parent's right at 399
        // the width is 389.
        width = parent.right - Frame().left;
    } else {
        // Turns a row's pixel count into a rectangle's width. The height keeps its extra pixel,
        // which is the row under the titles where Draw puts the line.
        width -= 1;
    }
    ResizeTo(width, height);
}

void BMenuBar::Draw(BRect update)
{
    BMenu::Draw(update);
    const BRect bounds = Bounds();
    SetHighColor(kShadow);
    StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom));
}

void BMenuBar::MouseDown(BPoint where)
{
    if (!IsEnabled() || Window() == nullptr)
        return;
    // The index is -1 when the press misses every title.
    fTracker->Open(ItemIndexAt(where));
}
