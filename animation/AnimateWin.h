// The animation dialog: a step and a button that starts and halts the preview of a document's
// cursors as the pointer. The dialog only asks; the document window owns the animation.
#pragma once

#include "kit/LibWindow.h"
#include "platform/app/BMessenger.h"

class ActionView;
class AnimateView;
class BLooper;

// Every command goes to the document window by message: 4000 (Cancel), 4001 with "run" and
// "cycle" (the main button), and 4002 with "resume" as the dialog gains or loses the front.
// The preview plays only while the dialog is the active window. The dialog floats above its
// document window, which stays clickable (that pauses the preview) without hiding it.
class AnimateWin : public LibWindow
{
public:
    explicit AnimateWin(BLooper* documentWindow);
    ~AnimateWin() override;

    // Escape presses "Cancel".
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    void WindowActivated(bool active) override;

    // The main button: a valid step starts, continues or halts the preview; an invalid one
    // leaves everything as it was, with the entry re-formatted and focused.
    void Affirm();

    AnimateView* Content() const { return fView; }
    // True while the main button reads "Animate".
    bool OffersAnimate() const { return fOffersAnimate; }

private:
    AnimateView* fView;
    ActionView* fActions;
    // Posts to the document window for as long as it exists, and to nothing after.
    BMessenger fDocument;
    bool fOffersAnimate;
};
