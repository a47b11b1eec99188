// Bounds-checked reading of little-endian fields from bytes in memory, for the readers of the
// binary formats: a read past the end gives false, never a byte outside the span.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/support/SupportDefs.h"

class ByteSpan
{
public:
    ByteSpan() : fBytes(nullptr), fLength(0) {}
    ByteSpan(const void* bytes, size_t length)
        : fBytes(static_cast<const uint8*>(bytes)), fLength(length)
    {
    }

    const uint8* Bytes() const { return fBytes; }
    size_t Length() const { return fLength; }

    // Whether length bytes from offset lie inside, without overflow however large both are.
    bool Holds(uint64_t offset, uint64_t length) const
    {
        return offset <= fLength && length <= fLength - offset;
    }
    // The part from offset of length bytes; empty when it does not lie inside.
    ByteSpan Part(uint64_t offset, uint64_t length) const
    {
        return Holds(offset, length) ? ByteSpan(fBytes + offset, size_t(length)) : ByteSpan();
    }

    bool U16(uint64_t offset, uint32& value) const
    {
        if (!Holds(offset, 2))
            return false;
        value = uint32(fBytes[offset]) | uint32(fBytes[offset + 1]) << 8;
        return true;
    }
    bool U32(uint64_t offset, uint32& value) const
    {
        if (!Holds(offset, 4))
            return false;
        value = uint32(fBytes[offset]) | uint32(fBytes[offset + 1]) << 8 |
                uint32(fBytes[offset + 2]) << 16 | uint32(fBytes[offset + 3]) << 24;
        return true;
    }
    bool I32(uint64_t offset, int32& value) const
    {
        uint32 bits;
        if (!U32(offset, bits))
            return false;
        value = int32(bits);
        return true;
    }

private:
    const uint8* fBytes;
    size_t fLength;
};
