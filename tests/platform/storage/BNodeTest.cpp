// Node attributes: typed values round trip; foreign attributes read whole.
#include <cstring>
#include <string>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/BNode.h"
#include "platform/support/TypeConstants.h"
#include "tests/platform/storage/StorageTestSupport.h"

TEST(BNode, AttributesRoundTripWithTheirType)
{
    TempFolder tmp;
    write_file(tmp / "file", "x");
    BNode node((tmp / "file").c_str());
    ASSERT_EQ(node.InitCheck(), B_OK);

    const int32 number = 0x12345678;
    struct Case
    {
        const char* name;
        type_code type;
        std::string value;
    };
    // The explicit lengths keep the zero bytes inside the values. "empty" must exist with size 0
    // and not look missing. "binary" begins with the same four bytes that mark this layer's own
    // header, so it shows that a value resembling a header comes back whole.
    const Case cases[] = {
        {"number", B_INT32_TYPE, std::string(reinterpret_cast<const char*>(&number), 4)},
        {"text", B_STRING_TYPE, std::string("hello\0", 6)},
        {"empty", B_RAW_TYPE, ""},
        {"binary", B_RAW_TYPE, std::string("\x7fTYP\0\0", 6)},
    };
    for (const Case& c : cases) {
        // The count returned covers the value only. The header stored ahead of it is not included.
        ASSERT_EQ(node.WriteAttr(c.name, c.type, 0, c.value.data(), c.value.size()),
                  ssize_t(c.value.size()))
            << c.name;
    }
    // A second node on the same file sees what the first wrote.
    BNode other((tmp / "file").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attr_info info;
        ASSERT_EQ(other.GetAttrInfo(c.name, &info), B_OK);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.size, off_t(c.value.size()));
        // The buffer is larger than the values, so the count returned has to come from the value's
        // size and not from the room offered.
        char buffer[64];
        ssize_t read = other.ReadAttr(c.name, c.type, 0, buffer, sizeof(buffer));
        ASSERT_EQ(read, ssize_t(c.value.size()));
        EXPECT_EQ(std::string(buffer, size_t(read)), c.value);
    }
}

TEST(BNode, OffsetsKeepTheStartOfTheValue)
{
    TempFolder tmp;
    write_file(tmp / "file", "x");
    BNode node((tmp / "file").c_str());
    ASSERT_EQ(node.WriteAttr("a", B_STRING_TYPE, 0, "abcdef", 6), 6);
    // A write at an offset keeps what lies before it and drops what lies after. "abcdef" with "XY"
    // at 2 becomes "abXY", 2 + 2 = 4 bytes, and "ef" is gone.
    ASSERT_EQ(node.WriteAttr("a", B_STRING_TYPE, 2, "XY", 2), 2);
    char buffer[16];
    ASSERT_EQ(node.ReadAttr("a", B_STRING_TYPE, 0, buffer, sizeof(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 4), "abXY");
    ASSERT_EQ(node.ReadAttr("a", B_STRING_TYPE, 3, buffer, sizeof(buffer)), 1);
    EXPECT_EQ(buffer[0], 'Y');
    // Reading past the end gives 0 bytes, as with a file, and is not an error.
    EXPECT_EQ(node.ReadAttr("a", B_STRING_TYPE, 10, buffer, sizeof(buffer)), 0);

    // There is no old value to keep, so the gap before the offset is filled with zeroes: 3 + 1 = 4
    // bytes.
    ASSERT_EQ(node.WriteAttr("b", B_RAW_TYPE, 3, "Z", 1), 1);
    ASSERT_EQ(node.ReadAttr("b", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string("\0\0\0Z", 4));
}

TEST(BNode, ForeignAttributesReadAsRawBytes)
{
    TempFolder tmp;
    write_file(tmp / "file", "x");
    ASSERT_EQ(setxattr((tmp / "file").c_str(), "user.xdg.comment", "abc", 3, 0), 0);
    BNode node((tmp / "file").c_str());
    attr_info info;
    // The name is given without the "user." prefix that the file system needs. The value has no
    // header, so its type falls back to raw and all 3 bytes count as data.
    ASSERT_EQ(node.GetAttrInfo("xdg.comment", &info), B_OK);
    EXPECT_EQ(info.type, uint32(B_RAW_TYPE));
    EXPECT_EQ(info.size, 3);

    // What this layer writes is stored under the user namespace, the type ahead of the value.
    ASSERT_EQ(node.WriteAttr("mine", B_STRING_TYPE, 0, "v", 1), 1);
    char raw[16];
    // Four bytes of marker, four of type code and one of value make 9. Changing this layout would
    // make attributes already on disk read as raw bytes.
    ASSERT_EQ(getxattr((tmp / "file").c_str(), "user.mine", raw, sizeof(raw)), 9);
    EXPECT_EQ(std::string(raw, 9), "\x7fTYPCSTRv");
}

TEST(BNode, RemoveAndList)
{
    TempFolder tmp;
    write_file(tmp / "file", "x");
    BNode node((tmp / "file").c_str());
    ASSERT_EQ(node.WriteAttr("one", B_INT8_TYPE, 0, "1", 1), 1);
    ASSERT_EQ(node.WriteAttr("two", B_INT8_TYPE, 0, "2", 1), 1);

    std::vector<std::string> names;
    char name[B_ATTR_NAME_LENGTH];
    while (node.GetNextAttrName(name) == B_OK)
        names.push_back(name);
    // The file system promises no order for attribute names, so they are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));

    EXPECT_EQ(node.RemoveAttr("one"), B_OK);
    EXPECT_EQ(node.RemoveAttr("one"), B_ENTRY_NOT_FOUND);
    attr_info info;
    EXPECT_EQ(node.GetAttrInfo("one", &info), B_ENTRY_NOT_FOUND);
    char byte;
    EXPECT_EQ(node.ReadAttr("one", B_INT8_TYPE, 0, &byte, 1), B_ENTRY_NOT_FOUND);

    // The loop above left the listing at its end, so without rewinding the next call would find
    // nothing. After it, only "two" is left to list.
    ASSERT_EQ(node.RewindAttrs(), B_OK);
    ASSERT_EQ(node.GetNextAttrName(name), B_OK);
    EXPECT_STREQ(name, "two");
    EXPECT_EQ(node.GetNextAttrName(name), B_ENTRY_NOT_FOUND);
}

TEST(BNode, OpensAnyKindOfNodeWithoutBlocking)
{
    TempFolder tmp;
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits for a writer, and the alarm ends the process if
    // that happens. No assertion stands between the two alarm calls, so the cancel cannot be
    // skipped by an early return.
    alarm(30);
    BNode fifo((tmp / "fifo").c_str());
    BNode folder(tmp.Path().c_str());
    alarm(0);
    EXPECT_EQ(fifo.InitCheck(), B_OK);
    EXPECT_FALSE(fifo.IsFile());
    ASSERT_EQ(folder.InitCheck(), B_OK);
    EXPECT_TRUE(folder.IsDirectory());

    BEntry entry((tmp / "missing").c_str());
    // An entry may name something that does not exist, but a node has to be opened, so the missing
    // file shows up only here.
    EXPECT_EQ(BNode(&entry).InitCheck(), B_ENTRY_NOT_FOUND);
    BNode unset;
    // Writing nothing to an unset node is still an error and does not pass as 0 bytes written.
    EXPECT_EQ(unset.WriteAttr("a", B_RAW_TYPE, 0, "", 0), B_NO_INIT);
}
