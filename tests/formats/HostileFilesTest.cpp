// Damaged and hostile files of each format refused cleanly: every cut of a good file, sizes far
// too large, counts that overflow, chunks that loop or run past their parent, each with a
// sentence that says what is wrong.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "Samples.h"
#include "../document/TempFolder.h"
#include "formats/CursorReader.h"
#include "formats/CursorWriter.h"

namespace {

std::string Written(CursorFormat format, const char* leaf, size_t frames = 1)
{
    TempFolder folder;
    std::vector<FileCursor> cursors;
    for (size_t i = 0; i < frames; i++)
        cursors.push_back(samples::Named("c", samples::Pattern(int(i), 3, 4)));
    CursorWriter::Options options;
    options.sizes = {16};
    if (format == CursorFormat::kXcursor || format == CursorFormat::kCur ||
        format == CursorFormat::kAni)
        options.sizes = {16, 32};
    std::string error;
    EXPECT_EQ(CursorWriter::Write(format, folder.Join(leaf).c_str(), cursors, options, error), B_OK)
        << error;
    return TempFolder::ReadFile(folder.Join(leaf));
}

status_t ReadBytes(const std::string& bytes, CursorFormat format, std::string& error)
{
    std::vector<CursorFrame> frames;
    error.clear();
    const status_t status =
        CursorReader::ReadFrames(bytes.data(), bytes.size(), format, frames, error);
    if (status != B_OK) {
        EXPECT_TRUE(frames.empty());
    }
    return status;
}

void Put32(std::string& bytes, size_t at, uint32 value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + size_t(i)] = char(value >> (8 * i));
}

void Put32BigEndian(std::string& bytes, size_t at, uint32 value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// Every cut of a good file short of its end is refused with a reason.
TEST(HostileFiles, EveryCutIsRefused)
{
    struct Sample
    {
        CursorFormat format;
        const char* leaf;
        size_t frames;
    };
    const Sample samplesOf[] = {
        {CursorFormat::kPng, "c.png", 1}, {CursorFormat::kXbm, "c.xbm", 1},
        {CursorFormat::kXcursor, "c", 1}, {CursorFormat::kXcursor, "c", 3},
        {CursorFormat::kCur, "c.cur", 1}, {CursorFormat::kAni, "c.ani", 3},
    };
    for (const Sample& sample : samplesOf) {
        SCOPED_TRACE(sample.leaf);
        const std::string good = Written(sample.format, sample.leaf, sample.frames);
        ASSERT_FALSE(good.empty());
        std::string error;
        ASSERT_EQ(ReadBytes(good, sample.format, error), B_OK) << error;
        for (size_t length = 0; length < good.size(); length++) {
            // The XBM text is whole once its array's closing brace is in.
            if (sample.format == CursorFormat::kXbm &&
                good.substr(0, length).find('}') != std::string::npos)
                continue;
            const status_t status = ReadBytes(good.substr(0, length), sample.format, error);
            ASSERT_NE(status, B_OK) << "cut at " << length;
            ASSERT_FALSE(error.empty()) << "cut at " << length;
        }
    }
}

TEST(HostileFiles, HugeDimensionsAreRefusedBeforeTheirPixels)
{
    std::string error;
    // PNG: IHDR of 100000 x 100000 with its CRC right, nothing after it.
    std::string png = Written(CursorFormat::kPng, "c.png").substr(0, 33);
    Put32BigEndian(png, 16, 100000);
    Put32BigEndian(png, 20, 100000);
    Put32BigEndian(png, 29, uint32(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    EXPECT_EQ(ReadBytes(png, CursorFormat::kPng, error), B_BAD_DATA);
    EXPECT_EQ(error, "the PNG image is 100000 x 100000 pixels, more than 1024");

    // Xcursor: the first image's width (its chunk at the table's first position).
    std::string xcursor = Written(CursorFormat::kXcursor, "c");
    uint32 position = 0;
    memcpy(&position, xcursor.data() + 16 + 8, 4);
    Put32(xcursor, position + 16, 70000);
    EXPECT_EQ(ReadBytes(xcursor, CursorFormat::kXcursor, error), B_BAD_DATA);
    EXPECT_EQ(error, "the Xcursor file's image 1 is 70000 x 16 pixels, more than 1024");

    // .cur: the bitmap's width, and its doubled height.
    std::string cur = Written(CursorFormat::kCur, "c.cur");
    uint32 offset = 0;
    memcpy(&offset, cur.data() + 6 + 12, 4);
    Put32(cur, offset + 4, 0x7fffffff);
    EXPECT_EQ(ReadBytes(cur, CursorFormat::kCur, error), B_BAD_DATA);
    EXPECT_NE(error.find("more than 1024"), std::string::npos) << error;
    Put32(cur, offset + 4, 16);
    Put32(cur, offset + 8, 0xfffffffe);
    EXPECT_EQ(ReadBytes(cur, CursorFormat::kCur, error), B_BAD_DATA);
    EXPECT_FALSE(error.empty());

    // XBM: the width named in its text.
    const std::string xbm = "#define a_width 100000\n#define a_height 16\n"
                            "static char a_bits[] = { 0x00 };\n";
    EXPECT_EQ(ReadBytes(xbm, CursorFormat::kXbm, error), B_BAD_DATA);
    EXPECT_EQ(error, "the XBM file's bitmap is 100000 x 16 pixels, more than 1024");
}

TEST(HostileFiles, CountsThatOverflowAreRefused)
{
    std::string error;
    std::string xcursor = Written(CursorFormat::kXcursor, "c");
    Put32(xcursor, 12, 0xffffffff);
    EXPECT_EQ(ReadBytes(xcursor, CursorFormat::kXcursor, error), B_BAD_DATA);
    EXPECT_EQ(error, "the Xcursor file's table of 4294967295 entries runs past its end");
    // An image whose chunk says it is longer than the file.
    xcursor = Written(CursorFormat::kXcursor, "c");
    uint32 position = 0;
    memcpy(&position, xcursor.data() + 16 + 8, 4);
    Put32(xcursor, position, 0xfffffff0);
    EXPECT_EQ(ReadBytes(xcursor, CursorFormat::kXcursor, error), B_BAD_DATA);

    std::string cur = Written(CursorFormat::kCur, "c.cur");
    cur[4] = char(0xff);
    cur[5] = char(0xff);
    EXPECT_EQ(ReadBytes(cur, CursorFormat::kCur, error), B_BAD_DATA);
    EXPECT_EQ(error, "the cursor file's directory of 65535 images runs past its end");
    cur = Written(CursorFormat::kCur, "c.cur");
    Put32(cur, 6 + 12, 0xfffffff0);
    EXPECT_EQ(ReadBytes(cur, CursorFormat::kCur, error), B_BAD_DATA);
    EXPECT_EQ(error, "the cursor file's image 1 lies past the end of the file");
    // A palette larger than the depth allows.
    cur = Written(CursorFormat::kCur, "c.cur");
    uint32 offset = 0;
    memcpy(&offset, cur.data() + 6 + 12, 4);
    Put32(cur, offset + 32, 0x40000000);
    EXPECT_EQ(ReadBytes(cur, CursorFormat::kCur, error), B_BAD_DATA);

    const std::string tooMany = "#define a_width 8\n#define a_height 1\n"
                                "static char a_bits[] = { 0x01, 0x02 };\n";
    EXPECT_EQ(ReadBytes(tooMany, CursorFormat::kXbm, error), B_BAD_DATA);
    EXPECT_EQ(error, "the XBM file holds more bits than its 8 x 1 pixels");
    const std::string tooFew = "#define a_width 16\n#define a_height 2\n"
                               "static char a_bits[] = { 0x01, 0x02 };\n";
    EXPECT_EQ(ReadBytes(tooFew, CursorFormat::kXbm, error), B_BAD_DATA);
    EXPECT_EQ(error, "the XBM file holds 2 of the 4 values its 16 x 2 pixels need");
    const std::string huge = "#define a_width 99999999999999999999\n";
    EXPECT_EQ(ReadBytes(huge, CursorFormat::kXbm, error), B_BAD_DATA);
    EXPECT_EQ(error, "the XBM file is not valid at line 1");
}

// RIFF chunks: however their lengths are set, the walk ends, inside the file.
TEST(HostileFiles, AniChunksCannotLoopOrEscape)
{
    std::string error;
    const std::string good = Written(CursorFormat::kAni, "c.ani", 2);
    // The LIST says it runs far past the file.
    {
        std::string ani = good;
        const size_t list = ani.find("LIST");
        Put32(ani, list + 4, 0xfffffff0);
        EXPECT_EQ(ReadBytes(ani, CursorFormat::kAni, error), B_BAD_DATA);
        EXPECT_EQ(error, "the animated cursor file is truncated");
    }
    // An icon chunk longer than its LIST.
    {
        std::string ani = good;
        const size_t icon = ani.find("icon");
        Put32(ani, icon + 4, 0x7ffffff0);
        EXPECT_EQ(ReadBytes(ani, CursorFormat::kAni, error), B_BAD_DATA);
        EXPECT_EQ(error, "the animated cursor file's frame list is truncated");
    }
    // A hundred thousand empty chunks before the frames: walked in order, once.
    {
        std::string ani = good.substr(0, 12);
        for (int i = 0; i < 100000; i++)
            ani += std::string("junk\0\0\0\0", 8);
        ani += good.substr(12);
        Put32(ani, 4, uint32(ani.size() - 8));
        EXPECT_EQ(ReadBytes(ani, CursorFormat::kAni, error), B_OK) << error;
    }
    // A sequence that names a frame the file does not have, and one of a million steps.
    {
        std::string ani = good;
        Put32(ani, ani.find("anih") + 8 + 32, 3);
        std::string seq("seq \x08\0\0\0", 8);
        seq += std::string("\x00\0\0\0\x07\0\0\0", 8);
        ani.insert(12, seq);
        Put32(ani, 4, uint32(ani.size() - 8));
        EXPECT_EQ(ReadBytes(ani, CursorFormat::kAni, error), B_BAD_DATA);
        EXPECT_EQ(error, "the animated cursor file's sequence names frame 7 of 2");
        std::string steps("seq \0\0\0\0", 8);
        Put32(steps, 4, 4000000);
        steps += std::string(4000000, '\0');
        ani = good;
        Put32(ani, ani.find("anih") + 8 + 32, 3);
        ani.insert(12, steps);
        Put32(ani, 4, uint32(ani.size() - 8));
        EXPECT_EQ(ReadBytes(ani, CursorFormat::kAni, error), B_BAD_DATA);
        EXPECT_EQ(error, "the animated cursor file's sequence has 1000000 steps");
    }
    // No header, or frames given as raw bitmaps.
    {
        std::string ani = good;
        memcpy(&ani[ani.find("anih")], "xxxx", 4);
        EXPECT_EQ(ReadBytes(ani, CursorFormat::kAni, error), B_BAD_DATA);
        EXPECT_EQ(error, "the animated cursor file has no anih header");
    }
    // A frame that is not a cursor names its frame.
    {
        std::string ani = good;
        const size_t icon = ani.find("icon");
        ani[icon + 8 + 2] = 9;
        EXPECT_EQ(ReadBytes(ani, CursorFormat::kAni, error), B_BAD_DATA);
        EXPECT_EQ(error, "frame 1: it is not a Windows cursor file");
    }
}

TEST(HostileFiles, PngHotSpotsOutsideTheImageAreRefused)
{
    TempFolder folder;
    std::string error;
    const std::string good = Written(CursorFormat::kPng, "c.png");
    // The writer's x_hot holds "3": the same length in another value keeps every chunk's
    // length, and the CRC is made right again.
    for (const char* value : {"9", "x"}) {
        std::string png = Written(CursorFormat::kPng, "c.png");
        const size_t key = png.find("x_hot");
        ASSERT_NE(key, std::string::npos);
        png[key + 6] = value[0];
        Put32BigEndian(
            png, key + 7,
            uint32(crc32(0, reinterpret_cast<const Bytef*>(png.data() + key - 4), 4 + 7)));
        // 16 x 16 at size 16: "9" is inside, so only the letter is refused.
        const status_t status = ReadBytes(png, CursorFormat::kPng, error);
        if (value[0] == 'x') {
            EXPECT_EQ(status, B_BAD_DATA);
            EXPECT_EQ(error, "the PNG file's x_hot is not a pixel of the image");
        } else {
            EXPECT_EQ(status, B_OK) << error;
        }
    }
    (void)good;
}

// Files of the right kind at the wrong size, and what is no cursor file at all.
TEST(HostileFiles, WrongSizesAndForeignFilesAreNamed)
{
    TempFolder folder;
    std::string error;
    CursorFileContents contents;
    TempFolder::WriteFile(
        folder.Join("odd.xbm"),
        "#define odd_width 24\n#define odd_height 24\nstatic char odd_bits[] = {" +
            [] {
                std::string values;
                for (int i = 0; i < 72; i++)
                    values += i > 0 ? ",0" : "0";
                return values;
            }() +
            "};\n");
    EXPECT_EQ(CursorReader::Read(folder.Join("odd.xbm").c_str(), contents, error), B_BAD_DATA);
    EXPECT_EQ(error, "24 x 24 is not a cursor size: a cursor is 16 x 16 or a multiple of it");
    EXPECT_TRUE(contents.cursors.empty());

    TempFolder::WriteFile(folder.Join("notes.txt"), "just words\n");
    EXPECT_EQ(CursorReader::Read(folder.Join("notes.txt").c_str(), contents, error), B_BAD_DATA);
    EXPECT_EQ(error, "it is not a document, PNG, XBM, Xcursor, .cur or .ani file");
    TempFolder::WriteFile(folder.Join("empty"), "");
    EXPECT_EQ(CursorReader::Read(folder.Join("empty").c_str(), contents, error), B_BAD_DATA);
    EXPECT_EQ(error, "the file is empty");
    EXPECT_NE(CursorReader::Read(folder.Join("missing").c_str(), contents, error), B_OK);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_NE(CursorReader::Read(folder.Path().c_str(), contents, error), B_OK);
    EXPECT_EQ(error, "it is a folder, not a cursor theme");

    // An XBM whose mask is of another size.
    TempFolder::WriteFile(folder.Join("a.xbm"), "#define a_width 16\n#define a_height 1\n"
                                                "static char a_bits[] = {0,0};\n");
    TempFolder::WriteFile(folder.Join("a_mask.xbm"), "#define m_width 8\n#define m_height 1\n"
                                                     "static char m_bits[] = {0};\n");
    EXPECT_EQ(CursorReader::Read(folder.Join("a.xbm").c_str(), contents, error), B_BAD_DATA);
    EXPECT_EQ(error, "its mask file a_mask.xbm: the mask is 8 x 1 pixels, the image 16 x 1");
}

} // namespace
