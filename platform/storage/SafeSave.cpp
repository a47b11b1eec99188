// The steps of a save, each checked, with the temporary file removed on any failure.
#include "platform/storage/SafeSave.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/storage/DirectoryRegistry.h"
#include "platform/storage/NodeRegistry.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/xattr_io.h"

namespace {

const int kLinkLimit = 40;

// Follows symbolic links from the path to the file they finally name, which need not exist.
status_t resolve_links(const std::string& path, std::string* target)
{
    std::string current = path;
    for (int step = 0; step < kLinkLimit; step++) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return B_OK;
        }
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof(link) - 1);
        if (length < 0)
            return status_from_errno(errno);
        link[length] = '\0';
        if (link[0] == '/')
            current = link;
        else
            current = current.substr(0, current.rfind('/') + 1) + link;
    }
    return B_LINK_LIMIT;
}

const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char kMark[] = ".saving-";
const size_t kRandomLetters = 6;

// A new file is ".<leaf>.saving-" and six random letters: hidden, and not a name a person
// gives a file, so that a leftover of a killed save can be told from anything else.
std::string temporary_prefix(const std::string& leaf)
{
    // Room for the dot before, the mark and the letters within NAME_MAX.
    return "." + leaf.substr(0, NAME_MAX - 1 - (sizeof(kMark) - 1) - kRandomLetters) + kMark;
}

std::string temporary_name(const std::string& leaf)
{
    unsigned char random[kRandomLetters] = {};
    if (getrandom(random, sizeof(random), 0) != ssize_t(sizeof(random))) {
        for (size_t i = 0; i < sizeof(random); i++)
            random[i] = (unsigned char)(rand());
    }
    std::string name = temporary_prefix(leaf);
    for (unsigned char value : random)
        name += kLetters[value % (sizeof(kLetters) - 1)];
    return name;
}

bool is_temporary_of(const char* name, const std::string& prefix)
{
    const size_t length = strlen(name);
    if (length != prefix.size() + kRandomLetters ||
        prefix.compare(0, prefix.size(), name, prefix.size()) != 0)
        return false;
    for (size_t i = prefix.size(); i < length; i++) {
        if (strchr(kLetters, name[i]) == nullptr)
            return false;
    }
    return true;
}

bool same_node(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A save holds a lock on its new file from just after making it until the file is renamed or
// removed, so an unlocked one is the leftover of a save that was killed. It is removed only
// under a lock taken here and only while the name still names it, so that no save can take it
// up meanwhile. Nothing but a regular file with a single name is opened; where the file system
// has no locks, nothing is removed.
void remove_if_left_over(int folder, const char* name)
{
    struct stat named;
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_nlink != 1)
        return;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openat(folder, name, O_RDONLY | flags);
    if (fd < 0 && errno == EACCES)
        fd = openat(folder, name, O_WRONLY | flags);
    if (fd < 0)
        return;
    struct stat opened;
    struct stat now;
    if (fstat(fd, &opened) == 0 && same_node(opened, named) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && same_node(now, opened))
        unlinkat(folder, name, 0);
    close(fd);
}

void remove_left_over_temporaries(int folder, const std::string& leaf)
{
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return;
    }
    const std::string prefix = temporary_prefix(leaf);
    std::vector<std::string> found;
    try {
        while (struct dirent* entry = readdir(dir)) {
            if (is_temporary_of(entry->d_name, prefix))
                found.push_back(entry->d_name);
        }
    } catch (const std::bad_alloc&) {
        // What was found so far is removed; the rest waits for a later save.
    }
    closedir(dir);
    for (const std::string& name : found)
        remove_if_left_over(folder, name.c_str());
}

bool folder_refuses(status_t status)
{
    return status == B_PERMISSION_DENIED || status == B_READ_ONLY_DEVICE || status == B_NOT_ALLOWED;
}

// The process (EMFILE) or the whole system (ENFILE) has no descriptor left.
bool out_of_descriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}

// Closes the descriptors that the registries keep only to save opening them again; true when
// any was closed, so that trying again may help.
bool release_spare_descriptors()
{
    const size_t folders = DirectoryRegistry::Default().ReleaseSpare();
    const size_t nodes = NodeRegistry::Default().ReleaseAll();
    return folders + nodes > 0;
}

} // namespace

SafeSave::SafeSave()
    : fFolder(-1), fLock(-1), fLinks(0), fActive(false), fReplaced(false), fFolderRefused(false)
{
}

SafeSave::~SafeSave()
{
    Abort();
}

status_t SafeSave::Begin(const char* path)
{
    Abort();
    fError.clear();
    fReplaced = false;
    fFolderRefused = false;
    fLinks = 0;
    fFault = SaveFault::Current();

    std::string absolute;
    std::string target;
    status_t status = make_absolute_path(path, &absolute);
    if (status == B_OK)
        status = resolve_links(absolute, &target);
    if (status != B_OK)
        return Fail("finding the file", status);
    size_t slash = target.rfind('/');
    std::string folder = slash == 0 ? "/" : target.substr(0, slash);
    fLeaf = target.substr(slash + 1);
    if (fLeaf.empty() || fLeaf == "." || fLeaf == "..")
        return Fail("finding the file", B_IS_A_DIRECTORY);

    fFolder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fFolder < 0 && out_of_descriptors(errno) && release_spare_descriptors())
        fFolder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fFolder < 0)
        return Fail("opening the folder", status_from_errno(errno));
    struct stat st;
    bool exists = fstatat(fFolder, fLeaf.c_str(), &st, 0) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return Fail("opening the file", B_IS_A_DIRECTORY);
    // A device or a pipe is never replaced by a file, nor written as one.
    if (exists && !S_ISREG(st.st_mode)) {
        Fail("opening the file", B_BAD_VALUE);
        fError = "opening the file failed: Not a regular file";
        return B_BAD_VALUE;
    }

    // A file whose owner took every write permission away is not replaced behind that, not
    // even by root, whom the permission check below lets through everything.
    if (exists && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        Abort();
        fError = "the file is read-only";
        return B_PERMISSION_DENIED;
    }
    if (exists && faccessat(fFolder, fLeaf.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail("opening the file", status_from_errno(errno));
    fLinks = exists ? st.st_nlink : 0;

    // What killed saves left beside the target goes before this save adds its own, so that
    // however many saves are killed one after another, one new file at most stays behind.
    remove_left_over_temporaries(fFolder, fLeaf);
    status = CreateTemporary();
    // The descriptors the program keeps for itself are given up before a save fails for want
    // of them (a status that stands for an errno is that errno negated).
    if (status < 0 && out_of_descriptors(-status) && release_spare_descriptors())
        status = CreateTemporary();
    if (status != B_OK && folder_refuses(status)) {
        // Rewriting the file where it stands would leave it broken should the program die
        // during the write, and it may be the only copy: such a save is refused.
        Abort();
        fFolderRefused = true;
        fError = "the folder does not allow new files";
        return status;
    }
    if (status != B_OK)
        return Fail("creating the temporary file", status);
    fActive = true;
    return B_OK;
}

status_t SafeSave::CreateTemporary()
{
    int32 failingWrite = fFault.step == SaveFault::kWrite ? fFault.write : 0;
    status_t status = B_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && status == B_FILE_EXISTS; attempt++) {
        std::string name = temporary_name(fLeaf);
        SaveFault::Point();
        status = fFile.Open(fFolder, name.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS,
                            failingWrite, fFault.error);
        if (status != B_OK)
            continue;
        status = LockTemporary();
        if (status == B_OK) {
            fTemporary = name;
        } else {
            fFile.Discard();
            if (fLock >= 0)
                close(fLock);
            fLock = -1;
            // A file that another save is removing as a leftover is left to it.
            if (status != B_FILE_EXISTS)
                unlinkat(fFolder, name.c_str(), 0);
        }
    }
    return status;
}

status_t SafeSave::LockTemporary()
{
    // The lock is taken through a descriptor of its own, which stays open after the written
    // file is closed, until the name is renamed or removed.
    fLock = fcntl(fFile.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fLock < 0)
        return status_from_errno(errno);
    SaveFault::Point();
    if (flock(fLock, LOCK_EX | LOCK_NB) != 0) {
        // Held by a save that found the file unlocked and is removing it, or a file system
        // without locks, on which no save removes anything.
        return errno == EWOULDBLOCK ? B_FILE_EXISTS : B_OK;
    }
    // Removed as a leftover between being made and being locked.
    struct stat st;
    if (fstat(fLock, &st) == 0 && st.st_nlink == 0)
        return B_FILE_EXISTS;
    return B_OK;
}

FILE* SafeSave::Stream()
{
    return fActive ? fFile.Stream() : nullptr;
}

status_t SafeSave::Commit()
{
    if (!fActive) {
        fError = "no save was begun";
        return B_NO_INIT;
    }
    SaveFault::Point();
    status_t flushed = fFile.CloseStream();
    if (fFault.step == SaveFault::kFlush)
        flushed = status_from_errno(fFault.error);
    // A flush that failed because a write failed is reported as the write.
    if (fFile.WriteStatus() != B_OK)
        return Fail("writing", fFile.WriteStatus());
    if (flushed != B_OK)
        return Fail("flushing", flushed);

    SaveFault::Point();
    CarryOver();

    int fd = fFile.Descriptor();
    if (fFault.step == SaveFault::kSync)
        return Fail("syncing", status_from_errno(fFault.error));
    SaveFault::Point();
    if (fsync(fd) != 0)
        return Fail("syncing", status_from_errno(errno));

    SaveFault::Point();
    status_t closed = fFile.Close();
    if (fFault.step == SaveFault::kClose)
        closed = status_from_errno(fFault.error);
    if (closed != B_OK)
        return Fail("closing", closed);

    if (fFault.step == SaveFault::kRename)
        return Fail("renaming", status_from_errno(fFault.error));
    SaveFault::Point();
    if (renameat(fFolder, fTemporary.c_str(), fFolder, fLeaf.c_str()) != 0)
        return Fail("renaming", status_from_errno(errno));
    fTemporary.clear();
    fReplaced = true;

    // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
    status_t status = B_OK;
    if (fFault.step == SaveFault::kSyncFolder) {
        status = Fail("syncing the folder", status_from_errno(fFault.error));
    } else {
        SaveFault::Point();
        if (fsync(fFolder) != 0 && errno != EINVAL)
            status = Fail("syncing the folder", status_from_errno(errno));
    }
    Abort();
    SaveFault::Point();
    return status;
}

void SafeSave::CarryOver()
{
    // The new file was made with 0666 less the umask, as any new file; an old file's owner,
    // permission bits and attributes are given to it. Attributes are copied as far as the file
    // system allows: typing never fails a save.
    int old = openat(fFolder, fLeaf.c_str(), O_PATH | O_CLOEXEC);
    if (old < 0)
        return;
    struct stat st;
    int fd = fFile.Descriptor();
    if (fstat(old, &st) == 0 && S_ISREG(st.st_mode)) {
        // An ordinary user cannot give a file away: the saver then owns the new file.
        struct stat mine;
        if (fstat(fd, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid))
            static_cast<void>(fchown(fd, st.st_uid, st.st_gid) == 0);
        static_cast<void>(fchmod(fd, st.st_mode & 07777) == 0);
        xattr_copy_all(old, fd);
    }
    close(old);
}

status_t SafeSave::Fail(const char* step, status_t status)
{
    fError = std::string(step) + " failed: " + status_text(status);
    Abort();
    return status;
}

void SafeSave::Abort()
{
    fFile.Discard();
    // The name goes before the lock, so no other save ever finds it unlocked.
    if (!fTemporary.empty() && fFolder >= 0)
        unlinkat(fFolder, fTemporary.c_str(), 0);
    fTemporary.clear();
    if (fLock >= 0)
        close(fLock);
    fLock = -1;
    if (fFolder >= 0)
        close(fFolder);
    fFolder = -1;
    fActive = false;
}
