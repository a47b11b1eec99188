// A clickable web address, and handing addresses to the browser.
#include "about/WebLinkStringView.h"

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/app/BRoster.h"
#include "platform/interface/BWindow.h"
#include "platform/kernel/OS.h"

namespace {

// Follows a press on a link line and hands its address to the browser. MouseDown tracks the
// pointer until the button is up or the pointer has left the line, and calls WebLinkTo only if the
// pointer was last seen inside. WebLinkTo sends the address to a running browser or launches one,
// and WebLinkFailureText turns the report of a failure into words for the user.
const char kBrowserSignature[] = "application/x-vnd.Be-NPOS";
const rgb_color kLinkColor = {0, 0, 255, 255};
const rgb_color kPressedColor = {255, 0, 0, 255};
const rgb_color kFollowedColor = {255, 0, 255, 255};
// How long the press is left alone between two looks at the pointer.
const bigtime_t kTrackingPoll = 20000;

} // namespace

WebLinkStringView::WebLinkStringView(BRect frame, const char* name, const char* text,
                                     const char* link, unsigned long resizingMode,
                                     unsigned long flags)
    : BStringView(frame, name, text, uint32(resizingMode), uint32(flags)),
      fLink(link != nullptr ? link : "")
{
    SetHighColor(kLinkColor);
}

WebLinkStringView::~WebLinkStringView() {}

void WebLinkStringView::MouseDown(BPoint where)
{
    const BRect hit = Bounds();
    BWindow* window = Window();
    SetHighColor(kPressedColor);
    Invalidate();
    // The window's thread stays in the loop below until the press ends, so the red is drawn
    // now rather than when the window gets back to its messages.
    if (window != nullptr)
        window->UpdateIfNeeded();

    // Stays 0 when there is no current message or it has no "buttons" field. The loop is then
    // skipped, and a press inside the line counts as a click at once.
    int32 pressed = 0;
    if (window != nullptr && window->CurrentMessage() != nullptr)
        window->CurrentMessage()->FindInt32("buttons", &pressed);
    uint32 buttons = uint32(pressed);
    while (buttons != 0 && hit.Contains(where)) {
        snooze(kTrackingPoll);
        GetMouse(&where, &buttons, true);
    }

    // The last position seen decides. Leaving the line ends the loop for good, so coming back with
    // the button still held does not take up the press again.
    if (hit.Contains(where)) {
        SetHighColor(kFollowedColor);
        WebLinkTo(fLink.String());
    } else {
        SetHighColor(kLinkColor);
    }
    Invalidate();
}

void WebLinkTo(const char* address, const char* file)
{
    if (address == nullptr || address[0] == '\0')
        return;
    // The message has the form of a command line: the program's name comes first, the address is
    // its one argument, and argc counts both. A running browser and a launched one are given the
    // same message.
    BMessage message(B_ARGV_RECEIVED);
    message.AddString("argv", "NetPositive");
    message.AddString("argv", address);
    message.AddInt32("argc", 2);
    BMessenger browser(kBrowserSignature);
    if (browser.IsValid()) {
        browser.SendMessage(&message, nullptr, B_INFINITE_TIMEOUT);
        return;
    }
    BMessage report(kWebLinkFailed);
    if (file != nullptr)
        report.AddString("file", file);
    // The report goes along with the launch so that a browser that starts and fails later can
    // still be reported, after this function has returned.
    const status_t launched =
        be_roster->Launch(kBrowserSignature, &message, be_app_messenger, report);
    if (launched != B_OK) {
        // Only a launch that failed at once is reported from here. It carries "error" and no
        // "status", which is how WebLinkFailureText tells the two kinds of failure apart.
        report.AddString("address", address);
        report.AddInt32("error", launched);
        be_app_messenger.SendMessage(&report);
    }
}

LibString WebLinkFailureText(const BMessage* report)
{
    const char* address = "";
    const char* file = nullptr;
    int32 status = 0;
    int32 error = B_OK;
    report->FindString("address", &address);
    report->FindString("file", &file);
    LibString reason;
    if (report->FindInt32("status", &status) == B_OK) {
        // xdg-open's own statuses; any other is the browser's, or a signal's.
        if (status == 3)
            reason = "no web browser was found";
        else if (status == 4)
            reason = "the web browser could not show it";
        else
            reason.Formatted("xdg-open ended with status %d", int(status));
    } else if (report->FindInt32("error", &error) == B_OK && error == B_LAUNCH_FAILED) {
        reason = "xdg-open, which starts the web browser, could not be started";
    } else {
        reason = status_text(error);
    }
    LibString text;
    // The reasons written out above have no full stop of their own, because both texts here go on
    // after them or add one.
    if (file != nullptr)
        text.Formatted("Unable to show the help file: %s. The help file is '%s'.", reason.String(),
                       file);
    else
        text.Formatted("Unable to show '%s': %s.", address, reason.String());
    return text;
}
