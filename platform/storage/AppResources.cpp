// Flattening and checked reading of an application's resources.
#include "platform/storage/AppResources.h"

#include <cstring>

namespace {

// These four bytes carry no terminating zero, so sizeof(kMagic) is exactly 4 both when the block
// is written and when it is compared.
const char kMagic[4] = {'T', 'R', 'S', 'C'};

// Shifting makes the bytes come out lowest first whatever the host's byte order: 0x01020304 is
// appended as 04 03 02 01.
void PutUint32(std::string* out, uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(char((value >> shift) & 0xff));
}

uint32 GetUint32(const uint8* bytes)
{
    // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would
    // overflow a signed int. The caller must have checked that four bytes are there.
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
           uint32(bytes[3]) << 24;
}

size_t Padding(size_t length)
{
    // The outer remainder turns a padding of 4 into 0: length 5 gives 3, length 8 gives 0.
    return (4 - length % 4) % 4;
}

} // namespace

void AppResources::Add(type_code kind, const std::string& name, const std::string& data)
{
    fEntries.push_back({kind, name, data});
}

std::string AppResources::Flatten() const
{
    // The body is built first because the header states the size of the whole block.
    std::string body;
    for (const Entry& entry : fEntries) {
        PutUint32(&body, entry.kind);
        PutUint32(&body, uint32(entry.name.size()));
        PutUint32(&body, uint32(entry.data.size()));
        body += entry.name;
        body += entry.data;
        // Name and data are padded together, not separately: a 3-byte name with 4 bytes of data
        // gets one zero.
        body.append(Padding(entry.name.size() + entry.data.size()), '\0');
    }
    std::string block(kMagic, sizeof(kMagic));
    PutUint32(&block, kFormatVersion);
    PutUint32(&block, uint32(fEntries.size()));
    PutUint32(&block, uint32(kHeaderSize + body.size()));
    return block + body;
}

status_t AppResources::Unflatten(const void* data, size_t size)
{
    // Clearing first means that every failing return below leaves no entries behind.
    fEntries.clear();
    const uint8* bytes = static_cast<const uint8*>(data);
    if (bytes == nullptr || size < kHeaderSize || memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
        return B_BAD_DATA;
    if (GetUint32(bytes + 4) != kFormatVersion)
        return B_BAD_DATA;
    const uint32 count = GetUint32(bytes + 8);
    const size_t blockSize = GetUint32(bytes + 12);
    // From here on blockSize, not size, is the limit, which is how bytes after the block are
    // ignored.
    if (blockSize < kHeaderSize || blockSize > size || blockSize > kMaxSize)
        return B_BAD_DATA;

    // Every length is compared with what is left before it is added to anything, so no sum
    // can wrap around.
    std::vector<Entry> entries;
    size_t position = kHeaderSize;
    for (uint32 i = 0; i < count; i++) {
        // position never passes blockSize, so the subtraction cannot wrap. An exaggerated count
        // also ends here, since each entry uses up at least 12 bytes.
        if (blockSize - position < 12)
            return B_BAD_DATA;
        const type_code kind = GetUint32(bytes + position);
        const size_t nameLength = GetUint32(bytes + position + 4);
        const size_t dataLength = GetUint32(bytes + position + 8);
        position += 12;
        if (nameLength > blockSize - position)
            return B_BAD_DATA;
        const char* name = reinterpret_cast<const char*>(bytes + position);
        position += nameLength;
        if (dataLength > blockSize - position)
            return B_BAD_DATA;
        const char* value = reinterpret_cast<const char*>(bytes + position);
        position += dataLength;
        const size_t padding = Padding(nameLength + dataLength);
        if (padding > blockSize - position)
            return B_BAD_DATA;
        position += padding;
        entries.push_back({kind, std::string(name, nameLength), std::string(value, dataLength)});
    }
    // Bytes left over inside the block mean that the count and the block size disagree.
    if (position != blockSize)
        return B_BAD_DATA;
    fEntries.swap(entries);
    return B_OK;
}

const AppResources::Entry* AppResources::Find(type_code kind, const std::string& name,
                                              int32 index) const
{
    for (const Entry& entry : fEntries) {
        // The index counts down only on a match, so index 1 passes over the first match and
        // returns the second. The pointer leads into fEntries and holds only until the entries
        // next change.
        if (entry.kind == kind && entry.name == name && index-- == 0)
            return &entry;
    }
    return nullptr;
}

const AppResources::Entry* AppResources::FindKind(type_code kind, int32 index) const
{
    for (const Entry& entry : fEntries) {
        if (entry.kind == kind && index-- == 0)
            return &entry;
    }
    return nullptr;
}

std::string AppResources::FlattenVersion(const version_info& info)
{
    std::string out;
    // UnflattenVersion reads these numbers back by fixed offset, so their order must stay the same
    // in both.
    for (uint32 number : {info.major, info.middle, info.minor, info.variety, info.internal})
        PutUint32(&out, number);
    out.append(info.short_info, strnlen(info.short_info, sizeof(info.short_info)));
    // Filling up with zeros gives the long text a fixed start, byte 84 for a 64-byte short text.
    out.resize(20 + sizeof(info.short_info), '\0');
    out.append(info.long_info, strnlen(info.long_info, sizeof(info.long_info)));
    out.resize(kVersionSize, '\0');
    return out;
}

bool AppResources::UnflattenVersion(const std::string& data, version_info* info)
{
    // The size is checked before info is touched, so a false return leaves it unchanged.
    if (data.size() != kVersionSize)
        return false;
    const uint8* bytes = reinterpret_cast<const uint8*>(data.data());
    info->major = GetUint32(bytes);
    info->middle = GetUint32(bytes + 4);
    info->minor = GetUint32(bytes + 8);
    info->variety = GetUint32(bytes + 12);
    info->internal = GetUint32(bytes + 16);
    memcpy(info->short_info, bytes + 20, sizeof(info->short_info));
    // A text that fills its whole field loses its last byte to the terminating zero.
    info->short_info[sizeof(info->short_info) - 1] = '\0';
    memcpy(info->long_info, bytes + 20 + sizeof(info->short_info), sizeof(info->long_info));
    info->long_info[sizeof(info->long_info) - 1] = '\0';
    return true;
}
