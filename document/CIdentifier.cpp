// C identifiers for generated headers.
#include "document/CIdentifier.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "document/CReservedNames.h"
#include "foundation/LibString.h"

namespace {

// What each byte is in an identifier, looked up once a byte: a name is scanned in one pass.
enum : uint8_t
{
    kIdentifierByte = 1, // a letter, a digit or "_"
    kDigitByte = 2
};

struct ByteClasses
{
    uint8_t of[256] = {};
    constexpr ByteClasses()
    {
        for (int byte = 0; byte < 256; byte++) {
            const bool upper = byte >= 'A' && byte <= 'Z';
            const bool digit = byte >= '0' && byte <= '9';
            const bool identifier = upper || digit || (byte >= 'a' && byte <= 'z') || byte == '_';
            of[byte] = uint8_t((identifier ? kIdentifierByte : 0) | (digit ? kDigitByte : 0));
        }
    }
};

constexpr ByteClasses kClasses;

bool IsIdentifierByte(unsigned char byte)
{
    return (kClasses.of[byte] & kIdentifierByte) != 0;
}

bool IsReserved(const char* name)
{
    return name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z'));
}

// The letters of Latin-1 and Latin Extended-A (U+00C0 to U+017F) written in ASCII, one a code
// point; "*" marks the ones written with two letters, "-" the two signs that are no letters.
constexpr char kLatinLetters[] =
    "AAAAAA*CEEEEIIIIDNOOOOO-OUUUUY**aaaaaa*ceeeeiiiidnooooo-ouuuuy*y"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLl"
    "LlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof(kLatinLetters) - 1 == 0x180 - 0xC0, "one letter for each code point");

// Appends the ASCII letters of a code point of U+00C0 to U+017F; false for the two signs.
bool AppendLatinLetters(unsigned codePoint, std::string& out)
{
    const char letter = kLatinLetters[codePoint - 0xC0];
    if (letter == '-')
        return false;
    if (letter != '*') {
        out += letter;
        return true;
    }
    switch (codePoint) {
    case 0xC6:
        out += "AE";
        break;
    case 0xDE:
        out += "TH";
        break;
    case 0xDF:
        out += "ss";
        break;
    case 0xE6:
        out += "ae";
        break;
    case 0xFE:
        out += "th";
        break;
    case 0x132:
        out += "IJ";
        break;
    case 0x133:
        out += "ij";
        break;
    case 0x152:
        out += "OE";
        break;
    default: // U+0153
        out += "oe";
        break;
    }
    return true;
}

// Whether a name can stand as it is (see CIdentifier::IsUsable); a usable name's length is
// given too, since the scan reads every byte of it anyway.
bool ScanUsable(const char* name, size_t& length)
{
    if (name == nullptr)
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name);
    // Neither empty (a NUL is no identifier byte) nor starting with a digit.
    if ((kClasses.of[bytes[0]] & (kIdentifierByte | kDigitByte)) != kIdentifierByte)
        return false;
    // The scan stops at the first byte that is no identifier byte: the NUL, or a byte that
    // makes the name unusable.
    size_t at = 0;
    while ((kClasses.of[bytes[at]] & kIdentifierByte) != 0)
        at++;
    if (bytes[at] != 0 || IsReserved(name) || CReservedNames::Contains(std::string_view(name, at)))
        return false;
    length = at;
    return true;
}

// A set of names that only grows, for telling array names apart: open addressing over views
// of the names, far cheaper than a node per name when a document holds 100,000 cursors.
class NameSet
{
public:
    explicit NameSet(size_t expected) : fSlots(SlotsFor(expected)) {}

    bool Contains(std::string_view name) const { return fSlots[Find(name)].data() != nullptr; }

    // False when the name was there already. The set keeps the view: the name must stay.
    bool Insert(std::string_view name)
    {
        size_t slot = Find(name);
        if (fSlots[slot].data() != nullptr)
            return false;
        fSlots[slot] = name;
        if (++fCount * 2 > fSlots.size())
            Grow();
        return true;
    }

private:
    static size_t SlotsFor(size_t count)
    {
        size_t slots = 64;
        while (slots < count * 2)
            slots *= 2;
        return slots;
    }

    // Eight bytes at a time, then the rest; the high bits are folded into the low ones that
    // pick the slot.
    static uint64_t Hash(std::string_view name)
    {
        const char* bytes = name.data();
        size_t left = name.size();
        uint64_t hash = 0x9e3779b97f4a7c15ull ^ left;
        for (; left >= 8; bytes += 8, left -= 8) {
            uint64_t word;
            memcpy(&word, bytes, 8);
            hash = (hash ^ word) * 0xff51afd7ed558ccdull;
            hash ^= hash >> 32;
        }
        uint64_t tail = 0;
        for (size_t i = 0; i < left; i++)
            tail |= uint64_t(uint8_t(bytes[i])) << (8 * i);
        hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53ull;
        return hash ^ (hash >> 29);
    }

    // The slot that holds the name, or the empty slot where it belongs.
    size_t Find(std::string_view name) const
    {
        const size_t mask = fSlots.size() - 1;
        size_t slot = size_t(Hash(name)) & mask;
        while (fSlots[slot].data() != nullptr && fSlots[slot] != name)
            slot = (slot + 1) & mask;
        return slot;
    }

    void Grow()
    {
        std::vector<std::string_view> old(fSlots.size() * 2);
        old.swap(fSlots);
        for (std::string_view name : old) {
            if (name.data() != nullptr)
                fSlots[Find(name)] = name;
        }
    }

    std::vector<std::string_view> fSlots;
    size_t fCount = 0;
};

} // namespace

bool CIdentifier::IsUsable(const char* name)
{
    size_t length = 0;
    return ScanUsable(name, length);
}

std::string CIdentifier::Make(const char* name)
{
    std::string result;
    const unsigned char* bytes =
        reinterpret_cast<const unsigned char*>(name != nullptr ? name : "");
    for (size_t at = 0; bytes[at] != 0; at++) {
        if (IsIdentifierByte(bytes[at])) {
            result += char(bytes[at]);
            continue;
        }
        // U+00C0 to U+017F are two bytes, 0xC3 0x80 to 0xC5 0xBF.
        if (bytes[at] >= 0xC3 && bytes[at] <= 0xC5 && (bytes[at + 1] & 0xC0) == 0x80 &&
            AppendLatinLetters(((bytes[at] & 0x1Fu) << 6) | (bytes[at + 1] & 0x3Fu), result)) {
            at++;
            continue;
        }
        result += '_';
    }
    if (!IsUsable(result.c_str()))
        result.insert(0, "cursor_");
    return result;
}

std::vector<std::string> CIdentifier::Unique(const std::vector<const char*>& names)
{
    // Views into the caller's names and into result, whose strings stay where they are.
    std::vector<std::string> result;
    result.reserve(names.size());
    NameSet used(names.size());

    // Usable names come first, so that a made-up name never takes the spelling of a real one;
    // the others are left empty until then.
    std::vector<uint8_t> done(names.size(), 0);
    std::unordered_map<std::string, int> nextSuffix;
    for (size_t i = 0; i < names.size(); i++) {
        size_t length = 0;
        if (ScanUsable(names[i], length) && used.Insert(std::string_view(names[i], length))) {
            result.emplace_back(names[i], length);
            done[i] = 1;
        } else {
            result.emplace_back();
        }
    }
    for (size_t i = 0; i < names.size(); i++) {
        if (done[i])
            continue;
        std::string base = Make(names[i]);
        // A suffix must not make the name reserved: "_" with "_2" would start with "__".
        if (!IsUsable((base + "_2").c_str()))
            base.insert(0, "cursor_");
        std::string candidate = base;
        // Each base remembers the suffix it got to, so that a file of many equal names
        // costs no more than one of different names.
        int& suffix = nextSuffix.emplace(base, 2).first->second;
        while (used.Contains(candidate))
            candidate = base + "_" + std::to_string(suffix++);
        result[i] = candidate;
        used.Insert(result[i]);
    }
    return result;
}

std::string CIdentifier::GuardName(const char* leaf)
{
    LibString guard(leaf != nullptr ? leaf : "", 0);
    guard.UpperCase(LibString::AllChars);
    guard.StripPunct();
    std::string result = guard.String();
    for (char& byte : result) {
        if (!IsIdentifierByte(uint8_t(byte)))
            byte = '_';
    }
    return result;
}
