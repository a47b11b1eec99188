// The cursor application.
#include "app/TallisApp.h"

#include <cstdio>

#include "document/TalsWindow.h"
#include "editor/CursorEditView.h"
#include "editor/CursorEditWin.h"
#include "foundation/LibFiles.h"
#include "foundation/LibString.h"
#include "kit/LibEditEntry.h"
#include "kit/LibWindow.h"
#include "model/BitRegion.h"
#include "platform/app/AppDefs.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BScreen.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BMimeType.h"

#include "TallisConfig.h"
#include "protocol/CursorMessages.h"

TallisApp::TallisApp()
    : DocApp(TALLIS_APP_SIGNATURE, TALLIS_APP_NAME, TALLIS_RELEASE_DATE), fEditWindow(nullptr),
      fEditDeclined(false)
{
    LibSetAppVersion(TALLIS_VERSION_MAJOR, TALLIS_VERSION_MIDDLE, TALLIS_VERSION_MINOR,
                     "Creates BeOS Cursors", TALLIS_LONG_VERSION, B_VERSION_FINAL, 0);
    BMimeType(TALLIS_DOC_MIME_TYPE).SetPreferredApp(TALLIS_APP_SIGNATURE, B_OPEN);
    OpenFilter().AddType(TALLIS_DOC_MIME_TYPE);
    OpenFilter().AddType("application/x-vnd.Be-directory");
}

TallisApp::~TallisApp() {}

void TallisApp::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case msg::kCopyBuffer:
        fCursorBuffer = *message;
        for (DocWindow* window : Documents()) {
            if (window->Lock()) {
                static_cast<TalsWindow*>(window)->EnablePaste(true);
                window->Unlock();
            }
        }
        break;
    case msg::kEdit:
        DisplayEdit(message);
        break;
    case msg::kEditClosed:
        if (fEditWindow != nullptr)
            SaveCursorImage();
        break;
    case msg::kCloseWithEditAsked:
        AnswerCloseWithEdit(message->GetInt32(msg::kFieldIndex, 0));
        break;
    case msg::kTakeBackEdit:
        TakeBackBeforeSaving(message->GetInt32(msg::kFieldIndex, 0));
        break;
    case msg::kDocumentClosed:
        // The edit window goes with its document: what it held was asked about in the
        // document's question, or had not changed.
        if (fEditWindow != nullptr &&
            fEditWindow->OwningDoc() == message->GetInt32(msg::kFieldIndex, 0))
            EndEdit();
        DocApp::MessageReceived(message);
        break;
    case msg::kPaste: {
        int32 id = 0;
        if (message->FindInt32(msg::kFieldIndex, &id) == B_OK) {
            // Only this thread quits document windows, so the one found stays while it takes
            // the paste; one that has closed meanwhile is not found.
            if (TalsWindow* window = static_cast<TalsWindow*>(WindowAt(id)))
                window->PasteCursor(fCursorBuffer);
        }
        break;
    }
    default:
        DocApp::MessageReceived(message);
        break;
    }
}

bool TallisApp::QuitRequested()
{
    if (fEditWindow != nullptr) {
        BAlert* alert = new BAlert("", "Do you wish to save the current cursor", "Don't Save",
                                   "Save", nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
        if (alert->Go() == 1) {
            // A name that a rule refuses keeps the program running: the user asked for the
            // cursor to be kept, and it would go with the program.
            if (!SaveCursorImage())
                return false;
        } else if (fEditWindow->Lock()) {
            if (!fEditWindow->IsHidden())
                fEditWindow->Hide();
            fEditWindow->Unlock();
            fEditDeclined = true;
            // A cursor under test leaves the pointer with its window.
            SetCursor(B_HAND_CURSOR);
        }
    }
    return DocApp::QuitRequested();
}

void TallisApp::DisplayEdit(BMessage* message)
{
    int32 doc = -1;
    int32 item = -1;
    int64 serial = 0;
    const char* name = "";
    message->FindInt32(msg::kFieldIndex, &doc);
    message->FindInt32(msg::kFieldItem, &item);
    message->FindInt64(msg::kFieldSerial, &serial);
    message->FindString(msg::kFieldName, &name);

    if (fEditWindow == nullptr) {
        CursorEditWin* editor = new CursorEditWin();
        fEditDeclined = false;
        fEditWindow = editor;
        editor->Run();
        editor->OwningDoc(doc);
        editor->ListItem(item);
        editor->Name(name);
        // The name is what the user is most likely to type first: it takes the keys, selected,
        // so typing replaces the proposed name.
        if (editor->Lock()) {
            editor->EditView()->NameEntry()->MakeFocus(true);
            editor->EditView()->NameEntry()->SelectAll();
            editor->Unlock();
        }
        TalsWindow* window = static_cast<TalsWindow*>(WindowAt(doc));
        if (item != -1 && window != nullptr && window->Lock()) {
            // The cursor is found by its serial number, since the list may have changed
            // between the request and now; the planes are copied under the window's lock.
            const long index = serial != 0 ? window->IndexOf(uint64_t(serial)) : item;
            const BitRegion* image = index >= 0 ? window->Image(index) : nullptr;
            const BitRegion* mask = index >= 0 ? window->Mask(index) : nullptr;
            if (image != nullptr && mask != nullptr) {
                const BitRegion imageCopy(*image);
                const BitRegion maskCopy(*mask);
                window->Unlock();
                editor->ListItem(index);
                editor->EditedSerial(uint64_t(serial));
                editor->Image(imageCopy);
                editor->Mask(maskCopy);
            } else {
                window->Unlock();
                // The cursor went before its edit began: it is drawn as a new one.
                editor->ListItem(-1);
            }
        }
        editor->KeepAsUnchanged();
        if (window != nullptr)
            window->CursorEdited(true);
    }

    if (fEditWindow->Lock()) {
        // Shown again, a declined edit is the user's again.
        if (fEditWindow->IsHidden())
            fEditDeclined = false;
        fEditWindow->Pop();
        fEditWindow->Unlock();
    }

    const long owner = fEditWindow->OwningDoc();
    if (owner != doc) {
        if (DocWindow* window = WindowAt(owner)) {
            LibString title;
            if (window->Lock()) {
                title = window->Title();
                window->Unlock();
            }
            LibError("Document '%s' is currently editting a cursor.", title.String());
        }
    }
}

bool TallisApp::SaveCursorImage()
{
    CursorEditWin* editor = fEditWindow;
    TalsWindow* window = static_cast<TalsWindow*>(WindowAt(editor->OwningDoc()));
    // A document that has answered its close question is on its way out: it is as good as
    // closed, and the edit goes with it.
    if (window != nullptr && window->IsClosing())
        window = nullptr;
    if (window != nullptr) {
        // What the edit window holds is copied under its lock, before any document is locked.
        editor->Lock();
        LibString name(editor->Name());
        const BitRegion image(editor->Image());
        const BitRegion mask(editor->Mask());
        const uint64_t serial = editor->EditedSerial();
        editor->Unlock();

        name.StripSpaces(LibString::Leading);
        name.StripSpaces(LibString::Trailing);
        name.Replace(' ', '_');
        name.RemoveRepeatingChar('_');
        name.StripPunct();

        // Only this thread quits document windows, so the window stays while it is used here.
        bool refused = true;
        if (name.String() == nullptr || name.String()[0] == '\0') {
            LibError("Cursor name required.");
        } else if (name == "B_HAND_CURSOR" || name == "B_I_BEAM_CURSOR") {
            LibError("You may not name your cursor the same as a BeOS cursor.");
        } else if (window->Lock()) {
            // The edited cursor is the one with its serial number, wherever it is now; one
            // that has gone meanwhile comes back as a new cursor, so nothing drawn is lost.
            const long index = serial != 0 ? window->IndexOf(serial) : editor->ListItem();
            const bool duplicate = window->DuplicateName(name.String(), index);
            if (!duplicate) {
                if (index == -1)
                    window->AddItem(name.String(), image, mask);
                else
                    window->ModifyItem(index, name.String(), image, mask);
                refused = false;
            }
            window->Unlock();
            if (duplicate) {
                BAlert* alert = new BAlert("", "Cursor name already exists.  Please rename.", "OK",
                                           nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
                alert->Go();
            }
        }
        if (refused) {
            editor->MakeNameFocus();
            return false;
        }
    }

    EndEdit();
    return true;
}

void TallisApp::EndEdit()
{
    CursorEditWin* editor = fEditWindow;
    if (editor == nullptr)
        return;
    // Only this thread quits document windows, so the owner found stays while it is told.
    if (TalsWindow* owner = static_cast<TalsWindow*>(WindowAt(editor->OwningDoc())))
        owner->CursorEdited(false);
    if (editor->Lock())
        editor->Quit();
    fEditWindow = nullptr;
    fEditDeclined = false;
    SetCursor(B_HAND_CURSOR);
}

void TallisApp::AnswerCloseWithEdit(const long& id)
{
    TalsWindow* window = static_cast<TalsWindow*>(WindowAt(id));
    if (window == nullptr)
        return;
    // A new cursor is a change however it looks; an edited one counts when the user changed
    // it. An edit of another document, or none (it ended meanwhile), does not count.
    bool changed = false;
    if (fEditWindow != nullptr && fEditWindow->OwningDoc() == id && !fEditDeclined)
        changed = fEditWindow->ListItem() == -1 || fEditWindow->HasChanges();
    BMessage answer(msg::kCloseWithEdit);
    answer.AddBool(msg::kFieldChanged, changed);
    window->PostMessage(&answer);
}

void TallisApp::TakeBackBeforeSaving(const long& id)
{
    TalsWindow* window = static_cast<TalsWindow*>(WindowAt(id));
    if (window == nullptr)
        return;
    if (fEditWindow != nullptr && fEditWindow->OwningDoc() == id && !SaveCursorImage()) {
        // The refusal was told; the document stays open with its edit.
        CloseDeclined(id);
        return;
    }
    window->PostMessage(msg::kSaveAndClose);
}

DocWindow* TallisApp::NewWindow(bool show)
{
    const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    const float n = float(CountDocuments());
    BRect frame = LibRect(20 + 20 * n, 50 + 20 * n, 280, 200);
    if (screen.bottom < frame.bottom || screen.right < frame.right)
        frame = LibRect(100, 100, 280, 200);
    const long number = NextWindowNumber();
    char title[64];
    snprintf(title, sizeof(title), "Untitled %ld", number);
    TalsWindow* window = new TalsWindow(frame, title, number, *this);
    AddDocument(window);
    window->Run();
    if (window->Lock()) {
        if (!fCursorBuffer.IsEmpty())
            window->EnablePaste(true);
        if (show)
            window->Show();
        window->Unlock();
    }
    return window;
}
