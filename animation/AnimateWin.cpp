// The animation dialog: its layout, the main button and the activation that pauses and
// continues the preview.
#include "animation/AnimateWin.h"

#include "animation/AnimateView.h"
#include "kit/ActionView.h"
#include "kit/LibEditReal.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"

// Turns button clicks and changes of activation into messages to the document window, without
// waiting for an answer. The state they share is fOffersAnimate: Affirm sends it as "run" and then
// flips it with the label, and WindowActivated reads it to tell whether a preview is under way.
AnimateWin::AnimateWin(BLooper* documentWindow)
    : LibWindow(BRect(0, 0, 150, 80), "Animate", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
                B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
                B_CURRENT_WORKSPACE),
      fView(nullptr), fActions(nullptr), fDocument(nullptr, documentWindow), fOffersAnimate(true)
{
    Lock();
    fView = new AnimateView(BRect(0, 0, 150, 35));
    AddChild(fView);
    fActions = new ActionView(BRect(0, 35, 150, 80), "action", 2, 60, B_HORIZONTAL);
    AddChild(fActions);
    fActions->CreateButton(0, "cancel", "Cancel", kCancel);
    fActions->CreateButton(1, "ok", "Animate", kToggle);
    fActions->MakeDefault();
    // The step is what a user comes to change: typing replaces it at once.
    fView->Step()->MakeFocus(true);
    fView->Step()->SelectAll();
    Unlock();
}

AnimateWin::~AnimateWin() {}

void AnimateWin::MessageReceived(BMessage* message)
{
    Lock();
    switch (message->what) {
    case kCancel:
        fDocument.SendMessage(uint32(kCancel));
        break;
    case kToggle:
        // Affirm locks the window again inside this lock, which works because a looper's lock
        // nests within one thread.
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
        BMessage toggle(kToggle);
        // Read before the flip below: the first valid click sends true and leaves "Halt" showing,
        // the next sends false and brings "Animate" back.
        toggle.AddBool("run", fOffersAnimate);
        toggle.AddFloat("cycle", float(step->Value()));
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
    BMessage activated(kActivated);
    // True only when the dialog gains the front while the button reads "Halt", so a halted preview
    // is not resumed by activation.
    activated.AddBool("resume", active && !fOffersAnimate);
    fDocument.SendMessage(&activated);
    Unlock();
    LibWindow::WindowActivated(active);
}
