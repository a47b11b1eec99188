// Reading the texts in which Linux and the distribution describe themselves into system facts.
#include "platform/kernel/SystemInfoText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The value of the first "key : value" line with exactly that key. Processors are listed one
// block after another, so the first match is the first processor's; keys are compared whole
// because "model" and "model name" are different facts.
bool FindField(const std::string& cpuinfo, const char* key, std::string* value)
{
    size_t lineStart = 0;
    while (lineStart < cpuinfo.size()) {
        size_t lineEnd = cpuinfo.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = cpuinfo.size();
        std::string line = cpuinfo.substr(lineStart, lineEnd - lineStart);
        size_t colon = line.find(':');
        if (colon != std::string::npos && Trim(line.substr(0, colon)) == key) {
            *value = Trim(line.substr(colon + 1));
            return true;
        }
        lineStart = lineEnd + 1;
    }
    return false;
}

// The number at the start of a field, in the given base; fallback when the field is missing or
// does not start with a number ("stepping : unknown").
int64 IntegerField(const std::string& cpuinfo, const char* key, int base, int64 fallback)
{
    std::string value;
    if (!FindField(cpuinfo, key, &value))
        return fallback;
    const char* start = value.c_str();
    char* end = nullptr;
    long long number = strtoll(start, &end, base);
    return end == start ? fallback : int64(number);
}

// A clock written in MHz as a decimal fraction ("2445.412", "1000.000000MHz"), in Hz.
int64 MegahertzField(const std::string& cpuinfo, const char* key)
{
    std::string value;
    if (!FindField(cpuinfo, key, &value))
        return 0;
    const char* start = value.c_str();
    char* end = nullptr;
    double megahertz = strtod(start, &end);
    if (end == start || !(megahertz > 0) || megahertz > 1e9)
        return 0;
    return int64(llround(megahertz * 1e6));
}

bool IsX86(const std::string& machine)
{
    return machine == "x86_64" || machine == "amd64" || machine == "i386" || machine == "i486" ||
           machine == "i586" || machine == "i686" || machine == "x86";
}

// The few family and model pairs with a code of their own are named by it; every other
// processor of a maker that has a code is that maker's x86, which is still a true name.
uint32 X86Type(const std::string& vendor, int64 family, int64 model)
{
    if (vendor == "GenuineIntel") {
        if (family == 5 && model >= 1 && model <= 4)
            return B_CPU_INTEL_X86 + 0x50 + uint32(model);
        // Family 6 models 1, 3 and 5 are the Pentium Pro and the first two Pentium II cores.
        // Family 5 model 9 would read as an overdrive part, but it is an embedded core that
        // has nothing to do with one.
        if (family == 6 && (model == 1 || model == 3 || model == 5))
            return B_CPU_INTEL_X86 + 0x60 + uint32(model);
        return B_CPU_INTEL_X86;
    }
    if (vendor == "AuthenticAMD") {
        if (family == 5 && ((model >= 0 && model <= 3) || (model >= 6 && model <= 9)))
            return B_CPU_AMD_X86 + 0x50 + uint32(model);
        return B_CPU_AMD_X86;
    }
    if (vendor == "CyrixInstead") {
        if (family == 5 && model == 4)
            return B_CPU_CYRIX_GXM;
        if (family == 6 && model == 0)
            return B_CPU_CYRIX_6X86MX;
        return B_CPU_CYRIX_X86;
    }
    // Other makers (VIA, Zhaoxin, Hygon, ...) have no code; a sixth-family part is still of
    // the 686 generation.
    return family == 6 ? B_CPU_686 : B_CPU_X86;
}

uint32 PowerPCType(const std::string& cpuinfo)
{
    std::string cpu;
    if (!FindField(cpuinfo, "cpu", &cpu))
        return B_CPU_UNKNOWN;
    // The name runs up to the first comma or space ("7447A, altivec supported").
    std::string name = cpu.substr(0, cpu.find_first_of(", "));
    if (name == "601")
        return B_CPU_PPC_601;
    if (name == "603")
        return B_CPU_PPC_603;
    if (name == "603e" || name == "603ev")
        return B_CPU_PPC_603E;
    if (name == "604")
        return B_CPU_PPC_604;
    if (name == "604e" || name == "604ev" || name == "604r")
        return B_CPU_PPC_604E;
    return B_CPU_UNKNOWN;
}

uint32 ArchitectureType(const std::string& machine, const std::string& cpuinfo)
{
    if (StartsWith(machine, "aarch64") || StartsWith(machine, "arm"))
        return B_CPU_ARM;
    if (StartsWith(machine, "ppc") || StartsWith(machine, "powerpc"))
        return PowerPCType(cpuinfo);
    if (StartsWith(machine, "alpha"))
        return B_CPU_ALPHA;
    if (StartsWith(machine, "mips"))
        return B_CPU_MIPS;
    if (StartsWith(machine, "parisc"))
        return B_CPU_HPPA;
    if (StartsWith(machine, "m68k"))
        return B_CPU_M68K;
    if (StartsWith(machine, "sh"))
        return B_CPU_SH;
    if (StartsWith(machine, "sparc"))
        return B_CPU_SPARC;
    return B_CPU_UNKNOWN;
}

int32 ArchitectureRevision(const std::string& cpuinfo)
{
    // ARM's per-processor field; the "Revision" that 32-bit ARM lists after the processors is
    // the board's, so it is not read.
    int64 revision = IntegerField(cpuinfo, "CPU revision", 0, -1);
    if (revision >= 0)
        return int32(revision);
    // PowerPC: "revision : 2.1 (pvr 8003 0201)"; the low half of the version register is the
    // processor's revision.
    std::string value;
    if (FindField(cpuinfo, "revision", &value)) {
        size_t pvr = value.find("pvr ");
        if (pvr != std::string::npos) {
            std::string words = value.substr(pvr + 4);
            size_t space = words.find(' ');
            if (space != std::string::npos)
                return int32(strtol(words.c_str() + space + 1, nullptr, 16) & 0xffff);
        }
    }
    return int32(IntegerField(cpuinfo, "cpu revision", 0, 0));
}

int64 ArchitectureClock(const std::string& cpuinfo)
{
    if (int64 clock = MegahertzField(cpuinfo, "cpu MHz"))
        return clock;
    if (int64 clock = MegahertzField(cpuinfo, "clock"))
        return clock;
    int64 alpha = IntegerField(cpuinfo, "cycle frequency [Hz]", 10, 0);
    if (alpha > 0)
        return alpha;
    int64 sparc = IntegerField(cpuinfo, "Cpu0ClkTck", 16, 0);
    return sparc > 0 ? sparc : 0;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '(' || c == ')' || c == ',') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

int MonthIndex(const std::string& word)
{
    for (int i = 0; i < 12; i++) {
        if (word == kMonths[i])
            return i;
    }
    return -1;
}

bool IsDay(const std::string& word, int* day)
{
    if (!AllDigits(word) || word.size() > 2)
        return false;
    *day = atoi(word.c_str());
    return *day >= 1 && *day <= 31;
}

bool IsYear(const std::string& word, int* year)
{
    if (!AllDigits(word) || word.size() != 4)
        return false;
    *year = atoi(word.c_str());
    return *year >= 1970;
}

std::string DateText(int month, int day, int year)
{
    return std::string(kMonths[month]) + " " + std::to_string(day) + " " + std::to_string(year);
}

// "2024-02-01".
bool ReadIsoDate(const std::string& word, std::string* date)
{
    if (word.size() != 10 || word[4] != '-' || word[7] != '-')
        return false;
    std::string year = word.substr(0, 4);
    std::string month = word.substr(5, 2);
    std::string day = word.substr(8, 2);
    if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day))
        return false;
    int monthNumber = atoi(month.c_str());
    int dayNumber = atoi(day.c_str());
    int yearNumber = atoi(year.c_str());
    if (monthNumber < 1 || monthNumber > 12 || dayNumber < 1 || dayNumber > 31 || yearNumber < 1970)
        return false;
    *date = DateText(monthNumber - 1, dayNumber, yearNumber);
    return true;
}

// "Jan 29 ... 2024" (date's own shape, with the time and zone between) or "31 Jan 2024".
bool ReadNamedDate(const std::vector<std::string>& words, size_t at, std::string* date)
{
    int month = MonthIndex(words[at]);
    if (month < 0)
        return false;
    int day = 0;
    size_t yearFrom = at + 1;
    if (at + 1 < words.size() && IsDay(words[at + 1], &day))
        yearFrom = at + 2;
    else if (!(at > 0 && IsDay(words[at - 1], &day)))
        return false;
    // The year follows the month within the time and the zone.
    for (size_t i = yearFrom; i < words.size() && i <= yearFrom + 3; i++) {
        int year = 0;
        if (IsYear(words[i], &year)) {
            *date = DateText(month, day, year);
            return true;
        }
    }
    return false;
}

// "10:00:00", hours of one or two digits.
bool IsTime(const std::string& word)
{
    size_t first = word.find(':');
    if (first == std::string::npos || first < 1 || first > 2)
        return false;
    if (word.size() != first + 6 || word[first + 3] != ':')
        return false;
    return AllDigits(word.substr(0, first)) && AllDigits(word.substr(first + 1, 2)) &&
           AllDigits(word.substr(first + 4, 2));
}

// One value of an os-release line, unquoted as the shell would: double quotes keep everything
// but a backslash before $ " \ or `, single quotes keep everything, and outside quotes a
// backslash keeps the next character and a blank ends the value.
std::string ShellValue(const std::string& text)
{
    std::string value;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            for (i++; i < text.size() && text[i] != '"'; i++) {
                if (text[i] == '\\' && i + 1 < text.size() && strchr("$\"\\`", text[i + 1]))
                    i++;
                value += text[i];
            }
            i++;
        } else if (c == '\'') {
            for (i++; i < text.size() && text[i] != '\''; i++)
                value += text[i];
            i++;
        } else if (c == '\\' && i + 1 < text.size()) {
            value += text[i + 1];
            i += 2;
        } else if (c == ' ' || c == '\t') {
            break;
        } else {
            value += c;
            i++;
        }
    }
    return value;
}

} // namespace

namespace SystemInfoText {

void ReadCpuInfo(const std::string& cpuinfo, const std::string& machine, system_info* info)
{
    std::string vendor;
    if (IsX86(machine)) {
        FindField(cpuinfo, "vendor_id", &vendor);
        int64 family = IntegerField(cpuinfo, "cpu family", 10, -1);
        int64 model = IntegerField(cpuinfo, "model", 10, -1);
        info->cpu_type = cpuinfo.empty() ? uint32(B_CPU_UNKNOWN) : X86Type(vendor, family, model);
        info->cpu_revision = int32(IntegerField(cpuinfo, "stepping", 10, 0));
    } else {
        info->cpu_type = ArchitectureType(machine, cpuinfo);
        info->cpu_revision = ArchitectureRevision(cpuinfo);
    }
    info->cpu_clock_speed = ArchitectureClock(cpuinfo);
}

int64 ClockFromCpuFreq(const std::string& text)
{
    std::string value = Trim(text);
    if (!AllDigits(value) || value.size() > 12)
        return 0;
    return int64(strtoll(value.c_str(), nullptr, 10)) * 1000;
}

uint32 PlatformType(const std::string& machine, const std::string& cpuinfo,
                    const std::string& compatible)
{
    // Apple's machines say so: PowerPC Macs in cpuinfo, Apple's ARM machines in the device
    // tree, whose first entry names the board ("apple,j293").
    if (StartsWith(compatible, "apple,"))
        return B_MAC_PLATFORM;
    std::string field;
    if ((FindField(cpuinfo, "machine", &field) || FindField(cpuinfo, "platform", &field)) &&
        (field.find("PowerMac") != std::string::npos ||
         field.find("PowerBook") != std::string::npos))
        return B_MAC_PLATFORM;
    // A PC of today still descends from the AT and keeps its ways.
    if (IsX86(machine))
        return B_AT_CLONE_PLATFORM;
    return B_UNKNOWN_PLATFORM;
}

void ReadKernelBuild(const std::string& version, std::string* date, std::string* time)
{
    date->clear();
    time->clear();
    std::vector<std::string> words = Words(version);
    for (size_t i = 0; i < words.size(); i++) {
        if (time->empty() && IsTime(words[i]))
            *time = words[i].size() == 7 ? "0" + words[i] : words[i];
        if (date->empty() && !ReadNamedDate(words, i, date))
            ReadIsoDate(words[i], date);
    }
}

int64 KernelVersionCode(const std::string& release)
{
    int64 parts[3] = {0, 0, 0};
    const char* cursor = release.c_str();
    for (int i = 0; i < 3; i++) {
        if (*cursor < '0' || *cursor > '9') {
            if (i == 0)
                return 0;
            break;
        }
        char* end = nullptr;
        parts[i] = strtoll(cursor, &end, 10);
        cursor = end;
        if (*cursor != '.')
            break;
        cursor++;
    }
    // Each part is held to what its place can carry, as Linux's own code holds the patch level.
    const int64 major = parts[0] > 0xffff ? 0xffff : parts[0];
    const int64 minor = parts[1] > 255 ? 255 : parts[1];
    const int64 patch = parts[2] > 255 ? 255 : parts[2];
    return (major << 16) | (minor << 8) | patch;
}

std::string OsReleaseName(const std::string& osRelease)
{
    std::string prettyName, name, versionText;
    size_t lineStart = 0;
    while (lineStart < osRelease.size()) {
        size_t lineEnd = osRelease.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = osRelease.size();
        std::string line = Trim(osRelease.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        std::string value = ShellValue(line.substr(equals + 1));
        if (key == "PRETTY_NAME")
            prettyName = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION")
            versionText = value;
    }
    if (!prettyName.empty())
        return prettyName;
    if (!name.empty() && !versionText.empty())
        return name + " " + versionText;
    return name;
}

int64 UsedMemory(const std::string& meminfo)
{
    int64 total = IntegerField(meminfo, "MemTotal", 10, -1);
    int64 available = IntegerField(meminfo, "MemAvailable", 10, -1);
    if (total < 0 || available < 0 || available > total)
        return -1;
    // /proc/meminfo counts in kB, which are KiB.
    return (total - available) * 1024;
}

std::string FitText(const std::string& text, size_t size)
{
    if (size == 0)
        return std::string();
    if (text.size() < size)
        return text;
    // Back off to the first byte of the character that does not fit.
    size_t length = size - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
        length--;
    return text.substr(0, length);
}

} // namespace SystemInfoText
