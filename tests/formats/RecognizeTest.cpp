// Files recognised by their contents, whatever their names; formats by name and extension.
#include <string>

#include <gtest/gtest.h>

#include "Samples.h"
#include "../document/TempFolder.h"
#include "document/DocumentFormat.h"
#include "formats/CursorFormat.h"
#include "formats/CursorReader.h"
#include "formats/CursorWriter.h"

namespace {

// Tells what a cursor file is from its bytes, from a format's name and from a path's extension,
// and then checks the names its cursors get when read. Bytes are tested twice: on files that
// CursorWriter has just made, and on short headers handed straight to recognize_cursor_bytes.
// Names and extensions need no file at all. Each test builds its own input, in a TempFolder where
// a file is needed, so the tests can run in any order.
TEST(Recognize, WrittenFilesByTheirContents)
{
    // A theme is a folder of files with no first bytes of its own, so it has no place in this
    // list.
    const CursorFormat formats[] = {CursorFormat::kPng, CursorFormat::kXbm, CursorFormat::kXcursor,
                                    CursorFormat::kCur, CursorFormat::kAni};
    for (CursorFormat format : formats) {
        SCOPED_TRACE(cursor_format_name(format));
        TempFolder folder;
        // A misleading name: the contents decide.
        const std::string path = folder.Join("cursor.tals");
        std::string error;
        CursorWriter::Options options;
        // One size, because a PNG is refused when two are asked for.
        options.sizes = {16};
        ASSERT_EQ(CursorWriter::Write(format, path.c_str(),
                                      {samples::Named("c", samples::Arrow(1, 1))}, options, error),
                  B_OK)
            << error;
        EXPECT_EQ(recognize_cursor_file(path.c_str(), error), format);
    }
}

TEST(Recognize, FirstBytes)
{
    struct Case
    {
        std::string bytes;
        CursorFormat format;
    };
    // The cases with zero bytes inside give their length: built from the pointer alone,
    // "RIFF\0\0\0\0ACON" would end after four bytes, and the .cur headers would be empty. The .cur
    // cases differ in one number each: type 2 with one image is a cursor, type 1 is an icon, and
    // type 2 with no images is nothing usable. A #define counts as XBM when it gives a width, so
    // an include guard does not.
    const Case cases[] = {
        {std::string(reinterpret_cast<const char*>(DocumentFormat::kVersionHeader), 10),
         CursorFormat::kDocument},
        {"\x89PNG\r\n\x1a\n", CursorFormat::kPng},
        {"Xcur", CursorFormat::kXcursor},
        {std::string("RIFF\0\0\0\0ACON", 12), CursorFormat::kAni},
        {std::string("RIFF\0\0\0\0WAVE", 12), CursorFormat::kUnknown},
        {std::string("\0\0\2\0\1\0", 6), CursorFormat::kCur},
        {std::string("\0\0\1\0\1\0", 6), CursorFormat::kUnknown},
        {std::string("\0\0\2\0\0\0", 6), CursorFormat::kUnknown},
        {"#define x_width 16\n", CursorFormat::kXbm},
        {"/* GIMP */\n  #define arrow_width 16", CursorFormat::kXbm},
        {"#define GUARD_H\n", CursorFormat::kUnknown},
        {"#ifndef GUARD_H\n", CursorFormat::kUnknown},
        {"", CursorFormat::kUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recognize_cursor_bytes(c.bytes.data(), c.bytes.size()), c.format) << c.bytes;
}

TEST(Recognize, NamesAndExtensions)
{
    const CursorFormat all[] = {
        CursorFormat::kDocument, CursorFormat::kHeader, CursorFormat::kPng, CursorFormat::kXbm,
        CursorFormat::kXcursor,  CursorFormat::kTheme,  CursorFormat::kCur, CursorFormat::kAni};
    // Two formats sharing a name would fail here, since the name could lead back to only one of
    // them.
    for (CursorFormat format : all)
        EXPECT_EQ(cursor_format_from_name(cursor_format_name(format)), format);
    // Format names must match in case, while extensions below need not.
    EXPECT_EQ(cursor_format_from_name("PNG"), CursorFormat::kUnknown);
    EXPECT_EQ(cursor_format_from_extension("a/b.PNG"), CursorFormat::kPng);
    EXPECT_EQ(cursor_format_from_extension("cursors.tals"), CursorFormat::kDocument);
    EXPECT_EQ(cursor_format_from_extension("out.h"), CursorFormat::kHeader);
    EXPECT_EQ(cursor_format_from_extension("x.Ani"), CursorFormat::kAni);
    // No extension is found in three ways: no dot at all, a dot that begins the name, and a dot in
    // a folder's name before the last slash.
    EXPECT_EQ(cursor_format_from_extension("left_ptr"), CursorFormat::kUnknown);
    EXPECT_EQ(cursor_format_from_extension(".png"), CursorFormat::kUnknown);
    EXPECT_EQ(cursor_format_from_extension("dir.png/file"), CursorFormat::kUnknown);
    EXPECT_STREQ(cursor_format_label(CursorFormat::kAni), "Windows animated cursor");
}

// An image's cursor is named after the file: no extension, at most 30 bytes, never half a
// character.
TEST(Recognize, CursorNamesComeFromTheFile)
{
    EXPECT_EQ(CursorReader::NameOf("/x/arrow.png"), "arrow");
    EXPECT_EQ(CursorReader::NameOf("left_ptr"), "left_ptr");
    // Only the part after the last dot is dropped, and a dot in first place is part of the name.
    EXPECT_EQ(CursorReader::NameOf("a.b.cur"), "a.b");
    EXPECT_EQ(CursorReader::NameOf(".hidden"), ".hidden");
    // 26 letters and the digits 0 to 3 make the 30 bytes that are kept.
    EXPECT_EQ(CursorReader::NameOf("abcdefghijklmnopqrstuvwxyz0123456789.png"),
              "abcdefghijklmnopqrstuvwxyz0123");
    // 29 ASCII bytes, then "é" (two bytes) would end at 31: it is left out whole.
    EXPECT_EQ(CursorReader::NameOf("abcdefghijklmnopqrstuvwxyz012\xc3\xa9.png"),
              "abcdefghijklmnopqrstuvwxyz012");
}

// A document gives all of its cursors under their own names.
TEST(Recognize, DocumentsGiveTheirCursors)
{
    TempFolder folder;
    // The file is put together by hand: the 10 header bytes, then one record for each cursor, with
    // the name at its start and the block at kNameSize.
    std::string bytes(reinterpret_cast<const char*>(DocumentFormat::kVersionHeader), 10);
    for (int i = 0; i < 3; i++) {
        // Filled with zeros first, so the bytes after the name are zero up to the block.
        std::string record(DocumentFormat::kRecordSize, '\0');
        const std::string name = "cursor " + std::to_string(i);
        // As many bytes are taken out as are put in; otherwise the record would grow and the block
        // would land at the wrong offset.
        record.replace(0, name.size(), name);
        // The hot spots are 0, 0, then 1, 2, then 2, 4: records read out of order, or x and y
        // exchanged, would show.
        const CursorBlock block = samples::Pattern(i, i, 2 * i);
        record.replace(DocumentFormat::kNameSize, CursorBlock::kSize,
                       reinterpret_cast<const char*>(block.Data()), CursorBlock::kSize);
        bytes += record;
    }
    TempFolder::WriteFile(folder.Join("three.tals"), bytes);
    CursorFileContents contents;
    std::string error;
    ASSERT_EQ(CursorReader::Read(folder.Join("three.tals").c_str(), contents, error), B_OK);
    EXPECT_EQ(contents.format, CursorFormat::kDocument);
    ASSERT_EQ(contents.cursors.size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(contents.cursors[i].name, "cursor " + std::to_string(i));
        EXPECT_EQ(contents.cursors[i].block, samples::Pattern(i, i, 2 * i));
    }
}

} // namespace
