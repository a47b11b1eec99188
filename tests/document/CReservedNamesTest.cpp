// The names of the C and C++ standard libraries: a header of cursors named after every one of
// them compiles after all the standard headers, and ordinary names are left as they are.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StandardHeaders.h"
#include "TempFolder.h"
#include "document/CIdentifier.h"
#include "document/CReservedNames.h"
#include "document/CursorListItem.h"
#include "document/HeaderWriter.h"
#include "model/CursorBlocks.h"
#include "platform/support/BList.h"

namespace {

struct Cursors
{
    BList list;
    ~Cursors()
    {
        for (int32 i = 0; i < list.CountItems(); i++)
            delete static_cast<CursorListItem*>(list.ItemAt(i));
    }
    void Add(const std::string& name)
    {
        unsigned char record[CursorListItem::kRecordSize] = {};
        memcpy(record + 31, PencilCursor.Data(), 68);
        CursorListItem* item = new CursorListItem(record, sizeof(record));
        item->SetText(name.c_str());
        list.AddItem(item);
    }
};

int Run(const std::string& command, std::string* output)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output->append(buffer, got);
    return pclose(pipe);
}

bool HaveCompilers()
{
    std::string ignored;
    return Run("gcc --version", &ignored) == 0 && Run("g++ --version", &ignored) == 0;
}

// Writes the header of cursors named as given and compiles it, included twice after every
// standard header, as C99, GNU C11 and C++17; each failing dialect's messages go to failures.
void ExpectCompilesAfterStandardHeaders(const std::vector<std::string>& names)
{
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    Cursors cursors;
    for (const std::string& name : names)
        cursors.Add(name);
    LibString error;
    ASSERT_EQ(HeaderWriter::Write(folder.Join("doc").c_str(), cursors.list,
                                  folder.Join("cursors.h").c_str(), &error),
              B_OK)
        << error.String();
    const std::string include = "#include \"cursors.h\"\n#include \"cursors.h\"\n";
    const std::string own = "typedef int use_of_header;\n";
    TempFolder::WriteFile(folder.Join("use.c"), StandardHeaders::C() + include + own);
    TempFolder::WriteFile(folder.Join("use.cpp"), StandardHeaders::Cpp() + include + own);
    const struct
    {
        const char* command;
    } dialects[] = {
        {"gcc -std=c99 -pedantic use.c"},
        {"gcc -std=gnu11 use.c"},
        {"g++ -std=c++17 -pedantic use.cpp"},
    };
    for (const auto& dialect : dialects) {
        SCOPED_TRACE(dialect.command);
        std::string output;
        EXPECT_EQ(Run("cd '" + folder.Path() + "' && " + dialect.command +
                          " -Wall -Wextra -Werror -Wno-unused-variable -fsyntax-only",
                      &output),
                  0)
            << output.substr(0, 4000);
    }
}

// The names of the reserved patterns, and names that the library defines only in some modes,
// are in the table as well.
TEST(CReservedNames, HoldsTheLibrarysNamesOfEveryKind)
{
    const char* const names[] = {
        "std",
        "NULL",
        "errno",
        "stdin",
        "stdout",
        "EOF",
        "printf",
        "FILE",
        "size_t",
        "time",
        "INT_MAX",
        "I",
        "complex",
        "bool",
        "true",
        "static_assert",
        "alignas",
        "noreturn",
        "offsetof",
        "assert",
        "math_errhandling",
        "BUFSIZ",
        "SIG_DFL",
        "SIGINT",
        "EDOM",
        "EILSEQ",
        "ERANGE",
        "EAGAIN",
        "E2BIG",
        "LC_ALL",
        "PRId64",
        "SCNxPTR",
        "INT8_MAX",
        "UINT64_C",
        "int_fast16_t",
        "max_align_t",
        "nullptr_t",
        "and",
        "xor_eq",
        "thrd_create",
        "memory_order_seq_cst",
        "tm",
        "select",
        "index",
        "random",
        "NDEBUG",
        "main",
    };
    for (const char* name : names) {
        EXPECT_TRUE(CReservedNames::Contains(name)) << name;
        EXPECT_EQ(CIdentifier::Make(name), std::string("cursor_") + name);
    }
    for (size_t i = 0; i < CReservedNames::Count(); i++)
        ASSERT_FALSE(CIdentifier::IsUsable(std::string(CReservedNames::At(i)).c_str()))
            << CReservedNames::At(i);
}

TEST(CReservedNames, EveryNameCompilesAfterTheStandardHeaders)
{
    if (!HaveCompilers())
        GTEST_SKIP() << "no C or C++ compiler";
    std::vector<std::string> names;
    for (size_t i = 0; i < CReservedNames::Count(); i++)
        names.emplace_back(CReservedNames::At(i));
    ExpectCompilesAfterStandardHeaders(names);
}

// Names that only look like the library's (its prefixes, its reserved patterns, the names of
// the C++ library that live in std) keep their spelling, and compile as they are.
TEST(CReservedNames, OrdinaryNamesStayAsTheyAre)
{
    if (!HaveCompilers())
        GTEST_SKIP() << "no C or C++ compiler";
    const std::vector<std::string> names = {
        "Pencil", "Arrow",  "top_left", "toggle", "string", "EAST",  "Eraser", "isometric",
        "memo",   "vector", "cout",     "move",   "wait",   "Busy",  "Hand",   "cursor",
        "Time",   "Printf", "null",     "eof",    "stdio",  "files", "sizes",  "I_Beam",
        "std_",   "Select", "SIGNAL",   "LC",     "PRI",    "int8",  "Fleche", "_private",
    };
    std::vector<const char*> given;
    for (const std::string& name : names)
        given.push_back(name.c_str());
    EXPECT_EQ(CIdentifier::Unique(given), names);
    ExpectCompilesAfterStandardHeaders(names);
}

} // namespace
