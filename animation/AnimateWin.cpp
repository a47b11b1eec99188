// The animation dialog: its layout, the main button and the activation that pauses and
// continues the preview.
#include "animation/AnimateWin.h"

#include "animation/AnimateView.h"
#include "kit/ActionView.h"
#include "kit/LibEditReal.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/InterfaceDefs.h"
#include "protocol/CursorMessages.h"

AnimateWin::AnimateWin(BLooper* documentWindow)
    : LibWindow(BRect(0, 0, 150, 80), "Animate", B_TITLED_WINDOW_LOOK,
                B_FLOATING_SUBSET_WINDOW_FEEL,
                B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
                B_CURRENT_WORKSPACE),
      fView(nullptr), fActions(nullptr), fDocument(nullptr, documentWindow), fOffersAnimate(true)
{
    Lock();
    // The dialog floats above its document: a click on the document (the way to pause the
    // preview) must not hide it.
    if (BWindow* document = dynamic_cast<BWindow*>(documentWindow))
        AddToSubset(document);
    fView = new AnimateView(BRect(0, 0, 150, 35));
    AddChild(fView);
    fActions = new ActionView(BRect(0, 35, 150, 80), "action", 2, 60, B_HORIZONTAL);
    AddChild(fActions);
    fActions->CreateButton(0, "cancel", "Cancel", msg::kAnimateCancel);
    fActions->CreateButton(1, "ok", "Animate", msg::kAnimateToggle);
    fActions->MakeDefault();
    // The step is what a user comes to change: typing replaces it at once.
    fView->Step()->MakeFocus(true);
    fView->Step()->SelectAll();
    Unlock();
}

AnimateWin::~AnimateWin() {}

void AnimateWin::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_KEY_DOWN) {
        const char* bytes = "";
        message->FindString("bytes", &bytes);
        const int32 modifiers = message->GetInt32("modifiers", 0);
        // Escape is the dialog's Cancel, wherever the focus is (the step entry would only
        // swallow it); the button is pressed, so its command takes the one way Cancel takes.
        if (bytes[0] == B_ESCAPE && bytes[1] == '\0' &&
            (modifiers & (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
            BButton* cancel = dynamic_cast<BButton*>(FindView("cancel"));
            if (cancel != nullptr && cancel->IsEnabled())
                cancel->Invoke();
            return;
        }
    }
    LibWindow::DispatchMessage(message, handler);
}

void AnimateWin::MessageReceived(BMessage* message)
{
    Lock();
    switch (message->what) {
    case msg::kAnimateCancel:
        fDocument.SendMessage(msg::kAnimateCancel);
        break;
    case msg::kAnimateToggle:
        Affirm();
        break;
    default:
        LibWindow::MessageReceived(message);
        break;
    }
    Unlock();
}

void AnimateWin::Affirm()
{
    Lock();
    LibEditReal* step = fView->Step();
    if (step->Validate()) {
        BMessage toggle(msg::kAnimateToggle);
        toggle.AddBool(msg::kFieldRun, fOffersAnimate);
        toggle.AddFloat(msg::kFieldCycle, float(step->Value()));
        fDocument.SendMessage(&toggle);
        fOffersAnimate = !fOffersAnimate;
        fActions->SetLabel("ok", fOffersAnimate ? "Animate" : "Halt");
    } else {
        step->MakeFocus(true);
    }
    Unlock();
}

void AnimateWin::WindowActivated(bool active)
{
    Lock();
    BMessage activated(msg::kAnimateActivated);
    activated.AddBool(msg::kFieldResume, active && !fOffersAnimate);
    fDocument.SendMessage(&activated);
    Unlock();
    LibWindow::WindowActivated(active);
}
