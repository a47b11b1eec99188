// The system information window: what the program runs on.
#pragma once

#include "kit/LibWindow.h"

class BApplication;

// As it closes it tells the application ('SYSQ'), so that the next command makes a new one.
class AboutSysWindow : public LibWindow
{
public:
    explicit AboutSysWindow(BApplication* application);
    ~AboutSysWindow() override;

    bool QuitRequested() override;

private:
    BApplication* fApplication;
};
