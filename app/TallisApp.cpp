// The cursor application.
#include "app/TallisApp.h"

#include <cstdio>

#include "document/TalsWindow.h"
#include "foundation/LibFiles.h"
#include "kit/LibWindow.h"
#include "platform/interface/BScreen.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BMimeType.h"

#include "TallisConfig.h"

TallisApp::TallisApp()
    : DocApp(TALLIS_APP_SIGNATURE, TALLIS_APP_NAME, TALLIS_RELEASE_DATE), fEditWindow(nullptr)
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
    case kCopyBuffer:
        fCursorBuffer = *message;
        for (DocWindow* window : Documents()) {
            if (window->Lock()) {
                static_cast<TalsWindow*>(window)->EnablePaste(true);
                window->Unlock();
            }
        }
        break;
    case kPaste:
    case kEditRequest:
    case kEditClosed:
        break;
    default:
        DocApp::MessageReceived(message);
        break;
    }
}

bool TallisApp::QuitRequested()
{
    return DocApp::QuitRequested();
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
    TalsWindow* window = new TalsWindow(frame, title, number);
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
