// Menu items: label, state, shortcut, drawing and invoking.
#include "platform/interface/BMenuItem.h"

#include <cctype>
#include <cmath>

#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/InterfaceDefs.h"

using namespace control_look;

namespace {

// A column menu's right end: the shortcut ends this far from the item's edge, and a submenu's
// arrow sits in the last pixels.
const float kRightMargin = 12;
const float kArrowWidth = 4;

} // namespace

// A shortcut of 0 means none. The modifiers need not include B_COMMAND_KEY, which Shortcut() and
// ShortcutText() add by themselves.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : ""), fSubmenu(nullptr), fMenu(nullptr), fContentWidth(0),
      fContentHeight(0), fShortcut(shortcut), fModifiers(modifiers), fEnabled(true), fMarked(false),
      fHighlighted(false)
{
    SetMessage(message);
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : fLabel(submenu != nullptr && submenu->Name() != nullptr ? submenu->Name() : ""),
      fSubmenu(submenu), fMenu(nullptr), fContentWidth(0), fContentHeight(0), fShortcut(0),
      fModifiers(0), fEnabled(true), fMarked(false), fHighlighted(false)
{
    SetMessage(message);
    // This back link is what Supermenu() and BMenu::IsEnabled() climb by.
    if (submenu != nullptr)
        submenu->fSuperitem = this;
}

BMenuItem::~BMenuItem()
{
    // An item deleted while still in its menu leaves it first.
    if (fMenu != nullptr)
        fMenu->RemoveItem(this);
    // The item owns its submenu. If it was still in a menu, RemoveItem has closed the bar's open
    // menus before the submenu goes.
    delete fSubmenu;
}

void BMenuItem::SetLabel(const char* label)
{
    const std::string text = label != nullptr ? label : "";
    if (text == fLabel)
        return;
    fLabel = text;
    // A new label can change the width of the whole menu, so everything is laid out again rather
    // than this item redrawn.
    if (fMenu != nullptr)
        fMenu->ItemsChanged();
}

void BMenuItem::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    Redraw();
}

bool BMenuItem::IsEnabled() const
{
    // Reads the submenu's fEnabled directly. Its IsEnabled() would ask its superitem, which is
    // this item, and never return.
    if (!fEnabled || (fSubmenu != nullptr && !fSubmenu->fEnabled))
        return false;
    return fMenu == nullptr || fMenu->IsEnabled();
}

void BMenuItem::SetMarked(bool marked)
{
    if (marked == fMarked)
        return;
    fMarked = marked;
    Redraw();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
    fShortcut = shortcut;
    fModifiers = modifiers;
    // The shortcut column is as wide as the widest shortcut, so the menu needs a new layout.
    if (fMenu != nullptr)
        fMenu->ItemsChanged();
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
    if (modifiers != nullptr)
        *modifiers = fShortcut != 0 ? fModifiers | B_COMMAND_KEY : 0;
    return fShortcut;
}

// 's' with B_SHIFT_KEY gives "Shift+Ctrl+S". LayoutItems measures this same text for the shortcut
// column, so what Draw puts there fits.
std::string BMenuItem::ShortcutText() const
{
    if (fShortcut == 0)
        return std::string();
    std::string text;
    if ((fModifiers & B_SHIFT_KEY) != 0)
        text += "Shift+";
    if ((fModifiers & B_OPTION_KEY) != 0)
        text += "Alt+";
    text += "Ctrl+";
    text += char(std::toupper(uint8(fShortcut)));
    return text;
}

bool BMenuItem::IsSelectable() const
{
    // Says nothing about whether the item is enabled; IsEnabled() answers that.
    return true;
}

// Works on a copy, so "index" does not pile up in the item's own message. The item's own target
// comes first, and without one the message goes to the window of the topmost menu. It fails with
// B_BAD_HANDLER when that menu is in no window.
status_t BMenuItem::Invoke(BMessage* message)
{
    BMessage copy;
    if (!StampedCopy(message, this, copy))
        return B_BAD_VALUE;
    copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
    if (HasTarget())
        return BInvoker::Invoke(&copy);
    BMenu* top = fMenu;
    while (top != nullptr && top->Supermenu() != nullptr)
        top = top->Supermenu();
    BWindow* window = top != nullptr ? top->Window() : nullptr;
    if (window == nullptr)
        return B_BAD_HANDLER;
    return BMessenger(window).SendMessage(&copy);
}

// Chooses the item: in radio mode the marks move before the message is sent, so its receiver finds
// the new state. Invoke alone leaves the marks as they are.
void BMenuItem::Fire()
{
    if (fMenu != nullptr && fMenu->IsRadioMode()) {
        for (int32 i = 0; i < fMenu->CountItems(); i++) {
            BMenuItem* item = fMenu->ItemAt(i);
            item->SetMarked(item == this);
        }
    }
    Invoke();
}

void BMenuItem::Redraw()
{
    if (fMenu != nullptr)
        fMenu->ItemChanged(this);
}

void BMenuItem::Highlight(bool highlighted)
{
    if (highlighted == fHighlighted)
        return;
    fHighlighted = highlighted;
    Redraw();
}

// In the menu's coordinates: in a column, a frame starting at (1, 3) has its content at (23, 7).
BPoint BMenuItem::ContentLocation() const
{
    if (fMenu == nullptr)
        return fFrame.LeftTop();
    const BPoint offset = fMenu->ContentOffset(this);
    return BPoint(fFrame.left + offset.x, fFrame.top + offset.y);
}

// Needs the item to be in a menu, whose font it measures with. Rounding up keeps the frames built
// from these sizes on whole pixels.
void BMenuItem::GetContentSize(float* width, float* height)
{
    font_height font;
    fMenu->GetFontHeight(&font);
    if (width != nullptr)
        *width = std::ceil(fMenu->StringWidth(fLabel.c_str()));
    if (height != nullptr)
        *height = std::ceil(font.ascent + font.descent);
}

void BMenuItem::DrawContent()
{
    font_height font;
    fMenu->GetFontHeight(&font);
    const BPoint at = ContentLocation();
    // DrawString takes the baseline, so the ascent is added to the content's top.
    fMenu->DrawString(fLabel.c_str(), BPoint(at.x, at.y + std::ceil(font.ascent)));
}

void BMenuItem::Draw()
{
    BMenu* menu = fMenu;
    const bool usable = IsEnabled();
    // A disabled item never shows highlighted: it cannot be chosen.
    const bool lit = fHighlighted && usable;
    const rgb_color back = lit ? kSelection : kMenu;
    const rgb_color text = lit ? kSelectedText : usable ? kText : kDisabledText;
    menu->SetDrawingMode(B_OP_COPY);
    menu->SetHighColor(back);
    // Fills the whole frame first, which also wipes an old highlight or check mark.
    menu->FillRect(fFrame);
    menu->SetLowColor(back);
    menu->SetHighColor(text);
    DrawContent();
    // Set again, as are the colour below, so that the mark, arrow and shortcut do not depend on
    // what DrawContent leaves behind.
    menu->SetDrawingMode(B_OP_COPY);
    if (menu->Layout() == B_ITEMS_IN_ROW)
        return;

    menu->SetHighColor(text);
    // A frame from y = 3 to 25 has its middle at 14, and the check mark then covers y = 10 to 17.
    const float middle = std::floor((fFrame.top + fFrame.bottom) / 2);
    if (fMarked) {
        // A check mark two pixels thick in the column left of the label.
        const float x = fFrame.left + 6;
        for (float dy = 0; dy < 2; dy++) {
            menu->StrokeLine(BPoint(x, middle - 1 + dy), BPoint(x + 3, middle + 2 + dy));
            menu->StrokeLine(BPoint(x + 3, middle + 2 + dy), BPoint(x + 9, middle - 4 + dy));
        }
    }
    float right = fFrame.right - kRightMargin;
    if (fSubmenu != nullptr) {
        // A small triangle pointing right.
        const float x = fFrame.right - kRightMargin + 2;
        for (float i = 0; i < kArrowWidth; i++)
            menu->StrokeLine(BPoint(x + i, middle - 3 + i), BPoint(x + i, middle + 3 - i));
        // Keeps the shortcut clear of the arrow: with the frame's right at 156 the arrow covers x
        // = 146 to 149, and the shortcut ends at 134 instead of 144.
        right -= kArrowWidth + 6;
    }
    const std::string shortcut = ShortcutText();
    if (!shortcut.empty()) {
        font_height font;
        menu->GetFontHeight(&font);
        const float width = menu->StringWidth(shortcut.c_str());
        const BPoint at = ContentLocation();
        // Shortcuts are aligned on the right and share the label's baseline.
        menu->DrawString(shortcut.c_str(),
                         BPoint(std::floor(right - width), at.y + std::ceil(font.ascent)));
    }
}
