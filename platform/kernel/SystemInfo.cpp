// Facts about the machine and the system, gathered from Linux's own files and calls.
#include "platform/kernel/SystemInfo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/kernel/SystemInfoText.h"

namespace {

// Files under /proc and /sys report a size of 0, so they are read until the end rather than by
// their size. The limit keeps a strange file from filling memory; cpuinfo of a large machine is
// well below it, and only its first processor is read anyway.
const size_t kMaxFileSize = 4 * 1024 * 1024;

bool ReadWholeFile(const char* path, std::string* text)
{
    text->clear();
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[16384];
    bool ok = true;
    while (text->size() < kMaxFileSize) {
        ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (count == 0)
            break;
        text->append(buffer, size_t(count));
    }
    close(fd);
    return ok;
}

void CopyText(char* target, size_t size, const std::string& text)
{
    std::string fitted = SystemInfoText::FitText(text, size);
    memcpy(target, fitted.c_str(), fitted.size() + 1);
}

int64 PhysicalPages()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return int64(pages) * pageSize / B_PAGE_SIZE;
    struct sysinfo facts;
    if (sysinfo(&facts) == 0)
        return int64(facts.totalram) * facts.mem_unit / B_PAGE_SIZE;
    return 0;
}

int64 UsedPages()
{
    std::string meminfo;
    if (ReadWholeFile("/proc/meminfo", &meminfo)) {
        int64 used = SystemInfoText::UsedMemory(meminfo);
        if (used >= 0)
            return used / B_PAGE_SIZE;
    }
    // Without MemAvailable, what is neither free nor a buffer is the nearest guess.
    struct sysinfo facts;
    if (sysinfo(&facts) != 0)
        return 0;
    return int64(facts.totalram - facts.freeram - facts.bufferram) * facts.mem_unit / B_PAGE_SIZE;
}

} // namespace

status_t get_system_info(system_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    memset(info, 0, sizeof(*info));

    long online = sysconf(_SC_NPROCESSORS_ONLN);
    info->cpu_count = online > 0 ? int32(online) : 1;

    struct utsname names;
    bool named = uname(&names) == 0;
    std::string machine = named ? names.machine : "";

    std::string cpuinfo;
    ReadWholeFile("/proc/cpuinfo", &cpuinfo);
    SystemInfoText::ReadCpuInfo(cpuinfo, machine, info);
    // cpufreq knows the highest clock, where cpuinfo shows the clock of the moment.
    std::string maxFrequency;
    if (ReadWholeFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", &maxFrequency)) {
        if (int64 clock = SystemInfoText::ClockFromCpuFreq(maxFrequency))
            info->cpu_clock_speed = clock;
    }
    info->bus_clock_speed = 0;

    info->max_pages = PhysicalPages();
    info->used_pages = UsedPages();

    CopyText(info->kernel_name, sizeof(info->kernel_name), named ? names.sysname : "Linux");
    std::string version;
    if (named)
        version = names.version;
    else
        ReadWholeFile("/proc/version", &version);
    std::string date, time;
    SystemInfoText::ReadKernelBuild(version, &date, &time);
    CopyText(info->kernel_build_date, sizeof(info->kernel_build_date), date);
    CopyText(info->kernel_build_time, sizeof(info->kernel_build_time), time);
    info->kernel_version = named ? SystemInfoText::KernelVersionCode(names.release) : 0;

    std::string compatible;
    ReadWholeFile("/proc/device-tree/compatible", &compatible);
    info->platform_type = SystemInfoText::PlatformType(machine, cpuinfo, compatible);
    return B_OK;
}

status_t get_os_version(char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return B_BAD_VALUE;
    buffer[0] = '\0';
    struct utsname names;
    if (uname(&names) != 0)
        return B_ERROR;

    // os-release(5): /etc/os-release wins; /usr/lib/os-release is the distribution's default.
    std::string osRelease;
    if (!ReadWholeFile("/etc/os-release", &osRelease))
        ReadWholeFile("/usr/lib/os-release", &osRelease);
    std::string name = SystemInfoText::OsReleaseName(osRelease);

    std::string text = std::string(names.sysname) + " " + names.release;
    if (!name.empty())
        text = name + ", " + text;
    CopyText(buffer, size, text);
    return B_OK;
}
