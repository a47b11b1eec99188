// Paths: building, normalising, parents, leaves and comparison.
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "tests/platform/storage/StorageTestSupport.h"

TEST(BPath, SetToBuildsAbsolutePaths)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "real").c_str(), 0755), 0);
    ASSERT_EQ(symlink("real", (tmp / "link").c_str()), 0);
    // The normalised rows expect this path unchanged, so it must not contain links itself.
    const std::string t = tmp.Path();

    struct Case
    {
        std::string path;
        const char* leaf;
        bool normalize;
        status_t status;
        std::string expected;
    };
    // "/a/b" need not exist: plain paths are handled as text, with doubled and trailing slashes
    // dropped. An empty leaf counts as none, and an absolute leaf is refused because it would
    // leave the folder. Normalising needs the folder to exist but not the leaf, so "/link/x"
    // becomes "/real/x" although there is no "x", while "/missing/x" fails.
    const Case cases[] = {
        {"/a/b", nullptr, false, B_OK, "/a/b"},
        {"/a/b/", nullptr, false, B_OK, "/a/b"},
        {"/a//b", nullptr, false, B_OK, "/a/b"},
        {"/a", "b/c", false, B_OK, "/a/b/c"},
        {"/a", "", false, B_OK, "/a"},
        {"/a", "/b", false, B_BAD_VALUE, ""},
        {"", nullptr, false, B_BAD_VALUE, ""},
        // Without normalising, a link in the folder stays as written.
        {t + "/link/x", nullptr, false, B_OK, t + "/link/x"},
        {t + "/link/x", nullptr, true, B_OK, t + "/real/x"},
        // Dot components are always resolved, through the file system.
        {t + "/real/../real/./x", nullptr, false, B_OK, t + "/real/x"},
        {t + "/link/..", nullptr, false, B_OK, t},
        {t + "/missing/x", nullptr, true, B_ENTRY_NOT_FOUND, ""},
        {"/", nullptr, false, B_OK, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " + " + (c.leaf ? c.leaf : "(none)"));
        BPath path;
        EXPECT_EQ(path.SetTo(c.path.c_str(), c.leaf, c.normalize), c.status);
        EXPECT_EQ(path.InitCheck(), c.status);
        if (c.status == B_OK) {
            EXPECT_EQ(std::string(path.Path()), c.expected);
        } else {
            // A failed SetTo leaves no path behind, so a caller that skips the status gets null
            // and not a half-built path.
            EXPECT_EQ(path.Path(), nullptr);
        }
    }
}

TEST(BPath, RelativePathStartsAtTheCurrentFolder)
{
    TempFolder tmp;
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
    // The path is made absolute as it is built. The folder is changed back before the comparison,
    // so a path resolved only later would come out wrong. The change back also matters to later
    // tests, since the current folder belongs to the whole process.
    BPath path("doc");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_STREQ(path.Path(), (tmp / "doc").c_str());
}

TEST(BPath, LeafAndParent)
{
    struct Case
    {
        const char* path;
        const char* leaf;
        status_t parentStatus;
        const char* parent;
    };
    // The root has an empty leaf, not a null one; null is kept for an unset path, as checked
    // further down. "/a" shows that the parent keeps its slash when it is the root.
    const Case cases[] = {
        {"/", "", B_ENTRY_NOT_FOUND, nullptr},
        {"/a", "a", B_OK, "/"},
        {"/a/b", "b", B_OK, "/a"},
        {"/a/b.tals", "b.tals", B_OK, "/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        BPath path(c.path);
        EXPECT_STREQ(path.Leaf(), c.leaf);
        BPath parent;
        EXPECT_EQ(path.GetParent(&parent), c.parentStatus);
        if (c.parent != nullptr) {
            EXPECT_STREQ(parent.Path(), c.parent);
        }
    }

    BPath self("/a/b/c");
    // Source and target are the same object, so the parent has to be worked out before the old
    // path is overwritten.
    ASSERT_EQ(self.GetParent(&self), B_OK);
    EXPECT_STREQ(self.Path(), "/a/b");

    BPath unset;
    EXPECT_EQ(unset.Leaf(), nullptr);
    EXPECT_EQ(unset.GetParent(&self), B_NO_INIT);
}

TEST(BPath, AppendAddsBelowAndRefusesAbsolutePaths)
{
    // This folder is not expected to exist, so the plain appends have to work on the text alone.
    BPath path("/tallis-nowhere/share");
    EXPECT_EQ(path.Append("doc/Tallis"), B_OK);
    EXPECT_STREQ(path.Path(), "/tallis-nowhere/share/doc/Tallis");
    EXPECT_EQ(path.Append("TallisSUM"), B_OK);
    EXPECT_STREQ(path.Path(), "/tallis-nowhere/share/doc/Tallis/TallisSUM");
    EXPECT_STREQ(path.Leaf(), "TallisSUM");

    // A refused append must leave the path as it was. That holds for the absolute path and for the
    // one below, where the dots cannot be resolved through folders that do not exist.
    EXPECT_EQ(path.Append("/etc"), B_BAD_VALUE);
    EXPECT_STREQ(path.Path(), "/tallis-nowhere/share/doc/Tallis/TallisSUM");
    EXPECT_EQ(path.Append("x/../..", true), B_ENTRY_NOT_FOUND);
    EXPECT_STREQ(path.Path(), "/tallis-nowhere/share/doc/Tallis/TallisSUM");

    BPath unset;
    // There is nothing to append to, and the relative name must not turn into a path of its own.
    EXPECT_EQ(unset.Append("x"), B_NO_INIT);
    EXPECT_EQ(unset.Path(), nullptr);
}

TEST(BPath, Comparison)
{
    BPath ab("/a/b");
    EXPECT_TRUE(ab == BPath("/a", "b"));
    // Paths are tidied when set, so the trailing slash is gone before they are compared.
    EXPECT_TRUE(ab == BPath("/a/b/"));
    EXPECT_TRUE(ab != BPath("/a/c"));
    EXPECT_TRUE(ab == "/a/b");
    EXPECT_TRUE(ab != "/a/b/c");
    // The cast selects the comparison with a string. A null string equals an unset path and
    // differs from one that is set.
    EXPECT_FALSE(ab == static_cast<const char*>(nullptr));

    BPath unset;
    EXPECT_TRUE(unset == BPath());
    EXPECT_TRUE(unset != ab);
    EXPECT_TRUE(unset == static_cast<const char*>(nullptr));
    EXPECT_TRUE(unset != "/a/b");

    BPath copy = ab;
    ab.Unset();
    // The copy holds its own text, so unsetting the original must not disturb it.
    EXPECT_STREQ(copy.Path(), "/a/b");
    EXPECT_EQ(ab.InitCheck(), B_NO_INIT);
}

TEST(BPath, FromEntryAndRef)
{
    TempFolder tmp;
    // "doc" is never created: an entry whose leaf is missing still has a full path and a ref.
    BEntry entry((tmp / "doc").c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);
    BPath fromEntry(&entry);
    EXPECT_STREQ(fromEntry.Path(), (tmp / "doc").c_str());

    entry_ref ref;
    ASSERT_EQ(entry.GetRef(&ref), B_OK);
    // Going through the ref must give the same path as going through the entry.
    EXPECT_TRUE(BPath(&ref) == fromEntry);

    BEntry unset;
    BPath fromUnset(&unset);
    // The path takes over the entry's own B_NO_INIT, so the caller can tell an unset entry from a
    // bad path, which gives B_BAD_VALUE.
    EXPECT_EQ(fromUnset.InitCheck(), B_NO_INIT);
}
