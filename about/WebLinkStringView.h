// A line of text that opens a web address when it is clicked, and the call that hands an
// address to the web browser.
#pragma once

#include "foundation/LibString.h"
#include "platform/interface/BStringView.h"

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

// Asks the web browser to show the address: the running one gets it, or one is started with
// it. Nothing is reported when neither can be done.
void WebLinkTo(const char* address);
