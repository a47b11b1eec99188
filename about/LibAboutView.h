// The content of the about box: the program's name, version and release, the maker, its web
// address, the rights notice and the support address, each on a line of its own.
#pragma once

#include "platform/interface/BView.h"

class BStringView;

class LibAboutView : public BView
{
public:
    explicit LibAboutView(BRect frame);
    ~LibAboutView() override;

    void AppName(const char* text);
    void Version(const char* text);
    void Release(const char* text);

    // The widest of the name, version, release and maker lines, each in its own font; the
    // box is made this wide (and a margin). The other lines are not measured.
    float WidestString() const;

private:
    BStringView* fAppName;
    BStringView* fVersion;
    BStringView* fRelease;
    BStringView* fCompany;
};
