// Reports a broken invariant and stops the program.
#include "platform/support/Debug.h"

#include <cstdio>
#include <cstdlib>

void debug_assert_failed(const char* condition, const char* reason, const char* file, int line)
{
    fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, reason);
    abort();
}
