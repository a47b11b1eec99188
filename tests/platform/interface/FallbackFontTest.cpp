// The font files found without fontconfig: which come first for the interface's text, and which
// parts of the font folders are looked into.
#include "platform/interface/FallbackFont.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/document/TempFolder.h"

namespace {

// Makes the missing parent folders one by one, then writes the file. The search for slashes starts
// at 1 so that the leading slash of an absolute path is not taken for an empty folder name:
// "/t/x/A.ttf" makes "/t" and "/t/x". The result of mkdir is not looked at, since most of these
// folders exist already.
void make_file(const std::string& path)
{
    // Every folder on the way.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
    // The content is no real font, so the files can only be found and ranked by their paths.
    TempFolder::WriteFile(path, "font");
}

TEST(FallbackFontTest, RanksPlainSansFacesFirstAndSkipsWhatIsNoFont)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> expected;
    };
    // The files are listed out of their expected order, so that the order of creation cannot pass
    // for the ranking. In the last case the file four folders down is found and the one five down
    // is not.
    const Case cases[] = {
        {"DejaVu Sans before any other",
         {"truetype/a/ASans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf",
          "truetype/dejavu/DejaVuSans.ttf"},
         {"truetype/dejavu/DejaVuSans.ttf", "truetype/a/ASans.ttf",
          "truetype/dejavu/DejaVuSans-Bold.ttf"}},
        {"plain sans, then plain, then styled, then bitmaps",
         {"misc/fixed.pcf.gz", "x/Serif-Italic.otf", "x/Serif.otf", "x/Open Sans.ttf"},
         {"x/Open Sans.ttf", "x/Serif.otf", "x/Serif-Italic.otf", "misc/fixed.pcf.gz"}},
        {"no fonts among other files",
         {"fonts.dir", "README", "x/fonts.scale", "x/picture.png"},
         {}},
        {"too deep to be looked into",
         {"1/2/3/4/5/Deep.ttf", "1/2/3/4/Shallow.ttf"},
         {"1/2/3/4/Shallow.ttf"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        TempFolder folder;
        for (const std::string& file : each.files)
            make_file(folder.Join(file));
        std::vector<std::string> expected;
        for (const std::string& file : each.expected)
            expected.push_back(folder.Join(file));
        // Comparing whole vectors checks the order, and also fails on an extra file.
        EXPECT_EQ(expected, fallback_font_files({folder.Path()}));
    }
}

TEST(FallbackFontTest,
     TheUsersFontsComeBeforeTheSystemsOfTheSameRankAndLinksToFoldersAreNotFollowed)
{
    TempFolder user;
    TempFolder system;
    make_file(system.Join("truetype/Sans.ttf"));
    make_file(user.Join("mine/MySans.ttf"));
    make_file(system.Join("truetype/DejaVuSans.ttf"));
    // A link back up would walk the same fonts again and again.
    ASSERT_EQ(0, symlink(user.Path().c_str(), user.Join("mine/loop").c_str()));
    // A link to a font file is a font.
    ASSERT_EQ(
        0, symlink(system.Join("truetype/Sans.ttf").c_str(), user.Join("LinkedSans.ttf").c_str()));
    // Rank goes before folder order: DejaVu Sans leads although its folder is passed second. The
    // link is listed under its own path, and its target is listed as well.
    const std::vector<std::string> expected = {
        system.Join("truetype/DejaVuSans.ttf"), user.Join("LinkedSans.ttf"),
        user.Join("mine/MySans.ttf"), system.Join("truetype/Sans.ttf")};
    EXPECT_EQ(expected, fallback_font_files({user.Path(), system.Path()}));
    // The limit applies after the ranking. Stopping at the first file found would give one of the
    // user's.
    EXPECT_EQ(std::vector<std::string>{system.Join("truetype/DejaVuSans.ttf")},
              fallback_font_files({user.Path(), system.Path()}, 1));
}

} // namespace
