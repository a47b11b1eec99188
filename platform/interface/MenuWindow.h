// The borderless window that shows an open menu; layer use only.
#pragma once

#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"

class BMenu;

// The menu and its items stay the owner's (the window that holds the menu bar): this window is
// only where they show. Its own thread touches no menu: it forwards the pointer's events to
// the owner (by posting, which never waits) and quits when told; the owner draws the menu into
// it, locking it after its own lock (see MenuTracker).
class MenuWindow : public BWindow
{
public:
    // What the pointer did over the window, posted to the owner: "be:what" (B_MOUSE_DOWN,
    // B_MOUSE_UP or B_MOUSE_MOVED), "be:screen_where", "buttons" and "be:exited" (the pointer
    // left the window).
    static const uint32 kPointerMessage = '_MPT';

    // In the owner's thread, with the owner locked: shows the menu in a window of the frame
    // (screen coordinates).
    MenuWindow(BMenu* menu, BWindow* owner, BRect frame);
    ~MenuWindow() override;

    // In the owner's thread: draws the rectangle of the menu (menu coordinates) again, now.
    void Redraw(BRect rect);
    // In the owner's thread: takes the menu back, hides the window and has it quit itself.
    // The window must not be used afterwards.
    void Release();

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    // Only a released window quits: the menu it shows is not its own to delete.
    bool QuitRequested() override;

private:
    BMenu* fMenu;
    BMessenger fOwner;
    bool fReleased;
};
