// Attribute calls made by path on the descriptor's /proc entry.
#include "platform/storage/xattr_io.h"

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

#include "platform/storage/fd_path.h"

// Reads, writes, removes, lists and copies attributes through the path that names the descriptor.
// Values and name lists have no known length, so both are fetched in two calls, one for the size
// and one for the bytes, and fetched again when the second reports ERANGE. The copy is built from
// the list, read and write functions.
status_t xattr_read(int fd, const char* name, std::string* value)
{
    std::string path = fd_proc_path(fd);
    // The value may grow between asking for its size and reading it: ask again then.
    for (int attempt = 0; attempt < 8; attempt++) {
        ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return status_from_errno(errno);
        value->resize(size_t(size));
        ssize_t read = getxattr(path.c_str(), name, &(*value)[0], value->size());
        if (read >= 0) {
            // The value may also have shrunk since its size was asked for, so the string is cut to
            // what was read.
            value->resize(size_t(read));
            return B_OK;
        }
        if (errno != ERANGE)
            return status_from_errno(errno);
    }
    // Reached only after eight rounds in which the value outgrew the buffer each time.
    return B_BUSY;
}

status_t xattr_write(int fd, const char* name, const void* buffer, size_t length)
{
    // Flags of 0 create the attribute or replace the one already there.
    if (setxattr(fd_proc_path(fd).c_str(), name, buffer, length, 0) != 0)
        return status_from_errno(errno);
    return B_OK;
}

status_t xattr_remove(int fd, const char* name)
{
    if (removexattr(fd_proc_path(fd).c_str(), name) != 0)
        return status_from_errno(errno);
    return B_OK;
}

status_t xattr_list(int fd, std::vector<std::string>* names)
{
    std::string path = fd_proc_path(fd);
    std::string buffer;
    for (int attempt = 0;; attempt++) {
        ssize_t size = listxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return status_from_errno(errno);
        buffer.resize(size_t(size));
        ssize_t read = listxattr(path.c_str(), &buffer[0], buffer.size());
        if (read >= 0) {
            buffer.resize(size_t(read));
            break;
        }
        // Attempts run from 0 to 8, so the ninth ERANGE is returned to the caller.
        if (errno != ERANGE || attempt == 8)
            return status_from_errno(errno);
    }
    names->clear();
    // The names lie end to end, each closed by a zero byte. For "user.a" and "user.b" the buffer
    // holds 14 bytes: the first name ends at 6, the second starts at 7 and ends at 13, and a start
    // of 14 ends the loop.
    for (size_t start = 0; start < buffer.size();) {
        size_t end = buffer.find('\0', start);
        if (end == std::string::npos)
            end = buffer.size();
        if (end > start)
            names->push_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    return B_OK;
}

void xattr_copy_all(int fromFd, int toFd)
{
    std::vector<std::string> names;
    if (xattr_list(fromFd, &names) != B_OK)
        return;
    for (const std::string& name : names) {
        std::string value;
        // Results of the write are dropped so that one refused attribute does not stop the rest.
        // Attributes that only the target has stay as they are.
        if (xattr_read(fromFd, name.c_str(), &value) == B_OK)
            xattr_write(toFd, name.c_str(), value.data(), value.size());
    }
}
