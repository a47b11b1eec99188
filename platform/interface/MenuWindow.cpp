// Popup windows of open menus: a drawing surface that hands the pointer to the menu's owner.
#include "platform/interface/MenuWindow.h"

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BMenu.h"

MenuWindow::MenuWindow(BMenu* menu, BWindow* owner, BRect frame)
    : BWindow(frame, menu->Name(), B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
              B_AVOID_FOCUS | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE |
                  B_NOT_MINIMIZABLE | B_NOT_MOVABLE),
      fMenu(menu), fOwner(owner), fReleased(false)
{
    menu->MoveTo(BPoint(0, 0));
    menu->ResizeTo(frame.Width(), frame.Height());
    AddChild(menu);
    menu->fPopup = this;
}

MenuWindow::~MenuWindow()
{
    // Reached unreleased only when the application tears down all its windows: the menu goes
    // back to its bar rather than down with this window.
    if (!fReleased && fMenu->Window() == this) {
        fMenu->fPopup = nullptr;
        RemoveChild(fMenu);
    }
}

void MenuWindow::Redraw(BRect rect)
{
    if (!Lock())
        return;
    fMenu->Invalidate(rect);
    UpdateIfNeeded();
    Unlock();
}

void MenuWindow::Release()
{
    if (!Lock())
        return;
    fMenu->fPopup = nullptr;
    RemoveChild(fMenu);
    fReleased = true;
    Hide();
    Unlock();
    PostMessage(B_QUIT_REQUESTED);
}

bool MenuWindow::QuitRequested()
{
    return fReleased;
}

void MenuWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (handler != this) {
        BWindow::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED: {
        BPoint where;
        message->FindPoint("where", &where);
        BMessage pointer(kPointerMessage);
        pointer.AddInt32("be:what", int32(message->what));
        pointer.AddPoint("be:screen_where", ConvertToScreen(where));
        pointer.AddInt32("buttons", message->GetInt32("buttons", 0));
        pointer.AddBool("be:exited", message->GetBool("_exited", false));
        fOwner.SendMessage(&pointer);
        return;
    }
    case B_QUIT_REQUESTED:
        if (QuitRequested())
            Quit();
        return;
    default:
        // Updates are drawn by the owner as it changes the menu; nothing else concerns a menu.
        return;
    }
}
