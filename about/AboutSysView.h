// The content of the system information window: three framed groups of lines about the
// machine, its screen and its processors.
#pragma once

#include "platform/interface/BView.h"

class BBox;
class BStringView;
class LibSysInfo;

// The facts are read once, as the view is built. A line whose text is too wide for it is cut
// at a whole character and ends in an ellipsis.
class AboutSysView : public BView
{
public:
    // The facts of this machine.
    explicit AboutSysView(BRect frame);
    // The facts given: a null host name leaves its line empty.
    AboutSysView(BRect frame, const LibSysInfo& info, const char* hostName, const char* osVersion);
    ~AboutSysView() override;

    // The longest line the view composes, in bytes; a longer text is cut before it is fitted
    // to its line.
    static const int kLineLength = 49;

private:
    void Build(const LibSysInfo& info, const char* hostName, const char* osVersion);
    BBox* AddBox(const char* name, const char* label, BRect frame);
    BStringView* AddLine(BBox* box, const char* name, float top);
    void SetLine(BStringView* line, const char* format, ...) __attribute__((format(printf, 3, 4)));

    BBox* fMachineBox;
    BStringView* fHostName;
    BStringView* fPlatform;
    BStringView* fKernelBuilt;
    BStringView* fOSVersion;
    BBox* fMonitorBox;
    BStringView* fColor;
    BStringView* fSize;
    BBox* fCpuBox;
    BStringView* fQuantity;
    BStringView* fType;
    BStringView* fRevision;
    BStringView* fClock;
};
