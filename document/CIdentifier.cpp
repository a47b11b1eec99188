// C identifiers for generated headers.
#include "document/CIdentifier.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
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

bool IsIdentifierByte(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '_';
}

bool IsDigit(unsigned char byte)
{
    return byte >= '0' && byte <= '9';
}

bool IsTaken(const char* name)
{
    static const std::unordered_set<std::string_view> taken(std::begin(kTaken), std::end(kTaken));
    return taken.count(name) != 0;
}

bool IsReserved(const char* name)
{
    return name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z'));
}

} // namespace

bool CIdentifier::IsUsable(const char* name)
{
    if (name == nullptr || name[0] == '\0' || IsDigit(uint8_t(name[0])))
        return false;
    for (const char* p = name; *p != '\0'; p++) {
        if (!IsIdentifierByte(uint8_t(*p)))
            return false;
    }
    return !IsReserved(name) && !IsTaken(name);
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
    std::vector<std::string> result(names.size());
    std::unordered_set<std::string_view> used;
    used.reserve(names.size() * 2);

    // Usable names come first, so that a made-up name never takes the spelling of a real one.
    std::vector<bool> done(names.size(), false);
    for (size_t i = 0; i < names.size(); i++) {
        if (IsUsable(names[i]) && used.insert(names[i]).second) {
            result[i] = names[i];
            done[i] = true;
        }
    }
    for (size_t i = 0; i < names.size(); i++) {
        if (done[i])
            continue;
        const std::string base = Make(names[i]);
        std::string candidate = base;
        for (int suffix = 2; used.count(candidate) != 0; suffix++)
            candidate = base + "_" + std::to_string(suffix);
        result[i] = candidate;
        used.insert(result[i]);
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
