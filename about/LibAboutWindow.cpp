// The about box.
#include "about/LibAboutWindow.h"

#include <string>

#include "about/LibAboutView.h"
#include "foundation/LibFiles.h"
#include "foundation/LibString.h"
#include "platform/app/BLooper.h"
#include "protocol/DocMessages.h"

namespace {

// The window has its title from the start: other threads may read the titles of the windows
// listed, and this one is listed as soon as it is made.
std::string AboutTitle(const char* appName)
{
    return std::string("About ") + (appName != nullptr ? appName : "");
}

} // namespace

LibAboutWindow::LibAboutWindow(BLooper* target, const char* appName, const char* releaseDate)
    : LibWindow(LibRect(100, 50, 330, 175), AboutTitle(appName).c_str(), B_TITLED_WINDOW_LOOK,
                B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
                B_CURRENT_WORKSPACE),
      fAboutView(nullptr), fTarget(target)
{
    if (appName == nullptr)
        appName = "";
    if (releaseDate == nullptr)
        releaseDate = "";
    LibString text;

    Lock();
    fAboutView = new LibAboutView(Bounds().OffsetToCopy(0, 0));
    AddChild(fAboutView);
    fAboutView->AppName(appName);
    // Read from the executable each time, so a version stamped since shows.
    const LibString version = LibGetAppVersion(nullptr);
    fAboutView->Version(text.Formatted("Version: %s", version.String()));
    fAboutView->Release(text.Formatted("%s: %s", "Released", releaseDate));
    ResizeTo(fAboutView->WidestString() + 20, 175);
    Unlock();
}

LibAboutWindow::~LibAboutWindow() {}

bool LibAboutWindow::QuitRequested()
{
    if (fTarget != nullptr)
        fTarget->PostMessage(msg::kAboutClosed);
    return true;
}
