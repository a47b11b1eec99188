// What the system information window tells about the machine: its processors, memory, kernel
// and screen, gathered once; and the operating system's version text.
#pragma once

#include "foundation/LibString.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/kernel/SystemInfo.h"
#include "platform/support/BRect.h"

class LibSysInfo
{
public:
    // The facts of this machine and its main screen.
    LibSysInfo();
    // The facts of a machine that reported these: the system record, the screen's colour
    // space and its frame.
    LibSysInfo(const system_info& record, const color_space& space, const BRect& screenFrame);
    virtual ~LibSysInfo();

    // The screen's colour depth for people to read ("32 bit color"), "Unknown" for a colour
    // space that has no text. The text is a constant: it stays valid.
    const char* ScreenDepthStr() const;
    // Writes the facts to the standard error stream, in two lines.
    virtual void PrintToStream();

    int32 CpuCount() const { return fCpuCount; }
    const char* CpuType() const { return fCpuType.String(); }
    const char* Platform() const { return fPlatform.String(); }
    int32 ScreenWidth() const { return fScreenWidth; }
    int32 ScreenHeight() const { return fScreenHeight; }
    int32 CpuRevision() const { return fCpuRevision; }
    // In MHz, rounded half down.
    int32 CpuClock() const { return fCpuClock; }
    int32 BusClock() const { return fBusClock; }
    const char* KernelBuild() const { return fKernelBuild.String(); }
    // In whole megabytes.
    int32 Memory() const { return fMemory; }

private:
    void Collect(const system_info& record, const color_space& space, const BRect& screenFrame);

    color_space fColorSpace;
    int32 fCpuCount;
    LibString fCpuType;
    LibString fPlatform;
    int32 fScreenWidth;
    int32 fScreenHeight;
    int32 fCpuRevision;
    int32 fCpuClock;
    int32 fBusClock;
    LibString fKernelBuild;
    int32 fMemory;
};

// Sets version to the operating system's name and release (the distribution's name and the
// kernel's release); leaves it as it was when they cannot be read.
void LibGetOSVersion(LibString& version);
