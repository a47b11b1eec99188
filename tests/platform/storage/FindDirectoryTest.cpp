// The standard folders: the XDG conventions, and where the documentation is found.
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/storage/FindDirectory.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Folds the status and the path into one string, so a failed lookup shows up in a comparison as
// "<error>", which equals none of the expected paths.
std::string found(directory_which which, bool create = false)
{
    BPath path;
    if (find_directory(which, &path, create) != B_OK)
        return "<error>";
    return path.Path();
}

TEST(FindDirectory, TheUsersFoldersFollowTheXdgConventions)
{
    TempFolder home;
    Environment env;
    env.Set("HOME", home.Path().c_str());
    // Values inherited from the shell running the tests would otherwise hide the defaults under
    // HOME.
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(found(B_USER_DIRECTORY), home.Path());
    EXPECT_EQ(found(B_USER_DATA_DIRECTORY), home / ".local/share");
    EXPECT_EQ(found(B_USER_SETTINGS_DIRECTORY), home / ".config");
    EXPECT_EQ(found(B_USER_CACHE_DIRECTORY), home / ".cache");

    env.Set("XDG_DATA_HOME", (home / "data").c_str());
    env.Set("XDG_CACHE_HOME", (home / "cache").c_str());
    // A relative value is to be ignored.
    env.Set("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(found(B_USER_DATA_DIRECTORY), home / "data");
    EXPECT_EQ(found(B_USER_CACHE_DIRECTORY), home / "cache");
    EXPECT_EQ(found(B_USER_SETTINGS_DIRECTORY), home / ".config");

    struct stat st;
    EXPECT_NE(stat((home / "data").c_str(), &st), 0) << "nothing is made unless asked";
    // The same lookup with create set gives the same path, but now the folder has to exist
    // afterwards.
    EXPECT_EQ(found(B_USER_DATA_DIRECTORY, true), home / "data");
    ASSERT_EQ(stat((home / "data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits. A plain 0777 under the common umask 022 would give 0755,
    // so 0700 has to be asked for.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(FindDirectory, DocumentationBesideTheProgramOrInTheBuildTree)
{
    Environment env;
    env.Set("TALLIS_DOC_DIR", nullptr);
    // This test runs from the build tree.
    EXPECT_EQ(found(B_COMMON_DOCUMENTATION_DIRECTORY),
              std::string(TALLIS_BINARY_DIR) + "/share/doc");
    // Once set, the variable wins over the build tree's folder found just above.
    env.Set("TALLIS_DOC_DIR", "/opt/docs");
    EXPECT_EQ(found(B_COMMON_DOCUMENTATION_DIRECTORY), "/opt/docs");

    env.Set("TMPDIR", nullptr);
    EXPECT_EQ(found(B_SYSTEM_TEMP_DIRECTORY), "/tmp");
    BPath path;
    EXPECT_EQ(find_directory(directory_which(99), &path), B_BAD_VALUE);
    // A null result path has to come back as an error, even for a folder that can be found.
    EXPECT_EQ(find_directory(B_USER_DIRECTORY, nullptr), B_BAD_VALUE);
}

} // namespace
