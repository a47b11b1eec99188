// C identifiers for generated headers.
#include "document/CIdentifier.h"

#include <cstring>
#include <string_view>

#include "document/ArrayNamer.h"
#include "document/CReservedNames.h"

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
    ArrayNamer namer(names.size());
    namer.Note(names.data(), names.size());
    namer.Finish();
    std::vector<std::string> result;
    result.reserve(names.size());
    for (size_t i = 0; i < names.size(); i++)
        result.emplace_back(namer.Name(i, names[i]));
    return result;
}

std::string CIdentifier::GuardName(const char* leaf)
{
    // ASCII letters raised, punctuation but "_" dropped, whatever the locale; bytes of UTF-8
    // sequences and other bytes that cannot stand in an identifier turn into "_".
    std::string result;
    for (const unsigned char* in =
             reinterpret_cast<const unsigned char*>(leaf != nullptr ? leaf : "");
         *in != 0; in++) {
        const unsigned char byte = *in;
        const bool punct = (byte >= 0x21 && byte <= 0x2F) || (byte >= 0x3A && byte <= 0x40) ||
                           (byte >= 0x5B && byte <= 0x60) || (byte >= 0x7B && byte <= 0x7E);
        if (punct && byte != '_')
            continue;
        const char upper = (byte >= 'a' && byte <= 'z') ? char(byte - 'a' + 'A') : char(byte);
        result += IsIdentifierByte(uint8_t(upper)) ? upper : '_';
    }
    return result;
}
