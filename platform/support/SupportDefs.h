// Fixed-size integer types, status codes and the small shared types of the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;
typedef int32 thread_id;

// Status codes. Those that stand for a system error are the negated errno value, so a failed
// system call converts with status_from_errno() and back with strerror(-status). The layer's own
// codes lie below every errno value.
enum : status_t
{
    B_OK = 0,
    B_NO_ERROR = 0,

    B_ERROR = -0x10000,
    B_NO_INIT = -0x10001,
    B_BAD_INDEX = -0x10002,
    B_BAD_TYPE = -0x10003,
    B_NAME_NOT_FOUND = -0x10004,
    B_MISMATCHED_VALUES = -0x10005,
    B_BAD_THREAD_ID = -0x10006,
    B_BAD_THREAD_STATE = -0x10007,
    B_BAD_DATA = -0x10008,
    B_DONT_DO_THAT = -0x10009,
    B_BAD_HANDLER = -0x1000a,
    // Launching: the application runs already (it was handed the launch's message instead);
    // it is known but could not be started; no application answers to the signature.
    B_ALREADY_RUNNING = -0x10100,
    B_LAUNCH_FAILED = -0x10101,
    B_LAUNCH_FAILED_APP_NOT_FOUND = -0x10102,

    B_NO_MEMORY = -12,           // ENOMEM
    B_BAD_VALUE = -22,           // EINVAL
    B_ENTRY_NOT_FOUND = -2,      // ENOENT
    B_FILE_EXISTS = -17,         // EEXIST
    B_NOT_ALLOWED = -1,          // EPERM
    B_PERMISSION_DENIED = -13,   // EACCES
    B_IO_ERROR = -5,             // EIO
    B_DEVICE_FULL = -28,         // ENOSPC
    B_IS_A_DIRECTORY = -21,      // EISDIR
    B_NOT_A_DIRECTORY = -20,     // ENOTDIR
    B_NAME_TOO_LONG = -36,       // ENAMETOOLONG
    B_BUSY = -16,                // EBUSY
    B_TIMED_OUT = -110,          // ETIMEDOUT
    B_WOULD_BLOCK = -11,         // EAGAIN
    B_INTERRUPTED = -4,          // EINTR
    B_READ_ONLY_DEVICE = -30,    // EROFS
    B_CROSS_DEVICE_LINK = -18,   // EXDEV
    B_LINK_LIMIT = -40,          // ELOOP
    B_FILE_TOO_LARGE = -27,      // EFBIG
    B_DIRECTORY_NOT_EMPTY = -39, // ENOTEMPTY
    B_UNSUPPORTED = -95,         // EOPNOTSUPP
};

// The status that stands for a system error number (errno); B_ERROR for 0.
status_t status_from_errno(int error);

// A short human text for a status, as shown in error messages.
const char* status_text(status_t status);

#define B_FOUR_CHAR(a, b, c, d)                                                                    \
    ((uint32(uint8(a)) << 24) | (uint32(uint8(b)) << 16) | (uint32(uint8(c)) << 8) |               \
     uint32(uint8(d)))

inline int32 min_c(int32 a, int32 b)
{
    return a < b ? a : b;
}
inline int32 max_c(int32 a, int32 b)
{
    return a > b ? a : b;
}
