// The cursor application: the program's identity at start, the cursor document windows with
// their places and titles, the cursor buffer shared by all documents and the one edit window.
#pragma once

#include "framework/DocApp.h"
#include "platform/app/BMessage.h"
#include "protocol/CursorMessages.h"

class CursorEditWin;

class TallisApp : public DocApp
{
public:
    // The cursor buffer's codes under the application's names.
    enum : uint32
    {
        kCopyBuffer = msg::kCopyBuffer,
        kPaste = msg::kPaste,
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
    // A document that closes while its cursor is edited asks how the edit stands; the answer
    // says whether it counts as a change of the document.
    void AnswerCloseWithEdit(const long& id);
    // "Save" in that document's close question: the edit goes back into it, then it saves and
    // closes; a refused name keeps both open.
    void TakeBackBeforeSaving(const long& id);
    // Closes the edit window without taking its cursor back.
    void EndEdit();

    CursorEditWin* fEditWindow;
    BMessage fCursorBuffer;
    // The user answered "Don't Save" about the edit when quitting: it no longer counts as a
    // change of its document, until the edit window shows again.
    bool fEditDeclined;
};
