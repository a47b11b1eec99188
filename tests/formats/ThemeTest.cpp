// Cursor themes: the folder as libXcursor's own lookup and the desktop find it, the aliases of
// the standard names, and names that cannot be files.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Samples.h"
#include "../document/TempFolder.h"
#include "XcursorLookup.h"
#include "formats/CursorReader.h"
#include "formats/CursorTheme.h"
#include "formats/CursorWriter.h"

namespace {

// Writes themes with CursorWriter and examines the resulting folder from outside: by lookups
// through libXcursor, by reading single cursor files with CursorReader, and by looking at the
// links themselves. LinkOf supports the last of these: it gives a link's target, or an empty
// string when the path is no link, so one comparison tells an alias from a cursor's own file.
// Other tests cover refused names, the text of index.theme, themes of many cursors and the choice
// of aliases.
std::string LinkOf(const std::string& path)
{
    char target[256];
    const ssize_t length = readlink(path.c_str(), target, sizeof(target));
    // readlink adds no closing zero, so the string is built from the length it returns. A regular
    // file makes it return -1.
    return length < 0 ? "" : std::string(target, size_t(length));
}

// The names come from different alias groups, and "text" and "watch" stand where other themes may
// use "xterm" and "wait", so links are needed in both directions. "Fancy Pointer" belongs to no
// group and has a space in it. The hot spots all differ, so a lookup that lands on the wrong
// cursor shows.
std::vector<FileCursor> StandardCursors()
{
    return {samples::Named("left_ptr", samples::Arrow(0, 0)),
            samples::Named("hand2", samples::Pattern(1, 5, 0)),
            samples::Named("text", samples::Pattern(2, 7, 8)),
            samples::Named("watch", samples::Pattern(3, 8, 8)),
            samples::Named("crosshair", samples::Pattern(4, 7, 7)),
            samples::Named("Fancy Pointer", samples::Pattern(5, 2, 2))};
}

TEST(Theme, LibXcursorFindsEveryCursorAndAlias)
{
    TempFolder folder;
    const std::string theme = folder.Join("Slate");
    CursorWriter::Options options;
    std::string error;
    const std::vector<FileCursor> cursors = StandardCursors();
    ASSERT_EQ(
        CursorWriter::WriteChecked(CursorFormat::kTheme, theme.c_str(), cursors, options, error),
        B_OK)
        << error;
    // With no theme name in the options, the folder's own name is used.
    EXPECT_EQ(TempFolder::ReadFile(theme + "/index.theme"),
              "[Icon Theme]\nName=Slate\nComment=Cursors made with Tallis\nInherits=default\n");

    // libXcursor takes its search path from this variable, so the themes installed on the machine
    // play no part. It has to be set before the first lookup.
    setenv("XCURSOR_PATH", folder.Path().c_str(), 1);
    struct Lookup
    {
        const char* name;
        const char* cursor;
    };
    // The name asked for, then the cursor that must answer. Where the two are equal the cursor has
    // its own file; the others go through an alias.
    const Lookup lookups[] = {
        {"left_ptr", "left_ptr"},
        {"default", "left_ptr"},
        {"arrow", "left_ptr"},
        {"hand2", "hand2"},
        {"pointer", "hand2"},
        {"hand1", "hand2"},
        {"xterm", "text"},
        {"text", "text"},
        {"watch", "watch"},
        {"wait", "watch"},
        {"crosshair", "crosshair"},
        {"cross", "crosshair"},
        {"Fancy Pointer", "Fancy Pointer"},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        const FileCursor* expected = nullptr;
        for (const FileCursor& cursor : cursors) {
            if (cursor.name == lookup.cursor)
                expected = &cursor;
        }
        // Catches a slip in the table, and guards the uses of the pointer below.
        ASSERT_NE(expected, nullptr);
        for (int size : {16, 32, 48, 64}) {
            LookedUpCursor image;
            ASSERT_TRUE(look_up_theme_cursor(lookup.name, "Slate", size, image)) << size;
            ASSERT_EQ(image.images, 1);
            // libXcursor gives the nearest size when the one asked for is absent, so an exact
            // width proves that the file holds this size.
            EXPECT_EQ(image.width, size);
            const int k = size / 16;
            // At size 32, k is 2, and the "text" hot spot 7, 8 must be found at 14, 16.
            EXPECT_EQ(image.xhot, int(expected->block.HotSpot().x) * k);
            EXPECT_EQ(image.yhot, int(expected->block.HotSpot().y) * k);
            // The cell 1, 14 of the arrow, black and opaque; elsewhere compared by the
            // read-back check already.
            if (std::string(lookup.cursor) == "left_ptr") {
                // Pixels run row by row as ARGB. At size 32 cell 1, 14 begins at 2 * 32 + 28 = 92.
                EXPECT_EQ(image.pixels[size_t((1 * k) * size + 14 * k)], 0xff000000u);
            }
        }
    }
    // No cursor in this theme serves that name, and with the search path narrowed to this folder
    // no installed theme can supply one.
    LookedUpCursor missing;
    EXPECT_FALSE(look_up_theme_cursor("question_arrow", "Slate", 32, missing));
    unsetenv("XCURSOR_PATH");

    // The aliases are relative links to the cursor's own file, which the theme keeps as one.
    EXPECT_EQ(LinkOf(theme + "/cursors/default"), "left_ptr");
    EXPECT_EQ(LinkOf(theme + "/cursors/xterm"), "text");
    // The empty string says that this is the cursor's own file, not a link.
    EXPECT_EQ(LinkOf(theme + "/cursors/text"), "");
}

// Writing a theme again over an earlier one: a name that was an alias and is now a cursor of
// its own replaces the link, never the file the link led to.
TEST(Theme, ANewCursorTakesTheLinksPlace)
{
    TempFolder folder;
    const std::string theme = folder.Join("t");
    std::string error;
    ASSERT_EQ(CursorWriter::WriteChecked(CursorFormat::kTheme, theme.c_str(),
                                         {samples::Named("left_ptr", samples::Arrow(1, 1))}, {},
                                         error),
              B_OK)
        << error;
    // The starting point of the test: without a link here the second write would have nothing to
    // replace.
    ASSERT_EQ(LinkOf(theme + "/cursors/arrow"), "left_ptr");
    const std::vector<FileCursor> both = {samples::Named("left_ptr", samples::Arrow(1, 1)),
                                          samples::Named("arrow", samples::Pattern(9))};
    ASSERT_EQ(CursorWriter::WriteChecked(CursorFormat::kTheme, theme.c_str(), both, {}, error),
              B_OK)
        << error;
    struct stat info;
    // lstat looks at the entry itself. stat would follow a link and report a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat((theme + "/cursors/arrow").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    CursorFileContents contents;
    // Had the second write gone through the link, this file would now hold Pattern(9).
    ASSERT_EQ(CursorReader::Read((theme + "/cursors/left_ptr").c_str(), contents, error), B_OK);
    EXPECT_EQ(contents.cursors[0].block, samples::Arrow(1, 1));
    ASSERT_EQ(CursorReader::Read((theme + "/cursors/arrow").c_str(), contents, error), B_OK);
    EXPECT_EQ(contents.cursors[0].block, samples::Pattern(9));
    // An alias that no new cursor claims stays a link.
    EXPECT_EQ(LinkOf(theme + "/cursors/default"), "left_ptr");
}

TEST(Theme, NamesThatCannotBeFilesAreRefusedBeforeAnythingIsWritten)
{
    // An empty name, the two folder entries, a path separator and two control characters.
    const char* const names[] = {"", ".", "..", "a/b", "tab\there", "line\nbreak"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string theme = folder.Join("t");
        std::string error;
        // The bad name comes second, after a good cursor: a writer that checked names one by one
        // as it wrote would already have made the folder.
        EXPECT_EQ(CursorWriter::Write(CursorFormat::kTheme, theme.c_str(),
                                      {samples::Named("left_ptr", samples::Arrow(0, 0)),
                                       samples::Named(name, samples::Arrow(0, 0))},
                                      {}, error),
                  B_BAD_VALUE);
        EXPECT_EQ(error,
                  "the cursor name \"" + std::string(name) + "\" cannot be a file name in a theme");
        EXPECT_EQ(access(theme.c_str(), F_OK), -1);
    }
    TempFolder folder;
    std::string error;
    // The two cursors differ in their hot spots, but a shared name is enough for a refusal: the
    // second file would overwrite the first.
    EXPECT_EQ(CursorWriter::Write(CursorFormat::kTheme, folder.Join("t").c_str(),
                                  {samples::Named("x", samples::Arrow(0, 0)),
                                   samples::Named("x", samples::Arrow(1, 0))},
                                  {}, error),
              B_BAD_VALUE);
    EXPECT_EQ(error, "two cursors are named \"x\": a theme holds one file for each name");
}

TEST(Theme, TheNameAndCommentAreTheOptions)
{
    TempFolder folder;
    const std::string theme = folder.Join("folder");
    CursorWriter::Options options;
    options.themeName = "Night Shift";
    options.themeComment = "Dark pointers";
    options.sizes = {32};
    std::string error;
    ASSERT_EQ(CursorWriter::WriteChecked(CursorFormat::kTheme, theme.c_str(),
                                         {samples::Named("left_ptr", samples::Arrow(0, 0))},
                                         options, error),
              B_OK)
        << error;
    EXPECT_EQ(TempFolder::ReadFile(theme + "/index.theme"),
              "[Icon Theme]\nName=Night Shift\nComment=Dark pointers\nInherits=default\n");
    // index.theme holds one key on each line, so a name with a line break would spill into a line
    // of its own.
    options.themeName = "two\nlines";
    EXPECT_EQ(CursorWriter::Write(CursorFormat::kTheme, theme.c_str(),
                                  {samples::Named("left_ptr", samples::Arrow(0, 0))}, options,
                                  error),
              B_BAD_VALUE);
}

// A theme of many cursors is written by several threads at once: every file is its own.
TEST(Theme, ManyCursorsEachInItsFile)
{
    TempFolder folder;
    const std::string theme = folder.Join("many");
    std::vector<FileCursor> cursors;
    // The pictures repeat after 11 seeds and the hot spots after 16, so neighbouring cursors
    // differ in both, and an equal block comes again only 176 cursors later.
    for (int i = 0; i < 300; i++)
        cursors.push_back(samples::Named("c" + std::to_string(i), samples::Pattern(i, i % 16, 0)));
    CursorWriter::Options options;
    options.sizes = {16, 32};
    std::string error;
    ASSERT_EQ(
        CursorWriter::WriteChecked(CursorFormat::kTheme, theme.c_str(), cursors, options, error),
        B_OK)
        << error;
    for (const FileCursor& cursor : cursors) {
        CursorFileContents contents;
        ASSERT_EQ(CursorReader::Read((theme + "/cursors/" + cursor.name).c_str(), contents, error),
                  B_OK)
            << error;
        EXPECT_EQ(contents.cursors[0].block, cursor.block) << cursor.name;
    }
    // The check finds the first cursor whose file differs.
    cursors[200].block.Invert();
    // Two cursors now differ from their files. The one that stands first in the list must be
    // reported, whatever order the files are compared in.
    cursors[250].block.Invert();
    EXPECT_EQ(CursorWriter::Check(CursorFormat::kTheme, theme.c_str(), cursors, options, error),
              B_MISMATCHED_VALUES);
    // rfind from position 0 asks whether the message begins with this text; the comma after c200
    // ends the name.
    EXPECT_EQ(error.rfind("the written file differs: cursors/c200, ", 0), 0u) << error;
}

TEST(Theme, TheFirstCursorOfAGroupTakesItsAliases)
{
    // "pointer" and "hand1" belong to one group. "pointer" comes first and takes "hand2" and
    // "hand"; "hand1" has a cursor of its own, so it gets no link. In each pair the alias stands
    // first and its target second, and the order of the pairs is compared too.
    const auto links = CursorTheme::Links({"pointer", "hand1", "wait"});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"hand2", "pointer"}, {"hand", "pointer"}, {"watch", "wait"}};
    EXPECT_EQ(links, expected);
}

} // namespace
