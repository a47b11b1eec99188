// The about box: the program's name, version and release date, the maker with its web address
// (a link to follow), the rights notice and the support address.
#pragma once

#include "kit/LibWindow.h"

class BLooper;
class LibAboutView;

// The box is as wide as its widest measured line and a margin. As it closes it tells the
// target ('ABTQ'), so that the next command makes a new one.
class LibAboutWindow : public LibWindow
{
public:
    LibAboutWindow(BLooper* target, const char* appName, const char* releaseDate);
    ~LibAboutWindow() override;

    bool QuitRequested() override;

private:
    LibAboutView* fAboutView;
    BLooper* fTarget;
};
