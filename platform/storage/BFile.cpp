// Files open with O_NONBLOCK so that a FIFO or a device named by mistake cannot hang the caller;
// the flag is cleared once the node is known to be a regular file.
#include "platform/storage/BFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/entry_paths.h"

namespace {

// Opens regular files and moves bytes through one descriptor, turning errno values into statuses.
// The SetTo versions reduce a path, reference or entry to a folder descriptor and a name for
// OpenAt, which checks the node both before and after opening it. Only then does it store the
// descriptor and mode that the other methods rely on. Write and WriteAt share the loop in
// WriteAll, while reads are single system calls.
status_t refuse_kind(mode_t mode)
{
    return S_ISDIR(mode) ? B_IS_A_DIRECTORY : B_BAD_VALUE;
}

// Any access value other than write-only or read-write opens for reading only. B_OPEN_AT_END has
// no flag here: OpenAt seeks to the end once, so later writes follow the file position rather than
// always appending.
int open_flags(uint32 openMode)
{
    int flags;
    switch (openMode & B_ACCESS_MODE_MASK) {
    case B_WRITE_ONLY:
        flags = O_WRONLY;
        break;
    case B_READ_WRITE:
        flags = O_RDWR;
        break;
    default:
        flags = O_RDONLY;
        break;
    }
    if (openMode & B_CREATE_FILE)
        flags |= O_CREAT;
    // O_EXCL has a defined meaning only together with O_CREAT, so B_FAIL_IF_EXISTS does nothing
    // unless the file may be created.
    if ((openMode & B_CREATE_FILE) && (openMode & B_FAIL_IF_EXISTS))
        flags |= O_EXCL;
    if (openMode & B_ERASE_FILE)
        flags |= O_TRUNC;
    return flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

} // namespace

BFile::BFile() : fMode(0) {}

BFile::BFile(const char* path, uint32 openMode) : fMode(0)
{
    SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode) : fMode(0)
{
    SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode) : fMode(0)
{
    SetTo(entry, openMode);
}

BFile::~BFile() = default;

status_t BFile::SetTo(const char* path, uint32 openMode)
{
    Unset();
    if (path == nullptr || path[0] == '\0')
        return fStatus = B_BAD_VALUE;
    return OpenAt(AT_FDCWD, path, openMode);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
    Unset();
    DirectoryRegistry::Handle holder;
    int folder = get_ref_folder_descriptor(ref, &holder);
    if (folder < 0)
        return fStatus = folder;
    return OpenAt(folder, ref->name, openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
    Unset();
    if (entry == nullptr)
        return fStatus = B_BAD_VALUE;
    entry_ref ref;
    status_t status = entry->GetRef(&ref);
    if (status != B_OK)
        return fStatus = status;
    return SetTo(&ref, openMode);
}

status_t BFile::OpenAt(int folder, const char* name, uint32 openMode)
{
    Unset();
    // Looking first spares devices the side effects of being opened; the check after opening
    // is the one that holds when the node changes in between.
    struct stat st;
    // Links are followed, so the target's kind decides. A failed look is not reported, because the
    // file may be about to be created; openat gives the real error.
    if (fstatat(folder, name, &st, 0) == 0 && !S_ISREG(st.st_mode))
        return fStatus = refuse_kind(st.st_mode);

    int flags = open_flags(openMode);
    int fd;
    do
        fd = openat(folder, name, flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // ENXIO comes only from special files: a FIFO without a reader, a missing device.
        return fStatus = errno == ENXIO ? B_BAD_VALUE : status_from_errno(errno);
    }
    // The tests run in order and stop at the first failure. The status is taken from errno before
    // close, which could overwrite it.
    status_t status = B_OK;
    int statusFlags;
    if (fstat(fd, &st) != 0)
        status = status_from_errno(errno);
    else if (!S_ISREG(st.st_mode))
        status = refuse_kind(st.st_mode);
    else if ((statusFlags = fcntl(fd, F_GETFL)) < 0 ||
             fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0 ||
             ((openMode & B_OPEN_AT_END) && lseek(fd, 0, SEEK_END) < 0))
        status = status_from_errno(errno);
    if (status != B_OK) {
        close(fd);
        return fStatus = status;
    }
    // Set only once every check has passed, so a failed open leaves no descriptor or mode behind,
    // just the status.
    fFd = fd;
    fMode = openMode;
    return fStatus = B_OK;
}

void BFile::Unset()
{
    BNode::Unset();
    fMode = 0;
}

bool BFile::IsReadable() const
{
    // The mode bits alone do not tell whether a file is open, so fStatus has to agree.
    uint32 access = fMode & B_ACCESS_MODE_MASK;
    return fStatus == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool BFile::IsWritable() const
{
    uint32 access = fMode & B_ACCESS_MODE_MASK;
    return fStatus == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

// A signal that interrupts the call before any byte arrives only causes a retry. One call may
// return fewer bytes than asked before the end of the file, so a caller that needs them all must
// loop.
ssize_t BFile::Read(void* buffer, size_t size)
{
    if (fStatus != B_OK)
        return fStatus;
    ssize_t count;
    do
        count = read(fFd, buffer, size);
    while (count < 0 && errno == EINTR);
    return count < 0 ? status_from_errno(errno) : count;
}

// pread neither uses nor moves the file position, so this can be mixed with Read and Write.
ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
    if (fStatus != B_OK)
        return fStatus;
    ssize_t count;
    do
        count = pread(fFd, buffer, size, position);
    while (count < 0 && errno == EINTR);
    return count < 0 ? status_from_errno(errno) : count;
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
    return WriteAll(-1, buffer, size);
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
    return WriteAll(position, buffer, size);
}

// After a short write the loop goes on behind the bytes already written: with 10 bytes for
// position 100 and 4 accepted, the next call writes 6 at 104. A size of 0 returns 0 without a
// system call. The failure argument is set only when a write stops, so the caller must give it a
// starting value.
ssize_t BFile::WriteAll(off_t position, const void* buffer, size_t size, status_t* failure)
{
    if (fStatus != B_OK)
        return fStatus;
    const char* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t count = position < 0
                            ? write(fFd, bytes + done, size - done)
                            : pwrite(fFd, bytes + done, size - done, position + off_t(done));
        if (count < 0 && errno == EINTR)
            continue;
        // A count of 0 is treated as an error, since retrying it could loop forever. Once some
        // bytes are written their number is returned, and the reason is left to the failure
        // argument.
        if (count <= 0) {
            status_t status = count < 0 ? status_from_errno(errno) : B_IO_ERROR;
            if (failure != nullptr)
                *failure = status;
            return done > 0 ? ssize_t(done) : status;
        }
        done += size_t(count);
    }
    return ssize_t(done);
}

off_t BFile::Seek(off_t position, uint32 seekMode)
{
    if (fStatus != B_OK)
        return fStatus;
    // Linux lseek accepts further modes, such as seeking to data or holes, which are refused here.
    if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
        return B_BAD_VALUE;
    off_t result = lseek(fFd, position, int(seekMode));
    return result < 0 ? off_t(status_from_errno(errno)) : result;
}

off_t BFile::Position() const
{
    if (fStatus != B_OK)
        return fStatus;
    // Moving by 0 from the current place reports the position without changing it.
    off_t result = lseek(fFd, 0, SEEK_CUR);
    return result < 0 ? off_t(status_from_errno(errno)) : result;
}

status_t BFile::GetSize(off_t* size) const
{
    if (size == nullptr)
        return B_BAD_VALUE;
    struct stat st;
    status_t status = GetStat(&st);
    // On failure the caller's value is left untouched.
    if (status == B_OK)
        *size = st.st_size;
    return status;
}

status_t BFile::SetSize(off_t size)
{
    if (fStatus != B_OK)
        return fStatus;
    if (size < 0)
        return B_BAD_VALUE;
    // Growing the file fills the new part with zeros. The position does not move: after cutting a
    // file to 10 bytes with the position at 100, the next Write lands at 100 and the gap reads as
    // zeros.
    if (ftruncate(fFd, size) != 0)
        return status_from_errno(errno);
    return B_OK;
}
