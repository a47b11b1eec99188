// References point into folders of the directory registry; paths are made from their descriptors.
#include "platform/storage/entry_paths.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/DirectoryRegistry.h"
#include "platform/storage/fd_path.h"

namespace {

// Null, empty and slashed names are refused because the name is appended to a folder path, where a
// slash would reach into another folder. "." passes, as the root's reference uses it.
bool valid_leaf(const char* name)
{
    return name != nullptr && name[0] != '\0' && strchr(name, '/') == nullptr;
}

// The canonical path of an existing folder, as the kernel resolved it.
status_t resolve_folder(const std::string& path, std::string* resolved)
{
    // O_PATH needs no read permission on the folder itself, and O_DIRECTORY makes the open fail
    // for anything but a folder.
    int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return status_from_errno(errno);
    status_t status = read_fd_path(fd, resolved);
    close(fd);
    return status;
}

} // namespace

// Works on the text alone: links, "." and ".." stay as they are and nothing has to exist, so a
// save can name a new file.
status_t make_absolute_path(const char* path, std::string* absolute)
{
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    std::string raw;
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)) == nullptr)
            return status_from_errno(errno);
        raw = cwd;
        raw += '/';
    }
    raw += path;

    std::string clean;
    // Runs of slashes shrink to one: "/a//b/" becomes "/a/b/" here and "/a/b" below, while a lone
    // "/" keeps its slash.
    for (char c : raw) {
        if (c == '/' && !clean.empty() && clean.back() == '/')
            continue;
        clean += c;
    }
    if (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    *absolute = clean;
    return B_OK;
}

status_t get_ref_for_path(const char* path, entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    std::string absolute;
    status_t status = make_absolute_path(path, &absolute);
    if (status != B_OK)
        return status;

    // For "/a" the last slash is at 0 and the folder would come out empty, hence "/"; "/a/b"
    // splits into "/a" and "b".
    size_t slash = absolute.rfind('/');
    std::string folder = slash == 0 ? "/" : absolute.substr(0, slash);
    std::string leaf = absolute.substr(slash + 1);

    // An entry named "." or ".." (or the root) is a folder: resolve it to its real name first.
    if (leaf.empty() || leaf == "." || leaf == "..") {
        std::string resolved;
        status = resolve_folder(absolute, &resolved);
        if (status != B_OK)
            return status;
        // The root has no name in a parent folder, so it is referred to as "." inside itself;
        // get_path_for_ref turns that back into "/".
        if (resolved == "/") {
            node_ref root;
            status = DirectoryRegistry::Default().Register("/", &root);
            if (status != B_OK)
                return status;
            *ref = entry_ref(root.device, root.node, ".");
            return ref->name != nullptr ? B_OK : B_NO_MEMORY;
        }
        // The resolved path ends in a real name, so the second call takes the ordinary way below
        // and the recursion stops.
        return get_ref_for_path(resolved.c_str(), ref);
    }
    if (leaf.size() >= NAME_MAX + 1)
        return B_NAME_TOO_LONG;

    // Only the folder is registered; the leaf is not looked up, so it may be missing or a link.
    node_ref node;
    status = DirectoryRegistry::Default().Register(folder.c_str(), &node);
    if (status != B_OK)
        return status;
    *ref = entry_ref(node.device, node.node, leaf.c_str());
    return ref->name != nullptr ? B_OK : B_NO_MEMORY;
}

status_t get_path_for_ref(const entry_ref* ref, std::string* path)
{
    if (ref == nullptr || path == nullptr || !valid_leaf(ref->name))
        return B_BAD_VALUE;
    std::string folder;
    status_t status =
        DirectoryRegistry::Default().GetPath(node_ref(ref->device, ref->directory), &folder);
    if (status != B_OK)
        return status;
    if (strcmp(ref->name, ".") == 0)
        *path = folder;
    else if (folder == "/")
        *path = folder + ref->name;
    else
        *path = folder + "/" + ref->name;
    return B_OK;
}

int get_ref_folder_descriptor(const entry_ref* ref, DirectoryRegistry::Handle* holder)
{
    if (ref == nullptr || !valid_leaf(ref->name) || holder == nullptr)
        return B_BAD_VALUE;
    *holder = DirectoryRegistry::Default().Open(node_ref(ref->device, ref->directory));
    // The descriptor belongs to the handle now in holder: use it only while holder is kept, and do
    // not close it.
    return *holder != nullptr ? (*holder)->Get() : B_ENTRY_NOT_FOUND;
}
