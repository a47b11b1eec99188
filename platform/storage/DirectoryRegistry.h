// The process-wide table of folders that entry references point into.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/storage/entry_ref.h"

// An entry_ref names its folder by device and inode only. The registry keeps an O_PATH descriptor
// on every folder a reference was ever made for, so the folder can always be found again: files
// are opened with openat on the descriptor, and readlink of /proc/self/fd/N gives the folder's
// current path even after it was renamed or moved. Descriptors are kept for the life of the
// process, which also keeps the inode number from being reused while a reference may name it.
class DirectoryRegistry
{
public:
    static DirectoryRegistry& Default();

    // Registers the folder at the path (which must exist) and gives its node.
    status_t Register(const char* folderPath, node_ref* folder);

    // The descriptor of a registered folder, or -1 when the folder was never registered.
    int Descriptor(const node_ref& folder);

    // The folder's current path; B_ENTRY_NOT_FOUND when it is unknown or has been removed.
    status_t GetPath(const node_ref& folder, std::string* path);

private:
    DirectoryRegistry() = default;

    struct Folder
    {
        int fd;
        std::string lastPath;
    };

    std::mutex fLock;
    std::map<std::pair<dev_t, ino_t>, Folder> fFolders;
};
