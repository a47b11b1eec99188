// The program's window until documents arrive: one cursor plane, magnified, whose cells a click
// turns black or white, and which the pointer shows as it is drawn.
#pragma once

#include "kit/LibWindow.h"

class TrialWindow : public LibWindow
{
public:
    TrialWindow();

    bool QuitRequested() override;
};
