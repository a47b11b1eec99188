// Folders are looked up by (device, inode); a few spare descriptors are kept, the rest are
// opened again by path when needed.
#include "platform/storage/DirectoryRegistry.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/fd_path.h"

DirectoryRegistry::Descriptor::~Descriptor()
{
    close(fFd);
}

DirectoryRegistry& DirectoryRegistry::Default()
{
    // Never destroyed: references may still be resolved by other static destructors at exit.
    static DirectoryRegistry* registry = new DirectoryRegistry;
    return *registry;
}

namespace {

int open_folder(const char* path)
{
    return open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

status_t DirectoryRegistry::Register(const char* folderPath, node_ref* folder)
{
    if (folderPath == nullptr || folderPath[0] == '\0' || folder == nullptr)
        return B_BAD_VALUE;
    int fd = open_folder(folderPath);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && ReleaseSpare() > 0)
        fd = open_folder(folderPath);
    if (fd < 0)
        return status_from_errno(errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        status_t status = status_from_errno(errno);
        close(fd);
        return status;
    }
    std::string path;
    if (read_fd_path(fd, &path) != B_OK)
        path = folderPath;

    // A folder that is open already keeps its descriptor; the new one closes with its handle.
    Handle made = std::make_shared<const Descriptor>(fd);
    std::lock_guard<std::mutex> lock(fLock);
    const Key key(st.st_dev, st.st_ino);
    auto found = fFolders.find(key);
    if (found == fFolders.end()) {
        fRecent.push_front(key);
        found = fFolders.emplace(key, Folder{made, path, fRecent.begin()}).first;
    } else if (Handle open = found->second.open.lock()) {
        made = open;
    } else {
        found->second.open = made;
    }
    found->second.lastPath = path;
    Touch(found, made);
    ForgetOldest();
    *folder = node_ref(st.st_dev, st.st_ino);
    return B_OK;
}

DirectoryRegistry::Handle DirectoryRegistry::Open(const node_ref& folder)
{
    std::lock_guard<std::mutex> lock(fLock);
    auto found = fFolders.find(Key(folder.device, folder.node));
    if (found == fFolders.end())
        return Handle();
    return OpenLocked(found);
}

DirectoryRegistry::Handle DirectoryRegistry::OpenLocked(std::map<Key, Folder>::iterator folder)
{
    Handle handle = folder->second.open.lock();
    if (handle == nullptr) {
        const char* path = folder->second.lastPath.c_str();
        int fd = open_folder(path);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE) && !fSpare.empty()) {
            fSpare.clear();
            fd = open_folder(path);
        }
        if (fd < 0)
            return Handle();
        // The path may name another folder by now: a folder is only ever taken for itself.
        struct stat st;
        if (fstat(fd, &st) != 0 || st.st_dev != folder->first.first ||
            st.st_ino != folder->first.second) {
            close(fd);
            return Handle();
        }
        handle = std::make_shared<const Descriptor>(fd);
        folder->second.open = handle;
    }
    Touch(folder, handle);
    return handle;
}

void DirectoryRegistry::Touch(std::map<Key, Folder>::iterator folder, const Handle& handle)
{
    fRecent.splice(fRecent.begin(), fRecent, folder->second.recent);
    auto spare = std::find(fSpare.begin(), fSpare.end(), handle);
    if (spare != fSpare.end())
        fSpare.erase(spare);
    fSpare.insert(fSpare.begin(), handle);
    if (fSpare.size() > kSpareDescriptors)
        fSpare.pop_back();
}

void DirectoryRegistry::ForgetOldest()
{
    // Folders that are held stay; a held folder at the end is passed over.
    for (auto key = fRecent.end(); fFolders.size() > kKnownFolders && key != fRecent.begin();) {
        --key;
        auto found = fFolders.find(*key);
        if (found != fFolders.end() && found->second.open.expired()) {
            fFolders.erase(found);
            key = fRecent.erase(key);
        }
    }
}

status_t DirectoryRegistry::GetPath(const node_ref& folder, std::string* path)
{
    std::lock_guard<std::mutex> lock(fLock);
    auto found = fFolders.find(Key(folder.device, folder.node));
    if (found == fFolders.end())
        return B_ENTRY_NOT_FOUND;
    Handle handle = OpenLocked(found);
    if (handle == nullptr)
        return B_ENTRY_NOT_FOUND;

    // A removed folder keeps its descriptor but has no links left, and no path to give.
    struct stat st;
    if (fstat(handle->Get(), &st) == 0 && st.st_nlink == 0)
        return B_ENTRY_NOT_FOUND;
    std::string current;
    if (read_fd_path(handle->Get(), &current) == B_OK)
        found->second.lastPath = current;
    *path = found->second.lastPath;
    return B_OK;
}

size_t DirectoryRegistry::ReleaseSpare()
{
    std::vector<Handle> spare;
    {
        std::lock_guard<std::mutex> lock(fLock);
        spare.swap(fSpare);
    }
    // Only the descriptors that nobody else holds are closed as the handles go.
    return size_t(std::count_if(spare.begin(), spare.end(),
                                [](const Handle& handle) { return handle.use_count() == 1; }));
}

size_t DirectoryRegistry::CountOpen()
{
    std::lock_guard<std::mutex> lock(fLock);
    size_t count = 0;
    for (const auto& folder : fFolders)
        count += folder.second.open.expired() ? 0 : 1;
    return count;
}
