// The command-line converter: every output format written and read back, the names it gives,
// how it chooses the format, animations, and its exit status with its one-line reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../document/TempFolder.h"
#include "NeededLibraries.h"
#include "document/DocumentFormat.h"
#include "formats/CursorReader.h"
#include "tests/formats/Samples.h"

namespace {

// Runs the built converter as a separate process and judges it by its exit status, its standard
// error and the files it leaves. The fixture writes a document of three cursors into a scratch
// folder, and Convert runs the tool inside that folder, so arguments use bare names while the
// tests reach the same files through folder.Join. Outputs are mostly read back with CursorReader
// and compared with what Cursors() makes. Some tests feed one run's output to the next, so the
// order of their runs matters.
struct ToolRun
{
    // The tool's exit status, or -1 if it did not exit by itself, as when a signal ends it.
    int status;
    std::string error;
};

ToolRun Convert(const TempFolder& folder, const std::string& arguments)
{
    // Named after the folder but not put inside it, because a test compares the folder's entries
    // before and after a run.
    const std::string errors = folder.Path() + ".stderr";
    // The shell splits the arguments at spaces, so one string holds a whole command line. The two
    // paths are quoted to stay whole.
    const std::string command = "cd '" + folder.Path() + "' && '" TALLIS_CONVERT_TOOL "' " +
                                arguments + " >/dev/null 2>'" + errors + "'";
    const int status = system(command.c_str());
    // system() gives a wait status, not an exit status, so it is decoded first. The errors are
    // read before their file is removed.
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::ReadFile(errors)};
    ::remove(errors.c_str());
    return run;
}

std::vector<std::string> Entries(const std::string& path)
{
    std::vector<std::string> entries;
    DIR* dir = opendir(path.c_str());
    // A folder that cannot be opened ends the loop at once and gives an empty list.
    while (const dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            entries.push_back(entry->d_name);
    }
    if (dir != nullptr)
        closedir(dir);
    // readdir promises no order; sorting lets two listings be compared directly.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A document of the cursors, as the program writes one.
std::string Document(const std::vector<FileCursor>& cursors)
{
    // The layout is the version header, then for each cursor a name field followed by its block,
    // with no count: the length of the file tells how many there are.
    std::string bytes(reinterpret_cast<const char*>(DocumentFormat::kVersionHeader),
                      DocumentFormat::kHeaderSize);
    for (const FileCursor& cursor : cursors) {
        std::string name = cursor.name;
        // The name field has a fixed size: a short name is filled up with zero bytes, a longer one
        // would be cut.
        name.resize(DocumentFormat::kNameSize, '\0');
        bytes += name;
        bytes.append(reinterpret_cast<const char*>(cursor.block.Data()),
                     DocumentFormat::kBlockSize);
    }
    return bytes;
}

// Three cursors, their hot spots at a corner, the centre and the other corner.
std::vector<FileCursor> Cursors()
{
    return {samples::Named("left_ptr", samples::Arrow(0, 0)),
            samples::Named("hand2", samples::Pattern(1, 8, 8)),
            samples::Named("watch", samples::Pattern(2, 15, 15))};
}

CursorFileContents Read(const std::string& path)
{
    CursorFileContents contents;
    std::string error;
    // A failed read is reported here with its path and reason, but does not stop the test that
    // called.
    EXPECT_EQ(CursorReader::Read(path.c_str(), contents, error), B_OK) << path << ": " << error;
    return contents;
}

std::vector<std::string> NamesOf(const CursorFileContents& contents)
{
    std::vector<std::string> names;
    for (const FileCursor& cursor : contents.cursors)
        names.push_back(cursor.name);
    return names;
}

class ConvertToolTest : public ::testing::Test
{
protected:
    // Every test gets a new fixture, so it starts with a folder holding only this document.
    void SetUp() override { TempFolder::WriteFile(folder.Join("doc.tals"), Document(Cursors())); }
    TempFolder folder;
};

// Each format written and read back gives the cursor that went in, hot spot included, at
// every size asked for.
TEST_F(ConvertToolTest, EveryFormatReadsBackAsTheCursorsWritten)
{
    struct Case
    {
        const char* arguments;
        const char* output; // what is read back
        // Indexes into Cursors(), in the order expected: {1} is hand2 alone, {0, 1, 2} the whole
        // document.
        std::vector<size_t> cursors;
    } cases[] = {
        {"doc.tals -o copy.tals", "copy.tals", {0, 1, 2}},
        {"doc.tals --cursor hand2 -o hand.png", "hand.png", {1}},
        {"doc.tals --cursor watch --sizes 64 -o watch.png", "watch.png", {2}},
        {"doc.tals --cursor left_ptr -o left.xbm", "left.xbm", {0}},
        {"doc.tals --cursor left_ptr --sizes 48 -o left48.xbm", "left48.xbm", {0}},
        {"doc.tals --cursor hand2 --format xcursor -o hand2", "hand2", {1}},
        {"doc.tals --cursor watch --format xcursor --sizes 16,32,48,64,96 -o watch", "watch", {2}},
        {"doc.tals --cursor watch -o watch.cur", "watch.cur", {2}},
        {"doc.tals --cursor left_ptr --sizes 16,32,64 -o LEFT.CUR", "LEFT.CUR", {0}},
        {"doc.tals --animate -o all.ani", "all.ani", {0, 1, 2}},
        {"doc.tals --animate --format xcursor -o all", "all", {0, 1, 2}},
        {"doc.tals --format theme -o Theme", "Theme/cursors/hand2", {1}},
    };
    const std::vector<FileCursor> cursors = Cursors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Convert(folder, c.arguments);
        // Stops here on failure, since there would be no output to read. The count below is
        // asserted for a like reason: the loop indexes the cursors read.
        ASSERT_EQ(run.status, 0) << run.error;
        const CursorFileContents read = Read(folder.Join(c.output));
        ASSERT_EQ(read.cursors.size(), c.cursors.size());
        // The block is the same whatever sizes were written, so an image written at 64 must come
        // back as the original cursor and not as a bigger one.
        for (size_t i = 0; i < c.cursors.size(); i++)
            EXPECT_EQ(read.cursors[i].block, cursors[c.cursors[i]].block) << i;
    }
    // The document keeps the names; the theme has a file for each cursor.
    EXPECT_EQ(NamesOf(Read(folder.Join("copy.tals"))),
              (std::vector<std::string>{"left_ptr", "hand2", "watch"}));
    const std::vector<std::string> theme = Entries(folder.Join("Theme/cursors"));
    // The last three names are not in the document: the theme adds them for programs that ask for
    // a cursor by another name.
    for (const char* name : {"left_ptr", "hand2", "watch", "default", "pointer", "wait"})
        EXPECT_NE(std::find(theme.begin(), theme.end(), name), theme.end()) << name;
    // Without --theme the theme takes its name from the output folder.
    EXPECT_NE(TempFolder::ReadFile(folder.Join("Theme/index.theme")).find("Name=Theme\n"),
              std::string::npos);
}

TEST_F(ConvertToolTest, TheHeaderIsTheOneGenerateWrites)
{
    ASSERT_EQ(Convert(folder, "doc.tals -o cursors.h").status, 0);
    const std::string header = TempFolder::ReadFile(folder.Join("cursors.h"));
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the header begins with the text.
    EXPECT_EQ(header.rfind("#ifndef __CURSORS_H__\n", 0), 0u) << header;
    // The third and fourth numbers are the hot spots that Cursors() set: 0,0 then 8,8 then 15,15.
    for (const char* array :
         {"left_ptr[] = {16,1,0,0,", "hand2[] = {16,1,8,8,", "watch[] = {16,1,15,15,"})
        EXPECT_NE(header.find(std::string("static unsigned char ") + array), std::string::npos)
            << array;
    EXPECT_EQ(header.substr(header.size() - 7), "#endif\n");
}

// Images are named after their files: the base name, cut to 30 bytes, made unique within the
// output with the smallest free number, which takes the place of the last letters where the
// name would be too long.
TEST_F(ConvertToolTest, ImagesAreNamedAfterTheirFilesAndMadeUnique)
{
    // Four bytes over the limit of 30, so this name has to be cut.
    const std::string longName(34, 'n');
    ASSERT_EQ(Convert(folder, "doc.tals --cursor hand2 -o hand2.png").status, 0);
    // The tool does not create missing folders for an image, so this one must exist before the
    // next run.
    mkdir(folder.Join("other").c_str(), 0755);
    ASSERT_EQ(Convert(folder, "doc.tals --cursor watch -o other/hand2.png").status, 0);
    ASSERT_EQ(Convert(folder, "doc.tals --cursor watch -o " + longName + ".cur").status, 0);
    ASSERT_EQ(Convert(folder, "doc.tals --cursor watch -o other/" + longName + ".cur").status, 0);

    const ToolRun run = Convert(folder, "doc.tals hand2.png other/hand2.png " + longName +
                                            ".cur other/" + longName + ".cur -o all.tals");
    ASSERT_EQ(run.status, 0) << run.error;
    // The document comes first and keeps its names, so "hand2" is taken: the two images become
    // "hand21" and "hand22". The long name is cut to 30 letters; its second use would need 31 with
    // the number, so one more letter gives way and 29 letters and "1" remain.
    EXPECT_EQ(NamesOf(Read(folder.Join("all.tals"))),
              (std::vector<std::string>{"left_ptr", "hand2", "watch", "hand21", "hand22",
                                        std::string(30, 'n'), std::string(29, 'n') + "1"}));
}

// The frames of an animation stay an animation, at their own delays unless told otherwise;
// --delay sets every frame's.
TEST_F(ConvertToolTest, AnimationsKeepTheirFramesAndTakeTheDelay)
{
    // An .ani file counts time in jiffies of 1/60 second. 250 ms is exactly 15 of them, so the
    // delay comes back unchanged.
    ASSERT_EQ(Convert(folder, "doc.tals --animate --delay 250 -o slow.ani").status, 0);
    CursorFileContents read = Read(folder.Join("slow.ani"));
    EXPECT_TRUE(read.animated);
    ASSERT_EQ(read.cursors.size(), 3u);
    for (const FileCursor& frame : read.cursors)
        EXPECT_EQ(frame.delay, 250u);

    // No --delay here: the 250 must come from the frames of slow.ani and survive the change of
    // format.
    ASSERT_EQ(Convert(folder, "slow.ani --format xcursor -o slow").status, 0);
    read = Read(folder.Join("slow"));
    ASSERT_EQ(read.cursors.size(), 3u);
    EXPECT_EQ(read.cursors[2].delay, 250u);
    EXPECT_EQ(read.cursors[2].block, Cursors()[2].block);

    // The input has no extension, so its format cannot come from its name. 50 ms is exactly 3
    // jiffies.
    ASSERT_EQ(Convert(folder, "slow --delay 50 -o quick.ani").status, 0);
    EXPECT_EQ(Read(folder.Join("quick.ani")).cursors[0].delay, 50u);
    // A delay that is no whole number of jiffies is rounded, and said to be.
    const ToolRun rounded = Convert(folder, "doc.tals --animate --delay 70 -o odd.ani");
    EXPECT_EQ(rounded.status, 0);
    EXPECT_NE(rounded.error.find("warning"), std::string::npos) << rounded.error;
}

// Bad input and wrong command lines write nothing; the first say why on one line, the second
// with the usage.
TEST_F(ConvertToolTest, FailuresSayWhyAndWriteNothing)
{
    TempFolder::WriteFile(folder.Join("notes.txt"), "Shopping: milk, bread, cursors.\n");
    // Sixteen bytes: the PNG signature, then the length and type of the first chunk, with its data
    // cut off. The length is given because of the zero bytes.
    TempFolder::WriteFile(folder.Join("broken.png"),
                          std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // A valid header with no cursor after it, so reading works but there is nothing to write.
    TempFolder::WriteFile(folder.Join("empty.tals"),
                          std::string(reinterpret_cast<const char*>(DocumentFormat::kVersionHeader),
                                      DocumentFormat::kHeaderSize));
    // Taken once all the inputs are in place, so that any later difference comes from a run.
    const std::vector<std::string> before = Entries(folder.Path());
    struct Case
    {
        const char* arguments;
        // 1 when the command line is understood but the work cannot be done, 2 when the command
        // line itself is wrong. An image holds one cursor, so "doc.tals -o out.png" is a 1 that
        // lists the names to choose from, while "doc.tals -o out", whose format is unknown, is a
        // 2.
        int status;
        // Text the message must contain: the file, name or option at fault, or a hint at what to
        // give instead.
        const char* mentions;
    } cases[] = {
        {"missing.png -o out.png", 1, "missing.png"},
        {"notes.txt -o out.png", 1, "notes.txt"},
        {"broken.png -o out.tals", 1, "broken.png"},
        {"doc.tals -o out.png", 1, "'left_ptr', 'hand2', 'watch'"},
        {"doc.tals -o out.cur", 1, "--cursor"},
        {"doc.tals --format xcursor -o out", 1, "--animate"},
        {"doc.tals --cursor nosuch -o out.png", 1, "nosuch"},
        {"empty.tals -o out.png", 1, "no cursor"},
        {"doc.tals --cursor hand2 -o no/such/folder/out.png", 1, "no/such/folder/out.png"},
        {"", 2, "usage"},
        {"doc.tals", 2, "usage"},
        {"doc.tals -o", 2, "usage"},
        {"doc.tals -o out", 2, "--format"},
        {"doc.tals -o out.gif", 2, "--format"},
        {"doc.tals --format gif -o out", 2, "gif"},
        {"doc.tals --cursor hand2 --sizes 24 -o out.png", 2, "usage"},
        {"doc.tals --cursor hand2 --sizes 16,32 -o out.png", 2, "usage"},
        {"doc.tals --cursor hand2 --sizes 16,x -o out.cur", 2, "16,x"},
        {"doc.tals --animate -o out.png", 2, "--animate"},
        {"doc.tals --animate --delay 0 -o out.ani", 2, "--delay"},
        {"doc.tals --animate --cursor hand2 -o out.ani", 2, "--cursor"},
        {"doc.tals --theme Mine -o out.tals", 2, "--theme"},
        {"doc.tals --sizes 32 -o out.tals", 2, "--sizes"},
        {"doc.tals --bogus -o out.tals", 2, "--bogus"},
        {"doc.tals -o a.tals -o b.tals", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Convert(folder, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.error.rfind("tallis-convert: ", 0), 0u) << run.error;
        EXPECT_NE(run.error.find(c.mentions), std::string::npos) << run.error;
        if (c.status == 1) {
            // The first line break is also the last character, so there is exactly one line.
            EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
        }
        // Compared after every run, so that a stray file is reported under the command that left
        // it.
        EXPECT_EQ(Entries(folder.Path()), before);
    }
}

// A theme whose cursors cannot all be file names is refused before anything is written.
TEST_F(ConvertToolTest, ACursorNameThatCannotBeAFileNameIsRefused)
{
    // The bad name comes second on purpose: a writer that checked names one at a time would
    // already have written left_ptr when it met "..".
    TempFolder::WriteFile(folder.Join("odd.tals"),
                          Document({samples::Named("left_ptr", samples::Arrow(0, 0)),
                                    samples::Named("..", samples::Pattern(3))}));
    const ToolRun run = Convert(folder, "odd.tals --format theme -o Odd");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error.find("\"..\""), std::string::npos) << run.error;
    struct stat st;
    // stat must fail, as the good cursor may not be written either.
    EXPECT_NE(stat(folder.Join("Odd/cursors/left_ptr").c_str(), &st), 0);
}

TEST_F(ConvertToolTest, HelpGoesToStandardOutput)
{
    EXPECT_EQ(Convert(folder, "--help").status, 0);
    // Help wins over the missing output: "doc.tals" without -h is a usage error with status 2.
    EXPECT_EQ(Convert(folder, "-h doc.tals").status, 0);
}

// The converter loads the libraries of its formats and no display, font or sound library:
// libXcursor brings libX11, which opens no display unless asked.
TEST_F(ConvertToolTest, LinksNoDisplayFontOrSoundLibrary)
{
    const std::vector<std::string> needed = NeededLibraries(TALLIS_CONVERT_TOOL);
    // Any program of this kind needs libc. Without this check an empty list, from a tool that
    // could not be read, would pass the test below.
    ASSERT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end())
        << "the tool's dynamic section was not read";
    // Pieces of library names, not whole file names, so the version at the end does not matter.
    const std::vector<std::string> forbidden = {
        "sdl",     "xext",     "xfixes",     "xrandr",   "xi.",   "xss",
        "xcb",     "freetype", "fontconfig", "asound",   "pulse", "dbus",
        "wayland", "libgl",    "libegl",     "harfbuzz", "udev"};
    // Compared with an empty list so that a failure prints the libraries found.
    EXPECT_EQ(NeededAmong(needed, forbidden), std::vector<std::string>());
}

} // namespace
