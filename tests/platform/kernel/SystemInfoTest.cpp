// The system facts: reading the kernel's and the distribution's texts, and the live calls.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/SystemInfo.h"
#include "platform/kernel/SystemInfoText.h"

namespace {

// Fixed samples of system text go through the SystemInfoText parsers, and the results are compared
// with tables of expected values, so these checks do not depend on the machine they run on. The
// tables mix ordinary input with missing, malformed and oversized values to pin down what each
// parser falls back to. The last two tests call the live system functions, where just broad bounds
// and the agreement between two calls can be checked. Each table row is named in a trace, so a
// failure shows which input caused it.
const char kIntelCpuInfo[] = "processor\t: 0\n"
                             "vendor_id\t: GenuineIntel\n"
                             "cpu family\t: 6\n"
                             "model\t\t: 158\n"
                             "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
                             "stepping\t: 10\n"
                             "cpu MHz\t\t: 3192.612\n"
                             "\n"
                             "processor\t: 1\n"
                             "vendor_id\t: GenuineIntel\n"
                             "cpu family\t: 6\n"
                             "model\t\t: 158\n"
                             "stepping\t: 10\n"
                             "cpu MHz\t\t: 800.000\n";

// An older part that does have a code of its own: family 5 with model 2 gives
// B_CPU_INTEL_PENTIUM75.
const char kPentiumCpuInfo[] = "processor\t: 0\n"
                               "vendor_id\t: GenuineIntel\n"
                               "cpu family\t: 5\n"
                               "model\t\t: 2\n"
                               "model name\t: Pentium 75 - 200\n"
                               "stepping\t: 12\n"
                               "cpu MHz\t\t: 133.000\n";

// Family 5 model 9 would read as an overdrive part, which this embedded core is not.
const char kQuarkCpuInfo[] = "vendor_id\t: GenuineIntel\n"
                             "cpu family\t: 5\n"
                             "model\t\t: 9\n"
                             "stepping\t: 0\n"
                             "cpu MHz\t\t: 399.076\n";

// Family 25 has no code of its own, so the vendor decides and the result is the general
// B_CPU_AMD_X86.
const char kAmdCpuInfo[] = "processor\t: 0\n"
                           "vendor_id\t: AuthenticAMD\n"
                           "cpu family\t: 25\n"
                           "model\t\t: 1\n"
                           "model name\t: AMD EPYC\n"
                           "stepping\t: 1\n"
                           "microcode\t: 0x1000065\n"
                           "cpu MHz\t\t: 2445.412\n";

const char kK6CpuInfo[] = "vendor_id\t: AuthenticAMD\n"
                          "cpu family\t: 5\n"
                          "model\t\t: 8\n"
                          "model name\t: AMD-K6(tm) 3D processor\n"
                          "stepping\t: 12\n"
                          "cpu MHz\t\t: 332.600\n";

// A vendor that is neither Intel nor AMD; the sample, with family 6 on an i686 machine, gives
// B_CPU_686.
const char kViaCpuInfo[] = "vendor_id\t: CentaurHauls\n"
                           "cpu family\t: 6\n"
                           "model\t\t: 15\n"
                           "stepping\t: 3\n"
                           "cpu MHz\t\t: 1600.000\n";

// There is no clock here, and BogoMIPS must not be taken for one, so 0 is expected. The revision
// is the 3 of "CPU revision", not the board's "Revision" further down.
const char kArmCpuInfo[] = "processor\t: 0\n"
                           "BogoMIPS\t: 108.00\n"
                           "Features\t: fp asimd evtstrm crc32 cpuid\n"
                           "CPU implementer\t: 0x41\n"
                           "CPU architecture: 8\n"
                           "CPU variant\t: 0x0\n"
                           "CPU part\t: 0xd08\n"
                           "CPU revision\t: 3\n"
                           "\n"
                           "Hardware\t: BCM2835\n"
                           "Revision\t: c03111\n";

// The clock carries its unit in the value, and the revision expected is the second pvr number,
// 0x0201, rather than the 2.1 before it.
const char kPowerMacCpuInfo[] = "processor\t: 0\n"
                                "cpu\t\t: 604e\n"
                                "clock\t\t: 200.000000MHz\n"
                                "revision\t: 2.1 (pvr 0009 0201)\n"
                                "\n"
                                "machine\t\t: PowerMac9500\n";

struct CpuCase
{
    const char* name;
    const char* cpuinfo;
    const char* machine;
    uint32 type;
    int32 revision;
    // In hertz, with 0 when the text gives no clock.
    int64 clock;
};

// With several processors the first one counts: the Intel sample gives 3192.612 MHz, or 3192612000
// Hz, and not the 800.000 of its second processor. Empty text on x86_64 leaves the type unknown,
// while on aarch64 the machine name alone is enough for B_CPU_ARM.
const CpuCase kCpuCases[] = {
    // A processor of today has no code of its own: its maker's x86 is the true name.
    {"intel", kIntelCpuInfo, "x86_64", B_CPU_INTEL_X86, 10, 3192612000},
    {"pentium", kPentiumCpuInfo, "i586", B_CPU_INTEL_PENTIUM75, 12, 133000000},
    {"quark", kQuarkCpuInfo, "i586", B_CPU_INTEL_X86, 0, 399076000},
    {"amd", kAmdCpuInfo, "x86_64", B_CPU_AMD_X86, 1, 2445412000},
    {"k6", kK6CpuInfo, "i586", B_CPU_AMD_K6_MODEL8, 12, 332600000},
    {"via", kViaCpuInfo, "i686", B_CPU_686, 3, 1600000000},
    {"arm", kArmCpuInfo, "aarch64", B_CPU_ARM, 3, 0},
    {"powermac", kPowerMacCpuInfo, "ppc", B_CPU_PPC_604E, 0x0201, 200000000},
    {"empty x86", "", "x86_64", B_CPU_UNKNOWN, 0, 0},
    {"empty arm", "", "aarch64", B_CPU_ARM, 0, 0},
    {"other architecture", "processor\t: 0\nhart\t\t: 0\nisa\t\t: rv64imafdc\n", "riscv64",
     B_CPU_UNKNOWN, 0, 0},
};

TEST(SystemInfoTest, CpuInfoGivesTypeRevisionAndClock)
{
    for (const CpuCase& row : kCpuCases) {
        SCOPED_TRACE(row.name);
        system_info info;
        // Filled with a pattern so that a field the parser forgets to set cannot pass for the
        // expected 0.
        memset(&info, 0x5a, sizeof(info));
        SystemInfoText::ReadCpuInfo(row.cpuinfo, row.machine, &info);
        EXPECT_EQ(info.cpu_type, row.type);
        EXPECT_EQ(info.cpu_revision, row.revision);
        EXPECT_EQ(info.cpu_clock_speed, row.clock);
    }
}

struct CpuFreqCase
{
    const char* text;
    int64 hertz;
};

TEST(SystemInfoTest, CpuFreqIsReadInKilohertz)
{
    // 4600000 kHz becomes 4600000000 Hz, beyond 32 bits, with or without a line end. Text that is
    // empty, negative or not a number gives 0.
    const CpuFreqCase cases[] = {
        {"4600000\n", 4600000000}, {"800000", 800000000}, {"", 0}, {"n/a\n", 0}, {"-5\n", 0}};
    for (const CpuFreqCase& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SystemInfoText::ClockFromCpuFreq(row.text), row.hertz);
    }
}

struct PlatformCase
{
    const char* name;
    const char* machine;
    const char* cpuinfo;
    // A list of names, each ended by a null, so it needs a std::string with a length; a C string
    // would lose everything after the first name.
    std::string compatible;
    uint32 platform;
};

TEST(SystemInfoTest, PlatformIsTheNearestTrueName)
{
    // Two cases share the ARM cpuinfo and the machine name, so the compatible list alone tells the
    // Apple machine from the other board.
    const PlatformCase cases[] = {
        {"pc", "x86_64", kIntelCpuInfo, "", B_AT_CLONE_PLATFORM},
        {"old pc", "i586", kPentiumCpuInfo, "", B_AT_CLONE_PLATFORM},
        {"power mac", "ppc", kPowerMacCpuInfo, "", B_MAC_PLATFORM},
        {"apple arm", "aarch64", kArmCpuInfo, std::string("apple,j293\0apple,t8103\0", 24),
         B_MAC_PLATFORM},
        {"raspberry pi", "aarch64", kArmCpuInfo,
         std::string("raspberrypi,4-model-b\0brcm,bcm2711\0", 36), B_UNKNOWN_PLATFORM},
        {"riscv", "riscv64", "", "", B_UNKNOWN_PLATFORM},
    };
    for (const PlatformCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SystemInfoText::PlatformType(row.machine, row.cpuinfo, row.compatible),
                  row.platform);
    }
    EXPECT_GT(uint32(B_UNKNOWN_PLATFORM), uint32(B_MK_61_PLATFORM));
}

struct BuildCase
{
    const char* version;
    const char* date;
    const char* time;
};

TEST(SystemInfoTest, KernelBuildDateAndTimeInEitherShape)
{
    // The date is either ISO in brackets, where 2024-02-01 becomes "Feb 1 2024" without a time, or
    // the form of date(1), with the day before or after the month. Times are kept as written,
    // whatever the zone: 13:30:08 CET stays 13:30:08. Month 13, day 99 and the time 25:00 are
    // refused, leaving both results empty.
    const BuildCase cases[] = {
        {"#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)", "Feb 1 2024", ""},
        {"#1 SMP PREEMPT_DYNAMIC Mon Jan 29 10:00:00 UTC 2024", "Jan 29 2024", "10:00:00"},
        // date(1) pads a one-digit day with a space.
        {"#1 SMP PREEMPT_DYNAMIC Thu Feb  1 03:42:35 UTC 2024", "Feb 1 2024", "03:42:35"},
        {"#101-Ubuntu SMP Tue Nov 14 13:30:08 CET 2023", "Nov 14 2023", "13:30:08"},
        {"#1 SMP PREEMPT_DYNAMIC Wed, 31 Jan 2024 20:59:15 +0000", "Jan 31 2024", "20:59:15"},
        {"Linux version 6.1.0-18-amd64 (debian-kernel@lists.debian.org) (gcc-12 (Debian "
         "12.2.0-14) 12.2.0, GNU ld (GNU Binutils for Debian) 2.40) #1 SMP PREEMPT_DYNAMIC "
         "Debian 6.1.76-1 (2024-02-01)\n",
         "Feb 1 2024", ""},
        {"#1 SMP PREEMPT_DYNAMIC @0", "", ""},
        {"#1 SMP (2024-13-01) Mon Jan 99 25:00 2024", "", ""},
        {"", "", ""},
    };
    for (const BuildCase& row : cases) {
        SCOPED_TRACE(row.version);
        // The old text must be gone even when nothing is found, so callers need not clear the
        // strings first.
        std::string date = "stale", time = "stale";
        SystemInfoText::ReadKernelBuild(row.version, &date, &time);
        EXPECT_EQ(date, row.date);
        EXPECT_EQ(time, row.time);
    }
}

struct ReleaseCase
{
    const char* release;
    int64 code;
};

TEST(SystemInfoTest, KernelVersionCodeFromTheRelease)
{
    // Major, minor and patch are packed as 16, 8 and 8 bits: 6.1.0 gives 6 * 65536 + 256 = 393472.
    // A fourth number is ignored, a missing patch counts as 0, and 325 is held at 255 so that it
    // cannot spill into the minor number.
    const ReleaseCase cases[] = {
        {"6.1.0-18-amd64", (6 << 16) | (1 << 8) | 0},
        {"5.15.167.4-microsoft-standard-WSL2", (5 << 16) | (15 << 8) | 167},
        {"4.19.325", (4 << 16) | (19 << 8) | 255},
        {"6.8-rc1", (6 << 16) | (8 << 8)},
        {"unknown", 0},
        // Parts too large for their places stay within them.
        {"140737488355328.300.2", (int64(0xffff) << 16) | (255 << 8) | 2},
    };
    for (const ReleaseCase& row : cases) {
        SCOPED_TRACE(row.release);
        EXPECT_EQ(SystemInfoText::KernelVersionCode(row.release), row.code);
    }
}

struct OsReleaseCase
{
    const char* name;
    const char* text;
    const char* expected;
};

TEST(SystemInfoTest, OsReleaseNamesTheDistribution)
{
    // PRETTY_NAME wins when it is not empty, then NAME with VERSION, then NAME alone; VERSION_ID
    // and ID are not used as a name. Inside double quotes a backslash is dropped before a quote, a
    // dollar or another backslash, but kept before an n. Single quotes keep every backslash, and
    // an unquoted value ends before its comment.
    const OsReleaseCase cases[] = {
        {"pretty name",
         "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
         "VERSION=\"12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"name and version", "NAME=Fedora\nVERSION=\"39 (Workstation Edition)\"\nID=fedora\n",
         "Fedora 39 (Workstation Edition)"},
        {"name only", "# built by hand\nNAME='Tiny Linux'\n", "Tiny Linux"},
        {"empty pretty name", "PRETTY_NAME=\"\"\nNAME=Alpine\n", "Alpine"},
        {"escapes in double quotes", "PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$5 \\n\"\n",
         "Say \"hi\" \\ $5 \\n"},
        {"single quotes keep backslashes", "PRETTY_NAME='C:\\\\ \"x\"'\n", "C:\\\\ \"x\""},
        {"unquoted with escape and comment", "PRETTY_NAME=Arch\\ Linux # rolling\n", "Arch Linux"},
        {"no line end, crlf", "ID=x\r\nPRETTY_NAME=\"Gentoo Linux\"", "Gentoo Linux"},
        {"nothing", "ID=debian\nVERSION_ID=12\n", ""},
        {"empty", "", ""},
    };
    for (const OsReleaseCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SystemInfoText::OsReleaseName(row.text), row.expected);
    }
}

TEST(SystemInfoTest, UsedMemoryIsAllButTheAvailable)
{
    // 16000000 - 12000000 = 4000000 kB, given in bytes. MemFree plays no part, since it leaves out
    // memory the kernel can reclaim.
    EXPECT_EQ(SystemInfoText::UsedMemory("MemTotal:       16000000 kB\nMemFree:  1000 kB\n"
                                         "MemAvailable:   12000000 kB\n"),
              int64(4000000) * 1024);
    // Without MemAvailable the answer is -1, which no real amount can be, rather than a guess from
    // MemFree.
    EXPECT_EQ(SystemInfoText::UsedMemory("MemTotal:       16000000 kB\nMemFree:  1000 kB\n"), -1);
}

struct FitCase
{
    const char* text;
    // The size of the whole buffer, including the terminating null.
    size_t size;
    const char* fitted;
};

TEST(SystemInfoTest, TextIsCutBetweenCharacters)
{
    // "Linux 6.1" has 9 characters and so needs 10 bytes; with 9 the last one goes. With 5 bytes
    // for the accented text, 4 remain after the null and would split the two-byte letter, so it is
    // dropped whole. Size 0 has no room even for a null and gives empty text.
    const FitCase cases[] = {
        {"Linux 6.1", 10, "Linux 6.1"},
        {"Linux 6.1", 9, "Linux 6."},
        {"Linux 6.1", 1, ""},
        {"Linux 6.1", 0, ""},
        // An e with an acute accent takes two bytes, a dash three.
        {"Caf\xc3\xa9 OS", 5, "Caf"},
        {"Caf\xc3\xa9 OS", 6, "Caf\xc3\xa9"},
        {"a\xe2\x80\x94z", 4, "a"},
        {"a\xe2\x80\x94z", 5, "a\xe2\x80\x94"},
    };
    for (const FitCase& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SystemInfoText::FitText(row.text, row.size), row.fitted);
    }
}

TEST(SystemInfoTest, TheLiveCallDescribesThisMachine)
{
    system_info info;
    ASSERT_EQ(get_system_info(&info), B_OK);
    EXPECT_GE(info.cpu_count, 1);
    EXPECT_GT(info.max_pages, 0);
    EXPECT_GE(info.used_pages, 0);
    // Used pages are compared with the total from the same call, as the figures may change between
    // calls.
    EXPECT_LE(info.used_pages, info.max_pages);
    EXPECT_STREQ(info.kernel_name, "Linux");
    EXPECT_GT(info.kernel_version, 0);
    // The bus clock is reported as 0, not estimated.
    EXPECT_EQ(info.bus_clock_speed, 0);
    EXPECT_EQ(get_system_info(nullptr), B_BAD_VALUE);
}

TEST(SystemInfoTest, TheOsVersionNamesTheKernelAndFitsTheBuffer)
{
    char text[256];
    ASSERT_EQ(get_os_version(text, sizeof(text)), B_OK);
    EXPECT_NE(strstr(text, "Linux "), nullptr) << text;

    char small[8];
    // With the buffer full of x, the comparison below can end in the right place only if the call
    // wrote its own null.
    memset(small, 'x', sizeof(small));
    ASSERT_EQ(get_os_version(small, sizeof(small)), B_OK);
    // A short buffer is no error: the call succeeds and cuts the text by the same rule as FitText.
    EXPECT_EQ(small, SystemInfoText::FitText(text, sizeof(small)));

    // A missing buffer and a size of 0 are refused, unlike a buffer that is merely too small.
    EXPECT_EQ(get_os_version(nullptr, 10), B_BAD_VALUE);
    EXPECT_EQ(get_os_version(text, 0), B_BAD_VALUE);
}

} // namespace
