// Reading and saving whole files.
#include "formats/FileBytes.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/storage/SafeSave.h"

// Every check after the open works on the descriptor, so the file that is measured is the very one
// that is read, even if the path is replaced meanwhile. Each early return closes the descriptor
// and sets error; bytes come back empty unless the status is B_OK.
status_t FileBytes::Read(const char* path, std::vector<uint8>& bytes, std::string& error)
{
    bytes.clear();
    // Non-blocking, so that a FIFO given as input is refused rather than waited on.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const status_t status = status_from_errno(errno);
        error = status_text(status);
        return status;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        const status_t status = status_from_errno(errno);
        close(fd);
        error = status_text(status);
        return status;
    }
    // Opening a folder read-only succeeds, so it has to be caught here, ahead of the general test,
    // to get a status and sentence of its own.
    if (S_ISDIR(info.st_mode)) {
        close(fd);
        error = "it is a folder";
        return B_IS_A_DIRECTORY;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        error = "it is not a regular file";
        return B_BAD_VALUE;
    }
    // The size is tested before any memory is taken for it. A file of exactly 268435456 bytes (256
    // MiB) still passes; one byte more is refused.
    if (uint64_t(info.st_size) > kMaxFileSize) {
        close(fd);
        error = "the file is larger than 256 MiB";
        return B_FILE_TOO_LARGE;
    }
    try {
        bytes.resize(size_t(info.st_size));
    } catch (const std::bad_alloc&) {
        close(fd);
        error = status_text(B_NO_MEMORY);
        return B_NO_MEMORY;
    }
    size_t got = 0;
    // A read may deliver less than was asked, so the loop goes on from got until the measured size
    // is reached. Bytes appended after fstat are not read.
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        // A signal that interrupts the read before any data came is no failure; the same range is
        // asked for again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const status_t status = status_from_errno(errno);
            close(fd);
            bytes.clear();
            error = status_text(status);
            return status;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    close(fd);
    // A file that shrank while it was read is taken as far as it went.
    bytes.resize(got);
    return B_OK;
}

status_t FileBytes::Save(const char* path, const void* bytes, size_t length, std::string& error,
                         bool replaceLink)
{
    struct stat info;
    // lstat looks at the link itself, where stat would follow it. With the link gone, Begin finds
    // no link at path, so the file it points to stays untouched. A path that does not exist simply
    // goes on to the save.
    if (replaceLink && lstat(path, &info) == 0 && S_ISLNK(info.st_mode) && unlink(path) != 0) {
        const status_t status = status_from_errno(errno);
        error = std::string("removing the link failed: ") + status_text(status);
        return status;
    }
    SafeSave save;
    status_t status = save.Begin(path);
    if (status != B_OK) {
        error = save.ErrorText()[0] != '\0' ? save.ErrorText() : status_text(status);
        return status;
    }
    // With a length of 0 bytes is never looked at and may be null; the commit still goes ahead,
    // for an empty file.
    if (length > 0)
        save.File().Write(bytes, length);
    status = save.Commit();
    if (status != B_OK) {
        error = save.ErrorText()[0] != '\0' ? save.ErrorText() : status_text(status);
        return status;
    }
    return B_OK;
}

// Works in two passes over the same indexes: the first begins and fills a save for each path, the
// second commits them in order. contents must hold at least as many entries as paths, since only
// paths is counted.
status_t FileBytes::SaveTogether(const std::vector<std::string>& paths,
                                 const std::vector<std::string>& contents, std::string& error)
{
    std::vector<std::unique_ptr<SafeSave>> saves;
    for (size_t i = 0; i < paths.size(); i++) {
        saves.push_back(std::make_unique<SafeSave>());
        SafeSave& save = *saves.back();
        status_t status = save.Begin(paths[i].c_str());
        if (status == B_OK && !contents[i].empty())
            save.File().Write(contents[i].data(), contents[i].size());
        // Asked here because Commit comes only in the second pass, and a failed write has to stop
        // the work before the first file is replaced.
        if (status == B_OK)
            status = save.WriteStatus();
        if (status != B_OK) {
            error = paths[i] + ": " +
                    (save.ErrorText()[0] != '\0' ? save.ErrorText() : status_text(status));
            return status;
        }
    }
    for (size_t i = 0; i < paths.size(); i++) {
        // Paths committed before a failing one keep their new contents; the error names the path
        // where the commits stopped.
        const status_t status = saves[i]->Commit();
        if (status != B_OK) {
            error =
                paths[i] + ": " +
                (saves[i]->ErrorText()[0] != '\0' ? saves[i]->ErrorText() : status_text(status));
            return status;
        }
    }
    return B_OK;
}
