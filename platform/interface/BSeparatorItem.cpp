// Separator items: a dark line with a light one under it, across the menu.
#include "platform/interface/BSeparatorItem.h"

#include <cmath>

#include "platform/interface/BMenu.h"
#include "platform/interface/ControlLook.h"

using namespace control_look;

// Draws a two-pixel engraved line in a menu and refuses to be enabled or selected. It asks for no
// content size of its own, and Draw paints straight into the owning menu, so it needs Menu() to be
// non-null.
BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
    // Qualified, because this class's own SetEnabled does nothing.
    BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() {}

void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
    if (width != nullptr)
        *width = 0;
    if (height != nullptr)
        *height = 0;
}

void BSeparatorItem::Draw()
{
    BMenu* menu = Menu();
    const BRect frame = Frame();
    menu->SetHighColor(kMenu);
    menu->FillRect(frame);
    // Rounded down to a whole pixel: a frame from 10 to 19 gives 14, with the light line at 15.
    const float y = std::floor((frame.top + frame.bottom) / 2);
    menu->BeginLineArray(2);
    menu->AddLine(BPoint(frame.left + 4, y), BPoint(frame.right - 4, y), kShadow);
    menu->AddLine(BPoint(frame.left + 4, y + 1), BPoint(frame.right - 4, y + 1), kLight);
    menu->EndLineArray();
}

bool BSeparatorItem::IsSelectable() const
{
    return false;
}
