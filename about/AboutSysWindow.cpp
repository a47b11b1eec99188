// The system information window.
#include "about/AboutSysWindow.h"

#include "about/AboutSysView.h"
#include "platform/app/BLooper.h"
#include "protocol/DocMessages.h"

// Makes the window around an AboutSysView of the window's size, placed at its origin and added
// under the window's lock. When asked to quit, it posts kSystemClosed to the target, if there is
// one, and agrees.
AboutSysWindow::AboutSysWindow(BLooper* target)
    : LibWindow(LibFitInScreen(LibRect(100, 50, 220, 265)), "About BeOS System",
                B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
                B_CURRENT_WORKSPACE),
      fTarget(target), fView(nullptr)
{
    Lock();
    fView = new AboutSysView(Frame().OffsetToCopy(0, 0));
    AddChild(fView);
    Unlock();
}

AboutSysWindow::~AboutSysWindow() {}

bool AboutSysWindow::QuitRequested()
{
    if (fTarget != nullptr)
        fTarget->PostMessage(msg::kSystemClosed);
    return true;
}
