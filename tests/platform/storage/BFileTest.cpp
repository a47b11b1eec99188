// Files: only regular files open, never blocking; reading, writing, seeking and sizes.
#include <csignal>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/BFile.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// A blocked open would otherwise hang the suite; the alarm ends it as a failure instead.
class AlarmGuard
{
public:
    // A process has a single alarm, so a second guard inside the first would replace its 30
    // seconds, and the inner destructor would cancel the alarm for both.
    AlarmGuard() { alarm(30); }
    // Without the cancel, the pending signal would end a later test that had nothing to do with
    // the open.
    ~AlarmGuard() { alarm(0); }
};

} // namespace

TEST(BFile, RefusesEverythingButRegularFilesWithoutBlocking)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
    // The kind check has to look at what the link leads to. Judged by the link itself, this would
    // not be seen as a FIFO.
    ASSERT_EQ(symlink("fifo", (tmp / "fifo-link").c_str()), 0);

    struct Case
    {
        std::string path;
        status_t status;
    };
    // A folder has an error of its own, while a FIFO and a character device share B_BAD_VALUE. The
    // expected status does not depend on the mode.
    const Case cases[] = {
        {tmp / "folder", B_IS_A_DIRECTORY},
        {tmp / "fifo", B_BAD_VALUE},
        {tmp / "fifo-link", B_BAD_VALUE},
        {"/dev/null", B_BAD_VALUE},
    };
    // Opening a FIFO normally waits for the other end, whether for reading or for writing, and no
    // one holds the other end here. The create and erase flags act on nodes that already exist, so
    // they must not change the refusal.
    const uint32 modes[] = {B_READ_ONLY, B_WRITE_ONLY, B_READ_WRITE | B_CREATE_FILE,
                            B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE};
    AlarmGuard guard;
    for (const Case& c : cases) {
        for (uint32 mode : modes) {
            SCOPED_TRACE(c.path + " mode " + std::to_string(mode));
            BFile file(c.path.c_str(), mode);
            EXPECT_EQ(file.InitCheck(), c.status);
            char byte;
            // Read on a file that failed to open hands back the open error itself, not a count of
            // 0 that would look like the end of a file.
            EXPECT_EQ(file.Read(&byte, 1), c.status);
            EXPECT_FALSE(file.IsReadable());

            BEntry entry(c.path.c_str());
            EXPECT_EQ(BFile(&entry, mode).InitCheck(), c.status);
        }
    }
}

TEST(BFile, ReadSeekAndSize)
{
    TempFolder tmp;
    write_file(tmp / "file", "hello world");
    BFile file((tmp / "file").c_str(), B_READ_WRITE);
    ASSERT_EQ(file.InitCheck(), B_OK);

    // The zeroes end the string after the five bytes of "world", since Read adds no terminator.
    char buffer[32] = {};
    // The file has 11 bytes. Reading 5 from position 6 ends at 11, so the next read returns 0.
    // Five back from the end is 6, and one back from there is 5.
    EXPECT_EQ(file.Seek(6, SEEK_SET), 6);
    EXPECT_EQ(file.Read(buffer, 5), 5);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(file.Seek(-5, SEEK_END), 6);
    EXPECT_EQ(file.Seek(-1, SEEK_CUR), 5);
    EXPECT_EQ(file.Position(), 5);
    // 7 is not one of the whence values, and -100 would land before the start. Both are refused,
    // and the position is still 5 when it is next checked.
    EXPECT_EQ(file.Seek(0, 7), B_BAD_VALUE);
    EXPECT_EQ(file.Seek(-100, SEEK_SET), B_BAD_VALUE);

    // "world" is still in the buffer. Without clearing it, the four bytes read next would show as
    // "helld".
    memset(buffer, 0, sizeof(buffer));
    EXPECT_EQ(file.ReadAt(0, buffer, 4), 4);
    EXPECT_STREQ(buffer, "hell");
    EXPECT_EQ(file.Position(), 5);

    // WriteAt leaves the position at 5, so the plain Write replaces the space there. Both writes
    // overwrite bytes in place, which is why the size stays 11.
    EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
    EXPECT_EQ(file.Write("!", 1), 1);
    off_t size = 0;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 11);
    EXPECT_EQ(read_file(tmp / "file"), "Jello!world");

    // Shrinking cuts the tail: of "Jello!world" the first five bytes remain.
    EXPECT_EQ(file.SetSize(5), B_OK);
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(read_file(tmp / "file"), "Jello");

    file.Unset();
    EXPECT_EQ(file.InitCheck(), B_NO_INIT);
    EXPECT_EQ(file.Write("x", 1), B_NO_INIT);
    EXPECT_EQ(file.GetSize(&size), B_NO_INIT);
}

TEST(BFile, OpenModes)
{
    TempFolder tmp;
    const std::string path = tmp / "file";
    // Without B_CREATE_FILE a failed open must leave nothing behind, or the B_FAIL_IF_EXISTS open
    // below would fail too.
    EXPECT_EQ(BFile(path.c_str(), B_READ_ONLY).InitCheck(), B_ENTRY_NOT_FOUND);

    BFile created(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
    ASSERT_EQ(created.InitCheck(), B_OK);
    EXPECT_TRUE(created.IsWritable());
    EXPECT_FALSE(created.IsReadable());
    EXPECT_EQ(created.Write("abc", 3), 3);
    char byte;
    // Only the sign is checked here, so the test does not fix which error a wrong-way read gives.
    EXPECT_LT(created.Read(&byte, 1), 0);
    created.Unset();

    EXPECT_EQ(BFile(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS).InitCheck(),
              B_FILE_EXISTS);

    // The position starts at 3, the length of "abc", so the write extends the file instead of
    // overwriting it.
    BFile atEnd(path.c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
    ASSERT_EQ(atEnd.InitCheck(), B_OK);
    EXPECT_EQ(atEnd.Position(), 3);
    EXPECT_EQ(atEnd.Write("def", 3), 3);
    atEnd.Unset();
    EXPECT_EQ(read_file(path), "abcdef");

    BFile erased(path.c_str(), B_READ_WRITE | B_ERASE_FILE);
    ASSERT_EQ(erased.InitCheck(), B_OK);
    EXPECT_TRUE(erased.IsReadable());
    EXPECT_TRUE(erased.IsWritable());
    // Erasing happens on opening: the file is already empty although nothing has been written.
    EXPECT_EQ(read_file(path), "");

    BFile readOnly(path.c_str(), B_READ_ONLY);
    EXPECT_TRUE(readOnly.IsReadable());
    EXPECT_FALSE(readOnly.IsWritable());
    EXPECT_LT(readOnly.Write("x", 1), 0);
}
