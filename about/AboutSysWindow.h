// The system information window: what the program runs on.
#pragma once

#include "kit/LibWindow.h"

class AboutSysView;
class BLooper;

// As it closes it tells the target ('SYSQ'), so that the next command makes a new one with
// fresh facts.
class AboutSysWindow : public LibWindow
{
public:
    explicit AboutSysWindow(BLooper* target);
    ~AboutSysWindow() override;

    bool QuitRequested() override;

private:
    BLooper* fTarget;
    AboutSysView* fView;
};
