// Gathering the machine's facts for the system information window.
#include "about/LibSysInfo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/interface/BScreen.h"

namespace {

// Turns the raw system record and the screen's colour space and frame into numbers and texts ready
// to show. Both LibSysInfo constructors pass their input to Collect, which looks up names in the
// tables, converts units and stores the results; the getters, ScreenDepthStr and PrintToStream
// then work from those stored values without asking the system again. LibGetOSVersion stands apart
// and reads the version text on each call.
struct NamedCode
{
    uint32 code;
    const char* name;
};

// Searched from the top by code, so the order matters only if two entries share a code, where the
// first wins. A code not listed shows as "Unknown".
const NamedCode kProcessors[] = {
    {B_CPU_PPC_601, "601"},
    {B_CPU_PPC_603, "603"},
    {B_CPU_PPC_603E, "603e"},
    {B_CPU_PPC_604, "604"},
    {B_CPU_PPC_604E, "604e"},
    {B_CPU_686, "686"},
    {B_CPU_AMD_29K, "AMD 29K"},
    {B_CPU_X86, "x86"},
    {B_CPU_MC6502, "MC6502"},
    {B_CPU_Z80, "Z80"},
    {B_CPU_ALPHA, "Alpha"},
    {B_CPU_MIPS, "Mips"},
    {B_CPU_HPPA, "Hppa"},
    {B_CPU_M68K, "M68K"},
    {B_CPU_ARM, "Arm"},
    {B_CPU_SH, "SH"},
    {B_CPU_SPARC, "Sparc"},
    {B_CPU_INTEL_X86, "Intel x86"},
    {B_CPU_INTEL_PENTIUM, "Intel Pentium"},
    {B_CPU_INTEL_PENTIUM75, "Intel Pentium 75"},
    {B_CPU_INTEL_PENTIUM_486_OVERDRIVE, "Intel Pentium 486"},
    {B_CPU_INTEL_PENTIUM_MMX, "Intel Pentium MMX"},
    {B_CPU_INTEL_PENTIUM75_486_OVERDRIVE, "Intel Pentium 75-486"},
    {B_CPU_INTEL_PENTIUM_PRO, "Intel Pentium Pro"},
    {B_CPU_INTEL_PENTIUM_II, "Intel Pentium II"},
    {B_CPU_INTEL_PENTIUM_II_MODEL_5, "Intel Pentium II m5"},
    {B_CPU_AMD_X86, "AMD x86"},
    {B_CPU_AMD_K5_MODEL0, "AMD K5 m0"},
    {B_CPU_AMD_K5_MODEL1, "AMD K5 m1"},
    {B_CPU_AMD_K5_MODEL2, "AMD K5 m2"},
    {B_CPU_AMD_K5_MODEL3, "AMD K5 m3"},
    {B_CPU_AMD_K6_MODEL6, "AMD K6 m6"},
    {B_CPU_AMD_K6_MODEL7, "AMD K6 m7"},
    {B_CPU_AMD_K6_MODEL8, "AMD K6 m8"},
    {B_CPU_AMD_K6_MODEL9, "AMD K6 m9"},
    {B_CPU_CYRIX_X86, "Cyrix x86"},
    {B_CPU_CYRIX_GXM, "Cyrix GXm"},
    {B_CPU_CYRIX_6X86MX, "Cyrix 6 x86MX"},
};

// The position in this list is the platform code itself, so an entry added or removed before the
// end renames all those after it.
const char* const kPlatforms[] = {
    "BeBox",          "Mac",    "AT Clone", "Eniac",  "Apple II", "Cray", "Lisa", "TI 994A",
    "Timex Sinclair", "Orac 1", "Hal",      "BeSM 6", "MK 61",
};

const char kUnknown[] = "Unknown";

const char* ProcessorName(uint32 code)
{
    for (const NamedCode& processor : kProcessors) {
        if (processor.code == code)
            return processor.name;
    }
    return kUnknown;
}

const char* PlatformName(uint32 code)
{
    // The code is unsigned, so one upper bound is enough: with 13 names, 12 gives the last and 13
    // gives "Unknown".
    return code < sizeof(kPlatforms) / sizeof(kPlatforms[0]) ? kPlatforms[code] : kUnknown;
}

// Hz in whole MHz: the fraction raises the number only when it is more than a half.
int32 Megahertz(int64 hertz)
{
    if (hertz <= 0)
        return 0;
    // For 2400500000 Hz the remainder is exactly 500000 and the result stays 2400; one hertz more
    // gives 2401.
    int64 whole = hertz / 1000000;
    if (hertz % 1000000 > 500000)
        whole++;
    // The limit is tested in 64 bits, before the narrowing that would otherwise change the value.
    return whole > INT32_MAX ? INT32_MAX : int32(whole);
}

// A screen edge of so many pixels, from the frame's inclusive coordinates.
int32 Pixels(float from, float to)
{
    // A frame from 0 to 1023 covers 1024 pixels, because both end coordinates are counted.
    return int32(std::ceil(to - from)) + 1;
}

} // namespace

LibSysInfo::LibSysInfo()
    : fColorSpace(B_NO_COLOR_SPACE), fCpuCount(0), fScreenWidth(0), fScreenHeight(0),
      fCpuRevision(0), fCpuClock(0), fBusClock(0), fMemory(0)
{
    BScreen screen(B_MAIN_SCREEN_ID);
    system_info record;
    // When the call fails the record's content can't be relied on; zeros make the counts and
    // clocks 0 and the kernel build "Unknown".
    if (get_system_info(&record) != B_OK)
        memset(&record, 0, sizeof(record));
    Collect(record, screen.ColorSpace(), screen.Frame());
}

LibSysInfo::LibSysInfo(const system_info& record, const color_space& space,
                       const BRect& screenFrame)
    : fColorSpace(B_NO_COLOR_SPACE), fCpuCount(0), fScreenWidth(0), fScreenHeight(0),
      fCpuRevision(0), fCpuClock(0), fBusClock(0), fMemory(0)
{
    Collect(record, space, screenFrame);
}

LibSysInfo::~LibSysInfo() {}

// The one place where facts are set, shared by both constructors, so a given record is treated
// exactly like the one read from this machine.
void LibSysInfo::Collect(const system_info& record, const color_space& space,
                         const BRect& screenFrame)
{
    fColorSpace = space;
    fScreenWidth = Pixels(screenFrame.left, screenFrame.right);
    fScreenHeight = Pixels(screenFrame.top, screenFrame.bottom);
    fCpuCount = record.cpu_count;
    fCpuRevision = record.cpu_revision;
    fCpuType = ProcessorName(record.cpu_type);
    fPlatform = PlatformName(record.platform_type);
    fCpuClock = Megahertz(record.cpu_clock_speed);
    fBusClock = Megahertz(record.bus_clock_speed);

    // Linux often tells only the day its kernel was built, or neither day nor time; what it
    // does not tell is left out rather than shown as an empty part.
    char date[sizeof(record.kernel_build_date) + 1];
    char time[sizeof(record.kernel_build_time) + 1];
    // The precision stops the read at the field's size, so a field filled to its last byte without
    // a terminator is not overrun. The extra byte in the local array holds the terminator snprintf
    // adds.
    snprintf(date, sizeof(date), "%.*s", int(sizeof(record.kernel_build_date)),
             record.kernel_build_date);
    snprintf(time, sizeof(time), "%.*s", int(sizeof(record.kernel_build_time)),
             record.kernel_build_time);
    // The comma appears only when both parts are there; a single part stands alone.
    if (date[0] != '\0' && time[0] != '\0')
        fKernelBuild.Formatted("%s, %s", date, time);
    else if (date[0] != '\0' || time[0] != '\0')
        fKernelBuild = date[0] != '\0' ? date : time;
    else
        fKernelBuild = kUnknown;

    // Pages of 4096 bytes: 256 to the megabyte.
    const int64 megabytes = record.max_pages > 0 ? record.max_pages / 256 : 0;
    // 131072 pages give 512. The division drops a started megabyte, and a count beyond int32 is
    // held at its maximum.
    fMemory = megabytes > INT32_MAX ? INT32_MAX : int32(megabytes);
}

const char* LibSysInfo::ScreenDepthStr() const
{
    // Each case returns a string literal, so callers may keep the pointer even after this object
    // is gone.
    switch (fColorSpace) {
    case B_NO_COLOR_SPACE:
        return "No color";
    case B_GRAY1:
        return "1 bit gray";
    case B_GRAY8:
        return "8 bit gray";
    case B_RGB24:
        return "24 bit color";
    case B_CMAP8:
        return "8 bit color";
    case B_RGB16:
        return "16 bit color";
    case B_RGB32:
        return "32 bit color";
    case B_RGB15:
        return "15 bit color";
    default:
        return kUnknown;
    }
}

void LibSysInfo::PrintToStream()
{
    LibString first;
    // The order is platform, processor count and type, processor and bus clock, then memory, as in
    // "Mac (2-604@200/50MHz) 128MB RAM".
    first.Formatted("%s (%d-%s@%d/%dMHz) %dMB RAM", fPlatform.String(), int(fCpuCount),
                    fCpuType.String(), int(fCpuClock), int(fBusClock), int(fMemory));
    // A null text must not reach %s, so an empty line is written in its place.
    fprintf(stderr, "%s\n", first.String() != nullptr ? first.String() : "");
    fprintf(stderr, "%s, %dx%d\n", ScreenDepthStr(), int(fScreenWidth), int(fScreenHeight));
}

void LibGetOSVersion(LibString& version)
{
    char text[256] = "";
    // The caller's text is replaced only by a successful, non-empty answer, so whatever it held
    // before serves as the fallback.
    if (get_os_version(text, sizeof(text)) == B_OK && text[0] != '\0')
        version = text;
}
