// Entries: kinds, links, renames without and with replacing, removal and parents.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

std::string path_of(const BEntry& entry)
{
    BPath path;
    entry.GetPath(&path);
    return path.Path() != nullptr ? path.Path() : "<none>";
}

} // namespace

TEST(BEntry, KindsAndLinks)
{
    TempFolder tmp;
    write_file(tmp / "file", "x");
    ASSERT_EQ(mkdir((tmp / "folder").c_str(), 0755), 0);
    // A relative target is looked up from the folder that holds the link, so "file" means the one
    // in tmp. symlink() does not check its target, which is what lets "dangling" be made.
    ASSERT_EQ(symlink("file", (tmp / "link").c_str()), 0);
    ASSERT_EQ(symlink("missing", (tmp / "dangling").c_str()), 0);

    struct Case
    {
        const char* name;
        bool traverse;
        status_t status;
        bool exists, file, folder, link;
        // Null means that the entry could not be set, so the path and name checks are skipped for
        // that row.
        const char* resolved;
    };
    // An untraversed link is only a link, neither file nor folder, and it exists even when its
    // target does not. Traversing swaps the entry for the target: "link" then reports the path and
    // name of "file", while "dangling" has nothing to become and fails. "missing" is a valid entry
    // whose leaf is simply not there yet, so InitCheck is B_OK and Exists is false.
    const Case cases[] = {
        {"file", false, B_OK, true, true, false, false, "file"},
        {"folder", false, B_OK, true, false, true, false, "folder"},
        {"link", false, B_OK, true, false, false, true, "link"},
        {"link", true, B_OK, true, true, false, false, "file"},
        {"dangling", false, B_OK, true, false, false, true, "dangling"},
        {"dangling", true, B_ENTRY_NOT_FOUND, false, false, false, false, nullptr},
        {"missing", false, B_OK, false, false, false, false, "missing"},
    };
    for (const Case& c : cases) {
        // "link" and "dangling" each appear twice, so the name alone would not tell which row
        // failed.
        SCOPED_TRACE(std::string(c.name) + (c.traverse ? " traversed" : ""));
        BEntry entry((tmp / c.name).c_str(), c.traverse);
        ASSERT_EQ(entry.InitCheck(), c.status);
        EXPECT_EQ(entry.Exists(), c.exists);
        EXPECT_EQ(entry.IsFile(), c.file);
        EXPECT_EQ(entry.IsDirectory(), c.folder);
        EXPECT_EQ(entry.IsSymLink(), c.link);
        if (c.resolved != nullptr) {
            EXPECT_EQ(path_of(entry), tmp / c.resolved);
            char name[B_FILE_NAME_LENGTH];
            ASSERT_EQ(entry.GetName(name), B_OK);
            EXPECT_STREQ(name, c.resolved);
        }
    }
    // Only the leaf may be missing. Here the folder "nowhere" is absent too, so the entry cannot
    // be set at all.
    EXPECT_EQ(BEntry((tmp / "nowhere/x").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(BEntry, RenameKeepsOrReplacesAsAsked)
{
    TempFolder tmp;
    write_file(tmp / "a", "first");
    write_file(tmp / "b", "second");
    BEntry entry((tmp / "a").c_str());

    // The plain rename() call would replace "b" silently, so both contents are read back to prove
    // that the refusal touched neither file. The entry must also still point at "a".
    EXPECT_EQ(entry.Rename("b"), B_FILE_EXISTS);
    EXPECT_EQ(read_file(tmp / "a"), "first");
    EXPECT_EQ(read_file(tmp / "b"), "second");
    EXPECT_EQ(path_of(entry), tmp / "a");

    // With replacing allowed, "b" now holds the text of "a", and the entry follows the file to its
    // new name.
    EXPECT_EQ(entry.Rename("b", true), B_OK);
    EXPECT_EQ(read_file(tmp / "b"), "first");
    EXPECT_FALSE(BEntry((tmp / "a").c_str()).Exists());
    EXPECT_EQ(path_of(entry), tmp / "b");

    ASSERT_EQ(mkdir((tmp / "sub").c_str(), 0755), 0);
    // A relative name starts at the entry's own folder, so tmp/b becomes tmp/sub/c. The entry now
    // lives in "sub", and the next rename needs an absolute path to bring it back up to tmp/d.
    EXPECT_EQ(entry.Rename("sub/c"), B_OK);
    EXPECT_EQ(read_file(tmp / "sub/c"), "first");
    EXPECT_EQ(entry.Rename((tmp / "d").c_str()), B_OK);
    EXPECT_EQ(read_file(tmp / "d"), "first");
    EXPECT_EQ(path_of(entry), tmp / "d");
    // A failed move must leave the entry on its last good path, not on the one it was asked to
    // take.
    EXPECT_EQ(entry.Rename("nowhere/e"), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(path_of(entry), tmp / "d");
}

TEST(BEntry, RemoveLeavesTheEntrySetButGone)
{
    TempFolder tmp;
    write_file(tmp / "file", "x");
    ASSERT_EQ(mkdir((tmp / "folder").c_str(), 0755), 0);
    for (const char* name : {"file", "folder"}) {
        SCOPED_TRACE(name);
        BEntry entry((tmp / name).c_str());
        EXPECT_EQ(entry.Remove(), B_OK);
        // The entry keeps its folder and name after removal. The second Remove therefore fails
        // because nothing is on disk, with B_ENTRY_NOT_FOUND, and not with the B_NO_INIT of an
        // unset entry.
        EXPECT_EQ(entry.InitCheck(), B_OK);
        EXPECT_FALSE(entry.Exists());
        EXPECT_EQ(entry.Remove(), B_ENTRY_NOT_FOUND);
    }
    EXPECT_TRUE(list_folder(tmp.Path()).empty());
}

TEST(BEntry, ParentsNodesAndEquality)
{
    TempFolder tmp;
    write_file(tmp / "file", "x");
    BEntry entry((tmp / "file").c_str());
    BEntry parent;
    ASSERT_EQ(entry.GetParent(&parent), B_OK);
    EXPECT_EQ(path_of(parent), tmp.Path());
    EXPECT_TRUE(parent.IsDirectory());

    BEntry root("/");
    EXPECT_EQ(path_of(root), "/");
    EXPECT_TRUE(root.IsDirectory());
    // "/" is its own parent to the file system, but here it counts as having none, so a loop that
    // climbs through GetParent comes to an end.
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);

    struct stat st;
    ASSERT_EQ(stat((tmp / "file").c_str(), &st), 0);
    node_ref node;
    ASSERT_EQ(entry.GetNodeRef(&node), B_OK);
    // An inode number is unique only within its device, so both are needed to identify a node.
    EXPECT_EQ(node, node_ref(st.st_dev, st.st_ino));

    // The "." component is resolved before comparing, so two spellings of one place are equal. An
    // entry that does not exist, like "other", can still be compared.
    EXPECT_TRUE(entry == BEntry((tmp.Path() + "/./file").c_str()));
    EXPECT_TRUE(entry != BEntry((tmp / "other").c_str()));
    // Two unset entries are equal, and an unset one differs from one that is set.
    EXPECT_TRUE(BEntry() == BEntry());
    EXPECT_TRUE(entry != BEntry());

    entry_ref ref;
    EXPECT_EQ(BEntry().GetRef(&ref), B_NO_INIT);
    EXPECT_EQ(BEntry().GetNodeRef(&node), B_NO_INIT);
}
