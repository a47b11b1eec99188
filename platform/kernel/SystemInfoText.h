// Reading the texts in which Linux and the distribution describe themselves into system facts.
#pragma once

#include <string>

#include "platform/kernel/SystemInfo.h"

// Every function works on texts given to it and touches no file, so each shape of text that a
// machine may show can be tried on any machine.
namespace SystemInfoText {

// Fills cpu_type, cpu_revision and cpu_clock_speed from the text of /proc/cpuinfo, read the way
// the machine's architecture writes it (machine is uname's, such as "x86_64" or "aarch64").
// Only the first processor's facts count. What the text lacks is left 0 or B_CPU_UNKNOWN.
void ReadCpuInfo(const std::string& cpuinfo, const std::string& machine, system_info* info);

// The highest clock of a processor in Hz from the text of cpufreq's cpuinfo_max_freq (kHz);
// 0 when the text holds no number.
int64 ClockFromCpuFreq(const std::string& text);

// The machine's platform_types code. compatible is the device tree's list of what the board
// is compatible with (NUL-separated, empty on machines without one).
uint32 PlatformType(const std::string& machine, const std::string& cpuinfo,
                    const std::string& compatible);

// Finds when the kernel was built in uname's version text (or /proc/version), in either of the
// shapes "... Debian 6.1.76-1 (2024-02-01)" and "... Mon Jan 29 10:00:00 UTC 2024" (or the
// mail-style "Wed, 31 Jan 2024 20:59:15 +0000"). The date comes out as "Feb 1 2024", the time
// as "10:00:00"; each is empty when the text does not hold it.
void ReadKernelBuild(const std::string& version, std::string* date, std::string* time);

// The release of the kernel ("6.1.0-18-amd64") as (major << 16) | (minor << 8) | min(patch, 255);
// 0 when it does not start with a number.
int64 KernelVersionCode(const std::string& release);

// The name that an os-release text gives the distribution: PRETTY_NAME, or else NAME followed
// by VERSION; empty when it names none. Values are unquoted and unescaped as the shell would.
std::string OsReleaseName(const std::string& osRelease);

// The bytes of memory in use according to the text of /proc/meminfo (all but MemAvailable);
// -1 when the text does not say.
int64 UsedMemory(const std::string& meminfo);

// The longest start of the text that fits a buffer of size bytes with its terminating zero,
// never ending inside a UTF-8 character.
std::string FitText(const std::string& text, size_t size);

} // namespace SystemInfoText
