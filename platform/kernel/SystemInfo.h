// Facts about the machine and the system it runs: processors, memory, the kernel and its version.
#pragma once

#include <cstddef>

#include "platform/kernel/OS.h"

// Processor codes. Each names one processor or family; a processor that none of them describes
// truly gets B_CPU_UNKNOWN, which names nothing.
enum cpu_types : uint32
{
    B_CPU_UNKNOWN = 0,

    B_CPU_PPC_601 = 1,
    B_CPU_PPC_603 = 2,
    B_CPU_PPC_603E = 3,
    B_CPU_PPC_604 = 4,
    B_CPU_PPC_604E = 5,

    B_CPU_686 = 13,
    B_CPU_AMD_29K = 14,
    B_CPU_X86 = 15,
    B_CPU_MC6502 = 16,
    B_CPU_Z80 = 17,
    B_CPU_ALPHA = 18,
    B_CPU_MIPS = 19,
    B_CPU_HPPA = 20,
    B_CPU_M68K = 21,
    B_CPU_ARM = 22,
    B_CPU_SH = 23,
    B_CPU_SPARC = 24,

    // The x86 codes of a maker are its base plus (family << 4) plus model, for the few
    // family and model pairs that have a code of their own.
    B_CPU_INTEL_X86 = 0x1000,
    B_CPU_INTEL_PENTIUM = 0x1051,
    B_CPU_INTEL_PENTIUM75 = 0x1052,
    B_CPU_INTEL_PENTIUM_486_OVERDRIVE = 0x1053,
    B_CPU_INTEL_PENTIUM_MMX = 0x1054,
    B_CPU_INTEL_PENTIUM75_486_OVERDRIVE = 0x1059,
    B_CPU_INTEL_PENTIUM_PRO = 0x1061,
    B_CPU_INTEL_PENTIUM_II = 0x1063,
    B_CPU_INTEL_PENTIUM_II_MODEL_5 = 0x1065,

    B_CPU_AMD_X86 = 0x1100,
    B_CPU_AMD_K5_MODEL0 = 0x1150,
    B_CPU_AMD_K5_MODEL1 = 0x1151,
    B_CPU_AMD_K5_MODEL2 = 0x1152,
    B_CPU_AMD_K5_MODEL3 = 0x1153,
    B_CPU_AMD_K6_MODEL6 = 0x1156,
    B_CPU_AMD_K6_MODEL7 = 0x1157,
    B_CPU_AMD_K6_MODEL8 = 0x1158,
    B_CPU_AMD_K6_MODEL9 = 0x1159,

    B_CPU_CYRIX_X86 = 0x1200,
    B_CPU_CYRIX_GXM = 0x1254,
    B_CPU_CYRIX_6X86MX = 0x1260,
};

// Machine codes. A machine that none of them describes truly gets B_UNKNOWN_PLATFORM, which
// names nothing; every code above B_MK_61_PLATFORM names nothing.
enum platform_types : uint32
{
    B_BEBOX_PLATFORM = 0,
    B_MAC_PLATFORM = 1,
    B_AT_CLONE_PLATFORM = 2,
    B_ENIAC_PLATFORM = 3,
    B_APPLE_II_PLATFORM = 4,
    B_CRAY_PLATFORM = 5,
    B_LISA_PLATFORM = 6,
    B_TI_994A_PLATFORM = 7,
    B_TIMEX_SINCLAIR_PLATFORM = 8,
    B_ORAC_1_PLATFORM = 9,
    B_HAL_PLATFORM = 10,
    B_BESM_6_PLATFORM = 11,
    B_MK_61_PLATFORM = 12,

    B_UNKNOWN_PLATFORM = 0xff,
};

// The size in bytes of the pages that max_pages and used_pages count, whatever page size the
// kernel itself uses.
#define B_PAGE_SIZE 4096

struct system_info
{
    int32 cpu_count;       // processors online
    uint32 cpu_type;       // a cpu_types code
    int32 cpu_revision;    // the stepping on x86, the processor's own revision elsewhere
    int64 cpu_clock_speed; // Hz, the highest the processor runs at where Linux says so; 0 unknown
    int64 bus_clock_speed; // Hz; 0, as Linux does not say
    int64 max_pages;       // physical memory in pages of B_PAGE_SIZE bytes
    int64 used_pages;      // memory in use, in the same pages: all of it but what is available
    char kernel_name[B_OS_NAME_LENGTH];       // "Linux"
    char kernel_build_date[B_OS_NAME_LENGTH]; // "Feb 1 2024"; empty when the kernel does not say
    char kernel_build_time[B_OS_NAME_LENGTH]; // "10:00:00"; empty when the kernel does not say
    int64 kernel_version; // the release as (major << 16) | (minor << 8) | min(patch, 255)
    uint32 platform_type; // a platform_types code
};

// Fills the record from what Linux says about the machine; B_BAD_VALUE for a NULL record.
// A fact that cannot be read is left 0, empty or unknown rather than failing the call.
status_t get_system_info(system_info* info);

// Writes the name of the system into the buffer, for people to read: the distribution's name
// (PRETTY_NAME of os-release) and the kernel and its release, as in
// "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64", or only the kernel and its release
// where the distribution does not name itself. A text longer than the buffer is cut at a
// character boundary and always terminated. B_BAD_VALUE for a NULL or empty buffer, B_ERROR
// when the kernel cannot be named.
status_t get_os_version(char* buffer, size_t size);
