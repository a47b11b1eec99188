// The text of a generated header: its opening (the include guard and the comment block), one
// array of the 68-byte cursor data block per cursor, and its closing line.
#pragma once

#include <cstddef>
#include <string>

class HeaderFormat
{
public:
    enum
    {
        kArrayText = 320 // an array's text without its name, rounded up (see FormatArray)
    };

    // The lines before the first array, for a document of this path (its leaf names the guard).
    static std::string Opening(const char* documentPath);
    // The line after the last array.
    static constexpr char kClosing[] = "#endif\n";

    // The array of a 68-byte block under a name of nameLength bytes, put at out, which has room
    // for ArraySize(nameLength) bytes; returns its end.
    static char* FormatArray(char* out, const unsigned char* block, const char* arrayName,
                             size_t nameLength);
    static size_t ArraySize(size_t nameLength) { return nameLength + kArrayText; }
};
