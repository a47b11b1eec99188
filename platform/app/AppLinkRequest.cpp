// The frame of a second launch's request: writing it, and reading it back with every length
// checked before it is trusted.
#include "platform/app/AppLinkRequest.h"

#include <cstring>

namespace {

// Encode packs both lists into a payload and puts the magic and the payload's length in front. The
// receiving side passes the first 8 bytes to ReadHeader, which tells it how many more bytes to
// hand to Decode. Decode walks them with a PayloadReader whose offset moves on with each read, so
// the lists must be read in the order they were written. CheckString serves both directions, but a
// bad string gives B_BAD_VALUE when added and B_BAD_DATA when decoded.
const char kMagic[4] = {'A', 'L', 'K', '1'};

void put_uint32(std::string* out, uint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out->append(bytes, sizeof(bytes));
}

uint32 get_uint32(const uint8* bytes)
{
    return (uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8) |
           uint32(bytes[3]);
}

void put_list(std::string* out, const std::vector<std::string>& strings)
{
    // The count is written even for an empty list, so a request with nothing in it still has an
    // 8-byte payload. The single document "/a" makes this list 4 + 4 + 2 = 10 bytes.
    put_uint32(out, uint32(strings.size()));
    for (const std::string& string : strings) {
        put_uint32(out, uint32(string.size()));
        out->append(string);
    }
}

// Reads from a payload without ever stepping past its end.
class PayloadReader
{
public:
    PayloadReader(const uint8* bytes, size_t size) : fBytes(bytes), fSize(size), fOffset(0) {}

    bool ReadUint32(uint32* value)
    {
        // fOffset never passes fSize, so this unsigned subtraction cannot wrap round to a huge
        // value.
        if (fSize - fOffset < 4)
            return false;
        *value = get_uint32(fBytes + fOffset);
        fOffset += 4;
        return true;
    }

    bool ReadList(std::vector<std::string>* strings)
    {
        uint32 count = 0;
        if (!ReadUint32(&count) || count > AppLinkRequest::kMaxEntries)
            return false;
        for (uint32 i = 0; i < count; i++) {
            uint32 length = 0;
            // The length is compared with what is left before any byte is copied: with 10 bytes
            // left, a length of 11 is refused.
            if (!ReadUint32(&length) || length > AppLinkRequest::kMaxStringLength ||
                fSize - fOffset < length) {
                return false;
            }
            strings->emplace_back(reinterpret_cast<const char*>(fBytes + fOffset), length);
            fOffset += length;
        }
        return true;
    }

    bool AtEnd() const { return fOffset == fSize; }

private:
    const uint8* fBytes;
    size_t fSize;
    size_t fOffset;
};

} // namespace

status_t AppLinkRequest::CheckString(const std::string& string)
{
    if (string.size() > kMaxStringLength || string.find('\0') != std::string::npos)
        return B_BAD_VALUE;
    return B_OK;
}

status_t AppLinkRequest::AddDocument(const std::string& path)
{
    if (path.empty() || path[0] != '/' || CheckString(path) != B_OK)
        return B_BAD_VALUE;
    fDocuments.push_back(path);
    return B_OK;
}

status_t AppLinkRequest::AddArgument(const std::string& argument)
{
    if (CheckString(argument) != B_OK)
        return B_BAD_VALUE;
    fArguments.push_back(argument);
    return B_OK;
}

status_t AppLinkRequest::Encode(std::string* frame) const
{
    // Adding puts no limit on the number of entries, so the counts are checked here, before they
    // are written.
    if (frame == nullptr || fDocuments.size() > kMaxEntries || fArguments.size() > kMaxEntries)
        return B_BAD_VALUE;
    std::string payload;
    put_list(&payload, fDocuments);
    put_list(&payload, fArguments);
    if (payload.size() > kMaxPayload)
        return B_BAD_VALUE;
    // Replaces whatever the string held; the failing returns above leave it as it was.
    frame->assign(kMagic, sizeof(kMagic));
    put_uint32(frame, uint32(payload.size()));
    frame->append(payload);
    return B_OK;
}

status_t AppLinkRequest::ReadHeader(const void* header, size_t size, uint32* payloadSize)
{
    if (header == nullptr || payloadSize == nullptr)
        return B_BAD_VALUE;
    const uint8* bytes = static_cast<const uint8*>(header);
    if (size != kHeaderSize || std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
        return B_BAD_DATA;
    const uint32 length = get_uint32(bytes + 4);
    if (length > kMaxPayload)
        return B_BAD_VALUE;
    *payloadSize = length;
    return B_OK;
}

status_t AppLinkRequest::Decode(const void* payload, size_t size, AppLinkRequest* request)
{
    if (request == nullptr || (payload == nullptr && size > 0))
        return B_BAD_VALUE;
    if (size > kMaxPayload)
        return B_BAD_DATA;
    PayloadReader reader(static_cast<const uint8*>(payload), size);
    // Filled apart and copied out only after the last check, so a failure midway cannot leave the
    // caller with half a request.
    AppLinkRequest decoded;
    if (!reader.ReadList(&decoded.fDocuments) || !reader.ReadList(&decoded.fArguments) ||
        !reader.AtEnd()) {
        return B_BAD_DATA;
    }
    for (const std::string& document : decoded.fDocuments) {
        if (document.empty() || document[0] != '/' || CheckString(document) != B_OK)
            return B_BAD_DATA;
    }
    for (const std::string& argument : decoded.fArguments) {
        if (CheckString(argument) != B_OK)
            return B_BAD_DATA;
    }
    *request = decoded;
    return B_OK;
}
