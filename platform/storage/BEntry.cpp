// Entries work on their folder's registry descriptor with the *at system calls.
#include "platform/storage/BEntry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/BPath.h"

// Keeps a place as a reference (device, directory and leaf name) together with a handle on its
// folder, and turns to the file system only when asked. The SetTo methods fill both and record the
// outcome in fStatus, which the other operations test before they use the reference. Each
// operation on the node asks the registry for the folder's descriptor again and works on the leaf
// name relative to it. Rename is the one operation that moves a set entry to another reference;
// Remove leaves it as it was.
BEntry::BEntry() : fStatus(B_NO_INIT) {}

BEntry::BEntry(const char* path, bool traverse) : fStatus(B_NO_INIT)
{
    SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse) : fStatus(B_NO_INIT)
{
    SetTo(ref, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
    Unset();
    if (path == nullptr)
        return fStatus = B_BAD_VALUE;
    struct stat st;
    // Only a link needs resolving, and lstat is what can see one. realpath follows the whole chain
    // and fails when the final target is missing, so a dangling link gives an error here but is
    // accepted without traverse.
    if (traverse && lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        if (realpath(path, target) == nullptr)
            return fStatus = status_from_errno(errno);
        return fStatus = HoldFolder(get_ref_for_path(target, &fRef));
    }
    return fStatus = HoldFolder(get_ref_for_path(path, &fRef));
}

// The callers fill fRef while computing the argument, so the reference is ready by the time this
// body runs. A failed status passes through unchanged and no handle is taken.
status_t BEntry::HoldFolder(status_t status)
{
    if (status != B_OK)
        return status;
    return get_ref_folder_descriptor(&fRef, &fFolder) >= 0 ? B_OK : B_ENTRY_NOT_FOUND;
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
    Unset();
    if (ref == nullptr)
        return fStatus = B_BAD_VALUE;
    DirectoryRegistry::Handle holder;
    int folder = get_ref_folder_descriptor(ref, &holder);
    if (folder < 0)
        return fStatus = folder;
    // Links are resolved by the path version, so the reference is turned into a path and handed
    // over. That call starts with its own Unset and sets the final status.
    if (traverse) {
        std::string path;
        status_t status = get_path_for_ref(ref, &path);
        if (status != B_OK)
            return fStatus = status;
        return SetTo(path.c_str(), true);
    }
    fRef = *ref;
    fFolder = holder;
    return fStatus = fRef.name != nullptr ? B_OK : B_NO_MEMORY;
}

void BEntry::Unset()
{
    fRef = entry_ref();
    fFolder.reset();
    fStatus = B_NO_INIT;
}

bool BEntry::Exists() const
{
    // Any failure counts as not existing, so an unset entry or a folder that may not be searched
    // also gives false.
    struct stat st;
    return GetStat(&st) == B_OK;
}

status_t BEntry::GetStat(struct stat* st) const
{
    if (st == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // The local handle keeps the descriptor open until the call is done.
    DirectoryRegistry::Handle holder;
    int folder = get_ref_folder_descriptor(&fRef, &holder);
    if (folder < 0)
        return folder;
    if (fstatat(folder, fRef.name, st, AT_SYMLINK_NOFOLLOW) != 0)
        return status_from_errno(errno);
    return B_OK;
}

status_t BEntry::GetRef(entry_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    *ref = fRef;
    return ref->name != nullptr ? B_OK : B_NO_MEMORY;
}

status_t BEntry::GetPath(BPath* path) const
{
    if (path == nullptr)
        return B_BAD_VALUE;
    // The caller's path is cleared as well, so that it does not go on naming an earlier place.
    if (fStatus != B_OK) {
        path->Unset();
        return fStatus;
    }
    return path->SetTo(&fRef);
}

status_t BEntry::GetParent(BEntry* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    if (strcmp(fRef.name, ".") == 0)
        return B_ENTRY_NOT_FOUND;
    // The name "." in the entry's own directory stands for the folder itself, so its path is the
    // parent's. The path is a local copy, which lets the caller pass this same entry as the
    // parent.
    entry_ref folder(fRef.device, fRef.directory, ".");
    std::string path;
    status_t status = get_path_for_ref(&folder, &path);
    if (status != B_OK)
        return status;
    return parent->SetTo(path.c_str());
}

status_t BEntry::GetName(char* buffer) const
{
    if (buffer == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // A name that does not fit is cut to B_FILE_NAME_LENGTH - 1 characters and still terminated.
    snprintf(buffer, B_FILE_NAME_LENGTH, "%s", fRef.name);
    return B_OK;
}

status_t BEntry::Rename(const char* newName, bool clobber)
{
    if (fStatus != B_OK)
        return fStatus;
    if (newName == nullptr || newName[0] == '\0')
        return B_BAD_VALUE;

    // The target is worked out in full before anything is renamed. For an entry in /a, "x" stays
    // in the same directory, "sub/x" becomes /a/sub/x, and "/b/x" is taken as it is.
    entry_ref target;
    status_t status;
    if (strchr(newName, '/') == nullptr) {
        target = entry_ref(fRef.device, fRef.directory, newName);
        status = target.name != nullptr ? B_OK : B_NO_MEMORY;
    } else if (newName[0] == '/') {
        status = get_ref_for_path(newName, &target);
    } else {
        entry_ref folder(fRef.device, fRef.directory, ".");
        std::string path;
        status = get_path_for_ref(&folder, &path);
        if (status == B_OK)
            status = get_ref_for_path((path + "/" + newName).c_str(), &target);
    }
    if (status != B_OK)
        return status;

    DirectoryRegistry::Handle fromHolder;
    DirectoryRegistry::Handle toHolder;
    int from = get_ref_folder_descriptor(&fRef, &fromHolder);
    int to = get_ref_folder_descriptor(&target, &toHolder);
    if (from < 0 || to < 0)
        return B_ENTRY_NOT_FOUND;
    // The kernel checks for an existing target and renames in one step, so no other program can
    // create the name in between.
    if (renameat2(from, fRef.name, to, target.name, clobber ? 0 : RENAME_NOREPLACE) != 0) {
        // File systems without RENAME_NOREPLACE get a check first, which another program could
        // race; no better is possible there.
        if (clobber || errno != EINVAL)
            return status_from_errno(errno);
        struct stat st;
        if (fstatat(to, target.name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            return B_FILE_EXISTS;
        if (renameat(from, fRef.name, to, target.name) != 0)
            return status_from_errno(errno);
    }
    // Reached only after a successful rename; a failure leaves the entry at its old name. The
    // handle must change along with the reference, or the entry would hold the old folder open
    // instead of the new one.
    fRef = target;
    fFolder = toHolder;
    return B_OK;
}

status_t BEntry::Remove()
{
    if (fStatus != B_OK)
        return fStatus;
    DirectoryRegistry::Handle holder;
    int folder = get_ref_folder_descriptor(&fRef, &holder);
    if (folder < 0)
        return folder;
    if (unlinkat(folder, fRef.name, 0) == 0)
        return B_OK;
    // Linux answers EISDIR when a folder is unlinked as a file. If removing it as a folder fails
    // too, errno comes from that second attempt, such as ENOTEMPTY for a folder with contents.
    if (errno == EISDIR && unlinkat(folder, fRef.name, AT_REMOVEDIR) == 0)
        return B_OK;
    return status_from_errno(errno);
}

bool BEntry::operator==(const BEntry& other) const
{
    // Two entries that are not set are equal, whatever their failures were; a set one never equals
    // an unset one.
    if (fStatus != B_OK || other.fStatus != B_OK)
        return (fStatus == B_OK) == (other.fStatus == B_OK);
    return fRef == other.fRef;
}

int BEntry::OpenNodePath(const struct stat& st) const
{
    if (fStatus != B_OK)
        return -1;
    DirectoryRegistry::Handle holder;
    const int folder = get_ref_folder_descriptor(&fRef, &holder);
    if (folder < 0)
        return -1;
    // O_PATH gives a descriptor that names the node without opening it for reading. Device and
    // inode must match the caller's earlier stat record, since the name may have been given to
    // another node meanwhile. The caller closes the descriptor it gets.
    const int fd = openat(folder, fRef.name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    if (fd >= 0 &&
        (fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)) {
        close(fd);
        return -1;
    }
    return fd;
}
