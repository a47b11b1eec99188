// One entry of a menu: a label that sends a message when chosen, or the title of a submenu.
#pragma once

#include <string>

#include "platform/app/BInvoker.h"
#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"

class BMenu;
class BMessage;

// An item belongs to the menu it was added to, and an item made from a submenu owns that
// submenu. Items are read and changed with the window that holds their menu bar locked.
class BMenuItem : public BInvoker
{
public:
    // The platform adds Ctrl (B_COMMAND_KEY) to every shortcut: 'Q' with no other modifiers is
    // Ctrl+Q, 'Q' with B_SHIFT_KEY is Shift+Ctrl+Q. Letters match in either case.
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // The item takes the submenu's name as its label.
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    // Deletes the submenu.
    ~BMenuItem() override;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    // A disabled item is drawn grey and cannot be chosen, by the pointer, the keys or its
    // shortcut. An item is usable only when it and every menu above it are enabled.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    // A marked item shows a check mark.
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return fMarked; }
    virtual void SetShortcut(char shortcut, uint32 modifiers);
    // The shortcut character (0 for none); the modifiers include B_COMMAND_KEY.
    char Shortcut(uint32* modifiers = nullptr) const;

    BMenu* Submenu() const { return fSubmenu; }
    // The menu the item is in, or null.
    BMenu* Menu() const { return fMenu; }
    // The item's rectangle in its menu's coordinates.
    BRect Frame() const { return fFrame; }

    // Without a target of its own the item sends to the window that holds its menu bar. The
    // copy sent carries "when", "source" (the item) and "index" (its place in its menu).
    status_t Invoke(BMessage* message = nullptr) override;

protected:
    // The size of what the item shows between its margins; a label's by default.
    virtual void GetContentSize(float* width, float* height);
    // Draws the content at ContentLocation() through Menu(), in the colours that Draw set.
    virtual void DrawContent();
    // Draws the whole item: its background (highlighted or not), the content, and in a column
    // the check mark, the shortcut and the submenu arrow.
    virtual void Draw();
    // Shows the item highlighted or not.
    virtual void Highlight(bool highlighted);
    bool IsSelected() const { return fHighlighted; }
    // The left top of the content, in the menu's coordinates.
    BPoint ContentLocation() const;

private:
    friend class BMenu;
    friend class BMenuBar;
    friend class BWindow;
    friend class MenuTracker;

    // The shortcut text as the item shows it ("Ctrl+Q"), empty for none.
    std::string ShortcutText() const;
    // Whether the item can be highlighted and chosen (separators never can).
    virtual bool IsSelectable() const;
    // Chosen by the user: marks the item in a radio menu, then invokes it.
    void Fire();
    void Redraw();

    std::string fLabel;
    BMenu* fSubmenu;
    BMenu* fMenu;
    BRect fFrame;
    // The content's size as the last layout measured it.
    float fContentWidth;
    float fContentHeight;
    char fShortcut;
    uint32 fModifiers;
    bool fEnabled;
    bool fMarked;
    bool fHighlighted;
};
