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

private:
    CursorEditWin* fEditWindow;
    BMessage fCursorBuffer;
};
