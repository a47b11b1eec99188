// The interface scale: which setting decides, and what a valid value of each is.
#include "platform/support/InterfaceScale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A whole number of at least 1, with nothing around it but blanks; 0 for anything else.
long whole_scale(const char* text)
{
    if (text == nullptr)
        return 0;
    while (*text == ' ' || *text == '\t')
        text++;
    // strtol would take a sign itself, so this test is what refuses "+2" and "-1", as well as an
    // empty text.
    if (*text < '0' || *text > '9')
        return 0;
    // strtol reports an overflow through errno but never clears it, so an older error would spoil
    // a good value.
    errno = 0;
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    while (*end == ' ' || *end == '\t')
        end++;
    if (errno != 0 || *end != '\0' || value < 1)
        return 0;
    return value;
}

void warn(std::string* warnings, const std::string& line)
{
    if (warnings != nullptr)
        *warnings += line + "\n";
}

} // namespace

int32 scale_for_dpi(double dpi)
{
    // Written as a negation so that NaN also gives 1.
    if (!(dpi > 0) || dpi < 144)
        return 1;
    if (dpi < 240)
        return 2;
    if (dpi < 336)
        return 3;
    return 4;
}

bool settings_decide_scale(const InterfaceScaleSources& sources)
{
    // These tests must match those in choose_interface_scale, or the dots per inch could be
    // skipped and then needed.
    const long program = whole_scale(sources.programScale);
    return (program >= 1 && program <= kMaxInterfaceScale) ||
           whole_scale(sources.desktopScale) >= 1;
}

int32 choose_interface_scale(const InterfaceScaleSources& sources, std::string* warnings)
{
    if (sources.programScale != nullptr) {
        const long value = whole_scale(sources.programScale);
        // A program setting of 5 is refused and the next source is asked, whereas a desktop
        // setting of 5 is lowered to 4 below.
        if (value >= 1 && value <= kMaxInterfaceScale)
            return int32(value);
        warn(warnings, std::string("the interface scale \"") + sources.programScale +
                           "\" is not a whole number from 1 to " +
                           std::to_string(kMaxInterfaceScale) + ", and is ignored");
    }
    if (sources.desktopScale != nullptr) {
        const long value = whole_scale(sources.desktopScale);
        // The minimum is taken as a long, before narrowing, so a huge value cannot wrap.
        if (value >= 1)
            return int32(std::min<long>(value, kMaxInterfaceScale));
        warn(warnings, std::string("GDK_SCALE \"") + sources.desktopScale +
                           "\" is not a whole number of at least 1, and is ignored");
    }
    // The negative value only causes the warning; scale_for_dpi then turns it into 1.
    if (sources.resourceDpi < 0)
        warn(warnings, "the X resources' Xft.dpi is not a positive number, and is ignored");
    return scale_for_dpi(sources.resourceDpi);
}

double xft_dpi_in_resources(const char* resources)
{
    if (resources == nullptr)
        return 0;
    static const char kName[] = "Xft.dpi";
    double dpi = 0;
    // The database holds one resource a line; the last line that names Xft.dpi wins, as it
    // does for Xlib's own reading.
    for (const char* line = resources; *line != '\0';) {
        const char* end = strchr(line, '\n');
        const size_t length = end != nullptr ? size_t(end - line) : strlen(line);
        // The copy ends the text at this line. strtod skips line breaks as blanks, so an empty
        // value would otherwise be read from the next line.
        const std::string text(line, length);
        size_t at = text.find_first_not_of(" \t");
        if (at != std::string::npos && text.compare(at, sizeof(kName) - 1, kName) == 0) {
            at = text.find_first_not_of(" \t", at + sizeof(kName) - 1);
            // The colon must follow the name, blanks aside, so a longer name that merely begins
            // with Xft.dpi is passed over.
            if (at != std::string::npos && text[at] == ':') {
                const std::string value = text.substr(at + 1);
                char* stop = nullptr;
                errno = 0;
                const double read = strtod(value.c_str(), &stop);
                while (stop != nullptr && (*stop == ' ' || *stop == '\t' || *stop == '\r'))
                    stop++;
                // When strtod finds no number it leaves stop at the start, so an empty value fails
                // here, and "96x" fails on what remains.
                const bool whole = stop != nullptr && stop != value.c_str() && *stop == '\0';
                // A bad value replaces an earlier good one: 96 followed by a line with "big" gives
                // -1, not 96.
                dpi = whole && errno == 0 && std::isfinite(read) && read > 0 ? read : -1;
            }
        }
        if (end == nullptr)
            break;
        line = end + 1;
    }
    return dpi;
}
