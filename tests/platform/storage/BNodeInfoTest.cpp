// File typing: plain freedesktop attributes, and sniffing where a file carries no type.
#include <cstring>
#include <string>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include "platform/storage/BNodeInfo.h"
#include "platform/storage/MimeSniffer.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// The length is given because a plain C string would stop at the first zero byte and leave
// "1.0.0", which is too short to be recognised.
const std::string kDocumentHead("1.0.0\0\0\0\0\0", 10);

// Reads the attribute straight from the file system, as another program would, so a test does not
// check BNodeInfo against itself. A value over 512 bytes fails as well and looks like a missing
// one.
std::string raw_attribute(const std::string& path, const char* name)
{
    char buffer[512];
    ssize_t length = getxattr(path.c_str(), name, buffer, sizeof(buffer));
    return length < 0 ? "<none>" : std::string(buffer, size_t(length));
}

} // namespace

TEST(BNodeInfo, TypeAndPreferredAppArePlainAttributes)
{
    TempFolder tmp;
    write_file(tmp / "notes", "plain text");
    BNode node((tmp / "notes").c_str());
    BNodeInfo info(&node);
    ASSERT_EQ(info.InitCheck(), B_OK);

    ASSERT_EQ(info.SetType("text/x-tals"), B_OK);
    ASSERT_EQ(info.SetPreferredApp("application/x-vnd.Plumbrook.TALS"), B_OK);
    // The comparison covers the whole value: no type header ahead of it, as BNode.WriteAttr would
    // put there, and no zero byte at the end.
    EXPECT_EQ(raw_attribute(tmp / "notes", "user.mime_type"), "text/x-tals");
    EXPECT_EQ(raw_attribute(tmp / "notes", "user.preferred_app"),
              "application/x-vnd.Plumbrook.TALS");

    char type[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, "text/x-tals");
    char signature[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(info.GetPreferredApp(signature), B_OK);
    EXPECT_STREQ(signature, "application/x-vnd.Plumbrook.TALS");

    // Another desktop program's typing is read the same way.
    ASSERT_EQ(setxattr((tmp / "notes").c_str(), "user.mime_type", "text/plain", 10, 0), 0);
    ASSERT_EQ(info.GetType(type), B_OK);
    // The 10 bytes were stored without a terminator, so GetType has to add one itself.
    EXPECT_STREQ(type, "text/plain");

    // One character too many for a B_MIME_TYPE_LENGTH buffer. Stored, it could not be read back
    // whole.
    EXPECT_EQ(info.SetType(std::string(B_MIME_TYPE_LENGTH, 'a').c_str()), B_BAD_VALUE);
    // Null removes the attribute. A preferred application has no fallback like the sniffing of
    // types, so asking for it afterwards finds nothing.
    EXPECT_EQ(info.SetPreferredApp(nullptr), B_OK);
    EXPECT_EQ(info.GetPreferredApp(signature), B_ENTRY_NOT_FOUND);
}

TEST(BNodeInfo, UntypedFilesAreSniffed)
{
    TempFolder tmp;
    write_file(tmp / "document", kDocumentHead + std::string(99, 'x'));
    // The file is empty, so the name alone has to decide, whatever its case.
    write_file(tmp / "Cursors.TALS", "");
    write_file(tmp / "readme", "hello");

    BNode document((tmp / "document").c_str());
    BNodeInfo info(&document);
    // The content would sniff as text/x-tals, so this shows that a stored type wins over the
    // content.
    ASSERT_EQ(info.SetType("application/octet-stream"), B_OK);
    char type[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, "application/octet-stream");

    // Clearing the type brings sniffing back. The raw attribute is checked first, so the answer
    // that follows is known to come from the content.
    ASSERT_EQ(info.SetType(nullptr), B_OK);
    EXPECT_EQ(raw_attribute(tmp / "document", "user.mime_type"), "<none>");
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, "text/x-tals");

    BNode named((tmp / "Cursors.TALS").c_str());
    ASSERT_EQ(BNodeInfo(&named).GetType(type), B_OK);
    EXPECT_STREQ(type, "text/x-tals");

    BNode other((tmp / "readme").c_str());
    EXPECT_EQ(BNodeInfo(&other).GetType(type), B_ENTRY_NOT_FOUND);

    BNodeInfo unset;
    EXPECT_EQ(unset.GetType(type), B_NO_INIT);
    EXPECT_EQ(unset.SetType("text/plain"), B_NO_INIT);
}

TEST(BNodeInfo, FileSystemWithoutAttributesStillSniffs)
{
    TempFolder tmp;
    const std::string mount = tmp / "ramfs";
    ASSERT_EQ(mkdir(mount.c_str(), 0755), 0);
    // The steps report by number because the ASSERT macros cannot be used in a function that
    // returns a value. 0 is success, 10 to 12 name the failed step, and kNoPrivateMounts turns the
    // test into a skip, since the system may simply forbid mounting.
    int result = run_in_private_mounts([&]() {
        // ramfs keeps no user attributes.
        if (::mount("none", mount.c_str(), "ramfs", 0, nullptr) != 0)
            return kNoPrivateMounts;
        FILE* file = fopen((mount + "/document").c_str(), "wb");
        // Buffered bytes may reach the file only in fclose, so its result counts as part of the
        // write.
        if (file == nullptr || fwrite(kDocumentHead.data(), 1, 10, file) != 10 || fclose(file))
            return 10;
        BNode node((mount + "/document").c_str());
        BNodeInfo info(&node);
        // SetType must report that nothing was stored. A false success would let a caller believe
        // the file is typed.
        if (info.SetType("text/plain") >= B_OK)
            return 11;
        char type[B_MIME_TYPE_LENGTH];
        // Here the attribute cannot be read at all, which is not the same as being absent, and
        // GetType must still go on to the content.
        if (info.GetType(type) != B_OK || strcmp(type, "text/x-tals") != 0)
            return 12;
        return 0;
    });
    if (result == kNoPrivateMounts)
        GTEST_SKIP() << "this system allows no private mounts (user and mount namespaces)";
    EXPECT_EQ(result, 0) << "10: writing, 11: SetType succeeded, 12: GetType did not sniff";
}

TEST(MimeSniffer, Rules)
{
    struct Case
    {
        const char* name;
        std::string head;
        const char* type;
    };
    // The zero byte after "1.0.0" is part of the signature: six bytes match and five do not. Names
    // match on their last ending only, in either case, so "a.tals.bak" is unknown. A matching name
    // is enough even when the content says nothing.
    const Case cases[] = {
        {"anything", kDocumentHead, "text/x-tals"},
        {"anything", std::string("1.0.0\0", 6), "text/x-tals"},
        {"anything", "1.0.0", nullptr},
        {"anything", std::string("1.0.1\0", 6), nullptr},
        {"a.tals", "", "text/x-tals"},
        {"A.Tals", "other", "text/x-tals"},
        {"a.tals.bak", "", nullptr},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.head);
        char type[B_MIME_TYPE_LENGTH] = {};
        // The size is passed along because the head holds zero bytes, at which strlen would stop.
        status_t status = MimeSniffer::Sniff(c.name, c.head.data(), c.head.size(), type);
        if (c.type == nullptr) {
            EXPECT_EQ(status, B_ENTRY_NOT_FOUND);
        } else {
            ASSERT_EQ(status, B_OK);
            EXPECT_STREQ(type, c.type);
        }
    }
}
