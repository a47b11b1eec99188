// The registries keep few descriptors for themselves, however many folders the program meets,
// and a save never fails for want of the ones they keep.
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/storage/DirectoryRegistry.h"
#include "platform/storage/NodeRegistry.h"
#include "platform/storage/SafeSave.h"
#include "platform/storage/entry_paths.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

const int kFolders = 1000;
const rlim_t kLowLimit = 64;

int count_open_descriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(dir);
    }
    // The listing's own descriptor.
    return count - 1;
}

// Runs the body in a child process whose descriptors are limited to kLowLimit; gives its exit
// code.
int run_with_few_descriptors(const std::function<int()>& body)
{
    pid_t child = fork();
    if (child == 0) {
        const rlimit limit = {kLowLimit, kLowLimit};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            _exit(99);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string folder_name(int i)
{
    return "folder" + std::to_string(i);
}

bool save(const std::string& path, const std::string& content)
{
    SafeSave saving;
    if (saving.Begin(path.c_str()) != B_OK)
        return false;
    saving.File().Write(content.data(), content.size());
    return saving.Commit() == B_OK;
}

} // namespace

// A thousand folders met through references, entries, opened files and node references leave
// only a few descriptors open; every one of their references still opens its file, an entry
// that is kept still follows its folder through a rename, and saving still works.
TEST(DirectoryRegistry, AThousandFoldersLeaveFewDescriptorsOpen)
{
    TempFolder tmp;
    for (int i = 0; i < kFolders; i++) {
        ASSERT_EQ(mkdir((tmp / folder_name(i)).c_str(), 0755), 0);
        write_file(tmp / (folder_name(i) + "/doc.tals"), std::to_string(i));
    }
    ASSERT_EQ(mkdir((tmp / "kept").c_str(), 0755), 0);
    write_file(tmp / "kept/doc.tals", "kept");

    const int result = run_with_few_descriptors([&]() {
        const int before = count_open_descriptors();
        BEntry kept((tmp / "kept/doc.tals").c_str());
        if (kept.InitCheck() != B_OK)
            return 10;
        std::vector<entry_ref> refs(kFolders);
        for (int i = 0; i < kFolders; i++) {
            const std::string path = tmp / (folder_name(i) + "/doc.tals");
            if (get_ref_for_path(path.c_str(), &refs[i]) != B_OK)
                return 11;
            BEntry entry(&refs[i]);
            node_ref node;
            BFile file(&refs[i], B_READ_ONLY);
            if (entry.GetNodeRef(&node) != B_OK || file.InitCheck() != B_OK)
                return 12;
        }
        const int open = count_open_descriptors() - before;
        if (open > int(DirectoryRegistry::kSpareDescriptors + NodeRegistry::kCapacity + 1))
            return 13;
        if (DirectoryRegistry::Default().CountOpen() > DirectoryRegistry::kSpareDescriptors + 1)
            return 14;

        // The first folders' descriptors were let go long ago: they are found again by path.
        for (int i : {0, 1, kFolders / 2, kFolders - 1}) {
            BFile file(&refs[i], B_READ_ONLY);
            char buffer[8] = {};
            if (file.InitCheck() != B_OK || file.Read(buffer, sizeof(buffer)) <= 0 ||
                std::string(buffer) != std::to_string(i))
                return 15;
        }
        if (rename((tmp / "kept").c_str(), (tmp / "moved").c_str()) != 0)
            return 16;
        BPath path;
        if (kept.GetPath(&path) != B_OK || path.Path() != tmp / "moved/doc.tals")
            return 17;
        if (!save(tmp / "moved/doc.tals", "saved") || !save(tmp / "folder7/new.tals", "new"))
            return 18;
        return count_open_descriptors() - before <= open ? 0 : 19;
    });
    ASSERT_EQ(result, 0) << "10: the kept entry, 11: a reference, 12: an entry or a file, "
                            "13: too many descriptors open, 14: too many in the registry, "
                            "15: a reference no longer opens its file, 16: renaming, 17: the "
                            "kept entry lost its folder, 18: saving failed, 19: saving kept "
                            "descriptors";
    EXPECT_EQ(read_file(tmp / "moved/doc.tals"), "saved");
    EXPECT_EQ(read_file(tmp / "folder7/new.tals"), "new");
}

// With every descriptor of the process in use, a save gives up the ones the registries keep
// only for later and goes through.
TEST(DirectoryRegistry, ASaveOutOfDescriptorsTakesBackTheSpareOnes)
{
    TempFolder tmp;
    for (int i = 0; i < 20; i++) {
        ASSERT_EQ(mkdir((tmp / folder_name(i)).c_str(), 0755), 0);
        write_file(tmp / (folder_name(i) + "/doc.tals"), "old");
    }
    const int result = run_with_few_descriptors([&]() {
        // A first save while descriptors are free, so that a sanitizer build has checked the
        // save's types before none are left for its checks.
        if (!save(tmp / "folder3/doc.tals", "first"))
            return 9;
        for (int i = 0; i < 20; i++) {
            BEntry entry((tmp / (folder_name(i) + "/doc.tals")).c_str());
            node_ref node;
            if (entry.GetNodeRef(&node) != B_OK)
                return 10;
        }
        std::vector<int> taken;
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken.push_back(fd);
        if (errno != EMFILE)
            return 11;
        const bool saved = save(tmp / "folder3/doc.tals", "new");
        for (int fd : taken)
            close(fd);
        return saved ? 0 : 12;
    });
    ASSERT_EQ(result, 0)
        << "9: the first save, 10: a node reference, 11: descriptors not used up, 12: the save "
           "failed";
    EXPECT_EQ(read_file(tmp / "folder3/doc.tals"), "new");
}
