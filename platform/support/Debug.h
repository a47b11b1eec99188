// Always-on assertions for invariants that must never break, with the reason in the message.
#pragma once

[[noreturn]] void debug_assert_failed(const char* condition, const char* reason, const char* file,
                                      int line);

// Unlike assert(), stays in release builds: a broken invariant stops the program with its
// reason instead of corrupting a document.
#define ALWAYS_ASSERT(condition, reason)                                                           \
    do {                                                                                           \
        if (__builtin_expect(!(condition), 0))                                                     \
            debug_assert_failed(#condition, reason, __FILE__, __LINE__);                           \
    } while (0)
