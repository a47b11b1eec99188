// The content of the animation dialog: the step entry, framed and labelled "Cycle".
#pragma once

#include "platform/interface/BView.h"

class LibEditReal;

class AnimateView : public BView
{
public:
    // The shortest and longest step, in seconds, and the one a new dialog offers.
    static constexpr double kMinimumStep = 0.05;
    static constexpr double kMaximumStep = 2.0;
    static constexpr double kFirstStep = 0.1;

    explicit AnimateView(BRect frame);
    ~AnimateView() override;

    LibEditReal* Step() const { return fStep; }

private:
    LibEditReal* fStep;
};
