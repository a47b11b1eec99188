// What a second launch of a one-instance application hands to the running instance, and the
// bytes that carry it over the instance's socket.
#pragma once

#include <string>
#include <vector>

#include "platform/support/SupportDefs.h"

// The bytes come from another process and are checked as outside input: a frame is a 4-byte
// magic "ALK1", the payload's length (uint32, big-endian) and the payload. The payload holds the
// documents, then the other arguments, each list as a count (uint32) followed by that many
// strings, each a length (uint32) and that many bytes, without a terminating zero. Nothing may
// follow the last string. The instance answers a frame with one byte: kAccepted or kRefused.
class AppLinkRequest
{
public:
    static constexpr size_t kHeaderSize = 8;
    // Large enough for a few hundred documents with long paths, small enough that a peer cannot
    // make the instance hold much memory for it.
    static constexpr uint32 kMaxPayload = 256 * 1024;
    static constexpr uint32 kMaxEntries = 1024;
    static constexpr uint32 kMaxStringLength = 4096;
    static constexpr char kAccepted = 'Y';
    static constexpr char kRefused = 'N';

    // Documents are absolute paths; an empty or relative one is refused (B_BAD_VALUE), as is a
    // string with a zero byte in it or one longer than kMaxStringLength.
    status_t AddDocument(const std::string& path);
    status_t AddArgument(const std::string& argument);

    const std::vector<std::string>& Documents() const { return fDocuments; }
    const std::vector<std::string>& Arguments() const { return fArguments; }

    // The whole frame, header and payload; B_BAD_VALUE when it would pass the limits.
    status_t Encode(std::string* frame) const;
    // Checks a frame's header and gives the length of the payload that follows it: B_BAD_DATA
    // for a wrong magic, B_BAD_VALUE for a payload longer than kMaxPayload.
    static status_t ReadHeader(const void* header, size_t size, uint32* payloadSize);
    // Reads a payload whole; B_BAD_DATA for anything malformed (a length that runs past the
    // end, a count or string over its limit, a relative document, bytes left over). A request
    // that fails leaves the output untouched.
    static status_t Decode(const void* payload, size_t size, AppLinkRequest* request);

private:
    static status_t CheckString(const std::string& string);

    std::vector<std::string> fDocuments;
    std::vector<std::string> fArguments;
};
