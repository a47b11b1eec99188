// The resource compiler: what a description becomes in the generated source, its icons as
// pictures, and the one-line reasons, with the line, of a description it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "../document/TempFolder.h"
#include "NeededLibraries.h"
#include "platform/interface/BScreen.h"
#include "platform/storage/AppResources.h"
#include "platform/storage/BAppFileInfo.h"

namespace {

// The status is the exit code, or -1 when the run did not end by a normal exit, for instance when
// a signal killed it.
struct ToolRun
{
    int status;
    std::string error;
};

// The shell first changes into the folder, so relative paths in the arguments name files there.
// The arguments go in unquoted, which lets the shell split them into several words. Standard
// output is dropped, and standard error goes through a file named "stderr" that stays in the
// folder.
ToolRun Compile(const TempFolder& folder, const std::string& arguments)
{
    const std::string errors = folder.Join("stderr");
    const std::string command = "cd '" + folder.Path() + "' && '" TALLIS_RC_TOOL "' " + arguments +
                                " >/dev/null 2>'" + errors + "'";
    const int status = system(command.c_str());
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::ReadFile(errors)};
}

// The bytes of the generated array, read back from the source text.
std::string BlockOf(const std::string& source)
{
    std::string block;
    // The search starts at the opening brace so that no 0x before the array counts as a byte.
    // Without a brace, position is npos, the loop ends at once and the block is empty.
    size_t position = source.find('{');
    while ((position = source.find("0x", position)) != std::string::npos) {
        // The two characters after 0x are the byte: for "0x1f" found at 10, the text at 12 gives
        // 31, and the next search starts at 14.
        block.push_back(char(std::stoul(source.substr(position + 2, 2), nullptr, 16)));
        position += 4;
    }
    return block;
}

// A square icon of one colour in the description's form: Rows(16, 'K') gives 16 lines, each with
// four spaces and then 16 K.
std::string Rows(int side, char pixel)
{
    std::string rows;
    for (int i = 0; i < side; i++)
        rows += "    " + std::string(size_t(side), pixel) + "\n";
    return rows;
}

// The text stops just after the line that opens an icon, so whoever uses it must add 16 rows and
// "end". SIGNATURE and MAJOR have to be defined with -D, while NOT_DEFINED stands in a comment and
// must not be asked for.
const char* kDescription = "# a comment with ${NOT_DEFINED} in it\n"
                           "signature \"${SIGNATURE}\"\n"
                           "flags B_EXCLUSIVE_LAUNCH B_BACKGROUND_APP\n"
                           "supports \"text/x-one\"\n"
                           "version app ${MAJOR}.0.12 beta 7\n"
                           "short \"A \\\"quoted\\\" word\"\n"
                           "colour . transparent\n"
                           "colour b 51 102 204 \"blue\"\n"
                           "icon \"text/x-one\" mini\n";

TEST(ResourceCompiler, TheGeneratedSourceHoldsTheBlockOfTheDescription)
{
    TempFolder folder;
    std::string rows;
    // Each pixel is b except the last of the last row, a dot, so both the first and the last byte
    // of the icon can be told apart below.
    for (int i = 0; i < 16; i++)
        rows += "    " + std::string(15, 'b') + (i == 15 ? ".\n" : "b\n");
    const std::string description = kDescription + rows + "end\n";
    TempFolder::WriteFile(folder.Join("app.rsrc"), description);
    const ToolRun run = Compile(folder, "-D SIGNATURE=application/x-vnd.Test-Rc -D MAJOR=4 "
                                        "app.rsrc -o app.cpp");
    ASSERT_EQ(0, run.status) << run.error;
    const std::string source = TempFolder::ReadFile(folder.Join("app.cpp"));
    EXPECT_NE(std::string::npos, source.find("__attribute__((section(\"tallis_resources\"), used"));

    const std::string block = BlockOf(source);
    AppResources resources;
    // The block is read back with the program's own reader, so the test compares what the two
    // sides agree on and not the layout of the source text.
    ASSERT_EQ(B_OK, resources.Unflatten(block.data(), block.size()));
    ASSERT_NE(nullptr, resources.FindKind(AppResources::kSignature, 0));
    EXPECT_EQ("application/x-vnd.Test-Rc", resources.FindKind(AppResources::kSignature, 0)->data);
    const AppResources::Entry* flags = resources.FindKind(AppResources::kAppFlags, 0);
    ASSERT_NE(nullptr, flags);
    // The two flags share one 32-bit value, 2 + 4 = 6, lowest byte first. The explicit length
    // keeps the three NULs, at which a plain C string would end.
    EXPECT_EQ(std::string("\x06\0\0\0", 4), flags->data);

    const AppResources::Entry* version = resources.Find(AppResources::kVersion, "app");
    ASSERT_NE(nullptr, version);
    version_info info;
    ASSERT_TRUE(AppResources::UnflattenVersion(version->data, &info));
    // The version line reads 4.0.12 beta 7 once MAJOR is replaced: 4 is the major number, 12 the
    // minor and 7 the internal one.
    EXPECT_EQ(4u, info.major);
    EXPECT_EQ(12u, info.minor);
    EXPECT_EQ(uint32(B_VERSION_BETA), info.variety);
    EXPECT_EQ(7u, info.internal);
    EXPECT_STREQ("A \"quoted\" word", info.short_info);

    // Each character became the palette index of its colour, the dot the transparent index.
    const AppResources::Entry* icon = resources.Find(AppResources::kMiniIcon, "text/x-one");
    ASSERT_NE(nullptr, icon);
    // A mini icon is 16 by 16 with one byte for each pixel, hence 256 bytes, and the dot in row
    // 15, column 15 is byte 15 * 16 + 15 = 255.
    ASSERT_EQ(256u, icon->data.size());
    const uint8 blue = BScreen().IndexForColor(51, 102, 204);
    // The cast matters because char may be signed: an index above 127 would otherwise compare as a
    // negative number.
    EXPECT_EQ(blue, uint8(icon->data[0]));
    EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, uint8(icon->data[255]));
}

TEST(ResourceCompiler, IconsAreDrawnAsPicturesAtTheirSizeAndMagnified)
{
    TempFolder folder;
    std::string description = "colour K 0 0 0\nicon app large\n" + Rows(32, 'K') + "end\n" +
                              "icon \"text/x-one\" mini\n" + Rows(16, 'K') + "end\n";
    TempFolder::WriteFile(folder.Join("icons.rsrc"), description);
    ASSERT_EQ(0, system(("mkdir '" + folder.Join("png") + "'").c_str()));
    const ToolRun run = Compile(folder, "icons.rsrc --png png");
    ASSERT_EQ(0, run.status) << run.error;
    // The slash of a type becomes a dash in the file name, and "-x8" marks the magnified picture.
    for (const char* name :
         {"app-large.png", "app-large-x8.png", "text-x-one-mini.png", "text-x-one-mini-x8.png"}) {
        const std::string png = TempFolder::ReadFile(folder.Join("png/") + name);
        // Searching backwards from position 0 can match only at the start, so an empty or missing
        // picture fails here.
        EXPECT_EQ(0u, png.rfind("\x89PNG", 0)) << name;
    }
}

// The PNG's width, height and colour type from its IHDR chunk, which follows the signature.
struct PngHeader
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Zero is a valid PNG colour type (greyscale), so -1 marks a header that was not read.
    int colourType = -1;
};
PngHeader ReadPngHeader(const std::string& png)
{
    PngHeader header;
    // The signature takes 8 bytes, the chunk's length and name 4 each, width and height 4 each,
    // then depth and colour type 1 each: 26 in all, so the last byte read is at 25.
    if (png.size() < 26 || png.compare(12, 4, "IHDR") != 0)
        return header;
    // PNG numbers have their highest byte first: 00 00 01 00 is 256. Going through uint8_t stops a
    // byte above 127 from spreading its sign over the higher bits.
    auto big32 = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    header.width = big32(16);
    header.height = big32(20);
    header.colourType = uint8_t(png[25]);
    return header;
}

TEST(ResourceCompiler, ThemeIconsGoWhereTheDesktopLooksAtWholeMagnifications)
{
    TempFolder folder;
    // The program has both sizes, its mini icon wholly transparent, while the type has only a
    // large one. That difference is what the missing 16-pixel picture at the end rests on.
    std::string description = "colour K 0 0 0\ncolour . transparent\nicon app large\n" +
                              Rows(32, 'K') + "end\n" + "icon app mini\n" + Rows(16, '.') +
                              "end\n" + "icon \"text/x-one\" large\n" + Rows(32, 'K') + "end\n";
    TempFolder::WriteFile(folder.Join("icons.rsrc"), description);
    const ToolRun run = Compile(folder, "icons.rsrc --hicolor theme prog");
    ASSERT_EQ(0, run.status) << run.error;
    struct Case
    {
        const char* path;
        uint32_t side;
    };
    // The sides above 32 are 2, 4 and 8 times the large icon. The last argument, prog, names the
    // program's pictures, and a type's pictures take the type's name with a dash.
    const Case cases[] = {
        {"theme/16x16/apps/prog.png", 16},
        {"theme/32x32/apps/prog.png", 32},
        {"theme/64x64/apps/prog.png", 64},
        {"theme/128x128/apps/prog.png", 128},
        {"theme/256x256/apps/prog.png", 256},
        {"theme/32x32/mimetypes/text-x-one.png", 32},
        {"theme/256x256/mimetypes/text-x-one.png", 256},
    };
    for (const Case& c : cases) {
        const PngHeader header = ReadPngHeader(TempFolder::ReadFile(folder.Join(c.path)));
        EXPECT_EQ(c.side, header.width) << c.path;
        EXPECT_EQ(c.side, header.height) << c.path;
        EXPECT_EQ(6, header.colourType) << c.path << ": RGBA, for the transparent pixels";
    }
    // A type without a mini icon has no 16-pixel picture: nothing is scaled down.
    EXPECT_TRUE(TempFolder::ReadFile(folder.Join("theme/16x16/mimetypes/text-x-one.png")).empty());
}

TEST(ResourceCompiler, ARefusedDescriptionSaysWhereAndWhy)
{
    struct Case
    {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"signature \"a/b\"\nsignatur \"a/b\"\n", "d.rsrc:2: unknown keyword signatur"},
        {"signature \"a/b\"\nsignature \"c/d\"\n", "d.rsrc:2: there is already a signature"},
        {"signature \"${NAME}\"\n", "d.rsrc:1: nothing is defined for ${NAME}"},
        {"signature \"nothing\"\n", "is not a MIME type"},
        {"signature \"a/b\n", "a quoted text is not closed"},
        {"flags B_SOMETIMES\n", "unknown flag B_SOMETIMES"},
        {"version app 1.2 final 0\n", "\"1.2\" is not a version"},
        {"version app 1.2.3 nearly 0\n", "unknown variety nearly"},
        {"short \"early\"\n", "belongs after a version"},
        {"colour q 1 2 3\n", "d.rsrc:1: colour q (1, 2, 3) is not in the system palette"},
        {"colour K 0 0 0\ncolour K 255 255 255\n", "colour K is already given"},
        {"colour K 0 0 0\nicon app mini\n    KKK\n", "d.rsrc:3: a row of the icon has 3 pixels"},
        {"icon app mini\n    ZZZZZZZZZZZZZZZZ\n", "no colour is given for Z"},
        {"colour K 0 0 0\nicon app mini\n    KKKKKKKKKKKKKKKK\nend\n", "has 1 rows, not 16"},
        {"colour K 0 0 0\nicon app mini\n    KKKKKKKKKKKKKKKK\n", "has no \"end\""},
        {"icon app huge\n", "then large or mini"},
    };
    for (const Case& each : cases) {
        // A new folder for each case means that a d.cpp found afterwards can only come from this
        // run.
        TempFolder folder;
        TempFolder::WriteFile(folder.Join("d.rsrc"), each.text);
        const ToolRun run = Compile(folder, "d.rsrc -o d.cpp");
        EXPECT_EQ(1, run.status) << each.text;
        EXPECT_NE(std::string::npos, run.error.find(each.mentions)) << run.error;
        // The first newline must be the last character. Empty text would match as well, both sides
        // then being npos, so it is the check above that catches a silent refusal.
        EXPECT_EQ(run.error.size() - 1, run.error.find('\n')) << "one line: " << run.error;
        EXPECT_EQ("", TempFolder::ReadFile(folder.Join("d.cpp"))) << each.text;
    }
    TempFolder folder;
    // A wrong command line gives 2, a refused description 1. This folder holds no d.rsrc, yet
    // leaving out the output still has to count as a wrong command line.
    EXPECT_EQ(2, Compile(folder, "").status);
    EXPECT_EQ(2, Compile(folder, "d.rsrc").status);
}

// The compiler draws icons into bitmaps and never opens a display: it runs where the build
// runs, which may have no desktop, and loads no SDL or X11 library.
TEST(ResourceCompiler, LinksNoDisplayLibrary)
{
    const std::vector<std::string> needed = NeededLibraries(TALLIS_RC_TOOL);
    // NeededLibraries returns an empty list for a file it cannot parse, and an empty list would
    // pass the check below, so finding the C library first proves that the list was read.
    ASSERT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end())
        << "the compiler's dynamic section was not read";
    // The parts are matched anywhere in the lower-cased name, so "x11" finds libX11.so.6.
    EXPECT_EQ(NeededAmong(needed, {"sdl", "x11", "xext", "xfixes", "xcb", "wayland", "libgl"}),
              std::vector<std::string>());
}

} // namespace
