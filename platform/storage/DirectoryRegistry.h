// The process-wide table of folders that entry references point into.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/entry_ref.h"

// An entry_ref names its folder by device and inode only. The registry finds the folder again
// through an O_PATH descriptor on it: files are opened with openat on the descriptor, and
// readlink of /proc/self/fd/N gives the folder's current path even after it was renamed or
// moved. A descriptor is shared (Handle) by whoever uses it and stays open while anyone holds
// it: a BEntry holds its folder's, so an open document keeps its folder for as long as it is
// open. Beyond those, the registry keeps only the few most recently used descriptors open; a
// folder whose descriptor was let go is opened again by its last known path when next needed,
// and taken only when it is still the same folder (device and inode). So the descriptors the
// program holds for itself stay bounded however many folders it is shown.
class DirectoryRegistry
{
public:
    static DirectoryRegistry& Default();

    // How many descriptors that nothing else holds are kept open.
    static constexpr size_t kSpareDescriptors = 16;
    // How many folders are known by their last path at most; the least recently used folder
    // that nothing holds is forgotten first.
    static constexpr size_t kKnownFolders = 4096;

    // An open descriptor on a folder, closed when its last holder lets it go.
    class Descriptor
    {
    public:
        explicit Descriptor(int fd) : fFd(fd) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int Get() const { return fFd; }

    private:
        int fFd;
    };
    typedef std::shared_ptr<const Descriptor> Handle;

    // Registers the folder at the path (which must exist) and gives its node.
    status_t Register(const char* folderPath, node_ref* folder);

    // The descriptor of a registered folder, held open for as long as the handle is kept;
    // null when the folder is unknown or can no longer be found.
    Handle Open(const node_ref& folder);

    // The folder's current path; B_ENTRY_NOT_FOUND when it is unknown or has been removed.
    status_t GetPath(const node_ref& folder, std::string* path);

    // Closes the descriptors that are kept only to be used again, for a caller that ran out
    // of descriptors; gives how many were closed.
    size_t ReleaseSpare();

    // How many descriptors of the registry are open now (held or spare).
    size_t CountOpen();

private:
    DirectoryRegistry() = default;

    typedef std::pair<dev_t, ino_t> Key;
    struct Folder
    {
        std::weak_ptr<const Descriptor> open;
        std::string lastPath;
        std::list<Key>::iterator recent;
    };

    // The folder's descriptor, opened again by its last path when nobody holds it; marks the
    // folder as just used.
    Handle OpenLocked(std::map<Key, Folder>::iterator folder);
    void Touch(std::map<Key, Folder>::iterator folder, const Handle& handle);
    void ForgetOldest();

    std::mutex fLock;
    std::map<Key, Folder> fFolders;
    // Every known folder, most recently used first.
    std::list<Key> fRecent;
    // The spare descriptors, most recently used first.
    std::vector<Handle> fSpare;
};
