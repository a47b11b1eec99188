// References survive renames of their folder and resolve paths as the kernel does.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/storage/entry_paths.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Exercises get_ref_for_path and get_path_for_ref as a pair: a test makes a reference from a path
// in its scratch folder, changes the disk or the current folder where that matters, and turns the
// reference back into a path. path_of does that last step and gives a failure as "error ..." text,
// so a failed comparison shows the status. The references are seen to hold on to the folder itself
// plus a name, not to the text of a path.
std::string path_of(const entry_ref& ref)
{
    std::string path;
    status_t status = get_path_for_ref(&ref, &path);
    return status == B_OK ? path : std::string("error ") + status_text(status);
}

} // namespace

TEST(EntryRefPath, RefFollowsItsFolderThroughARename)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "before").c_str(), 0755), 0);
    write_file(tmp / "before/doc", "hello");
    entry_ref ref;
    // Has to come before the rename, so that the reference is made while the folder still has its
    // old name.
    ASSERT_EQ(get_ref_for_path((tmp / "before/doc").c_str(), &ref), B_OK);

    ASSERT_EQ(rename((tmp / "before").c_str(), (tmp / "after").c_str()), 0);

    EXPECT_EQ(path_of(ref), tmp / "after/doc");
    EXPECT_STREQ(BPath(&ref).Path(), (tmp / "after/doc").c_str());
    BFile file(&ref, B_READ_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    // Zeroed and larger than the file: the read asks for 16 bytes, gets 5, and the zeros behind
    // them end the string.
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, "hello");
}

TEST(EntryRefPath, RefIntoARemovedFolderHasNoPath)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "gone").c_str(), 0755), 0);
    entry_ref ref;
    // "doc" is never created. A reference needs an existing folder but not an existing entry, so
    // this succeeds until the folder itself goes.
    ASSERT_EQ(get_ref_for_path((tmp / "gone/doc").c_str(), &ref), B_OK);
    ASSERT_EQ(rmdir((tmp / "gone").c_str()), 0);

    std::string path;
    EXPECT_EQ(get_path_for_ref(&ref, &path), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(BFile(&ref, B_READ_WRITE | B_CREATE_FILE).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(EntryRefPath, PathsResolveToTheirEntry)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "sub").c_str(), 0755), 0);
    write_file(tmp / "sub/file", "x");
    ASSERT_EQ(symlink("sub", (tmp / "link").c_str()), 0);

    struct Case
    {
        const char* path;
        status_t status;
        const char* expected; // relative to the scratch folder; "" is the folder itself
    };
    // Links are followed in the middle of a path but not at its end: "link/file" gives "sub/file"
    // while "link" stays "link". "link/.." first enters "sub" and then goes up, which ends in the
    // scratch folder.
    const Case cases[] = {
        {"sub/file", B_OK, "sub/file"},
        {"sub/missing", B_OK, "sub/missing"},
        {"nowhere/missing", B_ENTRY_NOT_FOUND, nullptr},
        {"sub/file/below", B_NOT_A_DIRECTORY, nullptr},
        {"sub/", B_OK, "sub"},
        {"sub//file", B_OK, "sub/file"},
        {"sub/.", B_OK, "sub"},
        {"sub/..", B_OK, ""},
        {"sub/../sub/file", B_OK, "sub/file"},
        {"link/file", B_OK, "sub/file"},
        {"link", B_OK, "link"},
        {"link/..", B_OK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path((tmp / c.path).c_str(), &ref), c.status);
        if (c.expected != nullptr) {
            std::string expected = c.expected[0] ? tmp / c.expected : tmp.Path();
            EXPECT_EQ(path_of(ref), expected);
        }
    }
    entry_ref ref;
    EXPECT_EQ(get_ref_for_path("", &ref), B_BAD_VALUE);
    EXPECT_EQ(get_ref_for_path(nullptr, &ref), B_BAD_VALUE);
}

TEST(EntryRefPath, RootFolderIsItsOwnEntry)
{
    for (const char* path : {"/", "/.", "/..", "//"}) {
        SCOPED_TRACE(path);
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(path, &ref), B_OK);
        EXPECT_EQ(path_of(ref), "/");
    }
}

TEST(EntryRefPath, RelativePathsStartAtTheCurrentFolder)
{
    TempFolder tmp;
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
    entry_ref ref;
    status_t status = get_ref_for_path("doc", &ref);
    entry_ref parent;
    status_t parentStatus = get_ref_for_path("..", &parent);
    // Goes back before any status is checked, because a failing ASSERT returns at once and would
    // leave later tests in the scratch folder. It also shows that the references no longer depend
    // on the current folder.
    ASSERT_EQ(chdir(previous), 0);

    ASSERT_EQ(status, B_OK);
    EXPECT_EQ(path_of(ref), tmp / "doc");
    ASSERT_EQ(parentStatus, B_OK);
    // Cuts the last component off: "/a/b" becomes "/a".
    EXPECT_EQ(path_of(parent), tmp.Path().substr(0, tmp.Path().rfind('/')));
}

TEST(EntryRefPath, SameEntryGivesEqualRefs)
{
    TempFolder tmp;
    entry_ref a;
    entry_ref b;
    ASSERT_EQ(get_ref_for_path((tmp / "doc").c_str(), &a), B_OK);
    ASSERT_EQ(get_ref_for_path((tmp.Path() + "/./doc").c_str(), &b), B_OK);
    EXPECT_EQ(a, b);
    ASSERT_EQ(get_ref_for_path((tmp / "other").c_str(), &b), B_OK);
    EXPECT_NE(a, b);
}
