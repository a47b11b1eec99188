// The lines of the system information window.
#include "about/AboutSysView.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "about/LibSysInfo.h"
#include "colors/ColorConstants.h"
#include "foundation/LibString.h"
#include "kit/LibWindow.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BStringView.h"

namespace {

// Builds the three framed groups of the view and fills their lines with text. Both constructors
// end in Build, one with facts it gathers itself, the other with facts handed to it. Build makes
// each box before the lines inside it, and all the lines before the first text is set. The text of
// each line goes through SetLine, which formats it, limits it in bytes and then has FitToLine
// limit it by its drawn width.
const char kEllipsis[] = "\xE2\x80\xA6";

// The length of the longest start of the text that is at most limit bytes and does not end
// inside a UTF-8 character.
size_t WholeCharacters(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // text[length] is the first byte left out. If it is a continuation byte (10xxxxxx), the cut
    // would split a character, so it moves back to that character's first byte. With "a" and the
    // three-byte ellipsis and a limit of 3, it steps from 3 to 1 and keeps just the "a".
    size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
        length--;
    return length;
}

// The text as it fits the line: whole, or the longest start of whole characters that leaves
// room for the ellipsis after it.
std::string FitToLine(const BStringView* line, const std::string& text)
{
    // The width of a BRect is right minus left while both edges are drawn, so a line from 0 to 189
    // has room for 190.
    const float room = line->Bounds().Width() + 1;
    if (line->StringWidth(text.c_str()) <= room)
        return text;
    size_t length = text.size();
    while (length > 0) {
        // Asking for one byte less each time drops at least one whole character per round, so the
        // loop ends. Its last round tries the ellipsis alone, and if even that is too wide the
        // line gets no text.
        length = WholeCharacters(text, length - 1);
        const std::string cut = text.substr(0, length) + kEllipsis;
        if (line->StringWidth(cut.c_str()) <= room)
            return cut;
    }
    return std::string();
}

} // namespace

AboutSysView::AboutSysView(BRect frame)
    : BView(frame, "AbtSysView", B_FOLLOW_ALL, B_WILL_DRAW), fMachineBox(nullptr),
      fHostName(nullptr), fPlatform(nullptr), fKernelBuilt(nullptr), fOSVersion(nullptr),
      fMonitorBox(nullptr), fColor(nullptr), fSize(nullptr), fCpuBox(nullptr), fQuantity(nullptr),
      fType(nullptr), fRevision(nullptr), fClock(nullptr)
{
    const LibSysInfo info;
    char hostName[1024];
    const bool named = gethostname(hostName, sizeof(hostName)) == 0;
    // A name that filled the buffer may lack its end.
    hostName[sizeof(hostName) - 1] = '\0';
    LibString version("");
    LibGetOSVersion(version);
    // The result of the call is tested first, because after a failure the buffer may hold
    // anything. A failed or empty name is passed on as null.
    Build(info, named && hostName[0] != '\0' ? hostName : nullptr, version.String());
}

AboutSysView::AboutSysView(BRect frame, const LibSysInfo& info, const char* hostName,
                           const char* osVersion)
    : BView(frame, "AbtSysView", B_FOLLOW_ALL, B_WILL_DRAW), fMachineBox(nullptr),
      fHostName(nullptr), fPlatform(nullptr), fKernelBuilt(nullptr), fOSVersion(nullptr),
      fMonitorBox(nullptr), fColor(nullptr), fSize(nullptr), fCpuBox(nullptr), fQuantity(nullptr),
      fType(nullptr), fRevision(nullptr), fClock(nullptr)
{
    Build(info, hostName, osVersion);
}

AboutSysView::~AboutSysView() {}

void AboutSysView::Build(const LibSysInfo& info, const char* hostName, const char* osVersion)
{
    // Set before any child is made: AddBox and AddLine copy this colour into what they create and
    // would otherwise copy the earlier one.
    SetViewColor(lib_nearest_system_color(grey_color));

    // The boxes are stacked 5 apart: 5 + 95 is 100 and the next starts at 105, 105 + 55 is 160 and
    // the last starts at 165. The lines sit 20 apart in their box's own coordinates, so another
    // line means a taller box and moving the boxes below it.
    fMachineBox = AddBox("machine", "Machine", LibRect(5, 5, 210, 95));
    fHostName = AddLine(fMachineBox, "hostname", 15);
    fPlatform = AddLine(fMachineBox, "platform", 35);
    fKernelBuilt = AddLine(fMachineBox, "kernel_built", 55);
    fOSVersion = AddLine(fMachineBox, "kernel_version", 75);

    fMonitorBox = AddBox("monitor", "Monitor", LibRect(5, 105, 210, 55));
    fColor = AddLine(fMonitorBox, "color_bits", 15);
    fSize = AddLine(fMonitorBox, "screen_size", 35);

    fCpuBox = AddBox("cpu", "CPU", LibRect(5, 165, 210, 95));
    fQuantity = AddLine(fCpuBox, "nbr_cpu", 15);
    fType = AddLine(fCpuBox, "cpu_type", 35);
    fRevision = AddLine(fCpuBox, "cpu_revision", 55);
    fClock = AddLine(fCpuBox, "cpu_clock_speed", 75);

    if (hostName != nullptr)
        SetLine(fHostName, "%s : %s", "Host Name", hostName);
    SetLine(fColor, "%s : %s", "Color", info.ScreenDepthStr());
    SetLine(fSize, "%s : %d x %d", "Size", int(info.ScreenWidth()), int(info.ScreenHeight()));
    SetLine(fQuantity, "%s : %d", "Quantity", int(info.CpuCount()));
    SetLine(fType, "%s : %s", "Type", info.CpuType());
    SetLine(fPlatform, "%s : %s", "Platform", info.Platform());
    SetLine(fRevision, "%s : %d", "Revision", int(info.CpuRevision()));
    SetLine(fClock, "%s : %d MHz", "Clock Speed", int(info.CpuClock()));
    SetLine(fKernelBuilt, "%s : %s", "OS Built", info.KernelBuild());
    // A null pointer must not reach %s, so without a version the line shows its label alone.
    SetLine(fOSVersion, "%s : %s", "OS Version", osVersion != nullptr ? osVersion : "");
}

BBox* AboutSysView::AddBox(const char* name, const char* label, BRect frame)
{
    BBox* box = new BBox(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    box->SetLabel(label);
    box->SetViewColor(ViewColor());
    box->SetLowColor(ViewColor());
    AddChild(box);
    return box;
}

BStringView* AboutSysView::AddLine(BBox* box, const char* name, float top)
{
    BStringView* line =
        new BStringView(LibRect(5, top, 190, 15), name, nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP);
    line->SetViewColor(ViewColor());
    box->AddChild(line);
    return line;
}

void AboutSysView::SetLine(BStringView* line, const char* format, ...)
{
    // Formatted whole first, so that the cut below knows where the characters end.
    char whole[2048];
    va_list arguments;
    va_start(arguments, format);
    // The return value is the length the whole text would have had, or negative on an error, when
    // the buffer is not to be read. A text too long for the buffer is cut but still terminated.
    const int length = vsnprintf(whole, sizeof(whole), format, arguments);
    va_end(arguments);
    std::string text = length > 0 ? whole : "";
    // The label counts towards the limit: "Host Name : " takes 12 of the 49 bytes, which leaves 37
    // for the name.
    text.resize(WholeCharacters(text, kLineLength));
    line->SetText(FitToLine(line, text).c_str());
}
