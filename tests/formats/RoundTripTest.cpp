// Every format written and read back: each at each size, with the hot spot at every corner and
// at the centre, through the writer's own read-back check and through the reader.
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Samples.h"
#include "../document/TempFolder.h"
#include "formats/CursorReader.h"
#include "formats/CursorWriter.h"
#include "platform/storage/SaveFault.h"

namespace {

// Sends cursors through CursorWriter to a file and back through CursorReader, then compares
// pixels, hot spots, names and delays with what went in. The parameterised test runs each Case
// against the hot spots in kHotSpots; the tests after it take up animations, the choice and
// reduction of sizes, refused input, the read-back check itself and saves that fail midway. Input
// comes from the samples helpers, whose shapes are uneven enough to show a mirrored or shifted
// result. Files go into a TempFolder made anew, so nothing left by an earlier run can satisfy a
// later one.
struct HotSpot
{
    int32 x;
    int32 y;
};

// Cells count from 0 to 15. Three of the five have unequal coordinates, so x and y exchanged
// cannot pass unseen.
const HotSpot kHotSpots[] = {{0, 0}, {15, 0}, {0, 15}, {15, 15}, {8, 7}};

// One file to write. The sizes stand in the order in which the images must come back, and the leaf
// without its extension must be "arrow", the name the test expects.
struct Case
{
    CursorFormat format;
    const char* leaf;
    std::vector<uint32> sizes;
};

// GoogleTest wants these names unique and made of letters, digits and underscores. The sizes keep
// cases of one format apart: one Xcursor case ends in "_16", another in "_16_32_48_64".
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = cursor_format_name(info.param.format);
    for (uint32 size : info.param.sizes)
        name += "_" + std::to_string(size);
    return name;
}

// Holds no state; TEST_P needs a class to carry the parameter. Its runs are registered as
// EveryFormat/RoundTrip, so they do not mix with the plain TEST(RoundTrip, ...) cases below, which
// do not use this fixture.
class RoundTrip : public testing::TestWithParam<Case>
{
};

TEST_P(RoundTrip, GivesBackTheCursorAndItsHotSpot)
{
    const Case& c = GetParam();
    for (const HotSpot& hot : kHotSpots) {
        SCOPED_TRACE("hot spot " + std::to_string(hot.x) + ", " + std::to_string(hot.y));
        TempFolder folder;
        const std::string path = folder.Join(c.leaf);
        const CursorBlock block = samples::Arrow(hot.x, hot.y);
        CursorWriter::Options options;
        options.sizes = c.sizes;
        std::string error;
        ASSERT_EQ(CursorWriter::WriteChecked(c.format, path.c_str(),
                                             {samples::Named("arrow", block)}, options, error),
                  B_OK)
            << error;

        // Pixel for pixel at the file's own sizes: each cell a k x k block, the hot spot the
        // top left pixel of its cell's block.
        CursorFormat found;
        std::vector<CursorFrame> frames;
        // ReadFrames gives the images at the sizes stored in the file, which is where scaling
        // faults show; Read, further down, gives them already brought back to 16 x 16.
        ASSERT_EQ(CursorReader::ReadFrames(path.c_str(), found, frames, error), B_OK) << error;
        EXPECT_EQ(found, c.format);
        // These counts are asserted because the loop indexes by them.
        ASSERT_EQ(frames.size(), 1u);
        ASSERT_EQ(frames[0].images.size(), c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); i++) {
            const CursorImage& image = frames[0].images[i];
            // At 48 pixels k is 3, so the hot spot 15, 0 must be stored as 45, 0.
            const uint32 k = c.sizes[i] / 16;
            ASSERT_EQ(image.Width(), c.sizes[i]);
            EXPECT_EQ(image.HotX(), int32(hot.x * k));
            EXPECT_EQ(image.HotY(), int32(hot.y * k));
            // Cell 1, 14 is black and its neighbour 1, 13 transparent, at the block's far
            // corner too.
            EXPECT_EQ(CursorImage::Classify(image.PixelAt(14 * k + k - 1, 1 * k + k - 1)), 1);
            // PixelAt takes x before y, while cells are named row first. With k = 3 this is pixel
            // 41, 3: the last column of cell 13's block, right beside the black block that begins
            // at 42.
            EXPECT_EQ(CursorImage::Classify(image.PixelAt(13 * k + k - 1, 1 * k)), 0);
            // Row 3, column 1 lies inside the arrow's outline, so it is white. Classify gives 0
            // for transparent, 1 for black and 2 for white.
            EXPECT_EQ(CursorImage::Classify(image.PixelAt(1 * k, 3 * k)), 2);
        }

        CursorFileContents contents;
        ASSERT_EQ(CursorReader::Read(path.c_str(), contents, error), B_OK) << error;
        ASSERT_EQ(contents.cursors.size(), 1u);
        // An .ani is an animation even of one frame.
        EXPECT_EQ(contents.animated, c.format == CursorFormat::kAni);
        EXPECT_EQ(contents.cursors[0].name, "arrow");
        // The drawn grids are compared first because a failure prints them as readable text. They
        // leave out the hot spot, so the whole blocks are compared as well.
        EXPECT_EQ(samples::Picture(contents.cursors[0].block), samples::Picture(block));
        EXPECT_EQ(contents.cursors[0].block, block);
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // Four sizes in five formats make 20 cases. 48 gives an odd scale of 3, which the powers of
    // two would not try.
    for (uint32 size : {16u, 32u, 48u, 64u}) {
        cases.push_back({CursorFormat::kPng, "arrow.png", {size}});
        cases.push_back({CursorFormat::kXbm, "arrow.xbm", {size}});
        cases.push_back({CursorFormat::kCur, "arrow.cur", {size}});
        cases.push_back({CursorFormat::kXcursor, "arrow", {size}});
        cases.push_back({CursorFormat::kAni, "arrow.ani", {size}});
    }
    cases.push_back({CursorFormat::kXcursor, "arrow", {16, 32, 48, 64}});
    // Out of order on purpose: the images must come back as listed, not sorted by size.
    cases.push_back({CursorFormat::kCur, "arrow.cur", {32, 16, 64, 48}});
    cases.push_back({CursorFormat::kAni, "arrow.ani", {16, 32, 48, 64}});
    // The largest size taken, 16 pixels to a cell; the next multiple, 272, is refused in a test
    // below.
    cases.push_back({CursorFormat::kPng, "arrow.png", {256}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RoundTrip, testing::ValuesIn(Cases()), CaseName);

// Animations: the frames come back in order, each with its delay as the format keeps it.
TEST(RoundTrip, AnimationsKeepTheirFramesAndDelays)
{
    struct Animation
    {
        CursorFormat format;
        const char* leaf;
        // The delay asked for in milliseconds, the delay read back, and how many warnings the
        // write gives about the difference.
        uint32 delay;
        uint32 kept;
        size_t warnings;
    };
    // An .ani counts time in sixtieths of a second. 50 ms is exactly 3 of them and 100 ms is 6. 30
    // ms is 1.8, kept as 2, which reads back as 33; 1 ms is raised to one whole tick, 17 ms. 67 ms
    // becomes 4 ticks, or 66.7 ms, which rounds to 67 again, so no warning is due. Xcursor stores
    // milliseconds and keeps 33 as it is.
    const Animation animations[] = {
        {CursorFormat::kXcursor, "busy", 100, 100, 0}, {CursorFormat::kXcursor, "busy", 33, 33, 0},
        {CursorFormat::kAni, "busy.ani", 100, 100, 0}, {CursorFormat::kAni, "busy.ani", 50, 50, 0},
        {CursorFormat::kAni, "busy.ani", 30, 33, 1},   {CursorFormat::kAni, "busy.ani", 1, 17, 1},
        {CursorFormat::kAni, "busy.ani", 67, 67, 0},
    };
    for (const Animation& a : animations) {
        SCOPED_TRACE(std::string(a.leaf) + " at " + std::to_string(a.delay) + " ms");
        TempFolder folder;
        const std::string path = folder.Join(a.leaf);
        std::vector<FileCursor> cursors;
        // Picture and hot spot both change with i: the hot spots run 0, 15, then 5, 14, then 10,
        // 13, then 15, 12. Frames in the wrong order cannot match.
        for (int i = 0; i < 4; i++)
            cursors.push_back(samples::Named("frame", samples::Pattern(i, i * 5, 15 - i)));
        CursorWriter::Options options;
        options.delay = a.delay;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_EQ(
            CursorWriter::WriteChecked(a.format, path.c_str(), cursors, options, error, &warnings),
            B_OK)
            << error;
        // Asserted, since warnings[0] is read next.
        ASSERT_EQ(warnings.size(), a.warnings);
        if (a.warnings > 0) {
            // The warning must quote the delay that was asked for, such as "30 ms", not only the
            // one kept.
            EXPECT_NE(warnings[0].find(std::to_string(a.delay) + " ms"), std::string::npos)
                << warnings[0];
        }
        CursorFileContents contents;
        ASSERT_EQ(CursorReader::Read(path.c_str(), contents, error), B_OK) << error;
        EXPECT_TRUE(contents.animated);
        ASSERT_EQ(contents.cursors.size(), cursors.size());
        for (size_t i = 0; i < cursors.size(); i++) {
            EXPECT_EQ(contents.cursors[i].block, cursors[i].block) << "frame " << i;
            EXPECT_EQ(contents.cursors[i].delay, a.kept) << "frame " << i;
            // The frames went in as "frame" but come back named after the file: "busy" for both
            // leaves.
            EXPECT_EQ(contents.cursors[i].name, CursorReader::NameOf(a.leaf));
        }
    }
}

// Each frame's own delay, where the options ask for it; an .ani of differing delays keeps
// each.
TEST(RoundTrip, FramesKeepDelaysOfTheirOwn)
{
    for (CursorFormat format : {CursorFormat::kXcursor, CursorFormat::kAni}) {
        TempFolder folder;
        // One leaf without an extension serves both formats: the writer is told the format and the
        // reader goes by the contents.
        const std::string path = folder.Join("steps");
        std::vector<FileCursor> cursors;
        // 3, 6 and 12 sixtieths of a second, so the .ani keeps them exactly and one set of
        // expectations fits both formats.
        const uint32 delays[] = {50, 100, 200};
        for (int i = 0; i < 3; i++) {
            cursors.push_back(samples::Named("step", samples::Pattern(i)));
            cursors.back().delay = delays[i];
        }
        CursorWriter::Options options;
        // Without this the single options.delay applies to the frames, as in the test above.
        options.useCursorDelays = true;
        std::string error;
        ASSERT_EQ(CursorWriter::WriteChecked(format, path.c_str(), cursors, options, error), B_OK)
            << error;
        CursorFileContents contents;
        ASSERT_EQ(CursorReader::Read(path.c_str(), contents, error), B_OK) << error;
        ASSERT_EQ(contents.cursors.size(), 3u);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(contents.cursors[i].delay, delays[i]);
    }
}

// A file of several sizes gives its 16 x 16 image; without one, its smallest size that is a
// multiple of 16, reduced by each block's majority.
TEST(RoundTrip, TheSizeRuleChoosesTheImage)
{
    TempFolder folder;
    const std::string path = folder.Join("two");
    // Frame images of different cursors at different sizes tell which one was taken.
    CursorFrame frame;
    // 48 is put in before 32, so taking simply the first image would fail.
    frame.images.push_back(CursorImage::FromBlock(samples::Pattern(1), 48));
    frame.images.push_back(CursorImage::FromBlock(samples::Pattern(2), 32));
    std::vector<CursorFrame> frames;
    // This stores a copy: later images must be added to frames[0], not to frame.
    frames.push_back(frame);
    std::string error;
    const CursorImage* image = frames[0].Chosen(error);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 32u);
    frames[0].images.push_back(CursorImage::FromBlock(samples::Pattern(3), 16));
    // Asked for again, since adding an image may move the others in memory and leave the earlier
    // pointer invalid. The 16 x 16 image wins although it came last.
    image = frames[0].Chosen(error);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 16u);

    // Neither 24 nor 20 is a multiple of 16, so there is nothing to choose, and the message has to
    // name both sizes.
    CursorFrame odd;
    odd.images.push_back(CursorImage(24, 24));
    odd.images.push_back(CursorImage(20, 20));
    EXPECT_EQ(odd.Chosen(error), nullptr);
    EXPECT_NE(error.find("24 x 24"), std::string::npos) << error;
    EXPECT_NE(error.find("20 x 20"), std::string::npos) << error;
}

TEST(RoundTrip, AReductionTakesEachBlocksMajority)
{
    const CursorBlock block = samples::Pattern(4, 9, 3);
    CursorImage image = CursorImage::FromBlock(block, 48);
    // One pixel of each 3 x 3 block turned to another colour changes nothing.
    for (uint32 y = 0; y < 48; y += 3) {
        for (uint32 x = 0; x < 48; x += 3) {
            // One pixel of the nine, in the middle column of the bottom row. The other eight still
            // agree, so the majority stands.
            uint8* pixel = image.PixelAt(x + 1, y + 2);
            const int kind = CursorImage::Classify(pixel);
            // Byte 3 is the alpha. A transparent pixel turns opaque and a black or white one turns
            // transparent, so the pixel changes its kind in each case.
            pixel[3] = kind == 0 ? 255 : 0;
        }
    }
    // The pixel 29, 10 lies inside the block of cell 9, 3, away from its top left corner. The
    // reduction must divide by 3 and round down: 29 / 3 rounded to the nearest would give 10.
    image.SetHotSpot(9 * 3 + 2, 3 * 3 + 1);
    CursorBlock reduced;
    std::string error;
    ASSERT_EQ(image.ToBlock(reduced, error), B_OK) << error;
    EXPECT_EQ(samples::Picture(reduced), samples::Picture(block));
    EXPECT_EQ(reduced, block);

    // Both sides are multiples of 16, but an image that is not square has no 16 x 16 grid of
    // square blocks.
    const CursorImage wide(32, 16);
    EXPECT_EQ(wide.ToBlock(reduced, error), B_BAD_DATA);
    EXPECT_NE(error.find("32 x 16"), std::string::npos) << error;
}

// The one-image formats take one cursor; sizes are multiples of 16.
TEST(RoundTrip, WritesRefuseWhatTheFormatCannotHold)
{
    TempFolder folder;
    const std::vector<FileCursor> two = {samples::Named("a", samples::Pattern(1)),
                                         samples::Named("b", samples::Pattern(2))};
    std::string error;
    for (CursorFormat format : {CursorFormat::kPng, CursorFormat::kXbm, CursorFormat::kCur}) {
        EXPECT_EQ(CursorWriter::Write(format, folder.Join("out").c_str(), two, {}, error),
                  B_BAD_VALUE);
        EXPECT_NE(error.find("one cursor"), std::string::npos) << error;
    }
    CursorWriter::Options options;
    // Each list breaks one rule: 24 is no multiple of 16, 0 is one but has no pixels, 272 is
    // beyond the largest size of 256, and the last names a size twice.
    for (const std::vector<uint32>& sizes :
         std::vector<std::vector<uint32>>{{24}, {0}, {272}, {32, 32}}) {
        options.sizes = sizes;
        EXPECT_EQ(CursorWriter::Write(CursorFormat::kXcursor, folder.Join("out").c_str(), {two[0]},
                                      options, error),
                  B_BAD_VALUE);
    }
    // Two good sizes, but a PNG holds a single image.
    options.sizes = {16, 32};
    EXPECT_EQ(CursorWriter::Write(CursorFormat::kPng, folder.Join("out.png").c_str(), {two[0]},
                                  options, error),
              B_BAD_VALUE);
    // The refusals must come before a file is created, not leave an empty or partial one behind.
    EXPECT_EQ(access(folder.Join("out").c_str(), F_OK), -1);
    EXPECT_EQ(access(folder.Join("out.png").c_str(), F_OK), -1);
}

// The read-back check catches a file that does not give the cursor back.
TEST(RoundTrip, TheCheckCatchesADifferentFile)
{
    TempFolder folder;
    const std::string path = folder.Join("arrow.png");
    std::string error;
    ASSERT_EQ(CursorWriter::Write(CursorFormat::kPng, path.c_str(),
                                  {samples::Named("arrow", samples::Arrow(3, 3))}, {}, error),
              B_OK);
    // The file stays as written and only the expected cursor changes. Here the pictures are equal
    // and the hot spot is one cell off, so the message must speak of the hot spot.
    EXPECT_EQ(CursorWriter::Check(CursorFormat::kPng, path.c_str(),
                                  {samples::Named("arrow", samples::Arrow(3, 4))}, {}, error),
              B_MISMATCHED_VALUES);
    EXPECT_NE(error.find("hot spot"), std::string::npos) << error;
    CursorBlock changed = samples::Arrow(3, 3);
    // The hot spot asked for is again the file's own, 3, 3, so this time the pixels must be what
    // is reported.
    changed.Invert();
    EXPECT_EQ(CursorWriter::Check(CursorFormat::kPng, path.c_str(),
                                  {samples::Named("arrow", changed)}, {}, error),
              B_MISMATCHED_VALUES);
    EXPECT_NE(error.find("pixel"), std::string::npos) << error;
}

// XBM: the image only where the mask is set, X11's bit order, and both files compile as C.
TEST(RoundTrip, XbmPairsCompileAsC)
{
    TempFolder folder;
    // The space stays in the file's name but cannot be part of a C identifier, so the names inside
    // use an underscore: my_arrow_width.
    const std::string path = folder.Join("my arrow.xbm");
    std::string error;
    ASSERT_EQ(CursorWriter::WriteChecked(CursorFormat::kXbm, path.c_str(),
                                         {samples::Named("arrow", samples::Arrow(2, 5))}, {},
                                         error),
              B_OK)
        << error;
    const std::string image = TempFolder::ReadFile(path);
    // The mask is a second file beside the image, with "_mask" placed before the extension.
    const std::string mask = TempFolder::ReadFile(folder.Join("my arrow_mask.xbm"));
    // A row of 16 cells takes two bytes. Row 0 has only cell 0 black, giving 0x01, 0x00. In row 1
    // cells 0 and 1 give 0x03, and cell 14 is bit 14 - 8 = 6 of the second byte, giving 0x40.
    EXPECT_NE(image.find("#define my_arrow_width 16\n"), std::string::npos) << image;
    EXPECT_NE(image.find("#define my_arrow_x_hot 2\n"), std::string::npos) << image;
    EXPECT_NE(image.find("#define my_arrow_y_hot 5\n"), std::string::npos) << image;
    EXPECT_NE(mask.find("static unsigned char my_arrow_mask_bits[] = {"), std::string::npos)
        << mask;
    // Row 1: cells 0 and 1 black in the image, and 14: bits 0, 1 and 14, least significant
    // first.
    EXPECT_NE(image.find("0x01, 0x00, 0x03, 0x40,"), std::string::npos) << image;

    const std::string program = folder.Join("use.c");
    // Both arrays are used in main: an unused static array draws a warning under -Wall, and
    // -Werror would turn that into a failure.
    TempFolder::WriteFile(program, "#include \"my arrow.xbm\"\n#include \"my arrow_mask.xbm\"\n"
                                   "int main(void) { return my_arrow_bits[0] + "
                                   "my_arrow_mask_bits[0] + my_arrow_x_hot; }\n");
    // The paths are quoted for the shell, and 2>&1 puts the compiler's messages into the test's
    // output. The program is compiled and linked but not run, so the test needs a cc on the PATH
    // and nothing more.
    const std::string command = "cc -std=c99 -Wall -Werror -pedantic -o '" + folder.Join("use") +
                                "' '" + program + "' 2>&1";
    EXPECT_EQ(system(command.c_str()), 0) << command;
}

} // namespace

namespace {

// A save that fails at any step leaves the file that was there as it was, and says why.
TEST(RoundTrip, AFailedWriteKeepsTheOldFile)
{
    struct Target
    {
        CursorFormat format;
        const char* leaf;
        const char* file; // the file whose old content must stay
    };
    const Target targets[] = {
        {CursorFormat::kPng, "a.png", "a.png"}, {CursorFormat::kXbm, "a.xbm", "a.xbm"},
        {CursorFormat::kXcursor, "a", "a"},     {CursorFormat::kCur, "a.cur", "a.cur"},
        {CursorFormat::kAni, "a.ani", "a.ani"}, {CursorFormat::kTheme, "t", "t/cursors/left_ptr"},
    };
    // Three steps with six targets make 18 runs, each in a folder of its own.
    for (const SaveFault::Step step : {SaveFault::kWrite, SaveFault::kSync, SaveFault::kRename}) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(target.leaf) + " failing at step " + std::to_string(step));
            TempFolder folder;
            const std::string path = folder.Join(target.leaf);
            std::string error;
            // The first write has no fault set: it puts in place the old file that must survive.
            ASSERT_EQ(CursorWriter::Write(target.format, path.c_str(),
                                          {samples::Named("left_ptr", samples::Arrow(1, 2))}, {},
                                          error),
                      B_OK)
                << error;
            const std::string before = TempFolder::ReadFile(folder.Join(target.file));
            // An XBM pair is kept whole: its mask too.
            const std::string maskBefore = TempFolder::ReadFile(folder.Join("a_mask.xbm"));
            SaveFault fault;
            fault.step = step;
            fault.error = ENOSPC;
            // The fault is set for the whole process, not for one writer. It must come after the
            // first write and be cleared before the next round saves again.
            SaveFault::Set(fault);
            // The new cursor differs from the old one; with the same cursor, a file replaced in
            // spite of the error would go unnoticed.
            const status_t status =
                CursorWriter::Write(target.format, path.c_str(),
                                    {samples::Named("left_ptr", samples::Pattern(3))}, {}, error);
            // Cleared before the results are looked at, so no failed expectation can leave it set.
            SaveFault::Clear();
            EXPECT_NE(status, B_OK);
            EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
            EXPECT_EQ(TempFolder::ReadFile(folder.Join(target.file)), before);
            EXPECT_EQ(TempFolder::ReadFile(folder.Join("a_mask.xbm")), maskBefore);
        }
    }
}

} // namespace
