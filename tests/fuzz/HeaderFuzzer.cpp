// Any leaf name and any cursors given to the header writer (see HeaderInput.h). The header goes
// into a writable folder, so it must be written, unless a step of the save is made to fail: then
// the error names the step, and the old header stays as it was (or, when only the folder's sync
// failed, the new one is in place and said to be). A header must be what a compiler takes:
// a valid include guard made from the leaf as the writer's rule says, the comment block, then
// one array per cursor in order, each under a valid, unreserved identifier that is no keyword
// and no name of the standard libraries, no two alike, a usable name kept on its first use, holding
// exactly the cursor's block. Nothing else is left in the folder. Whether the headers compile is
// checked on the corpus by the normal test suite (compile/), never here: the fuzzer must stay fast.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>

#include "FuzzSupport.h"
#include "HeaderInput.h"
#include "document/CReservedNames.h"
#include "document/CursorListItem.h"
#include "document/HeaderWriter.h"
#include "foundation/LibString.h"
#include "platform/storage/SaveFault.h"

namespace {

// Keywords of C and C++ and the names that compilers predefine on Linux (and "main"), which
// no array may be called.
const char* const kKeywords =
    " alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t"
    " char16_t char32_t class compl concept const consteval constexpr constinit const_cast"
    " continue co_await co_return co_yield decltype default delete do double dynamic_cast else"
    " enum explicit export extern false float for friend goto if inline int long mutable"
    " namespace new noexcept not not_eq nullptr operator or or_eq private protected public"
    " register reinterpret_cast requires restrict return short signed sizeof static"
    " static_assert static_cast struct switch template this thread_local throw true try typedef"
    " typeid typename typeof typeof_unqual union unsigned using virtual void volatile wchar_t"
    " while xor xor_eq linux unix i386 main ";

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentifier(const std::string& name)
{
    if (name.empty() || !IsLetter(name[0]))
        return false;
    for (char c : name) {
        if (!IsLetter(c) && !IsDigit(c))
            return false;
    }
    return true;
}

bool IsReserved(const std::string& name)
{
    return name.size() >= 2 && name[0] == '_' &&
           (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z'));
}

bool IsKeyword(const std::string& name)
{
    return strstr(kKeywords, (" " + name + " ").c_str()) != nullptr;
}

bool MayStand(const std::string& name)
{
    return IsIdentifier(name) && !IsReserved(name) && !IsKeyword(name) &&
           !CReservedNames::Contains(name);
}

// The guard's middle from the leaf: letters raised, punctuation but "_" dropped, any other
// byte that no identifier holds turned into "_".
std::string GuardMiddle(const std::string& leaf)
{
    std::string middle;
    for (char c : leaf) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool punct = (u >= 0x21 && u <= 0x2f) || (u >= 0x3a && u <= 0x40) ||
                           (u >= 0x5b && u <= 0x60) || (u >= 0x7b && u <= 0x7e);
        if (c >= 'a' && c <= 'z')
            middle += char(c - 'a' + 'A');
        else if (c == '_' || IsLetter(c) || IsDigit(c))
            middle += c;
        else if (!punct)
            middle += '_';
    }
    return middle;
}

// Reads text up to the next "\n" from at, which moves past it.
std::string Line(const std::string& text, size_t& at)
{
    const size_t end = text.find('\n', at);
    FUZZ_CHECK(end != std::string::npos, "the header ends inside a line at %zu", at);
    std::string line = text.substr(at, end - at);
    at = end + 1;
    return line;
}

// The 68 numbers of an array's initialiser: decimal bytes without leading zeros, separated by
// commas, lines broken after commas.
std::vector<int> Numbers(const std::string& body)
{
    std::vector<int> numbers;
    size_t at = 0;
    for (;;) {
        size_t end = at;
        while (end < body.size() && IsDigit(body[end]))
            end++;
        FUZZ_CHECK(end > at && end - at <= 3 && (body[at] != '0' || end - at == 1),
                   "not a byte at %zu of \"%s\"", at, body.c_str());
        const int value = std::stoi(body.substr(at, end - at));
        FUZZ_CHECK(value <= 255, "%d is no byte", value);
        numbers.push_back(value);
        at = end;
        if (at < body.size() && body[at] == '\n')
            at++;
        if (at == body.size())
            return numbers;
        FUZZ_CHECK(body[at] == ',', "\"%s\" holds '%c' between numbers", body.c_str(), body[at]);
        at++;
        if (at < body.size() && body[at] == '\n')
            at++;
    }
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    DIR* dir = opendir(folder.c_str());
    FUZZ_CHECK(dir != nullptr, "cannot list %s", folder.c_str());
    while (const dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            entries.push_back(entry->d_name);
    }
    closedir(dir);
    return entries;
}

void CheckHeader(const fuzz::HeaderInput& input, const std::string& text)
{
    size_t at = 0;
    const std::string ifndef = Line(text, at);
    const std::string define = Line(text, at);
    FUZZ_CHECK(ifndef.compare(0, 8, "#ifndef ") == 0, "first line \"%s\"", ifndef.c_str());
    const std::string guard = ifndef.substr(8);
    FUZZ_CHECK(define == "#define " + guard, "second line \"%s\"", define.c_str());
    FUZZ_CHECK(IsIdentifier(guard) && guard.compare(0, 2, "__") == 0 && guard.size() >= 6 &&
                   guard.compare(guard.size() - 4, 4, "_H__") == 0,
               "guard \"%s\"", guard.c_str());
    // A leaf of dots (or none) names the folder, whose name the fuzzer does not choose.
    if (input.leaf != "" && input.leaf != "." && input.leaf != "..") {
        const std::string expected = "__" + GuardMiddle(input.leaf) + "_H__";
        FUZZ_CHECK(guard == expected, "guard \"%s\", not \"%s\"", guard.c_str(), expected.c_str());
    }
    for (int line = 0; line < 7; line++) {
        const std::string comment = Line(text, at);
        FUZZ_CHECK(comment.compare(0, 2, "//") == 0, "comment line \"%s\"", comment.c_str());
    }

    std::set<std::string> names;
    for (int32 i = 0; i < input.cursors.CountItems(); i++) {
        const std::string start = "static unsigned char ";
        FUZZ_CHECK(text.compare(at, start.size(), start) == 0, "array %d starts otherwise", int(i));
        at += start.size();
        const size_t open = text.find("[] = {", at);
        FUZZ_CHECK(open != std::string::npos, "array %d has no initialiser", int(i));
        const std::string name = text.substr(at, open - at);
        FUZZ_CHECK(MayStand(name), "array %d is called \"%s\"", int(i), name.c_str());
        FUZZ_CHECK(names.insert(name).second, "two arrays are called \"%s\"", name.c_str());
        // Usable names are given out first: each keeps its spelling on its first use.
        const char* own = input.At(i)->Text() != nullptr ? input.At(i)->Text() : "";
        bool firstUse = MayStand(own);
        for (int32 j = 0; j < i && firstUse; j++)
            firstUse = input.At(j)->Text() == nullptr || strcmp(input.At(j)->Text(), own) != 0;
        FUZZ_CHECK(!firstUse || name == own, "array %d is \"%s\", not its own \"%s\"", int(i),
                   name.c_str(), own);
        at = open + 6;
        const size_t close = text.find("};\n\n", at);
        FUZZ_CHECK(close != std::string::npos, "array %d does not end", int(i));
        const std::vector<int> numbers = Numbers(text.substr(at, close - at));
        unsigned char block[CursorListItem::kBlockSize];
        input.At(i)->GetCursor(block);
        FUZZ_CHECK(numbers.size() == sizeof(block), "array %d holds %zu numbers", int(i),
                   numbers.size());
        for (size_t b = 0; b < sizeof(block); b++)
            FUZZ_CHECK(numbers[b] == block[b], "byte %zu of array %d is %d, not %d", b, int(i),
                       numbers[b], int(block[b]));
        at = close + 4;
    }
    FUZZ_CHECK(text.compare(at, std::string::npos, "#endif\n") == 0, "the header ends with \"%s\"",
               text.substr(at).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::HeaderInput input(data, size);
    const std::string& folder = fuzz::ScratchFolder();
    const std::string document = folder + "/" + input.leaf;
    const std::string output = input.besideDocument ? document + ".h" : folder + "/cursors.h";
    const std::string leaf = output.substr(folder.size() + 1);

    // A failing save has an old header to keep.
    const char old[] = "// the old header\n";
    if (input.fault != SaveFault::kNone) {
        fuzz::WriteScratchFile(leaf.c_str(), reinterpret_cast<const unsigned char*>(old),
                               sizeof(old) - 1);
        SaveFault fault;
        fault.step = input.fault;
        SaveFault::Set(fault);
    }
    LibString error("untouched", 0);
    bool replaced = false;
    const status_t status =
        HeaderWriter::Write(document.c_str(), input.cursors,
                            input.besideDocument ? nullptr : output.c_str(), &error, &replaced);
    SaveFault::Clear();

    const std::vector<std::string> entries = FolderEntries(folder);
    FUZZ_CHECK(entries.size() == 1 && entries[0] == leaf, "%zu files beside the header \"%s\"",
               entries.size() - 1, output.c_str());
    if (input.fault == SaveFault::kNone) {
        FUZZ_CHECK(status == B_OK, "writing \"%s\" failed: %s", output.c_str(), error.String());
        FUZZ_CHECK(!replaced, "a header written in full is said to be replaced after a failure");
    } else {
        FUZZ_CHECK(status != B_OK, "a failing step %d went unnoticed", int(input.fault));
        FUZZ_CHECK(strstr(error.String(), " failed: ") != nullptr, "the error says \"%s\"",
                   error.String());
        FUZZ_CHECK(replaced == (input.fault == SaveFault::kSyncFolder),
                   "step %d failed, and the header is %s", int(input.fault),
                   replaced ? "replaced" : "not replaced");
    }
    const std::string text = fuzz::ReadWholeFile(output);
    if (status == B_OK || replaced)
        CheckHeader(input, text);
    else
        FUZZ_CHECK(text == old, "a failed save left %zu bytes of a new header", text.size());
    FUZZ_CHECK(::remove(output.c_str()) == 0, "cannot remove %s", output.c_str());
    return 0;
}
