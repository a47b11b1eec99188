// The about box: the application's name and release date in a small window.
#pragma once

#include "kit/LibWindow.h"

class BApplication;

// While it exists the application only brings it forward; as it closes it tells the
// application ('ABTQ'), so that the next command makes a new one.
class LibAboutWindow : public LibWindow
{
public:
    LibAboutWindow(BApplication* application, const char* name, const char* releaseDate);
    ~LibAboutWindow() override;

    bool QuitRequested() override;

private:
    BApplication* fApplication;
};
