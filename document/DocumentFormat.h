// The bytes of a document file: a 10-byte version header, then one 99-byte record per cursor
// (a 31-byte name field and the 68-byte cursor data block), and what a record read from a file
// is made into before it is used.
#pragma once

#include <cstddef>

class DocumentFormat
{
public:
    enum
    {
        kHeaderSize = 10,                     // the version header
        kNameSize = 31,                       // the name field of a record, NUL included
        kNameLength = kNameSize - 1,          // the longest name a cursor may have
        kBlockSize = 68,                      // the cursor data block
        kRecordSize = kNameSize + kBlockSize, // one cursor
    };
    static constexpr unsigned char kVersionHeader[kHeaderSize] = {'1', '.', '0', '.', '0',
                                                                  0,   0,   0,   0,   0};

    // Makes a whole record sound in place, as every reader takes it: the name ends within its
    // field (a field without its NUL gives the first 30 bytes), the block is a 16 x 16, one-bit
    // cursor whose hot spot lies inside the grid.
    static void CheckRecord(unsigned char* record);
};
