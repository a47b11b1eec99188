// Files written by other tools read as those tools mean them: xcursorgen's Xcursor files,
// icotool's cursors, XBM pairs as GIMP and X11's bitmap write them, PNGs of every colour type;
// and the files written here read by X11's own XBM reader and icotool.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "Samples.h"
#include "../document/TempFolder.h"
#include "formats/CursorImage.h"
#include "formats/CursorReader.h"
#include "formats/CursorWriter.h"

// X11's reader of XBM files, which needs no display; Xlib.h itself is left out, since its
// macros (None, Bool, Status) clash with the test framework's names.
extern "C" int XReadBitmapFileData(const char* filename, unsigned int* width, unsigned int* height,
                                   unsigned char** data, int* x_hot, int* y_hot);
// Declared by hand for the same reason as the reader above. It frees the bit array that
// XReadBitmapFileData allocates.
extern "C" int XFree(void* data);

namespace {

// BitmapSuccess of Xutil.h, repeated here because the X11 headers are left out.
const int kBitmapSuccess = 0;

// Asks the shell whether the tool is on the path, so that a test needing it can skip instead of
// failing.
bool HaveTool(const char* tool)
{
    // The output is thrown away because only the exit status counts: command -v ends with 0 when
    // it finds the name. The name goes in unquoted, so it must be a plain word.
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

// Writes the cursor image as a PNG of the colour type through libpng's own writer. A type
// without alpha shows transparent pixels in the colour of the background given (what a user's
// picture without transparency would hold); the palette type keeps transparency by tRNS, and
// grey with alpha by its alpha.
void WritePng(const std::string& path, const CursorImage& image, int colorType, int depth,
              const char* hotX = nullptr, const char* hotY = nullptr, uint8 background = 255)
{
    FILE* file = fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this function only. The calling test goes on, already marked as
    // failed.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given above, libpng reports an error by jumping back here with a value
    // other than 0, which fails the assertion. The jump point must be set before the libpng calls
    // below, since they may need it.
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_init_io(png, file);
    png_set_IHDR(png, info, image.Width(), image.Height(), depth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Entries 0 and 1 are opaque black and white. Entry 2 stands for transparent cells: its alpha
    // is 0, and its green is neither cursor colour, so its transparency comes from tRNS alone.
    png_color palette[3] = {{0, 0, 0}, {255, 255, 255}, {0, 128, 0}};
    png_byte alphas[3] = {255, 255, 0};
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 3);
        png_set_tRNS(png, info, alphas, 3, nullptr);
    }
    png_text texts[2];
    // Clears the fields of png_text that are not filled in below.
    memset(texts, 0, sizeof(texts));
    // The key field of png_text is a plain char pointer, so the keywords sit in writable arrays
    // instead of literals.
    char keyX[] = "x_hot";
    char keyY[] = "y_hot";
    int count = 0;
    // The hot spot comes as a pair: only hotX is tested, so a caller that gives it must give hotY
    // too.
    if (hotX != nullptr) {
        texts[count].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[count].key = keyX;
        texts[count++].text = const_cast<char*>(hotX);
        texts[count].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[count].key = keyY;
        texts[count++].text = const_cast<char*>(hotY);
        // The texts have to be attached before png_write_info, which then writes them ahead of the
        // pixels.
        png_set_text(png, info, texts, count);
    }
    png_write_info(png, info);
    const int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
    const int bytes = depth / 8;
    // One row of packed channels. For example, 16 pixels of 16-bit RGBA take 16 * 4 * 2 = 128
    // bytes.
    std::vector<uint8> row(size_t(image.Width()) * channels * bytes);
    for (uint32 y = 0; y < image.Height(); y++) {
        for (uint32 x = 0; x < image.Width(); x++) {
            // Classify gives 0 for a transparent pixel, 1 for black and 2 for white.
            const int kind = CursorImage::Classify(image.PixelAt(x, y));
            const uint8 grey = kind == 1 ? 0 : (kind == 2 ? 255 : background);
            // Laid out as RGBA. RGB and grey use just the leading values, so the alpha drops out
            // and a transparent pixel shows as the background.
            uint8 values[4] = {grey, grey, grey, uint8(kind == 0 ? 0 : 255)};
            // Grey with alpha has two channels, so the alpha moves from the fourth place to the
            // second.
            if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
                values[1] = values[3];
            // Here the single channel is an index into the palette above: 0 for black, 1 for
            // white, 2 for transparent.
            if (colorType == PNG_COLOR_TYPE_PALETTE)
                values[0] = uint8(kind == 1 ? 0 : (kind == 2 ? 1 : 2));
            // At 16 bits both bytes of a channel get the same value, so 255 becomes 0xffff and 0
            // stays 0. The ends of the range are exact, and byte order does not matter.
            for (int c = 0; c < channels; c++) {
                for (int b = 0; b < bytes; b++)
                    row[(size_t(x) * channels + c) * bytes + b] = values[c];
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

// The block of the arrow with every transparent cell shown in the given colour.
CursorBlock Opaque(const CursorBlock& block, bool black)
{
    CursorPlane image = block.Image();
    CursorPlane mask = block.Mask();
    for (int32 row = 0; row < 16; row++) {
        for (int32 column = 0; column < 16; column++) {
            // The mask has to be tested before it is set below, since only cells that were
            // transparent take the new colour. Black and white cells keep theirs.
            if (!mask.Bit(row, column))
                image.Bit(row, column, black);
            mask.Bit(row, column, true);
        }
    }
    // Starting from a copy carries over whatever is not in the two planes.
    CursorBlock opaque = block;
    opaque.Image(image);
    opaque.Mask(mask);
    return opaque;
}

// Reads a file that should hold exactly one cursor. It uses EXPECT because gtest's ASSERT macros
// need a function returning void. If nothing was read it returns a default block, so the caller's
// comparisons fail without indexing an empty list.
CursorBlock ReadOne(const std::string& path)
{
    CursorFileContents contents;
    std::string error;
    EXPECT_EQ(CursorReader::Read(path.c_str(), contents, error), B_OK) << error;
    EXPECT_EQ(contents.cursors.size(), 1u);
    return contents.cursors.empty() ? CursorBlock() : contents.cursors[0].block;
}

// Writes the same arrow in each colour type at two sizes, and expects the same 16 x 16 block back
// from all of them, apart from the transparency that a type cannot hold.
TEST(ForeignFiles, PngsOfEveryColourType)
{
    struct Kind
    {
        const char* name;
        int colorType;
        int depth;
        // Decides the expected picture: the arrow itself, or the arrow with its transparent cells
        // filled in.
        bool keepsTransparency;
    };
    const Kind kinds[] = {
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, true},
    };
    const CursorBlock block = samples::Arrow(6, 9);
    for (const Kind& kind : kinds) {
        for (uint32 size : {16u, 32u}) {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(size));
            TempFolder folder;
            const std::string path = folder.Join(std::string(kind.name) + ".png");
            // The block's hot spot is in cells of the 16 x 16 grid and the file's is in pixels. At
            // size 32, cell (6, 9) is written as (12, 18), and the reader must bring it back to
            // (6, 9).
            const std::string hotX = std::to_string(6 * size / 16);
            const std::string hotY = std::to_string(9 * size / 16);
            WritePng(path, CursorImage::FromBlock(block, size), kind.colorType, kind.depth,
                     hotX.c_str(), hotY.c_str());
            const CursorBlock read = ReadOne(path);
            // WritePng's default background is 255, so types without alpha show transparent cells
            // as white, hence false for black.
            const CursorBlock expected = kind.keepsTransparency ? block : Opaque(block, false);
            EXPECT_EQ(samples::Picture(read), samples::Picture(expected));
            EXPECT_EQ(read.HotSpot(), BPoint(6, 9));
        }
    }
}

// Without x_hot and y_hot the hot spot is the top left pixel.
TEST(ForeignFiles, APngWithoutHotSpotTakesTheTopLeft)
{
    TempFolder folder;
    const std::string path = folder.Join("plain.png");
    // The arrow's own hot spot is (5, 5), but WritePng writes only the hot spot passed to it.
    // Reading (0, 0) therefore shows the default for a file that names none.
    WritePng(path, CursorImage::FromBlock(samples::Arrow(5, 5), 16), PNG_COLOR_TYPE_RGB_ALPHA, 8);
    EXPECT_EQ(ReadOne(path).HotSpot(), BPoint(0, 0));
}

TEST(ForeignFiles, XcursorgenFiles)
{
    if (!HaveTool("xcursorgen"))
        GTEST_SKIP() << "xcursorgen (x11-apps) is not installed";
    TempFolder folder;
    std::string config;
    // Three frames at two sizes, each frame its own cursor and delay, as a theme's busy
    // pointer is made.
    for (uint32 size : {16u, 32u}) {
        for (int frame = 0; frame < 3; frame++) {
            const std::string png =
                folder.Join("f" + std::to_string(frame) + "-" + std::to_string(size) + ".png");
            // Pixels per cell, 1 or 2, which scales the hot spot to the image size.
            const uint32 k = size / 16;
            WritePng(png, CursorImage::FromBlock(samples::Pattern(frame), size),
                     PNG_COLOR_TYPE_RGB_ALPHA, 8);
            // One line of xcursorgen's config: size, hot spot x and y, picture, delay in
            // milliseconds. Frame 1 at size 32 gives "32 8 8", its path, then 80.
            config += std::to_string(size) + " " + std::to_string((3 + frame) * k) + " " +
                      std::to_string(4 * k) + " " + png + " " + std::to_string(40 * (frame + 1)) +
                      "\n";
        }
    }
    TempFolder::WriteFile(folder.Join("busy.cfg"), config);
    const std::string command =
        "xcursorgen '" + folder.Join("busy.cfg") + "' '" + folder.Join("busy") + "'";
    ASSERT_EQ(system(command.c_str()), 0);
    CursorFileContents contents;
    std::string error;
    ASSERT_EQ(CursorReader::Read(folder.Join("busy").c_str(), contents, error), B_OK) << error;
    EXPECT_EQ(contents.format, CursorFormat::kXcursor);
    EXPECT_TRUE(contents.animated);
    // Six images went in, but the two sizes of a frame count as one cursor, which leaves three.
    ASSERT_EQ(contents.cursors.size(), 3u);
    for (int frame = 0; frame < 3; frame++) {
        EXPECT_EQ(samples::Picture(contents.cursors[frame].block),
                  samples::Picture(samples::Pattern(frame)));
        // In cells, whichever size the block was taken from: (3, 4), (4, 4) and (5, 4).
        EXPECT_EQ(contents.cursors[frame].block.HotSpot(), BPoint(float(3 + frame), 4));
        EXPECT_EQ(contents.cursors[frame].delay, uint32(40 * (frame + 1)));
    }
}

TEST(ForeignFiles, IcotoolCursors)
{
    if (!HaveTool("icotool"))
        GTEST_SKIP() << "icotool (icoutils) is not installed";
    struct Variant
    {
        const char* name;
        const char* options;
    };
    const Variant variants[] = {
        {"32-bit", ""}, {"8-bit", "-b 8"}, {"1-bit", "-b 1"}, {"PNG inside", "-r"}};
    const CursorBlock block = samples::Arrow(7, 2);
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        TempFolder folder;
        const std::string png = folder.Join("arrow32.png");
        WritePng(png, CursorImage::FromBlock(block, 32), PNG_COLOR_TYPE_RGB_ALPHA, 8);
        const std::string cur = folder.Join("arrow.cur");
        // The -r option takes the name of the picture to store as PNG, so it must stand right
        // before the path. The other options go in front of -o.
        const bool raw = strcmp(variant.options, "-r") == 0;
        // The hot spot is given in pixels of the 32 x 32 picture: 14 and 4 there are cells 7 and
        // 2.
        const std::string command = "icotool -c --cursor -X 14 -Y 4 " +
                                    std::string(raw ? "" : variant.options) + " -o '" + cur + "' " +
                                    (raw ? "-r " : "") + "'" + png + "' 2>&1";
        ASSERT_EQ(system(command.c_str()), 0) << command;
        const CursorBlock read = ReadOne(cur);
        EXPECT_EQ(samples::Picture(read), samples::Picture(block));
        EXPECT_EQ(read.HotSpot(), BPoint(7, 2));
    }
}

// icotool reads the cursors written here as they are meant: its list gives each size and hot
// spot, and what it extracts is the cursor.
TEST(ForeignFiles, IcotoolReadsOurCursors)
{
    if (!HaveTool("icotool"))
        GTEST_SKIP() << "icotool (icoutils) is not installed";
    TempFolder folder;
    const std::string cur = folder.Join("arrow.cur");
    const CursorBlock block = samples::Arrow(9, 4);
    CursorWriter::Options options;
    options.sizes = {32, 48};
    std::string error;
    ASSERT_EQ(CursorWriter::Write(CursorFormat::kCur, cur.c_str(), {samples::Named("arrow", block)},
                                  options, error),
              B_OK)
        << error;
    const std::string list = folder.Join("list.txt");
    ASSERT_EQ(system(("icotool -l '" + cur + "' > '" + list + "'").c_str()), 0);
    const std::string text = TempFolder::ReadFile(list);
    // Cell (9, 4) at two pixels a cell is (18, 8). At size 48, with three pixels a cell, it is
    // (27, 12).
    EXPECT_NE(text.find("--width=32 --height=32 --bit-depth=1 --palette-size=2 "
                        "--hotspot-x=18 --hotspot-y=8"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("--width=48 --height=48 --bit-depth=1 --palette-size=2 "
                        "--hotspot-x=27 --hotspot-y=12"),
              std::string::npos)
        << text;
    // The file holds two sizes, and -w 32 extracts just the one compared below.
    ASSERT_EQ(
        system(("icotool -x -w 32 -o '" + folder.Join("out.png") + "' '" + cur + "'").c_str()), 0);
    CursorFormat format;
    std::vector<CursorFrame> frames;
    ASSERT_EQ(CursorReader::ReadFrames(folder.Join("out.png").c_str(), format, frames, error), B_OK)
        << error;
    ASSERT_EQ(frames.size(), 1u);
    const CursorImage expected = CursorImage::FromBlock(block, 32);
    CursorImage extracted = frames[0].images[0];
    // The hot spot was already checked in the list. Making the two equal here leaves only the
    // pixels to differ.
    extracted.SetHotSpot(expected.HotX(), expected.HotY());
    EXPECT_EQ(expected.Difference(extracted), "");
}

// XBM stores the leftmost pixel in the lowest bit. The third row, 0x05, sets columns 0 and 2, and
// the last row's second byte, 0x80, sets column 15.
const char kGimpImage[] =
    "#define arrow_width 16\n"
    "#define arrow_height 16\n"
    "#define arrow_x_hot 1\n"
    "#define arrow_y_hot 2\n"
    "static unsigned char arrow_bits[] = {\n"
    "   0x01, 0x00, 0x03, 0x00, 0x05, 0x00, 0x09, 0x00, 0x11, 0x00, 0x21, 0x00,\n"
    "   0x41, 0x00, 0x81, 0x00, 0x01, 0x01, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00,\n"
    "   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80 };\n";
// Covers the image's set pixels and also the white ones. The third row, 0x07, adds column 1 to the
// image's 0x05, and the last row, 0xc0, adds column 14.
const char kGimpMask[] =
    "#define arrow_mask_width 16\n"
    "#define arrow_mask_height 16\n"
    "static unsigned char arrow_mask_bits[] = {\n"
    "   0x01, 0x00, 0x03, 0x00, 0x07, 0x00, 0x0f, 0x00, 0x1f, 0x00, 0x3f, 0x00,\n"
    "   0x7f, 0x00, 0xff, 0x00, 0xff, 0x01, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00,\n"
    "   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0 };\n";
// The two combined: # is set in both image and mask, o in the mask only, and a dot in neither. The
// third row thus reads #o#.
const char kGimpPicture[] = "#...............\n"
                            "##..............\n"
                            "#o#.............\n"
                            "#oo#............\n"
                            "#ooo#...........\n"
                            "#oooo#..........\n"
                            "#ooooo#.........\n"
                            "#oooooo#........\n"
                            "#ooooooo#.......\n"
                            "#########.......\n"
                            "................\n"
                            "................\n"
                            "................\n"
                            "................\n"
                            "................\n"
                            "..............o#\n";

TEST(ForeignFiles, XbmPairsAsGimpAndBitmapWriteThem)
{
    struct Pair
    {
        // The mask is found by its name beside the image, with either a hyphen or an underscore.
        const char* maskLeaf;
        const char* imageText;
    };
    // A comment ahead of the first define must not stop the reader. This string has to outlive the
    // table below, which keeps a pointer into it.
    const std::string commented = std::string("/* Created with The GIMP */\n") + kGimpImage;
    const Pair pairs[] = {
        {"arrow-mask.xbm", kGimpImage},
        {"arrow_mask.xbm", kGimpImage},
        {"arrow-mask.xbm", commented.c_str()},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.maskLeaf);
        TempFolder folder;
        TempFolder::WriteFile(folder.Join("arrow.xbm"), pair.imageText);
        TempFolder::WriteFile(folder.Join(pair.maskLeaf), kGimpMask);
        CursorFileContents contents;
        std::string error;
        ASSERT_EQ(CursorReader::Read(folder.Join("arrow.xbm").c_str(), contents, error), B_OK)
            << error;
        EXPECT_EQ(contents.format, CursorFormat::kXbm);
        ASSERT_EQ(contents.cursors.size(), 1u);
        EXPECT_EQ(samples::Picture(contents.cursors[0].block), kGimpPicture);
        EXPECT_EQ(contents.cursors[0].block.HotSpot(), BPoint(1, 2));
        EXPECT_TRUE(contents.warnings.empty());
    }
    // Alone, an image's set pixels are its mask; the reader says so.
    TempFolder folder;
    // A fresh folder, so that no mask file lies beside the image.
    TempFolder::WriteFile(folder.Join("lone.xbm"), kGimpImage);
    CursorFileContents contents;
    std::string error;
    ASSERT_EQ(CursorReader::Read(folder.Join("lone.xbm").c_str(), contents, error), B_OK) << error;
    ASSERT_EQ(contents.warnings.size(), 1u);
    // The third row again: without a mask, column 1 is transparent, where the pair made it white.
    EXPECT_NE(samples::Picture(contents.cursors[0].block).find("#.#."), std::string::npos);
}

// A negative hot spot is none: the top left.
TEST(ForeignFiles, XbmWithoutAHotSpot)
{
    TempFolder folder;
    // One row high is no cursor size, so this test uses ReadFrames, which gives the images without
    // making 16 x 16 blocks of them.
    TempFolder::WriteFile(folder.Join("none.xbm"),
                          "#define none_width 16\n#define none_height 1\n#define none_x_hot -1\n"
                          "#define none_y_hot -1\nstatic char none_bits[] = { 0x01, 0x80 };\n");
    CursorFormat format;
    std::vector<CursorFrame> frames;
    std::string error;
    ASSERT_EQ(CursorReader::ReadFrames(folder.Join("none.xbm").c_str(), format, frames, error),
              B_OK)
        << error;
    EXPECT_EQ(frames[0].images[0].HotX(), 0);
    EXPECT_EQ(frames[0].images[0].HotY(), 0);
    // A negative number is accepted for a hot spot but not for a width.
    TempFolder::WriteFile(folder.Join("bad.xbm"), "#define bad_width -16\n");
    EXPECT_EQ(CursorReader::ReadFrames(folder.Join("bad.xbm").c_str(), format, frames, error),
              B_BAD_DATA);
}

// X10's bitmaps are arrays of 16-bit words.
TEST(ForeignFiles, X10Bitmaps)
{
    TempFolder folder;
    // The lowest bit of a word is its leftmost pixel, across all 16 bits: 0x8001 sets pixels 0 and
    // 15 of the first row, and 0x0003 sets pixels 0 and 1 of the second.
    TempFolder::WriteFile(folder.Join("old.xbm"),
                          "#define old_width 16\n#define old_height 2\n"
                          "static short old_bits[] = {\n   0x8001, 0x0003};\n");
    CursorFormat format;
    std::vector<CursorFrame> frames;
    std::string error;
    ASSERT_EQ(CursorReader::ReadFrames(folder.Join("old.xbm").c_str(), format, frames, error), B_OK)
        << error;
    const CursorImage& image = frames[0].images[0];
    ASSERT_EQ(image.Width(), 16u);
    EXPECT_EQ(CursorImage::Classify(image.PixelAt(0, 0)), 1);
    EXPECT_EQ(CursorImage::Classify(image.PixelAt(15, 0)), 1);
    EXPECT_EQ(CursorImage::Classify(image.PixelAt(1, 0)), 0);
    EXPECT_EQ(CursorImage::Classify(image.PixelAt(1, 1)), 1);
}

// X11's own reader takes the pair written here: the size, the hot spot, and the bits where
// the mask is set.
TEST(ForeignFiles, Xlib)
{
    TempFolder folder;
    const CursorBlock block = samples::Arrow(4, 11);
    CursorWriter::Options options;
    options.sizes = {32};
    std::string error;
    // One call writes two files, the image under the given name and its mask as arrow_mask.xbm.
    ASSERT_EQ(CursorWriter::Write(CursorFormat::kXbm, folder.Join("arrow.xbm").c_str(),
                                  {samples::Named("arrow", block)}, options, error),
              B_OK)
        << error;
    const CursorImage expected = CursorImage::FromBlock(block, 32);
    for (const char* leaf : {"arrow.xbm", "arrow_mask.xbm"}) {
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned char* data = nullptr;
        // Xlib gives -1 when a file names no hot spot. Starting from -2 shows that the value came
        // from the reader.
        int hotX = -2;
        int hotY = -2;
        ASSERT_EQ(
            XReadBitmapFileData(folder.Join(leaf).c_str(), &width, &height, &data, &hotX, &hotY),
            kBitmapSuccess);
        EXPECT_EQ(width, 32u);
        EXPECT_EQ(height, 32u);
        const bool isMask = strcmp(leaf, "arrow_mask.xbm") == 0;
        // Cell (4, 11) at two pixels a cell is (8, 22). Only the image file carries it.
        EXPECT_EQ(hotX, isMask ? -1 : 8);
        EXPECT_EQ(hotY, isMask ? -1 : 22);
        for (uint32 y = 0; y < 32; y++) {
            for (uint32 x = 0; x < 32; x++) {
                // Each row takes 32 / 8 = 4 bytes, lowest bit first. Pixel (10, 3) is bit 2 of
                // byte 3 * 4 + 1 = 13.
                const bool bit = (data[y * 4 + x / 8] >> (x % 8)) & 1;
                const int kind = CursorImage::Classify(expected.PixelAt(x, y));
                // The mask has a bit for black and white pixels alike, the image for black ones
                // only.
                EXPECT_EQ(bit, isMask ? kind != 0 : kind == 1) << leaf << " " << x << ", " << y;
            }
        }
        XFree(data);
    }
}

} // namespace
