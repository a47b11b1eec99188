// Paths of the in-house kit: a save panel's reply, the parent of an entry, the executable's
// folder and whether something exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/LibFiles.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/storage/BPath.h"
#include "platform/storage/entry_paths.h"
#include "platform/testing/AppRunner.h"
#include "tests/document/TempFolder.h"

namespace {

TEST(LibGetFilePath, TheNameIsStrippedAndCountedInCharacters)
{
    TempFolder folder;
    entry_ref directory;
    ASSERT_EQ(get_ref_for_path(folder.Path().c_str(), &directory), B_OK);

    struct Case
    {
        const char* name;
        int32 length;
        std::string leaf;
    };
    // Blanks and tabs are stripped at the ends only: " cursors\t" counts 7, while "my cursors"
    // keeps its inner space and counts 10. The last name is 5 bytes of UTF-8 but 3 characters, so
    // a byte count would fail.
    const Case cases[] = {
        {"cursors", 7, "cursors"},
        {" cursors\t", 7, "cursors"},
        {"   ", 0, ""},
        {"", 0, ""},
        {"my cursors", 10, "my cursors"},
        {"\xc3\xa9t\xc3\xa9", 3, "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        BMessage reply('PANS');
        reply.AddRef("directory", &directory);
        reply.AddString("name", c.name);
        BPath path;
        EXPECT_EQ(LibGetFilePath(&reply, path), c.length) << '"' << c.name << '"';
        // With a length of 0 there is no name to join, so only the returned number is checked.
        if (c.length > 0) {
            EXPECT_EQ(std::string(path.Path()), folder.Join(c.leaf)) << c.name;
        }
    }

    BMessage noName('PANS');
    noName.AddRef("directory", &directory);
    BPath path;
    // A reply without a name, and no reply at all, give the same 0 as a blank name, so a caller
    // has one value to test.
    EXPECT_EQ(LibGetFilePath(&noName, path), 0);
    EXPECT_EQ(LibGetFilePath(nullptr, path), 0);
}

TEST(LibGetParentRef, TheFolderOfAnEntryOrNothing)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("doc"), "x");
    entry_ref file, parent, expected;
    ASSERT_EQ(get_ref_for_path(folder.Join("doc").c_str(), &file), B_OK);
    ASSERT_EQ(get_ref_for_path(folder.Path().c_str(), &expected), B_OK);
    parent = LibGetParentRef(file);
    EXPECT_EQ(parent, expected);
    EXPECT_EQ(std::string(BPath(&parent).Path()), folder.Path());

    // An entry that does not exist yet still has its folder.
    entry_ref unsaved;
    ASSERT_EQ(get_ref_for_path(folder.Join("not yet").c_str(), &unsaved), B_OK);
    EXPECT_EQ(LibGetParentRef(unsaved), expected);

    // Nothing is above an unset reference or above the root, and both answer with an unset
    // reference instead of an error.
    EXPECT_EQ(LibGetParentRef(entry_ref()), entry_ref());
    entry_ref root;
    ASSERT_EQ(get_ref_for_path("/", &root), B_OK);
    EXPECT_EQ(LibGetParentRef(root), entry_ref());
}

TEST(LibExists, AnythingAtThePath)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("file"), "");
    // The link's target is relative to the scratch folder, where no entry of that name is made.
    ASSERT_EQ(symlink("nowhere", folder.Join("dangling").c_str()), 0);
    EXPECT_TRUE(LibExists(folder.Join("file").c_str()));
    EXPECT_TRUE(LibExists(folder.Path().c_str()));
    // A device counts as existing, just like a file or a folder.
    EXPECT_TRUE(LibExists("/dev/null"));
    EXPECT_FALSE(LibExists(folder.Join("missing").c_str()));
    // The link is followed, as access() does: a link to nothing is nothing.
    EXPECT_FALSE(LibExists(folder.Join("dangling").c_str()));
    EXPECT_FALSE(LibExists(nullptr));
}

TEST(LibGetWorkingDirectory, TheExecutablesFolderWhateverTheCurrentFolder)
{
    AppRunner runner;
    runner.Start([] { return new BApplication("application/x-vnd.test-paths"); });
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(length, 0);
    // readlink adds no null byte, so the string is built from the returned length. Cutting at the
    // last slash then leaves the folder.
    std::string expected(exe, size_t(length));
    expected = expected.substr(0, expected.rfind('/'));

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // Two different current folders, so an answer taken from the current folder could match the
    // expected one at most once.
    for (const char* current : {"/", "/tmp"}) {
        ASSERT_EQ(chdir(current), 0);
        BPath path;
        LibGetWorkingDirectory(path);
        ASSERT_EQ(path.InitCheck(), B_OK) << current;
        EXPECT_EQ(std::string(path.Path()), expected) << current;
    }
    // The current folder belongs to the whole process, so it is put back for the tests that run
    // after this one.
    ASSERT_EQ(chdir(previous), 0);
}

} // namespace
