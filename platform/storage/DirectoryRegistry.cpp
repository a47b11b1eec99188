// Folders are looked up by (device, inode) and found again through their descriptors.
#include "platform/storage/DirectoryRegistry.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/fd_path.h"

DirectoryRegistry& DirectoryRegistry::Default()
{
    // Never destroyed: references may still be resolved by other static destructors at exit.
    static DirectoryRegistry* registry = new DirectoryRegistry;
    return *registry;
}

status_t DirectoryRegistry::Register(const char* folderPath, node_ref* folder)
{
    if (folderPath == nullptr || folderPath[0] == '\0' || folder == nullptr)
        return B_BAD_VALUE;
    int fd = open(folderPath, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return status_from_errno(errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        status_t status = status_from_errno(errno);
        close(fd);
        return status;
    }

    std::lock_guard<std::mutex> lock(fLock);
    auto key = std::make_pair(st.st_dev, st.st_ino);
    auto found = fFolders.find(key);
    if (found != fFolders.end()) {
        close(fd);
    } else {
        std::string path;
        if (read_fd_path(fd, &path) != B_OK)
            path = folderPath;
        fFolders.emplace(key, Folder{fd, path});
    }
    *folder = node_ref(st.st_dev, st.st_ino);
    return B_OK;
}

int DirectoryRegistry::Descriptor(const node_ref& folder)
{
    std::lock_guard<std::mutex> lock(fLock);
    auto found = fFolders.find(std::make_pair(folder.device, folder.node));
    return found == fFolders.end() ? -1 : found->second.fd;
}

status_t DirectoryRegistry::GetPath(const node_ref& folder, std::string* path)
{
    std::lock_guard<std::mutex> lock(fLock);
    auto found = fFolders.find(std::make_pair(folder.device, folder.node));
    if (found == fFolders.end())
        return B_ENTRY_NOT_FOUND;
    Folder& entry = found->second;

    // A removed folder keeps its descriptor but has no links left, and no path to give.
    struct stat st;
    if (fstat(entry.fd, &st) == 0 && st.st_nlink == 0)
        return B_ENTRY_NOT_FOUND;
    std::string current;
    if (read_fd_path(entry.fd, &current) == B_OK)
        entry.lastPath = current;
    *path = entry.lastPath;
    return B_OK;
}
