// Where Xlib is told to keep its table of composed characters: the program's cache folder,
// unless the user keeps one of their own.
#include "platform/display/ComposeCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Runs keep_compose_table() against a table of five starting situations and checks its answer and
// the XCOMPOSECACHE it leaves behind. Each round builds its own home folder and environment before
// the call, so HOME and the cache path point into a temporary folder. A result of true must come
// with a real folder and the variable naming it. A result of false must leave the variable as the
// case set it.
TEST(ComposeCache, TheTableIsKeptInTheProgramsCacheUnlessTheUserKeepsOne)
{
    struct Case
    {
        const char* what;
        const char* asked; // XCOMPOSECACHE beforehand, or null
        bool userFolder;   // ~/.compose-cache exists
        bool cacheIsAFile; // the cache folder cannot be made
        bool kept;
    };
    const Case cases[] = {
        {"nothing asked", nullptr, false, false, true},
        {"an empty setting", "", false, false, true},
        {"the user's own setting", "/somewhere/else", false, false, false},
        {"the user's own folder", nullptr, true, false, false},
        {"no cache folder to be had", nullptr, false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TempFolder home;
        Environment env;
        env.Set("HOME", home.Path().c_str());
        env.Set("XDG_CACHE_HOME", (home / "cache").c_str());
        env.Set("XCOMPOSECACHE", test.asked);
        if (test.userFolder) {
            ASSERT_EQ(mkdir((home / ".compose-cache").c_str(), 0700), 0);
        }
        // A plain file at the cache path blocks the creation of any folder below it.
        if (test.cacheIsAFile)
            write_file(home / "cache", "not a folder");

        EXPECT_EQ(keep_compose_table(), test.kept);
        const char* now = getenv("XCOMPOSECACHE");
        if (test.kept) {
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(std::string(now), home / "cache/tallis/compose");
            struct stat st;
            ASSERT_EQ(stat(now, &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            // The mask drops the file type bits, leaving the permissions: the owner's alone.
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        } else if (test.asked != nullptr) {
            ASSERT_NE(now, nullptr);
            EXPECT_STREQ(now, test.asked);
        } else {
            // Null here means the variable is still unset, not set to empty.
            EXPECT_EQ(now, nullptr);
        }
    }
}

} // namespace
