// A modal message window with an icon, a text and up to three buttons, whose Go() waits for the
// user to choose a button and says which.
#pragma once

#include <memory>
#include <string>

#include "platform/interface/BWindow.h"

class AlertView;
class BButton;
class BInvoker;

enum alert_type
{
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

// How wide the buttons are: at least the usual width (or their label's, when wider), all as
// wide as the widest label, or each as wide as its own label.
enum button_width
{
    B_WIDTH_AS_USUAL = 0,
    B_WIDTH_FROM_WIDEST,
    B_WIDTH_FROM_LABEL,
};

// Even spacing keeps the buttons together at the right; offset spacing sets the first one apart
// at the left (a "Don't save" beside "Cancel" and "Save").
enum button_spacing
{
    B_EVEN_SPACING = 0,
    B_OFFSET_SPACING,
};

// The window is application-modal: while it is shown the application's other windows take no
// input. It is centred across the main screen, a third of the way down, and as tall as its text
// needs; the text is wrapped at word boundaries (explicit line breaks are kept).
//
// The buttons sit in a row at the bottom right, button 0 leftmost, in views named "button0",
// "button1" and "button2"; the last one is the default button (Enter) and has the focus at the
// start, Tab moves among them and the space bar presses the focused one. The icon and the text
// are drawn by a view named "alert_view" that covers the window.
//
// Go() shows the alert; the alert quits itself once a button is chosen. Nothing of the alert
// waits for another window's lock, so Go() may be called from a window's thread that keeps its
// window locked, from the application's thread, or from any other thread.
class BAlert : public BWindow
{
public:
    BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
           const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    BAlert(const char* title, const char* text, const char* button0, const char* button1,
           const char* button2, button_width width, button_spacing spacing,
           alert_type type = B_INFO_ALERT);
    // A Go() still waiting when the alert goes without a choice (the application quits) returns
    // -1.
    ~BAlert() override;

    // The key (a character, or B_ESCAPE and the like) presses the button with that index; letters
    // match in either case. Zero removes the shortcut. The button that Escape presses is also
    // the answer of the window's close box, which does nothing otherwise.
    void SetShortcut(int32 index, char key);
    char Shortcut(int32 index) const;

    // Shows the alert and blocks the calling thread until a button is chosen, then returns its
    // index (0 for the leftmost). The alert is gone when Go returns.
    int32 Go();
    // Shows the alert and returns B_OK at once; the choice sends a copy of the invoker's message
    // with the int32 "which" (the index) to its target. The alert takes the invoker (null: the
    // choice sends nothing).
    status_t Go(BInvoker* invoker);

    BButton* ButtonAt(int32 index) const;
    int32 CountButtons() const { return fButtonCount; }
    alert_type AlertType() const { return fType; }
    // The alert's message, as given.
    const char* Text() const { return fText.c_str(); }

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

private:
    struct Plan;
    struct Waiter;

    // The window is made at the size its plan worked out, since an alert cannot be resized.
    BAlert(const Plan& plan, const char* title);
    // Ends the alert with the button's index as its answer.
    void Choose(int32 index);

    alert_type fType;
    std::string fText;
    int32 fButtonCount;
    BButton* fButtons[3];
    char fShortcuts[3];
    AlertView* fView;
    std::unique_ptr<BInvoker> fInvoker;
    // Shared with the thread waiting in Go(), which outlives the alert.
    std::shared_ptr<Waiter> fWaiter;
    bool fChosen;
};
