// The application's version text: read from the built program, the suffix of each variety,
// records set later, files without one, and stamping the running program.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

#include "foundation/LibFiles.h"
#include "platform/app/BApplication.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BFile.h"
#include "platform/testing/AppRunner.h"

namespace {

// The visitor for nftw. Zero tells the walk to go on, so an entry that cannot be removed does not
// stop the rest; remove() takes files and empty folders alike.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
}

// A scratch folder holding a copy of the built program, which has resources of its own.
class LibAppVersionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tallis-version-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern)) << strerror(errno);
        fFolder = pattern;
    }

    // FTW_DEPTH visits the contents before their folder, which is empty by the time it is removed.
    // FTW_PHYS keeps the walk from following links out of the scratch folder.
    void TearDown() override { nftw(fFolder.c_str(), &RemoveOne, 8, FTW_DEPTH | FTW_PHYS); }

    std::string CopyOfProgram()
    {
        // Only the bytes are copied. Extended attributes stay behind, so a version read from a
        // fresh copy has to come from the executable itself.
        const std::string copy = fFolder + "/tallis";
        FILE* in = fopen(TALLIS_PROGRAM, "rb");
        FILE* out = fopen(copy.c_str(), "wb");
        // A function that returns a value cannot use the ASSERT macros, so failures are recorded
        // here and the code below tests the pointers again.
        EXPECT_NE(nullptr, in);
        EXPECT_NE(nullptr, out);
        if (in != nullptr && out != nullptr) {
            char buffer[65536];
            size_t count;
            while ((count = fread(buffer, 1, sizeof(buffer), in)) > 0)
                EXPECT_EQ(count, fwrite(buffer, 1, count, out));
        }
        if (in != nullptr)
            fclose(in);
        if (out != nullptr) {
            // Buffered bytes may be written only on closing, so a full disk can show up here
            // first.
            EXPECT_EQ(0, fclose(out));
        }
        return copy;
    }

    std::string Write(const char* name, const char* text)
    {
        const std::string path = fFolder + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        EXPECT_NE(nullptr, file);
        if (file != nullptr) {
            fputs(text, file);
            fclose(file);
        }
        return path;
    }

    std::string fFolder;
};

void SetVersion(const std::string& path, uint32 major, uint32 middle, uint32 minor, uint32 variety)
{
    // Reading access is enough, because the record goes into an attribute of the file and not into
    // its bytes.
    BFile file(path.c_str(), B_READ_ONLY);
    ASSERT_EQ(B_OK, file.InitCheck());
    BAppFileInfo info(&file);
    // Starts from zeroes, so the fields not set below hold no stray values.
    version_info version = {};
    version.major = major;
    version.middle = middle;
    version.minor = minor;
    version.variety = variety;
    ASSERT_EQ(B_OK, info.SetVersionInfo(&version, B_APP_VERSION_KIND));
}

TEST_F(LibAppVersionTest, TheBuiltProgramIsTheFinalOneOneOne)
{
    EXPECT_STREQ("1.1.1", LibGetAppVersion(TALLIS_PROGRAM).String());
    // The copy has no attributes: this is the record the build put into the executable.
    EXPECT_STREQ("1.1.1", LibGetAppVersion(CopyOfProgram().c_str()).String());
}

TEST_F(LibAppVersionTest, EachVarietyHasItsSuffix)
{
    struct Case
    {
        uint32 variety;
        const char* text;
    };
    // Varieties 0 to 4 have a suffix, except that 5 is the final one and shows the bare number.
    // The values 6 and 0xffffffff lie past the known range and must also give the bare number.
    const Case cases[] = {
        {0, "2.0.3 Dev"},  {1, "2.0.3 Alpha"}, {2, "2.0.3 Beta"}, {3, "2.0.3 Gamma"},
        {4, "2.0.3 Gold"}, {5, "2.0.3"},       {6, "2.0.3"},      {0xffffffff, "2.0.3"},
    };
    const std::string program = CopyOfProgram();
    for (const Case& each : cases) {
        // The same copy is stamped again in each round, so this also shows that a new record
        // replaces the one before.
        SetVersion(program, 2, 0, 3, each.variety);
        EXPECT_STREQ(each.text, LibGetAppVersion(program.c_str()).String()) << each.variety;
    }
}

TEST_F(LibAppVersionTest, ARecordSetLaterIsReadFromTheFilesAttribute)
{
    const std::string program = CopyOfProgram();
    SetVersion(program, 10, 20, 30, 1);
    char value[512];
    // A control: an attribute that is not there gives -1, so the positive size on the next line
    // does mean that the record was stored.
    EXPECT_EQ(ssize_t(-1), getxattr(program.c_str(), "user.no_such", value, sizeof(value)));
    EXPECT_GT(getxattr(program.c_str(), "user.app_version", value, sizeof(value)), 0);
    // The copy still carries 1.1.1 inside, so this shows that the attribute is preferred to the
    // executable's own record.
    EXPECT_STREQ("10.20.30 Alpha", LibGetAppVersion(program.c_str()).String());
    // Without the attribute the executable's own record shows again.
    ASSERT_EQ(0, removexattr(program.c_str(), "user.app_version"));
    EXPECT_STREQ("1.1.1", LibGetAppVersion(program.c_str()).String());
}

TEST_F(LibAppVersionTest, AFileWithoutAVersionGivesTheEmptyText)
{
    // Text that looks like a version, no bytes at all, a bare ELF signature, a folder and a
    // missing path. The signature is written as two literals because the E would otherwise be read
    // as another digit of the hexadecimal escape.
    const std::string cases[] = {
        Write("notes.txt", "1.0.0 is not a version record"),
        Write("empty", ""),
        Write("elf-magic-only", "\x7f"
                                "ELF"),
        fFolder,
        fFolder + "/missing",
    };
    for (const std::string& path : cases)
        EXPECT_STREQ("", LibGetAppVersion(path.c_str()).String()) << path;
}

// Stamping the running program must not need to write its bytes, which Linux refuses for a
// running executable; the test program is one.
TEST_F(LibAppVersionTest, TheRunningProgramIsStampedAndReadWithoutAPath)
{
    AppRunner runner;
    runner.Start([] { return new BApplication("application/x-vnd.test-app-version"); });
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    // readlink does not end the text with a null byte; the size passed above leaves room for this
    // one.
    self[length] = '\0';
    // An interrupted run may have left its stamp on the test program. The result is ignored, since
    // usually there is nothing to remove.
    removexattr(self, "user.app_version");
    EXPECT_STREQ("", LibGetAppVersion(nullptr).String());

    LibSetAppVersion(5, 4, 3, "short", "long", 3, 0);
    EXPECT_STREQ("5.4.3 Gamma", LibGetAppVersion(nullptr).String());
    // The null path and the program's own path must lead to the same record.
    EXPECT_STREQ("5.4.3 Gamma", LibGetAppVersion(self).String());
    // Besides cleaning up for the next run, the success of the removal shows that the stamp was
    // kept as an attribute.
    EXPECT_EQ(0, removexattr(self, "user.app_version"));
}

TEST_F(LibAppVersionTest, WithoutAnApplicationThereIsNoOwnVersion)
{
    // No runner is started here, so a null path has no application to refer to. Stamping must
    // return quietly, and reading gives the empty text.
    LibSetAppVersion(5, 4, 3, "short", "long", 3, 0);
    EXPECT_STREQ("", LibGetAppVersion(nullptr).String());
}

} // namespace
