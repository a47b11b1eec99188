// Little-endian fields appended to a byte buffer, for the writers of the binary formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/support/SupportDefs.h"

class ByteWriter
{
public:
    explicit ByteWriter(std::vector<uint8>& out) : fOut(out) {}

    void U8(uint32 value) { fOut.push_back(uint8(value)); }
    void U16(uint32 value)
    {
        U8(value);
        U8(value >> 8);
    }
    void U32(uint32 value)
    {
        U16(value);
        U16(value >> 16);
    }
    void Tag(const char (&tag)[5]) { Append(tag, 4); }
    void Append(const void* bytes, size_t length)
    {
        const uint8* b = static_cast<const uint8*>(bytes);
        fOut.insert(fOut.end(), b, b + length);
    }
    // Puts a 32-bit value over the four bytes at offset (a size known only afterwards).
    void PatchU32(size_t offset, uint32 value)
    {
        for (int i = 0; i < 4; i++)
            fOut[offset + size_t(i)] = uint8(value >> (8 * i));
    }
    size_t Size() const { return fOut.size(); }

private:
    std::vector<uint8>& fOut;
};
