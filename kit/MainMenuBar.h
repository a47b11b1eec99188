// The menu bar of every document window: built menu by menu, with the application's icon menu
// at its left end, and its items enabled and disabled by command code.
#pragma once

#include "platform/interface/BMenuBar.h"

class BHandler;
class BWindow;

class MainMenuBar : public BMenuBar
{
public:
    // The window that will hold the bar (the caller adds it), whether the bar starts with the
    // application's icon menu, and whether a toolbar goes under it (there is none).
    MainMenuBar(BWindow* window, bool withIconMenu, bool withToolbar);
    ~MainMenuBar() override;

    // Appends a column menu and makes it the one that items go to.
    void AddMenu(const char* name, bool radio = false);
    // Appends an item sending a message of the command to the target (the window when null).
    // The platform adds Ctrl to the shortcut.
    void AddMenuItem(const char* label, const unsigned long& command, char shortcut,
                     unsigned long modifiers, const BHandler* target);
    void AddSeparator();
    // Items now go to the application's icon menu.
    void MakeAppIconMenuCurrent();

    // The first item of the command, wherever it is in the bar; an unknown command is ignored.
    void Enable(const unsigned long& command);
    void Disable(const unsigned long& command);

    // The height the bar takes with the current menu font; content goes from one below it.
    float MenuHeight() const;

private:
    void SetItemEnabled(const unsigned long& command, bool enabled);

    BMenu* fAppIconMenu;
    BMenu* fCurrentMenu;
};
