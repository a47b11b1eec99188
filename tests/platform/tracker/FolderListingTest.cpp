// Folder listings: the order of names, which entries are shown, and what the filter is told.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/tracker/BRefFilter.h"
#include "platform/tracker/FolderListing.h"
#include "tests/platform/tracker/FolderTree.h"

namespace {

// Checks folder listings against real folders that FolderTree builds on disk and removes
// afterwards. The tests that list a folder call FolderListing::Read, with a filter or with null,
// and compare the result as plain strings, where a folder gets a trailing slash so that one
// comparison covers order, name and kind. TypeFilter notes what Read passes to it, to be looked at
// once Read has returned. The order of names is also checked alone, through NameBefore, which
// needs no folder.
std::vector<std::string> Shown(const std::vector<FolderEntry>& entries)
{
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries)
        names.push_back(entry.folder ? entry.name + "/" : entry.name);
    return names;
}

// Accepts one type only, as the application's filter does, and records what it was asked.
class TypeFilter : public BRefFilter
{
public:
    bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType) override
    {
        asked.push_back(std::string(ref->name) + "=" + mimeType);
        // Both flags start true and stay false after one bad call, so a single check after Read
        // covers every call.
        nodesOk = nodesOk && node != nullptr && node->InitCheck() == B_OK;
        statsOk = statsOk && st != nullptr && S_ISREG(st->st_mode);
        return std::string(mimeType) == "text/x-tals";
    }
    std::vector<std::string> asked;
    bool nodesOk = true;
    bool statsOk = true;
};

} // namespace

TEST(FolderListingTest, NamesFoldCaseAndThenCompareBytes)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool before;
    };
    // "Apple" and "apple" fold to the same name, so bytes decide and the capital comes first. "_"
    // lies between the capitals and the small letters in ASCII; its place before "Z" shows that
    // folding goes to small letters. "a10" precedes "a9" because digits are not read as numbers,
    // and the UTF-8 bytes of an accented letter sort after "z" only if compared as unsigned.
    // "same" is not before itself, as a sort requires.
    const Case cases[] = {
        {"apple", "Banana", true}, {"Banana", "apple", false},
        {"Apple", "apple", true},  {"apple", "Apple", false},
        {"a", "ab", true},         {"ab", "a", false},
        {"same", "same", false},   {"_", "Z", true},
        {"a10", "a9", true},       {"\xc3\xa9t\xc3\xa9", "zebra", false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FolderListing::NameBefore(each.a, each.b), each.before)
            << each.a << " before " << each.b;
}

TEST(FolderListingTest, ListsFoldersFirstEachSortedAndLeavesHiddenAndOddEntriesOut)
{
    FolderTree tree;
    for (const char* file : {"b.txt", "a.txt", "A.txt", ".hidden"})
        tree.File(file);
    for (const char* folder : {"Zeta", "alpha", ".config"})
        tree.Folder(folder);
    ASSERT_EQ(symlink(tree.Join("alpha").c_str(), tree.Join("link-to-folder").c_str()), 0);
    ASSERT_EQ(symlink(tree.Join("b.txt").c_str(), tree.Join("link-to-file").c_str()), 0);
    ASSERT_EQ(symlink(tree.Join("nowhere").c_str(), tree.Join("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(tree.Join("pipe").c_str(), 0600), 0);

    std::vector<FolderEntry> entries;
    ASSERT_EQ(FolderListing::Read(tree.Path(), nullptr, &entries), B_OK);
    // Links count as what they point to: link-to-folder sorts among the folders, link-to-file
    // among the files. The dangling link and the pipe are neither, so they are missing.
    const std::vector<std::string> expected = {"alpha/", "link-to-folder/", "Zeta/",       "A.txt",
                                               "a.txt",  "b.txt",           "link-to-file"};
    EXPECT_EQ(Shown(entries), expected);
}

TEST(FolderListingTest, TheFilterSeesTypesFromAttributesAndFromSniffing)
{
    FolderTree tree;
    tree.Folder("folders are always listed");
    tree.File("typed", "no header here");
    // The length is given because the text holds a zero byte, where a plain literal would end: 5 +
    // 1 + 4 = 10 bytes.
    tree.File("sniffed", std::string("1.0.0\0rest", 10));
    tree.File("named.tals", "");
    tree.File("other.dat", std::string("\x01\x02\x03", 3));
    BNode typed(tree.Join("typed").c_str());
    // Not every file system stores attributes, so "typed" is expected only where setting its type
    // worked.
    const bool attributes = BNodeInfo(&typed).SetType("text/x-tals") == B_OK;

    TypeFilter filter;
    std::vector<FolderEntry> entries;
    ASSERT_EQ(FolderListing::Read(tree.Path(), &filter, &entries), B_OK);
    std::vector<std::string> expected = {"folders are always listed/", "named.tals", "sniffed"};
    if (attributes)
        expected.push_back("typed");
    EXPECT_EQ(Shown(entries), expected);
    EXPECT_TRUE(filter.nodesOk);
    EXPECT_TRUE(filter.statsOk);
    // Only files are asked about, each once.
    EXPECT_EQ(filter.asked.size(), 4u);
    EXPECT_NE(std::find(filter.asked.begin(), filter.asked.end(), "sniffed=text/x-tals"),
              filter.asked.end());
}

TEST(FolderListingTest, AFolderThatCannotBeReadGivesItsStatusAndNoEntries)
{
    FolderTree tree;
    tree.File("file");
    // The stale entry shows that a failed Read still empties the vector.
    std::vector<FolderEntry> entries(1, FolderEntry{"stale", false});
    EXPECT_EQ(FolderListing::Read(tree.Join("missing"), nullptr, &entries), B_ENTRY_NOT_FOUND);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(FolderListing::Read(tree.Join("file"), nullptr, &entries), B_NOT_A_DIRECTORY);
}
