// The kernel keeps the current path of every open descriptor under /proc/self/fd.
#include "platform/storage/fd_path.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

std::string fd_proc_path(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

status_t read_fd_path(int fd, std::string* path)
{
    char buffer[PATH_MAX];
    ssize_t length = readlink(fd_proc_path(fd).c_str(), buffer, sizeof(buffer));
    if (length < 0)
        return status_from_errno(errno);
    // Only absolute paths are paths: sockets, pipes and nodes outside our root read otherwise.
    if (length == ssize_t(sizeof(buffer)) || buffer[0] != '/')
        return B_ENTRY_NOT_FOUND;
    path->assign(buffer, size_t(length));
    return B_OK;
}

std::string executable_path()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}
