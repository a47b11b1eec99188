// Whether a name is one that no array of a generated header takes as it is: a search of the
// sorted list that tools/make-reserved-names.py writes.
#include "document/CReservedNames.h"

#include "document/CReservedNameList.h"

#include <algorithm>
#include <iterator>

namespace {

using c_reserved_names::kNames;

constexpr bool IsSorted()
{
    for (size_t i = 1; i < std::size(kNames); i++) {
        if (!(kNames[i - 1] < kNames[i]))
            return false;
    }
    return true;
}
static_assert(IsSorted(), "the names must stay sorted and different for the binary search");

// Where the names of each first byte begin, so that a look-up searches only its own few.
struct FirstByteIndex
{
    uint16_t start[257] = {};
    constexpr FirstByteIndex()
    {
        size_t at = 0;
        for (int byte = 0; byte < 256; byte++) {
            start[byte] = uint16_t(at);
            while (at < std::size(kNames) && uint8_t(kNames[at][0]) == byte)
                at++;
        }
        start[256] = uint16_t(at);
    }
};
static_assert(std::size(kNames) < 65536, "the index holds 16-bit positions");

constexpr FirstByteIndex kIndex;

constexpr size_t Longest()
{
    size_t longest = 0;
    for (std::string_view name : kNames)
        longest = std::max(longest, name.size());
    return longest;
}

constexpr size_t kLongest = Longest();

// Two bits a name of 64 Kbit, set for the names of the table: most names that the table does not
// hold find a bit clear and need no search (one in a hundred does, by chance).
constexpr uint64_t Hash(std::string_view name)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char byte : name)
        hash = (hash ^ uint8_t(byte)) * 0x100000001b3ull;
    return hash ^ (hash >> 32);
}

struct Filter
{
    static constexpr uint64_t kBits = 65536;
    uint64_t words[kBits / 64] = {};
    constexpr Filter()
    {
        for (std::string_view name : kNames) {
            const uint64_t hash = Hash(name);
            words[(hash % kBits) / 64] |= uint64_t(1) << (hash % 64);
            words[((hash >> 16) % kBits) / 64] |= uint64_t(1) << ((hash >> 16) % 64);
        }
    }
    constexpr bool MayHold(std::string_view name) const
    {
        const uint64_t hash = Hash(name);
        return (words[(hash % kBits) / 64] >> (hash % 64) & 1) != 0 &&
               (words[((hash >> 16) % kBits) / 64] >> ((hash >> 16) % 64) & 1) != 0;
    }
};

constexpr Filter kFilter;

} // namespace

bool CReservedNames::Contains(std::string_view name)
{
    if (name.empty() || name.size() > kLongest || !kFilter.MayHold(name))
        return false;
    const uint8_t first = uint8_t(name[0]);
    const std::string_view* begin = kNames + kIndex.start[first];
    const std::string_view* end = kNames + kIndex.start[first + 1];
    const std::string_view* found = std::lower_bound(begin, end, name);
    return found != end && *found == name;
}

size_t CReservedNames::Count()
{
    return std::size(kNames);
}

std::string_view CReservedNames::At(size_t index)
{
    return kNames[index];
}
