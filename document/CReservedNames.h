// The names that an array of a generated header cannot take as they are: the keywords of C and
// C++, the macros that compilers predefine, and every name that the C and C++ standard
// libraries (as this system's C library provides them) declare or define at file scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CReservedNames
{
public:
    static bool Contains(std::string_view name);

    // The names in their sorted order, for tests that compile them all.
    static size_t Count();
    static std::string_view At(size_t index);
};
