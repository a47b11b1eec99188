// The one-instance socket: claiming it, handing a launch over to it, and serving it.
#include "platform/app/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long a peer may take to send its request once connected; the instance serves one peer
// at a time, so a silent peer must not hold it up for long.
const bigtime_t kRequestTime = 2000000;
// The pause before asking again an instance that is busy or ending.
const bigtime_t kRetryPause = 20000;
const int kBacklog = 16;

int milliseconds_until(bigtime_t deadline)
{
    const bigtime_t left = deadline - system_time();
    if (left <= 0)
        return 0;
    return int(left / 1000) + 1;
}

// Waits until the descriptor is ready for events; false at the deadline, on an error, or when
// stopFd becomes readable.
bool wait_ready(int fd, short events, bigtime_t deadline, int stopFd)
{
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
        const int ready = poll(fds, stopFd >= 0 ? 2 : 1, milliseconds_until(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        if (stopFd >= 0 && fds[1].revents != 0)
            return false;
        return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

bool read_all(int fd, void* buffer, size_t size, bigtime_t deadline, int stopFd)
{
    char* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t count = recv(fd, bytes + done, size - done, MSG_DONTWAIT);
        if (count > 0) {
            done += size_t(count);
            continue;
        }
        if (count == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (!wait_ready(fd, POLLIN, deadline, stopFd))
            return false;
    }
    return true;
}

bool write_all(int fd, const void* buffer, size_t size, bigtime_t deadline)
{
    const char* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL: a peer that has gone must not end this process with SIGPIPE.
        const ssize_t count = send(fd, bytes + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0) {
            done += size_t(count);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (!wait_ready(fd, POLLOUT, deadline, -1))
            return false;
    }
    return true;
}

bool fill_address(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

SingleInstance::SingleInstance(const char* signature)
    : fListener(-1), fSocketDevice(0), fSocketInode(0), fStopPipe{-1, -1}, fServer(-1)
{
    std::string folder;
    if (SocketFolder(&folder) != B_OK)
        return;
    fSocketPath = folder + "/" + SocketName(signature);
    sockaddr_un address;
    if (!fill_address(fSocketPath, &address)) {
        fSocketPath.clear();
        return;
    }
    fLockPath = fSocketPath + ".lock";
}

SingleInstance::~SingleInstance()
{
    Stop();
}

status_t SingleInstance::PrivateFolder(const std::string& base, std::string* folder)
{
    if (folder == nullptr || base.empty())
        return B_BAD_VALUE;
    const std::string path = base + "/applink-" + std::to_string(geteuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return status_from_errno(errno);
    // Whatever was there already is trusted only if it is exactly what we would have made.
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return status_from_errno(errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 07777) != 0700)
        return B_NOT_ALLOWED;
    *folder = path;
    return B_OK;
}

status_t SingleInstance::SocketFolder(std::string* folder)
{
    if (folder == nullptr)
        return B_BAD_VALUE;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        *folder = runtime;
        return B_OK;
    }
    return PrivateFolder("/tmp", folder);
}

std::string SingleInstance::SocketName(const char* signature)
{
    std::string name;
    for (const char* c = signature != nullptr ? signature : ""; *c != '\0'; c++) {
        const char lower = (*c >= 'A' && *c <= 'Z') ? char(*c - 'A' + 'a') : *c;
        const bool kept = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') ||
                          lower == '.' || lower == '-' || lower == '_';
        name += kept ? lower : '_';
    }
    // A name of dots alone would name the folder or its parent.
    if (name.find_first_not_of('.') == std::string::npos)
        name = "_" + name;
    return name;
}

int SingleInstance::LockClaim(bigtime_t deadline) const
{
    const int fd = open(fLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (system_time() >= deadline)
            break;
        snooze(5000);
    }
    close(fd);
    return -1;
}

status_t SingleInstance::Bind()
{
    sockaddr_un address;
    if (!fill_address(fSocketPath, &address))
        return B_BAD_VALUE;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return status_from_errno(errno);
    struct stat info;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd, kBacklog) != 0 || stat(fSocketPath.c_str(), &info) != 0) {
        const int error = errno;
        close(fd);
        return status_from_errno(error);
    }
    fListener = fd;
    fSocketDevice = info.st_dev;
    fSocketInode = info.st_ino;
    return B_OK;
}

int SingleInstance::Connect(status_t* status) const
{
    sockaddr_un address;
    if (!fill_address(fSocketPath, &address)) {
        *status = B_BAD_VALUE;
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *status = status_from_errno(errno);
        return -1;
    }
    // A Unix socket connects at once or not at all; EAGAIN means the instance's queue is full.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        *status = status_from_errno(errno == EINPROGRESS ? EAGAIN : errno);
        close(fd);
        return -1;
    }
    *status = B_OK;
    return fd;
}

status_t SingleInstance::HandOver(int fd, const std::string& frame, bigtime_t deadline) const
{
    if (!write_all(fd, frame.data(), frame.size(), deadline))
        return system_time() >= deadline ? B_TIMED_OUT : B_ERROR;
    char answer = 0;
    if (!read_all(fd, &answer, 1, deadline, -1))
        return system_time() >= deadline ? B_TIMED_OUT : B_ERROR;
    return answer == AppLinkRequest::kAccepted ? B_OK : B_ERROR;
}

SingleInstance::claim_result SingleInstance::Claim(const AppLinkRequest& request, bigtime_t timeout)
{
    if (fSocketPath.empty() || IsPrimary())
        return IsPrimary() ? kPrimary : kAlone;
    std::string frame;
    if (request.Encode(&frame) != B_OK)
        return kAlone;
    const bigtime_t deadline = system_time() + timeout;
    for (;;) {
        if (system_time() >= deadline)
            return kAlone;
        const int lock = LockClaim(deadline);
        const status_t bound = Bind();
        if (bound == B_OK) {
            if (lock >= 0)
                close(lock);
            return kPrimary;
        }
        // Any other failure to bind (no runtime folder, no room) leaves this launch alone.
        if (bound != status_from_errno(EADDRINUSE)) {
            if (lock >= 0)
                close(lock);
            return kAlone;
        }
        status_t status = B_OK;
        const int peer = Connect(&status);
        bool pause = false;
        if (status == status_from_errno(ECONNREFUSED)) {
            // The socket's instance has gone: its file is replaced, but only under the lock,
            // which keeps another launch from replacing it at the same moment (and so from
            // losing the live socket that launch may have put there meanwhile).
            if (lock < 0)
                pause = true;
            else if (unlink(fSocketPath.c_str()) != 0 && errno != ENOENT)
                status = status_from_errno(errno);
        }
        if (lock >= 0)
            close(lock);
        if (peer < 0) {
            if (pause || status == status_from_errno(EAGAIN)) {
                snooze(kRetryPause);
                continue;
            }
            if (status == status_from_errno(ECONNREFUSED) || status == status_from_errno(ENOENT))
                continue;
            return kAlone;
        }
        const status_t handed = HandOver(peer, frame, deadline);
        close(peer);
        if (handed == B_OK)
            return kHandedOver;
        if (handed == B_TIMED_OUT)
            return kAlone;
        // Refused or closed: the instance is ending; its socket goes with it.
        snooze(kRetryPause);
    }
}

status_t SingleInstance::StartServing(const Delivery& deliver)
{
    if (!IsPrimary() || fServer >= 0)
        return B_NOT_ALLOWED;
    if (pipe2(fStopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return status_from_errno(errno);
    fDeliver = deliver;
    fServer = spawn_thread(ServeEntry, "app link", B_NORMAL_PRIORITY, this);
    if (fServer < 0) {
        const status_t status = fServer;
        fServer = -1;
        return status;
    }
    return resume_thread(fServer);
}

int32 SingleInstance::ServeEntry(void* data)
{
    static_cast<SingleInstance*>(data)->Serve();
    return B_OK;
}

void SingleInstance::Serve()
{
    for (;;) {
        pollfd fds[2] = {{fListener, POLLIN, 0}, {fStopPipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[1].revents != 0)
            return;
        const int peer = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            continue;
        Answer(peer);
        close(peer);
    }
}

void SingleInstance::Answer(int peer)
{
    // Only our own user may hand us documents; anyone else is not answered at all.
    ucred credentials;
    socklen_t length = sizeof(credentials);
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials) || credentials.uid != geteuid()) {
        return;
    }
    AppLinkRequest request;
    const bigtime_t deadline = system_time() + kRequestTime;
    if (ReadRequest(peer, deadline, fStopPipe[0], &request) != B_OK) {
        write_all(peer, &AppLinkRequest::kRefused, 1, deadline);
        return;
    }
    // A launch that has stopped waiting (this instance was too slow to answer) runs on its own
    // with its documents: they must not open here as well.
    pollfd waiting{peer, POLLRDHUP, 0};
    if (poll(&waiting, 1, 0) > 0 && (waiting.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
        return;
    const char answer = fDeliver(request) ? AppLinkRequest::kAccepted : AppLinkRequest::kRefused;
    write_all(peer, &answer, 1, deadline);
}

status_t SingleInstance::ReadRequest(int fd, bigtime_t deadline, int stopFd,
                                     AppLinkRequest* request)
{
    if (request == nullptr)
        return B_BAD_VALUE;
    char header[AppLinkRequest::kHeaderSize];
    if (!read_all(fd, header, sizeof(header), deadline, stopFd))
        return B_IO_ERROR;
    uint32 size = 0;
    const status_t status = AppLinkRequest::ReadHeader(header, sizeof(header), &size);
    if (status != B_OK)
        return status;
    std::string payload(size, '\0');
    if (size > 0 && !read_all(fd, &payload[0], size, deadline, stopFd))
        return B_IO_ERROR;
    return AppLinkRequest::Decode(payload.data(), payload.size(), request);
}

void SingleInstance::Stop()
{
    if (fServer >= 0) {
        const char stop = 1;
        while (write(fStopPipe[1], &stop, 1) < 0 && errno == EINTR) {
        }
        wait_for_thread(fServer, nullptr);
        fServer = -1;
    }
    for (int& fd : fStopPipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    if (fListener < 0)
        return;
    // The file is removed only while it is still ours: a launch may have replaced it after
    // taking us for gone.
    const int lock = LockClaim(system_time() + kRequestTime);
    struct stat info;
    if (stat(fSocketPath.c_str(), &info) == 0 && info.st_dev == fSocketDevice &&
        info.st_ino == fSocketInode) {
        unlink(fSocketPath.c_str());
    }
    if (lock >= 0)
        close(lock);
    close(fListener);
    fListener = -1;
}
