// The about box.
#include "about/LibAboutWindow.h"

#include <string>

#include "platform/app/BApplication.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "platform/interface/ControlLook.h"

LibAboutWindow::LibAboutWindow(BApplication* application, const char* name, const char* releaseDate)
    : LibWindow(BRect(0, 0, 239, 79), (std::string("About ") + name).c_str(), B_TITLED_WINDOW_LOOK,
                B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
      fApplication(application)
{
    BView* panel = new BView(Bounds(), "about", B_FOLLOW_ALL, B_WILL_DRAW);
    panel->SetViewColor(control_look::kPanel);
    AddChild(panel);
    panel->AddChild(new BStringView(BRect(20, 20, 220, 36), "name", name));
    panel->AddChild(new BStringView(BRect(20, 44, 220, 60), "date", releaseDate));
    SetPosition(Center, nullptr);
}

LibAboutWindow::~LibAboutWindow() {}

bool LibAboutWindow::QuitRequested()
{
    if (fApplication != nullptr)
        fApplication->PostMessage('ABTQ');
    return true;
}
