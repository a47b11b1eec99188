// The node tests read one stat record each; handing out a node reference also keeps the node
// where the node monitor can find it again.
#include "platform/storage/BStatable.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/NodeRegistry.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/fd_path.h"

namespace {

bool same_node(int fd, const struct stat& expected)
{
    struct stat st;
    return fstat(fd, &st) == 0 && st.st_dev == expected.st_dev && st.st_ino == expected.st_ino;
}

// An entry names its node, so the node is opened through the entry's folder. A symbolic link is
// not followed, as the entry's stat record does not follow it either.
int open_entry_node(const BEntry& entry, const struct stat& expected)
{
    entry_ref ref;
    if (entry.GetRef(&ref) != B_OK)
        return -1;
    int folder = get_ref_folder_descriptor(&ref);
    if (folder < 0)
        return -1;
    int fd = openat(folder, ref.name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !same_node(fd, expected)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Nodes and files hold a descriptor of their own, which is found among the process's open
// descriptors by its stat record and opened again as O_PATH.
int open_held_node(const struct stat& expected)
{
    DIR* listing = opendir("/proc/self/fd");
    if (listing == nullptr)
        return -1;
    int listingFd = dirfd(listing);
    int result = -1;
    while (struct dirent* item = readdir(listing)) {
        char* end = nullptr;
        long number = strtol(item->d_name, &end, 10);
        if (end == item->d_name || *end != '\0' || number == listingFd)
            continue;
        int held = int(number);
        if (!same_node(held, expected))
            continue;
        int fd = open(fd_proc_path(held).c_str(), O_PATH | O_CLOEXEC);
        if (fd >= 0 && same_node(fd, expected)) {
            result = fd;
            break;
        }
        if (fd >= 0)
            close(fd);
    }
    closedir(listing);
    return result;
}

} // namespace

status_t BStatable::GetNodeRef(node_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    struct stat st;
    status_t status = GetStat(&st);
    if (status != B_OK)
        return status;
    *ref = node_ref(st.st_dev, st.st_ino);

    NodeRegistry& registry = NodeRegistry::Default();
    if (st.st_nlink > 0 && !registry.Knows(*ref)) {
        const BEntry* entry = dynamic_cast<const BEntry*>(this);
        int fd = entry != nullptr ? open_entry_node(*entry, st) : open_held_node(st);
        registry.Remember(*ref, fd);
    }
    return B_OK;
}

bool BStatable::IsFile() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool BStatable::IsDirectory() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool BStatable::IsSymLink() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}
