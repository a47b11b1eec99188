// The command-line header tool: its outputs, its exit status and its one-line reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../document/TempFolder.h"
#include "NeededLibraries.h"
#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "document/HeaderWriter.h"
#include "model/CursorBlocks.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

namespace {

// Runs the header tool as a separate process in a scratch folder and checks what a user would see:
// the exit status, the text on stderr and the header written. Document builds the smallest input
// the tests need, a version field followed by one named cursor.
struct ToolRun
{
    int status;
    std::string error;
};

// Runs the tool in folder, its standard output sent as output says, its errors kept apart.
ToolRun Tool(const TempFolder& folder, const std::string& arguments,
             const std::string& output = ">/dev/null")
{
    const std::string errors = folder.Path() + ".stderr";
    const std::string command = "cd '" + folder.Path() + "' && '" TALLIS_HEADER_TOOL "' " +
                                arguments + " " + output + " 2>'" + errors + "'";
    int status = system(command.c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::ReadFile(errors)};
    ::remove(errors.c_str());
    return run;
}

std::vector<std::string> Entries(const TempFolder& folder)
{
    std::vector<std::string> entries;
    DIR* dir = opendir(folder.Path().c_str());
    while (const dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            entries.push_back(entry->d_name);
    }
    if (dir != nullptr)
        closedir(dir);
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string Document()
{
    std::string bytes("1.0.0\0\0\0\0\0", 10);
    std::string name("Pencil");
    name.resize(31, '\0');
    return bytes + name + std::string(reinterpret_cast<const char*>(PencilCursor.Data()), 68);
}

TEST(HeaderTool, WritesBesideTheDocumentOrWhereTold)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("arrows"), Document());

    ToolRun run = Tool(folder, "arrows");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::string header = TempFolder::ReadFile(folder.Join("arrows.h"));
    EXPECT_EQ(header.rfind("#ifndef __ARROWS_H__\n", 0), 0u);
    EXPECT_NE(header.find("static unsigned char Pencil[] = {16,1,14,2,\n"), std::string::npos);

    run = Tool(folder, "arrows -o other.h");
    EXPECT_EQ(run.status, 0) << run.error;
    // The guard comes from the document's name, not the output's: other.h still holds
    // __ARROWS_H__, so the two files are equal.
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("other.h")), header);
}

TEST(HeaderTool, FailuresSayWhyOnOneLine)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("doc"), Document());
    // Status 1 means the work failed and 2 that the arguments were wrong.
    struct Case
    {
        const char* arguments;
        int status;
        const char* mentions;
    } cases[] = {
        {"missing", 1, "missing"},
        {"'" TALLIS_SOURCE_DIR "'", 1, "cannot read"},
        {"doc -o no/such/folder/doc.h", 1, "no/such/folder/doc.h"},
        {"", 2, "usage"},
        {"doc -o", 2, "usage"},
        {"doc extra", 2, "usage"},
        {"--bogus doc", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = Tool(folder, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.error.find(c.mentions), std::string::npos) << run.error;
        // Usage text may span lines; for the other failures the first newline must also be the
        // last character.
        if (c.status == 1) {
            EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
        }
    }
}

// A file that does not begin as a document does is still read as records (readers ignore the
// version header), but the tool says so: it is most likely not the file that was meant.
TEST(HeaderTool, WarnsWhenTheFileIsNoDocument)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("notes.txt"), "Shopping: milk, bread, cursors.\n");
    TempFolder::WriteFile(folder.Join("empty"), "");
    TempFolder::WriteFile(folder.Join("doc"), Document());
    struct Case
    {
        const char* file;
        bool warned;
    } cases[] = {{"notes.txt", true}, {"empty", true}, {"doc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ToolRun run = Tool(folder, c.file);
        EXPECT_EQ(run.status, 0) << run.error;
        EXPECT_NE(TempFolder::ReadFile(folder.Join(std::string(c.file) + ".h")).find("#endif\n"),
                  std::string::npos);
        if (c.warned) {
            EXPECT_EQ(run.error.rfind(std::string("tallis-header: warning: '") + c.file + "'", 0),
                      0u)
                << run.error;
            EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
        } else {
            EXPECT_EQ(run.error, "");
        }
    }
}

// A header whose mode has no write bit for anyone is not replaced, by root either; one with
// other names is replaced under its own name, and the tool says that the others keep the old
// contents.
TEST(HeaderTool, ARefusedOrHardLinkedOutputIsTold)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("doc"), Document());
    TempFolder::WriteFile(folder.Join("locked.h"), "old");
    ASSERT_EQ(chmod(folder.Join("locked.h").c_str(), 0444), 0);
    ToolRun run = Tool(folder, "doc -o locked.h");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "tallis-header: cannot write 'locked.h': the file is read-only\n");
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("locked.h")), "old");

    TempFolder::WriteFile(folder.Join("doc.h"), "old");
    ASSERT_EQ(link(folder.Join("doc.h").c_str(), folder.Join("other.h").c_str()), 0);
    run = Tool(folder, "doc");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "tallis-header: 'doc.h' was written; its other names (hard links) "
                         "still show the old contents\n");
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("other.h")), "old");
}

// Whatever path leads to the document, the header never takes its place: the tool refuses, and
// nothing is written.
TEST(HeaderTool, NeverWritesOverItsDocument)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("doc.tals"), Document());
    ASSERT_EQ(symlink("doc.tals", folder.Join("link").c_str()), 0);
    ASSERT_EQ(symlink("link", folder.Join("link-to-link").c_str()), 0);
    ASSERT_EQ(link(folder.Join("doc.tals").c_str(), folder.Join("hard").c_str()), 0);
    ASSERT_EQ(symlink(".", folder.Join("here").c_str()), 0);
    const std::vector<std::string> before = Entries(folder);
    struct Case
    {
        const char* arguments;
        const char* output;
    } cases[] = {
        {"doc.tals -o doc.tals", ">/dev/null"},
        {"doc.tals -o ./doc.tals", ">/dev/null"},
        {"doc.tals -o \"$PWD/doc.tals\"", ">/dev/null"},
        {"doc.tals -o here/doc.tals", ">/dev/null"},
        {"doc.tals -o link", ">/dev/null"},
        {"doc.tals -o link-to-link", ">/dev/null"},
        {"doc.tals -o hard", ">/dev/null"},
        {"link -o doc.tals", ">/dev/null"},
        {"doc.tals -o -", ">>doc.tals"},
        {"doc.tals -o /dev/stdout", ">>hard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + " " + c.output);
        const ToolRun run = Tool(folder, c.arguments, c.output);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.error.find("the output is the document itself"), std::string::npos)
            << run.error;
        EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
        EXPECT_TRUE(TempFolder::ReadFile(folder.Join("doc.tals")) == Document());
        EXPECT_EQ(Entries(folder), before);
    }
}

// "-" and /dev/stdout are standard output, written as it is (no file named "-"); a device is
// written too. A failing write says so and fails.
TEST(HeaderTool, WritesToStandardOutput)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("arrows"), Document());
    ASSERT_EQ(Tool(folder, "arrows").status, 0);
    const std::string header = TempFolder::ReadFile(folder.Join("arrows.h"));
    ASSERT_NE(header, "");
    const std::vector<std::string> before = Entries(folder);

    for (const char* output : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(output);
        const std::string printed = folder.Path() + ".out";
        ToolRun run = Tool(folder, std::string("arrows -o ") + output, ">'" + printed + "'");
        EXPECT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(TempFolder::ReadFile(printed), header);
        ::remove(printed.c_str());
        EXPECT_EQ(Entries(folder), before);

        run = Tool(folder, std::string("arrows -o ") + output, ">/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.error.find("cannot write standard output: writing failed: No space left "
                                 "on device"),
                  std::string::npos)
            << run.error;
        EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
        EXPECT_EQ(Entries(folder), before);
    }

    ToolRun run = Tool(folder, "arrows -o ./-");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("-")), header) << "a file named - as ./-";
    ASSERT_EQ(::remove(folder.Join("-").c_str()), 0);

    run = Tool(folder, "arrows -o /dev/null");
    EXPECT_EQ(run.status, 0) << run.error;
    run = Tool(folder, "arrows -o /dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error.find("cannot write '/dev/full'"), std::string::npos) << run.error;
    EXPECT_EQ(Entries(folder), before);
}

// The tool streams the document (its names, then its arrays, a block at a time on several
// threads); the program's Generate names the cursors it holds all at once. Both must write
// the same header, byte for byte, for every kind of name, across many blocks.
TEST(HeaderTool, WritesWhatGenerateWrites)
{
    TempFolder folder;
    const std::string document = folder.Join("many.set");
    // Duplicates, reserved names, UTF-8 names and names that clash with the names made for
    // them, each coming back many times among plain ones; damaged blocks; a name field
    // without its NUL; a short last record.
    const char* names[] = {"Arrow",
                           "Arrow",
                           "Arrow_2",
                           "int",
                           "printf",
                           "errno",
                           "_Bool",
                           "__x",
                           "Fl\xc3\xa8"
                           "che",
                           "Fleche",
                           "\xc3\x9f",
                           "ss",
                           "",
                           "_",
                           "9lives",
                           "a b",
                           "a_b",
                           "a_b_2",
                           "cursor_int",
                           "\xe2\x86\x91up"};
    std::string bytes("1.0.0\0\0\0\0\0", 10);
    const int kCursors = 20000;
    for (int i = 0; i < kCursors; i++) {
        std::string name = i % 3 == 0 ? names[(i / 3) % (sizeof(names) / sizeof(names[0]))]
                                      : "Cursor" + std::to_string(i % 7919);
        if (i % 997 == 0)
            name = std::string(31, char('A' + i % 26));
        name.resize(31, '\0');
        std::string block(reinterpret_cast<const char*>((i % 2 ? PencilCursor : Spinwheel0).Data()),
                          68);
        block[0] = char(i % 5 == 0 ? 32 : 16);
        block[2] = char(i % 40);
        block[3] = char(255 - i % 7);
        bytes += name + block;
    }
    bytes += "Last";
    TempFolder::WriteFile(document, bytes);

    BList cursors;
    BFile file(document.c_str(), B_READ_ONLY);
    ASSERT_EQ(DocumentFile::Read(file, cursors), B_OK);
    ASSERT_EQ(cursors.CountItems(), kCursors + 1);
    const std::string generated = folder.Join("generated.h");
    ASSERT_EQ(HeaderWriter::Write(document.c_str(), cursors, generated.c_str(), nullptr), B_OK);
    for (int32 i = 0; i < cursors.CountItems(); i++)
        delete static_cast<CursorListItem*>(cursors.ItemAt(i));
    const std::string expected = TempFolder::ReadFile(generated);
    ASSERT_NE(expected.find("static unsigned char Arrow_2_2[]"), std::string::npos);

    ToolRun run = Tool(folder, "many.set");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(TempFolder::ReadFile(document + ".h") == expected) << "the header beside it";
    const std::string printed = folder.Path() + ".out";
    run = Tool(folder, "many.set -o -", ">'" + printed + "'");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(TempFolder::ReadFile(printed) == expected) << "the header on standard output";
    ::remove(printed.c_str());
}

// The tool reads its document twice, keeping every name: a device that never ends, or a
// file whose names could never fit into memory (a sparse terabyte), is refused at once with
// its reason rather than read until the system kills the tool.
TEST(HeaderTool, RefusesWhatItCouldNeverFinish)
{
    TempFolder folder;
    const std::string huge = folder.Join("huge");
    TempFolder::WriteFile(huge, Document());
    if (truncate(huge.c_str(), off_t(1) << 40) != 0)
        GTEST_SKIP() << "the temporary folder takes no sparse terabyte";
    struct Case
    {
        const char* arguments;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "cannot read '/dev/zero': "},
        {"huge", "cannot read 'huge': "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = Tool(folder, std::string(c.arguments) + " -o out.h");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error.rfind(std::string("tallis-header: ") + c.reason, 0), 0u) << run.error;
        EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
    }
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"huge"});
}

// A tool that writes files starts without loading the display, font or sound libraries the
// program needs: loading them took most of the time of a small document's run.
TEST(HeaderTool, LinksNoDisplayFontOrSoundLibrary)
{
    const std::vector<std::string> needed = NeededLibraries(TALLIS_HEADER_TOOL);
    ASSERT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end())
        << "the tool's dynamic section was not read";
    const std::vector<std::string> forbidden = {
        "sdl",   "x11",  "xext",     "xfixes",     "xcursor", "xrandr",   "xi.",
        "xss",   "xcb",  "freetype", "fontconfig", "png",     "libz.",    "asound",
        "pulse", "dbus", "wayland",  "libgl",      "libegl",  "harfbuzz", "udev"};
    EXPECT_EQ(NeededAmong(needed, forbidden), std::vector<std::string>());
}

} // namespace
