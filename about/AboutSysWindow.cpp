// The system information window.
#include "about/AboutSysWindow.h"

#include "platform/app/BApplication.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "platform/interface/ControlLook.h"
#include "platform/kernel/SystemInfo.h"

AboutSysWindow::AboutSysWindow(BApplication* application)
    : LibWindow(BRect(0, 0, 279, 59), "System", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
                B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
      fApplication(application)
{
    BView* panel = new BView(Bounds(), "system", B_FOLLOW_ALL, B_WILL_DRAW);
    panel->SetViewColor(control_look::kPanel);
    AddChild(panel);
    char version[256] = "";
    get_os_version(version, sizeof(version));
    panel->AddChild(new BStringView(BRect(20, 20, 260, 36), "os", version));
    SetPosition(Center, nullptr);
}

AboutSysWindow::~AboutSysWindow() {}

bool AboutSysWindow::QuitRequested()
{
    if (fApplication != nullptr)
        fApplication->PostMessage('SYSQ');
    return true;
}
