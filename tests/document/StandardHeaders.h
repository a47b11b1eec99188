// The standard headers that a generated header must compile after, as the lines that include
// them, for the C and the C++ compilers of the tests.
#pragma once

#include <string>

class StandardHeaders
{
public:
    // Every header of the C17 library; gcc takes them all in -std=c99 -pedantic, <threads.h>,
    // <stdatomic.h> and <uchar.h> included.
    static std::string C()
    {
        const char* const headers[] = {
            "assert",   "complex",  "ctype",  "errno",       "fenv",    "float",
            "inttypes", "iso646",   "limits", "locale",      "math",    "setjmp",
            "signal",   "stdalign", "stdarg", "stdatomic",   "stdbool", "stddef",
            "stdint",   "stdio",    "stdlib", "stdnoreturn", "string",  "tgmath",
            "threads",  "time",     "uchar",  "wchar",       "wctype",
        };
        std::string lines;
        for (const char* header : headers)
            lines += std::string("#include <") + header + ".h>\n";
        return lines;
    }

    // Every header of the C++17 library, then the C headers that C++17 keeps (all of C's but
    // <stdatomic.h>, <stdnoreturn.h> and <threads.h>).
    static std::string Cpp()
    {
        const char* const headers[] = {
            "algorithm",
            "any",
            "array",
            "atomic",
            "bitset",
            "cassert",
            "ccomplex",
            "cctype",
            "cerrno",
            "cfenv",
            "cfloat",
            "charconv",
            "chrono",
            "cinttypes",
            "ciso646",
            "climits",
            "clocale",
            "cmath",
            "codecvt",
            "complex",
            "condition_variable",
            "csetjmp",
            "csignal",
            "cstdalign",
            "cstdarg",
            "cstdbool",
            "cstddef",
            "cstdint",
            "cstdio",
            "cstdlib",
            "cstring",
            "ctgmath",
            "ctime",
            "cuchar",
            "cwchar",
            "cwctype",
            "deque",
            "exception",
            "execution",
            "filesystem",
            "forward_list",
            "fstream",
            "functional",
            "future",
            "initializer_list",
            "iomanip",
            "ios",
            "iosfwd",
            "iostream",
            "istream",
            "iterator",
            "limits",
            "list",
            "locale",
            "map",
            "memory",
            "memory_resource",
            "mutex",
            "new",
            "numeric",
            "optional",
            "ostream",
            "queue",
            "random",
            "ratio",
            "regex",
            "scoped_allocator",
            "set",
            "shared_mutex",
            "sstream",
            "stack",
            "stdexcept",
            "streambuf",
            "string",
            "string_view",
            "strstream",
            "system_error",
            "thread",
            "tuple",
            "type_traits",
            "typeindex",
            "typeinfo",
            "unordered_map",
            "unordered_set",
            "utility",
            "valarray",
            "variant",
            "vector",
        };
        const char* const cHeaders[] = {
            "assert", "complex", "ctype",  "errno",  "fenv",   "float",  "inttypes",
            "iso646", "limits",  "locale", "math",   "setjmp", "signal", "stdalign",
            "stdarg", "stdbool", "stddef", "stdint", "stdio",  "stdlib", "string",
            "tgmath", "time",    "uchar",  "wchar",  "wctype",
        };
        std::string lines;
        for (const char* header : headers) {
            // libstdc++ warns that <strstream> is deprecated while __DEPRECATED is defined, which
            // is what -Wno-deprecated turns off.
            if (std::string(header) == "strstream")
                lines += "#undef __DEPRECATED\n";
            lines += std::string("#include <") + header + ">\n";
        }
        for (const char* header : cHeaders)
            lines += std::string("#include <") + header + ".h>\n";
        return lines;
    }
};
