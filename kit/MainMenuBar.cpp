// The main menu bar: its construction, the building calls and enabling by command code.
#include "kit/MainMenuBar.h"

#include "kit/IconMenu.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/InterfaceDefs.h"

// Builds the bar step by step and later switches its items on and off by command code. AddMenu and
// MakeAppIconMenuCurrent set fCurrentMenu, and AddMenuItem and AddSeparator append to it. It
// starts null, so a menu must be chosen before the first item or separator is added.
MainMenuBar::MainMenuBar(BWindow*, bool withIconMenu, bool)
    : BMenuBar(BRect(0, 0, 0, 0), "MainMenuBar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW,
               true),
      fAppIconMenu(nullptr), fCurrentMenu(nullptr)
{
    if (withIconMenu) {
        // The menu is also kept in fAppIconMenu so that MakeAppIconMenuCurrent can select it for
        // filling later; without the icon menu that pointer stays null.
        fAppIconMenu = new BMenu("#", B_ITEMS_IN_COLUMN);
        AddItem(new IconMenu(fAppIconMenu));
    }
}

MainMenuBar::~MainMenuBar() {}

void MainMenuBar::AddMenu(const char* name, bool radio)
{
    BMenu* menu = new BMenu(name, B_ITEMS_IN_COLUMN);
    if (radio)
        menu->SetRadioMode(true);
    AddItem(menu);
    fCurrentMenu = menu;
}

void MainMenuBar::AddMenuItem(const char* label, const unsigned long& command, char shortcut,
                              unsigned long modifiers, const BHandler* target)
{
    BMessage* message = new BMessage(uint32(command));
    // Items of a radio menu carry their label in the message, so the receiver can tell which one
    // was picked even when several share a command.
    if (fCurrentMenu->IsRadioMode())
        message->AddString("label", label);
    BMenuItem* item = new BMenuItem(label, message, shortcut, uint32(modifiers));
    if (target != nullptr)
        item->SetTarget(target, nullptr);
    fCurrentMenu->AddItem(item);
}

void MainMenuBar::AddSeparator()
{
    fCurrentMenu->AddSeparatorItem();
}

void MainMenuBar::MakeAppIconMenuCurrent()
{
    fCurrentMenu = fAppIconMenu;
}

void MainMenuBar::Enable(const unsigned long& command)
{
    SetItemEnabled(command, true);
}

void MainMenuBar::Disable(const unsigned long& command)
{
    SetItemEnabled(command, false);
}

void MainMenuBar::SetItemEnabled(const unsigned long& command, bool enabled)
{
    if (BMenuItem* item = FindItem(uint32(command)))
        item->SetEnabled(enabled);
}

float MainMenuBar::MenuHeight() const
{
    // The font is read at each call, and the padding grows with it: size 10 gives 15, 12 gives 18
    // and 16 gives 23.
    menu_info info;
    get_menu_info(&info);
    const float size = info.font_size;
    if (size >= 0 && size <= 10)
        return size + 5;
    if (size >= 12 && size <= 14)
        return size + 6;
    return size + 7;
}
