// A line of text that opens a web address when it is clicked, and the call that hands an
// address to the web browser.
#pragma once

#include "foundation/LibString.h"
#include "platform/interface/BStringView.h"

class BMessage;

// Blue until pressed, red while the button is held on it, magenta once followed; a press that
// is let go off the line opens nothing and turns it blue again.
class WebLinkStringView : public BStringView
{
public:
    WebLinkStringView(BRect frame, const char* name, const char* text, const char* link,
                      unsigned long resizingMode, unsigned long flags);
    ~WebLinkStringView() override;

    // Follows the press in the window's own thread until the button is released or the
    // pointer leaves the line.
    void MouseDown(BPoint where) override;

    const char* Link() const { return fLink.String(); }

private:
    LibString fLink;
};

// What the application is sent when an address could not be shown: the string "address"; the
// int32 "status" that the desktop's opener ended with, or the status_t "error" of a launch that
// never started; and the string "file" when the address shows a file of the program's own.
enum : uint32
{
    kWebLinkFailed = 'WLNF',
};

// Asks the web browser to show the address: the running one gets it, or one is started with
// it. When neither can be done, or the browser started fails, the application is sent
// kWebLinkFailed, so that the user is told from the application's thread (the failure may be
// learned long after this returns, by a thread that must not show an alert). file, when given,
// is the path of what the address shows, which the user is then told to open by hand.
void WebLinkTo(const char* address, const char* file = nullptr);

// The text that tells the user that the report's address could not be shown, and why.
LibString WebLinkFailureText(const BMessage* report);
