// C identifiers for generated headers.
#include "document/CIdentifier.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "foundation/LibString.h"

namespace {

// Keywords of C (up to C23), C++ (up to C++20, with the alternative operator spellings) and
// the GNU dialects, and the macros that compilers predefine in their default GNU modes.
const char* const kTaken[] = {
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char8_t",
    "char16_t",
    "char32_t",
    "class",
    "compl",
    "concept",
    "const",
    "consteval",
    "constexpr",
    "constinit",
    "const_cast",
    "continue",
    "co_await",
    "co_return",
    "co_yield",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",
    // Predefined in GNU modes on Linux; "main" draws a warning as anything but a function.
    "linux",
    "unix",
    "i386",
    "main",
};

// What each byte is in an identifier, looked up once a byte: a name is scanned in one pass.
enum : uint8_t
{
    kIdentifierByte = 1, // a letter, a digit or "_"
    kUpperByte = 2,
    kDigitByte = 4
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
            of[byte] = uint8_t((identifier ? kIdentifierByte : 0) | (upper ? kUpperByte : 0) |
                               (digit ? kDigitByte : 0));
        }
    }
};

constexpr ByteClasses kClasses;

bool IsIdentifierByte(unsigned char byte)
{
    return (kClasses.of[byte] & kIdentifierByte) != 0;
}

// Out of line: the set made on first use would otherwise burden the scan of every name.
__attribute__((noinline)) bool IsTaken(std::string_view name)
{
    static const std::unordered_set<std::string_view> taken(std::begin(kTaken), std::end(kTaken));
    return taken.count(name) != 0;
}

bool IsReserved(const char* name)
{
    return name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z'));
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
    uint8_t seen = 0;
    size_t at = 0;
    for (;; at++) {
        const uint8_t byteClass = kClasses.of[bytes[at]];
        if ((byteClass & kIdentifierByte) == 0)
            break;
        seen |= byteClass;
    }
    if (bytes[at] != 0 || IsReserved(name))
        return false;
    // Every keyword and predefined name is lower case and at most 16 bytes long.
    if ((seen & kUpperByte) == 0 && at <= 16 && IsTaken(std::string_view(name, at)))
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
    std::string result = name != nullptr ? name : "";
    for (char& byte : result) {
        if (!IsIdentifierByte(uint8_t(byte)))
            byte = '_';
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
