// The document file's records.
#include "document/DocumentFormat.h"

#include <algorithm>

// Overwrites or clamps five bytes in place and rejects nothing, so a hot spot byte of 200 becomes
// 15.
void DocumentFormat::CheckRecord(unsigned char* record)
{
    record[kNameLength] = 0;
    unsigned char* block = record + kNameSize;
    block[0] = 16;
    block[1] = 1;
    block[2] = std::min<unsigned char>(block[2], 15);
    block[3] = std::min<unsigned char>(block[3], 15);
}
