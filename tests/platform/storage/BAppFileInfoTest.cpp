// Application resources: the flat block, reading it from an ELF file's section (built by hand
// here, and the real executable), damaged files of every kind, and version records set later.
#include <gtest/gtest.h>

#include <cstddef>
#include <elf.h>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/app/Roster.h"
#include "platform/interface/BBitmap.h"
#include "platform/storage/AppResources.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BFile.h"
#include "platform/storage/xattr_io.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Checks application resources at two levels: first the flat block of entries, then the reader
// that finds such a block in an ELF section. SampleResources supplies the known contents, and the
// ELF builder wraps its flattened form in a small executable image. The fixture writes images to a
// temporary folder, where a BFile opens them and a BAppFileInfo answers from that file. Damage
// tests change chosen bytes of a good image and expect plain "not found" answers. Version tests
// store a record as a file attribute and read it back ahead of the built-in one. The last tests do
// the same reading on a real program when its path is compiled in.
const char* kSection = "tallis_resources";

// Copies the value's four bytes in the host's order, which is the form in which the sample block
// stores its flags.
std::string Bytes(uint32 value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Makes a square test picture of one byte per pixel whose values step by 7 and wrap at 256. With
// side 16 and seed 2 it starts 2, 9, 16, and pixel 37 is 261 - 256 = 5. Because 7 and 256 share no
// factor, a 16 by 16 picture holds each byte value exactly once, so shifted or swapped rows show
// up in a comparison.
std::string Pixels(int32 side, uint8 seed)
{
    std::string pixels;
    for (int32 i = 0; i < side * side; i++)
        pixels.push_back(char(uint8(seed + i * 7)));
    return pixels;
}

// Fills a record from a zeroed start, so the bytes after each text's terminator are zero. The long
// text is derived from the short one ("built" gives "built, at length"), which lets a test tell
// the two fields apart. snprintf cuts a text that is too long and still terminates it.
version_info Version(uint32 major, uint32 middle, uint32 minor, uint32 variety, const char* text)
{
    version_info info = {};
    info.major = major;
    info.middle = middle;
    info.minor = minor;
    info.variety = variety;
    info.internal = 42;
    snprintf(info.short_info, sizeof(info.short_info), "%s", text);
    snprintf(info.long_info, sizeof(info.long_info), "%s, at length", text);
    return info;
}

// The expected values in the tests below come from here, so a change must be made in both places.
// The order of the two supported types matters, since tests ask for index 1 and expect
// "image/x-two". The four icons use different seeds, so an answer with the wrong size or owner
// cannot match. "image/x-two" has no icon, which gives the reader a type to refuse.
AppResources SampleResources()
{
    AppResources resources;
    resources.Add(AppResources::kSignature, "", "application/x-vnd.Test-Sample");
    resources.Add(AppResources::kAppFlags, "", Bytes(B_EXCLUSIVE_LAUNCH | B_ARGV_ONLY));
    resources.Add(AppResources::kSupportedType, "", "text/x-one");
    resources.Add(AppResources::kSupportedType, "", "image/x-two");
    resources.Add(AppResources::kVersion, "app",
                  AppResources::FlattenVersion(Version(3, 2, 1, B_VERSION_FINAL, "built")));
    resources.Add(AppResources::kVersion, "system",
                  AppResources::FlattenVersion(Version(9, 8, 7, B_VERSION_BETA, "system")));
    resources.Add(AppResources::kLargeIcon, "", Pixels(32, 1));
    resources.Add(AppResources::kMiniIcon, "", Pixels(16, 2));
    resources.Add(AppResources::kLargeIcon, "text/x-one", Pixels(32, 3));
    resources.Add(AppResources::kMiniIcon, "text/x-one", Pixels(16, 4));
    return resources;
}

// For a section of type SHT_NOBITS only the length of bytes counts: it becomes the header's size,
// and nothing is written to the file.
struct FakeSection
{
    std::string name;
    uint32 type;
    std::string bytes;
};

// A little-endian ELF file holding only the null section, the given ones and the table of
// names (the last section), with its section headers at the end, where linkers put them.
struct FakeElf
{
    std::string bytes;
    // Also the length of the file up to the section headers, so cutting the bytes here removes
    // exactly the header table.
    size_t tableOffset;
    size_t entrySize;
    // Counts the null section as 0, as the ELF header's own index does.
    size_t namesIndex;

    // Where a field of the index-th section header lies.
    size_t Field(size_t index, size_t offset) const
    {
        // With 64-byte headers, offset 24 in section 2 lies at tableOffset + 2 * 64 + 24, which is
        // tableOffset + 152.
        return tableOffset + index * entrySize + offset;
    }
};

// Lays the file out front to back: room for the ELF header, the sections' bytes, then the section
// headers. The ELF header is filled in last because it needs the final offset of the table. The
// two template types must belong to the class given in elfClass, or the header would announce a
// layout the bytes do not have.
template <typename Header, typename SectionHeader>
FakeElf MakeElfOfClass(unsigned char elfClass, const std::vector<FakeSection>& sections)
{
    std::vector<FakeSection> all = sections;
    all.push_back({".shstrtab", SHT_STRTAB, std::string()});
    // Name offset 0 must be the empty name, which the null section uses, so the table starts with
    // a terminator. For ".text" followed by the resource section the offsets are 1 and 1 + 5 + 1 =
    // 7.
    std::string names(1, '\0');
    std::vector<size_t> nameOffsets;
    for (const FakeSection& section : all) {
        nameOffsets.push_back(names.size());
        names += section.name;
        names.push_back('\0');
    }
    // The table holds its own name as well, so its bytes can be set only after the loop has
    // collected every name.
    all.back().bytes = names;

    std::string file(sizeof(Header), '\0');
    // One more than the sections: header 0 stays zeroed as the null section, and section i is
    // described by header i + 1.
    std::vector<SectionHeader> headers(all.size() + 1);
    memset(headers.data(), 0, headers.size() * sizeof(SectionHeader));
    for (size_t i = 0; i < all.size(); i++) {
        // Starts each section on a multiple of 8. After a 64-byte header and 100 bytes of code the
        // file is 164 bytes long, so the next section begins at 168.
        while (file.size() % 8 != 0)
            file.push_back('\0');
        SectionHeader& header = headers[i + 1];
        header.sh_name = uint32(nameOffsets[i]);
        header.sh_type = all[i].type;
        header.sh_offset = decltype(header.sh_offset)(file.size());
        header.sh_size = decltype(header.sh_size)(all[i].bytes.size());
        // A section without file bytes still gets an offset and a size, but the file does not
        // grow, so the following section may start at the same offset.
        if (all[i].type != SHT_NOBITS)
            file += all[i].bytes;
    }
    while (file.size() % 8 != 0)
        file.push_back('\0');

    Header header;
    memset(&header, 0, sizeof(header));
    memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = elfClass;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Header);
    // The padded end of the sections, where the header table is appended below. Adding bytes
    // between here and that append would make this offset wrong.
    header.e_shoff = decltype(header.e_shoff)(file.size());
    header.e_shentsize = sizeof(SectionHeader);
    header.e_shnum = uint16(headers.size());
    // The names were added last, so theirs is the last header.
    header.e_shstrndx = uint16(headers.size() - 1);
    memcpy(&file[0], &header, sizeof(header));

    // The table offset is taken from the file before the headers are appended. Appending first
    // would make it point at the end of the file.
    FakeElf elf = {file, file.size(), sizeof(SectionHeader), headers.size() - 1};
    elf.bytes.append(reinterpret_cast<const char*>(headers.data()),
                     headers.size() * sizeof(SectionHeader));
    return elf;
}

// Keeps the header types and the class byte paired, so callers choose only the width.
FakeElf MakeElf(bool is64, const std::vector<FakeSection>& sections)
{
    return is64 ? MakeElfOfClass<Elf64_Ehdr, Elf64_Shdr>(ELFCLASS64, sections)
                : MakeElfOfClass<Elf32_Ehdr, Elf32_Shdr>(ELFCLASS32, sections);
}

// The layout the damage cases rely on: null section 0, code 1, resources 2, .bss 3 and names 4.
// Inserting a section ahead of the resources would shift the index those cases use.
FakeElf SampleElf()
{
    return MakeElf(true, {{".text", SHT_PROGBITS, std::string(100, '\x90')},
                          {kSection, SHT_PROGBITS, SampleResources().Flatten()},
                          {".bss", SHT_NOBITS, std::string(64, '\0')}});
}

// Overwrites as many bytes as T is wide, so callers cast the value to the exact width of the
// field. The offset plus that width must lie inside the string, because nothing is checked or
// grown here. memcpy allows offsets that are not aligned for T.
template <typename T> void Put(std::string* bytes, size_t offset, T value)
{
    memcpy(&(*bytes)[offset], &value, sizeof(value));
}

// Everything a file without resources answers: it is a file, and it has nothing.
void ExpectNoResources(BAppFileInfo& info, const std::string& what)
{
    char signature[B_MIME_TYPE_LENGTH] = "untouched";
    EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetSignature(signature)) << what;
    uint32 flags = 0;
    EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetAppFlags(&flags)) << what;
    BMessage types;
    EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetSupportedTypes(&types)) << what;
    // The message itself must also stay without types, not just the returned status.
    const char* type = nullptr;
    EXPECT_NE(B_OK, types.FindString("types", &type)) << what;
    version_info version;
    EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetVersionInfo(&version, B_APP_VERSION_KIND)) << what;
    // Both bitmaps have the right size and colour space, so the refusal can come only from the
    // absent icon and not from a bad argument.
    BBitmap mini(BRect(0, 0, 15, 15), B_CMAP8);
    EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetIcon(&mini, B_MINI_ICON)) << what;
    BBitmap large(BRect(0, 0, 31, 31), B_CMAP8);
    EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetIconForType("text/x-one", &large, B_LARGE_ICON)) << what;
}

// Takes only the picture's bytes from each row and leaves out the padding up to BytesPerRow, so
// the result compares directly with Pixels. It uses the width for both sides and one byte per
// pixel, so it fits square B_CMAP8 bitmaps only.
std::string IconBytes(const BBitmap& icon)
{
    std::string pixels;
    const int32 side = icon.Bounds().IntegerWidth() + 1;
    for (int32 row = 0; row < side; row++)
        pixels.append(static_cast<const char*>(icon.Bits()) + row * icon.BytesPerRow(),
                      size_t(side));
    return pixels;
}

TEST(AppResourcesTest, AFlattenedBlockReadsBackEntryForEntry)
{
    const AppResources original = SampleResources();
    const std::string block = original.Flatten();
    AppResources copy;
    ASSERT_EQ(B_OK, copy.Unflatten(block.data(), block.size()));
    ASSERT_EQ(original.CountEntries(), copy.CountEntries());
    const AppResources::Entry* second = copy.FindKind(AppResources::kSupportedType, 1);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("image/x-two", second->data);
    ASSERT_NE(nullptr, copy.Find(AppResources::kMiniIcon, "text/x-one"));
    EXPECT_EQ(Pixels(16, 4), copy.Find(AppResources::kMiniIcon, "text/x-one")->data);
    EXPECT_EQ(nullptr, copy.Find(AppResources::kMiniIcon, "text/x-three"));
    // Bytes after the block (a section padded by the linker) do not matter.
    const std::string padded = block + std::string(13, '\xee');
    EXPECT_EQ(B_OK, copy.Unflatten(padded.data(), padded.size()));
}

// Starts at length 0, where the vector's data pointer may be null, and stops one byte before the
// whole block. A refused block must also leave no entries behind, even when the first ones were
// complete.
TEST(AppResourcesTest, EveryCutOfABlockIsRefused)
{
    const std::string block = SampleResources().Flatten();
    for (size_t length = 0; length < block.size(); length++) {
        AppResources copy;
        // A copy of exactly that length, so a read past it is a read outside the buffer.
        const std::vector<char> cut(block.begin(), block.begin() + long(length));
        EXPECT_EQ(B_BAD_DATA, copy.Unflatten(cut.data(), cut.size())) << length;
        EXPECT_EQ(0, copy.CountEntries()) << length;
    }
}

// Overwrites one 32-bit field at a time in a fresh copy of the block. The offsets show the layout:
// in the header, magic at 0, format at 4, entry count at 8 and block size at 12; in an entry, name
// length at 4 and data length at 8. The lengths near the limit catch 32-bit sums that wrap:
// 0xfffffff0 + 16 is 0, which would pass a check made after the addition.
TEST(AppResourcesTest, LengthsThatClaimMoreThanTheBlockAreRefused)
{
    const std::string block = SampleResources().Flatten();
    const size_t firstEntry = AppResources::kHeaderSize;
    struct Case
    {
        const char* what;
        size_t offset;
        uint32 value;
    };
    const Case cases[] = {
        {"a foreign magic", 0, 0x12345678},
        {"a later format", 4, 2},
        {"one entry more than there are", 8, uint32(SampleResources().CountEntries() + 1)},
        {"an entry count near the limit", 8, 0xffffffff},
        {"a block size beyond the bytes", 12, uint32(block.size() + 4)},
        {"a block size smaller than its entries", 12, uint32(block.size() - 4)},
        {"a block size below the header", 12, 3},
        {"a name longer than the block", firstEntry + 4, 0xfffffff0},
        {"data longer than the block", firstEntry + 8, 0xfffffffc},
    };
    for (const Case& each : cases) {
        std::string damaged = block;
        Put(&damaged, each.offset, each.value);
        AppResources copy;
        EXPECT_EQ(B_BAD_DATA, copy.Unflatten(damaged.data(), damaged.size())) << each.what;
    }
}

TEST(AppResourcesTest, AVersionRecordKeepsItsNumbersAndCutsNothingThatFits)
{
    version_info info = Version(1, 22, 333, B_VERSION_GAMMA, "short");
    // Fills the text to its last byte, so no terminator is left for the flattening or the reading
    // to find.
    memset(info.long_info, 'x', sizeof(info.long_info));
    const std::string flat = AppResources::FlattenVersion(info);
    ASSERT_EQ(AppResources::kVersionSize, flat.size());
    version_info back;
    ASSERT_TRUE(AppResources::UnflattenVersion(flat, &back));
    EXPECT_EQ(333u, back.minor);
    EXPECT_EQ(uint32(B_VERSION_GAMMA), back.variety);
    EXPECT_STREQ("short", back.short_info);
    // An unterminated text comes back terminated, one character shorter.
    EXPECT_EQ(sizeof(back.long_info) - 1, strlen(back.long_info));
    // One byte less than a full record is refused rather than read in part.
    EXPECT_FALSE(AppResources::UnflattenVersion(flat.substr(1), &back));
}

class BAppFileInfoTest : public ::testing::Test
{
protected:
    // Returns the path for opening. Loops pass the same name again and count on the new bytes
    // replacing the old ones.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder / name;
        write_file(path, bytes);
        return path;
    }

    TempFolder folder;
};

// Runs the same checks on a 64-bit and a 32-bit image, whose headers differ in size and field
// offsets. The file object is declared before the info that points to it, so it is destroyed after
// it.
TEST_F(BAppFileInfoTest, ReadsEveryResourceFromBothClassesOfElfFile)
{
    for (bool is64 : {true, false}) {
        const std::string path =
            Write("app", MakeElf(is64, {{".text", SHT_PROGBITS, "code"},
                                        {kSection, SHT_PROGBITS, SampleResources().Flatten()}})
                             .bytes);
        BFile file(path.c_str(), B_READ_ONLY);
        BAppFileInfo info(&file);
        ASSERT_EQ(B_OK, info.InitCheck()) << is64;

        char signature[B_MIME_TYPE_LENGTH];
        ASSERT_EQ(B_OK, info.GetSignature(signature)) << is64;
        EXPECT_STREQ("application/x-vnd.Test-Sample", signature);
        uint32 flags = 0;
        ASSERT_EQ(B_OK, info.GetAppFlags(&flags));
        EXPECT_EQ(uint32(B_EXCLUSIVE_LAUNCH | B_ARGV_ONLY), flags);
        BMessage types;
        ASSERT_EQ(B_OK, info.GetSupportedTypes(&types));
        const char* type = nullptr;
        // Index 1 is the second type, which shows that the message carries the whole list in its
        // stored order.
        ASSERT_EQ(B_OK, types.FindString("types", 1, &type));
        EXPECT_STREQ("image/x-two", type);

        version_info app, system;
        ASSERT_EQ(B_OK, info.GetVersionInfo(&app, B_APP_VERSION_KIND));
        ASSERT_EQ(B_OK, info.GetVersionInfo(&system, B_SYSTEM_VERSION_KIND));
        EXPECT_EQ(3u, app.major);
        EXPECT_EQ(1u, app.minor);
        EXPECT_EQ(42u, app.internal);
        EXPECT_STREQ("built, at length", app.long_info);
        EXPECT_EQ(9u, system.major);
        EXPECT_EQ(uint32(B_VERSION_BETA), system.variety);

        BBitmap mini(BRect(0, 0, 15, 15), B_CMAP8);
        BBitmap large(BRect(0, 0, 31, 31), B_CMAP8);
        ASSERT_EQ(B_OK, info.GetIcon(&mini, B_MINI_ICON));
        EXPECT_EQ(Pixels(16, 2), IconBytes(mini));
        ASSERT_EQ(B_OK, info.GetIconForType("text/x-one", &large, B_LARGE_ICON));
        EXPECT_EQ(Pixels(32, 3), IconBytes(large));
        // A supported type without an icon of its own gets no substitute, although the application
        // has a large icon.
        EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetIconForType("image/x-two", &large, B_LARGE_ICON));
    }
}

TEST_F(BAppFileInfoTest, AnIconGoesOnlyIntoACmap8BitmapOfItsSizeRowByRow)
{
    const std::string path = Write("app", SampleElf().bytes);
    BFile file(path.c_str(), B_READ_ONLY);
    BAppFileInfo info(&file);
    BBitmap large(BRect(0, 0, 31, 31), B_CMAP8);
    BBitmap rgb(BRect(0, 0, 15, 15), B_RGB32);
    // The refusals cover a wrong size, a wrong colour space, no bitmap, a size that is neither
    // icon size, and no type name. The file does contain the icons, so "not found" would be the
    // wrong answer here.
    EXPECT_EQ(B_BAD_VALUE, info.GetIcon(&large, B_MINI_ICON));
    EXPECT_EQ(B_BAD_VALUE, info.GetIcon(&rgb, B_MINI_ICON));
    EXPECT_EQ(B_BAD_VALUE, info.GetIcon(nullptr, B_MINI_ICON));
    EXPECT_EQ(B_BAD_VALUE, info.GetIcon(&large, icon_size(24)));
    EXPECT_EQ(B_BAD_VALUE, info.GetIconForType(nullptr, &large, B_LARGE_ICON));
    // Rows wider than the icon keep their padding out of the picture.
    BBitmap wide(BRect(0, 0, 15, 15), 0, B_CMAP8, 40);
    ASSERT_EQ(B_OK, wide.InitCheck());
    // Marks the whole bitmap so that untouched padding can be recognised. Rows are 40 bytes, of
    // which 16 belong to the picture.
    memset(wide.Bits(), 0xab, size_t(wide.BitsLength()));
    ASSERT_EQ(B_OK, info.GetIcon(&wide, B_MINI_ICON));
    EXPECT_EQ(Pixels(16, 2), IconBytes(wide));
    // Byte 16 is the first padding byte of row 0. Copying all 256 pixels in one run would put
    // pixel 16 there, whose value is 2 + 16 * 7 = 114.
    EXPECT_EQ(uint8(0xab), static_cast<uint8*>(wide.Bits())[16]);
}

TEST_F(BAppFileInfoTest, WithoutAnOpenFileThereIsNothingToRead)
{
    BAppFileInfo unset;
    EXPECT_EQ(B_NO_INIT, unset.InitCheck());
    char signature[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(B_NO_INIT, unset.GetSignature(signature));
    version_info version = {};
    EXPECT_EQ(B_NO_INIT, unset.SetVersionInfo(&version, B_APP_VERSION_KIND));
    EXPECT_EQ(B_BAD_VALUE, unset.SetTo(nullptr));
    BFile closed;
    EXPECT_EQ(B_BAD_VALUE, unset.SetTo(&closed));
    // The failed SetTo replaces the earlier B_NO_INIT, so InitCheck reports the latest attempt.
    EXPECT_EQ(B_BAD_VALUE, unset.InitCheck());
}

// Each case damages a good file in one way; all of them must read as a file without
// resources, inside the file's bytes (the sanitizer builds prove the "inside").
TEST_F(BAppFileInfoTest, DamagedAndForeignFilesHaveNoResources)
{
    const FakeElf good = SampleElf();
    // Section 0 is the null section and 1 is the code, so the resources are at 2.
    const size_t resources = 2;
    const size_t size = good.bytes.size();
    struct Case
    {
        const char* what;
        std::function<std::string()> make;
    };
    // Turns a change into a maker of damaged bytes. Each call starts from a new copy of the good
    // file, so damage never adds up between cases. The good file is held by reference and must
    // outlive the cases.
    auto damage = [&good](const std::function<void(std::string*)>& change) {
        return [&good, change] {
            std::string bytes = good.bytes;
            change(&bytes);
            return bytes;
        };
    };
    // Writes a value at an absolute file offset, so it serves for block fields as well as for the
    // ELF header. Offset and value are captured by copy because the returned function runs after
    // this call has ended.
    auto header = [](size_t offset, auto value) {
        return [offset, value](std::string* bytes) { Put(bytes, offset, value); };
    };
    // The same for a field of one section header. The type of value decides how many bytes are
    // overwritten.
    auto section = [&good](size_t index, size_t field, auto value) {
        return [&good, index, field, value](std::string* bytes) {
            Put(bytes, good.Field(index, field), value);
        };
    };
    // Reads where the block starts from the file's own header, so the block cases follow changes
    // in layout. Here it is 168.
    uint64 blockAt = 0;
    memcpy(&blockAt, &good.bytes[good.Field(resources, offsetof(Elf64_Shdr, sh_offset))],
           sizeof(blockAt));
    // The numbers sit at the edges of the range checks. Headers at 0xffffffffffffffc0 plus one
    // 64-byte header wrap to 0, so a check on the sum alone would accept them. A section as long
    // as the whole file starts inside it but ends beyond it. Names cut to 1 + 5 + 1 + 16 = 23
    // bytes hold the resource section's name in full but not its terminator, which is at offset
    // 23.
    const Case cases[] = {
        {"an empty file", [] { return std::string(); }},
        {"a text file", [] { return std::string("1.0.0\0 a document, not a program", 33); }},
        {"only the magic", [] { return std::string(ELFMAG, SELFMAG); }},
        {"a header cut short", [&good] { return good.bytes.substr(0, 40); }},
        {"the section headers cut off", [&good] { return good.bytes.substr(0, good.tableOffset); }},
        {"half the last section header", [&good] { return good.bytes.substr(0, good.bytes.size() - 30); }},
        {"big-endian", damage([](std::string* b) { (*b)[EI_DATA] = ELFDATA2MSB; })},
        {"an unknown class", damage([](std::string* b) { (*b)[EI_CLASS] = 3; })},
        {"headers past the end", damage(header(offsetof(Elf64_Ehdr, e_shoff), uint64(size + 8)))},
        {"headers at the last byte", damage(header(offsetof(Elf64_Ehdr, e_shoff), uint64(size - 1)))},
        {"headers at an offset that wraps",
         damage(header(offsetof(Elf64_Ehdr, e_shoff), uint64(0xffffffffffffffc0)))},
        {"more headers than the file holds", damage(header(offsetof(Elf64_Ehdr, e_shnum), uint16(0xfff0)))},
        {"headers too small", damage(header(offsetof(Elf64_Ehdr, e_shentsize), uint16(12)))},
        {"the names' index out of range", damage(header(offsetof(Elf64_Ehdr, e_shstrndx), uint16(40)))},
        {"the names in a section that is no table",
         damage(header(offsetof(Elf64_Ehdr, e_shstrndx), uint16(resources)))},
        {"a huge count in the first header",
         damage([&good](std::string* b) {
             // In ELF a count of 0 here, with a header table present, means that the real count is
             // in the size field of section 0. The next line claims 2^40 headers there, or 2^46
             // bytes of table, which must be refused by the file's length.
             Put(b, offsetof(Elf64_Ehdr, e_shnum), uint16(0));
             Put(b, good.Field(0, offsetof(Elf64_Shdr, sh_size)), uint64(1) << 40);
         })},
        {"the names past the end",
         damage(section(good.namesIndex, offsetof(Elf64_Shdr, sh_offset), uint64(size + 100)))},
        {"the names longer than the file",
         damage(section(good.namesIndex, offsetof(Elf64_Shdr, sh_size), uint64(size)))},
        {"a name that starts past the names",
         damage(section(resources, offsetof(Elf64_Shdr, sh_name), uint32(0x7fffffff)))},
        {"the names ending inside the name",
         damage(section(good.namesIndex, offsetof(Elf64_Shdr, sh_size),
                        uint64(1 + strlen(".text") + 1 + strlen(kSection))))},
        {"the resources past the end",
         damage(section(resources, offsetof(Elf64_Shdr, sh_offset), uint64(size + 1)))},
        {"the resources at an offset that wraps",
         damage(section(resources, offsetof(Elf64_Shdr, sh_offset), uint64(0xfffffffffffffff0)))},
        {"the resources longer than the file",
         damage(section(resources, offsetof(Elf64_Shdr, sh_size), uint64(size)))},
        {"the resources without bytes in the file",
         damage(section(resources, offsetof(Elf64_Shdr, sh_type), uint32(SHT_NOBITS)))},
        {"the resources cut short",
         damage(section(resources, offsetof(Elf64_Shdr, sh_size), uint64(40)))},
        {"a block of a foreign magic", damage(header(blockAt, uint32(0)))},
        {"a block claiming an entry more",
         damage(header(blockAt + 8, uint32(SampleResources().CountEntries() + 1)))},
        {"an entry claiming a name past the block",
         damage(header(blockAt + AppResources::kHeaderSize + 4, uint32(0x10000)))},
        {"no such section",
         [] {
             // The section's name begins with the right one and goes on, so a comparison of only
             // the first 16 characters would accept it.
             return MakeElf(true, {{".text", SHT_PROGBITS, "code"},
                                   {"tallis_resourcesX", SHT_PROGBITS,
                                    SampleResources().Flatten()}})
                 .bytes;
         }},
    };
    for (const Case& each : cases) {
        const std::string path = Write("damaged", each.make());
        BFile file(path.c_str(), B_READ_ONLY);
        ASSERT_EQ(B_OK, file.InitCheck()) << each.what;
        BAppFileInfo info(&file);
        // The file opened, so the object is valid whatever the bytes are. Missing resources appear
        // only in the answers of the single calls.
        EXPECT_EQ(B_OK, info.InitCheck()) << each.what;
        ExpectNoResources(info, each.what);
    }
}

TEST_F(BAppFileInfoTest, EveryCutOfAnElfFileReadsWithoutResourcesOrWithAllOfThem)
{
    const std::string bytes = SampleElf().bytes;
    std::vector<size_t> lengths;
    for (size_t length = 0; length < bytes.size(); length += 3)
        lengths.push_back(length);
    // The loop stops below the full length, so the one length that must succeed is added by hand.
    lengths.push_back(bytes.size());
    for (size_t length : lengths) {
        const std::string path = Write("cut", bytes.substr(0, length));
        BFile file(path.c_str(), B_READ_ONLY);
        BAppFileInfo info(&file);
        char signature[B_MIME_TYPE_LENGTH];
        const status_t status = info.GetSignature(signature);
        // Only the whole file still has its section headers, at its end.
        EXPECT_EQ(length == bytes.size() ? B_OK : B_ENTRY_NOT_FOUND, status) << length;
    }
}

// The record is set through a file opened for reading only, and the executable's own version 3
// stays in its section. Reading must therefore prefer the attribute for that kind.
TEST_F(BAppFileInfoTest, AVersionSetLaterLivesInAnAttributeAndWinsOverTheBuiltOne)
{
    const std::string path = Write("app", SampleElf().bytes);
    const std::string before = read_file(path);
    BFile file(path.c_str(), B_READ_ONLY);
    BAppFileInfo info(&file);
    const version_info later = Version(4, 0, 2, B_VERSION_ALPHA, "later");
    ASSERT_EQ(B_OK, info.SetVersionInfo(&later, B_APP_VERSION_KIND));

    // The file's bytes stay as built; a fresh reader sees the new record.
    EXPECT_EQ(before, read_file(path));
    // A second file and info object make sure that the answer comes from the disk and not from
    // something the first object remembers.
    BFile again(path.c_str(), B_READ_ONLY);
    BAppFileInfo reread(&again);
    version_info app, system;
    ASSERT_EQ(B_OK, reread.GetVersionInfo(&app, B_APP_VERSION_KIND));
    EXPECT_EQ(4u, app.major);
    EXPECT_EQ(uint32(B_VERSION_ALPHA), app.variety);
    EXPECT_STREQ("later", app.short_info);
    // The other kind keeps the executable's record.
    ASSERT_EQ(B_OK, reread.GetVersionInfo(&system, B_SYSTEM_VERSION_KIND));
    EXPECT_EQ(9u, system.major);
    EXPECT_EQ(B_BAD_VALUE, reread.GetVersionInfo(&app, version_kind(7)));
}

TEST_F(BAppFileInfoTest, AVersionCanBeSetOnAFileWithoutResources)
{
    const std::string path = Write("notes.txt", "plain text");
    BFile file(path.c_str(), B_READ_ONLY);
    BAppFileInfo info(&file);
    const version_info version = Version(2, 0, 3, B_VERSION_BETA, "beta");
    ASSERT_EQ(B_OK, info.SetVersionInfo(&version, B_SYSTEM_VERSION_KIND));
    version_info back;
    // The two kinds are independent: setting the system version does not supply an application
    // version.
    EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetVersionInfo(&back, B_APP_VERSION_KIND));
    ASSERT_EQ(B_OK, info.GetVersionInfo(&back, B_SYSTEM_VERSION_KIND));
    EXPECT_EQ(3u, back.minor);
}

// An attribute with the right name is not enough. Two cases have the expected type code but a
// wrong length, and the third has another type code; each must fall back to the built-in version
// 3. Junk taken as a record would give a major number of 0x05050505.
TEST_F(BAppFileInfoTest, AnAttributeThatIsNoVersionRecordIsPassedOver)
{
    const std::string path = Write("app", SampleElf().bytes);
    BFile file(path.c_str(), B_READ_ONLY);
    struct Case
    {
        const char* what;
        type_code type;
        size_t size;
    };
    const Case cases[] = {{"short", 'APPV', 12}, {"long", 'APPV', 400}, {"typed", 'RAWT', 340}};
    for (const Case& each : cases) {
        const std::string junk(each.size, '\x05');
        ASSERT_EQ(ssize_t(each.size),
                  file.WriteAttr("app_version", each.type, 0, junk.data(), junk.size()));
        BAppFileInfo info(&file);
        version_info version;
        ASSERT_EQ(B_OK, info.GetVersionInfo(&version, B_APP_VERSION_KIND)) << each.what;
        EXPECT_EQ(3u, version.major) << each.what;
        // Clears the attribute so that the next case starts without it.
        ASSERT_EQ(B_OK, file.RemoveAttr("app_version"));
    }
}

// The running test program is an executable that Linux will not open for writing: setting its
// version must not need to.
TEST_F(BAppFileInfoTest, TheVersionOfARunningExecutableIsSetWithoutWritingIt)
{
    BFile self("/proc/self/exe", B_READ_ONLY);
    ASSERT_EQ(B_OK, self.InitCheck());
    BAppFileInfo info(&self);
    const version_info version = Version(7, 7, 7, B_VERSION_GAMMA, "running");
    ASSERT_EQ(B_OK, info.SetVersionInfo(&version, B_SYSTEM_VERSION_KIND));
    version_info back;
    ASSERT_EQ(B_OK, info.GetVersionInfo(&back, B_SYSTEM_VERSION_KIND));
    EXPECT_STREQ("running", back.short_info);
    // The attribute is on the test program's own file and would outlast the run, so it is taken
    // off again.
    EXPECT_EQ(B_OK, self.RemoveAttr("system_version"));
}

#ifdef TALLIS_PROGRAM
// Reads the program as built and a copy made by strip, because the resource section has to survive
// the removal of symbols. The strip command puts both paths in single quotes, so spaces in them do
// no harm.
TEST_F(BAppFileInfoTest, TheProgramCarriesItsIdentityAndIconsEvenStripped)
{
    const std::string stripped = folder / "tallis";
    const std::string command =
        std::string("strip -o '") + stripped + "' '" + TALLIS_PROGRAM + "' 2>/dev/null";
    const bool haveStrip = system(command.c_str()) == 0;
    for (const std::string& path : {std::string(TALLIS_PROGRAM), stripped}) {
        // Without strip there is no second file to open. The program as built is still checked,
        // and the expectation after the loop then fails the test instead of letting the gap pass
        // unnoticed.
        if (path == stripped && !haveStrip)
            continue;
        BFile file(path.c_str(), B_READ_ONLY);
        BAppFileInfo info(&file);
        char signature[B_MIME_TYPE_LENGTH];
        ASSERT_EQ(B_OK, info.GetSignature(signature)) << path;
        EXPECT_STREQ("application/x-vnd.Plumbrook.TALS", signature);
        // Starts from a value with its low bits set, so a call that reports success without
        // writing the flags can be noticed.
        uint32 flags = 0xff;
        ASSERT_EQ(B_OK, info.GetAppFlags(&flags));
        EXPECT_EQ(uint32(B_SINGLE_LAUNCH), flags & B_LAUNCH_MASK);
        BMessage types;
        ASSERT_EQ(B_OK, info.GetSupportedTypes(&types));
        const char* type = nullptr;
        ASSERT_EQ(B_OK, types.FindString("types", &type));
        EXPECT_STREQ("text/x-tals", type);
        // The empty owner stands for the application's own icon, read with GetIcon; the other is
        // the icon for its document type.
        for (const char* owner : {"", "text/x-tals"}) {
            for (icon_size size : {B_MINI_ICON, B_LARGE_ICON}) {
                // The icon_size values are used as side lengths. A BRect includes its last pixel,
                // hence the size - 1.
                BBitmap icon(BRect(0, 0, size - 1, size - 1), B_CMAP8);
                memset(icon.Bits(), 0, size_t(icon.BitsLength()));
                ASSERT_EQ(B_OK, owner[0] == '\0' ? info.GetIcon(&icon, size)
                                                 : info.GetIconForType(owner, &icon, size))
                    << owner << size;
                // A drawn icon, not the zeros the bitmap was cleared to nor one flat colour.
                const std::string pixels = IconBytes(icon);
                // Counts the distinct byte values: a cleared or single-coloured picture has 1, and
                // at least 4 are required.
                EXPECT_GE(std::set<char>(pixels.begin(), pixels.end()).size(), 4u) << owner << size;
            }
        }
    }
    EXPECT_TRUE(haveStrip) << "strip is not installed: the stripped copy was not read";
}

// The first half keeps the ELF header, so the file still looks like a program, but the section
// headers at its end are gone and the stored offset points past the cut.
TEST_F(BAppFileInfoTest, TheProgramCutInHalfHasNoResources)
{
    const std::string whole = read_file(TALLIS_PROGRAM);
    const std::string path = Write("half", whole.substr(0, whole.size() / 2));
    BFile file(path.c_str(), B_READ_ONLY);
    BAppFileInfo info(&file);
    ExpectNoResources(info, "half the program");
}
#endif

} // namespace
