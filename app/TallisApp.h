// The cursor application: the program's identity at start, the cursor document windows with
// their places and titles, the cursor buffer shared by all documents and the one edit window.
#pragma once

#include "app/DocApp.h"
#include "platform/app/BMessage.h"

class CursorEditWin;

class TallisApp : public DocApp
{
public:
    enum
    {
        kCopyBuffer = 2000,
        kPaste = 2003,
        kEditRequest = 3000,
        kEditClosed = 3003,
    };

    TallisApp();
    ~TallisApp() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    DocWindow* NewWindow(bool show) override;

    const BMessage& CursorBuffer() const { return fCursorBuffer; }
    // The one edit window, or null while no cursor is edited.
    CursorEditWin* EditWindow() const { return fEditWindow; }

    // Opens the edit window for the cursor that the request names (or a new cursor), or
    // brings the open one forward.
    void DisplayEdit(BMessage* message);
    // Takes the edited cursor back into its document under the naming rules, then closes the
    // edit window. False when a rule refused the name: the edit window stays open.
    bool SaveCursorImage();

private:
    CursorEditWin* fEditWindow;
    BMessage fCursorBuffer;
};
