// The one-instance socket: claiming it, handing a launch over to it, and serving it.
#include "platform/app/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// How long a peer may take to send its request once connected.
const bigtime_t kRequestTime = 2000000;
// Peers read at once; more wait in the listener's queue until one is done.
const size_t kMaxPeers = 32;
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

// The user that the process at the other end of a connected socket runs as, or -1.
long peer_user(int fd)
{
    ucred credentials;
    socklen_t length = sizeof(credentials);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials)) {
        return -1;
    }
    return long(credentials.uid);
}

} // namespace

// A connected peer and what it has sent so far.
struct SingleInstance::Peer
{
    int fd;
    bigtime_t deadline;
    std::string bytes;
};

SingleInstance::SingleInstance(const char* signature)
    : fListener(-1), fSocketDevice(0), fSocketInode(0), fStopPipe{-1, -1}, fServer(-1)
{
    std::string folder;
    if (SocketFolder(&folder) != B_OK)
        return;
    fFolder = folder;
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

status_t SingleInstance::CheckFolder(const std::string& folder, std::string* reason)
{
    std::string why;
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        why = "the folder \"" + folder + "\" cannot be used (" + strerror(errno) + ")";
    } else if (!S_ISDIR(info.st_mode)) {
        why = "\"" + folder + "\" is not a folder";
    } else if (info.st_uid != geteuid()) {
        why = "the folder \"" + folder + "\" belongs to user " + std::to_string(info.st_uid) +
              ", not to this user (" + std::to_string(geteuid()) + ")";
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        snprintf(mode, sizeof(mode), "%04o", unsigned(info.st_mode & 07777));
        why = "the folder \"" + folder + "\" may be written by other users (mode " + mode + ")";
    }
    if (why.empty())
        return B_OK;
    if (reason != nullptr)
        *reason = why;
    return B_NOT_ALLOWED;
}

SingleInstance::claim_result SingleInstance::Alone(const std::string& reason)
{
    fAloneReason = reason;
    return kAlone;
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
    if (IsPrimary())
        return kPrimary;
    fAloneReason.clear();
    if (fSocketPath.empty())
        return Alone("no folder of this user's own could be found for its socket");
    // Anyone who may write to the folder may put a socket of theirs there first, and whoever
    // owns it chose what is in it: a launch hands nothing over there, and takes nothing of it.
    std::string unsafe;
    if (CheckFolder(fFolder, &unsafe) != B_OK)
        return Alone(unsafe);
    std::string frame;
    if (request.Encode(&frame) != B_OK)
        return Alone("its arguments cannot be handed over");
    const bigtime_t deadline = system_time() + timeout;
    for (;;) {
        if (system_time() >= deadline)
            return Alone("the running instance did not answer in time");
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
            return Alone("the socket \"" + fSocketPath + "\" cannot be made (" + strerror(-bound) +
                         ")");
        }
        status_t status = B_OK;
        const int peer = Connect(&status);
        bool pause = false;
        std::string foreign;
        if (status == status_from_errno(ECONNREFUSED)) {
            // The socket's instance has gone: its file is replaced, but only under the lock,
            // which keeps another launch from replacing it at the same moment (and so from
            // losing the live socket that launch may have put there meanwhile), and only when
            // it is ours.
            struct stat info;
            if (lstat(fSocketPath.c_str(), &info) == 0 && info.st_uid != geteuid()) {
                foreign = "the socket \"" + fSocketPath + "\" belongs to user " +
                          std::to_string(info.st_uid) + ", not to this user (" +
                          std::to_string(geteuid()) + ")";
            } else if (lock < 0) {
                pause = true;
            } else if (unlink(fSocketPath.c_str()) != 0 && errno != ENOENT) {
                status = status_from_errno(errno);
            }
        }
        if (lock >= 0)
            close(lock);
        if (!foreign.empty())
            return Alone(foreign);
        if (peer < 0) {
            if (pause || status == status_from_errno(EAGAIN)) {
                snooze(kRetryPause);
                continue;
            }
            if (status == status_from_errno(ECONNREFUSED) || status == status_from_errno(ENOENT))
                continue;
            return Alone("the socket \"" + fSocketPath + "\" cannot be reached (" +
                         strerror(-status) + ")");
        }
        // The documents' paths go only to a process of this user's.
        const long user = peer_user(peer);
        if (user != long(geteuid())) {
            close(peer);
            return Alone("the socket \"" + fSocketPath + "\" is served by " +
                         (user < 0 ? std::string("a process of unknown user")
                                   : "user " + std::to_string(user)) +
                         ", not by this user (" + std::to_string(geteuid()) + ")");
        }
        const status_t handed = HandOver(peer, frame, deadline);
        close(peer);
        if (handed == B_OK)
            return kHandedOver;
        if (handed == B_TIMED_OUT)
            return Alone("the running instance did not answer in time");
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
    std::vector<Peer> peers;
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({fStopPipe[0], POLLIN, 0});
        // While every place is taken, new peers wait in the listener's queue.
        fds.push_back({peers.size() < kMaxPeers ? fListener : -1, POLLIN, 0});
        bigtime_t next = B_INFINITE_TIMEOUT;
        for (const Peer& peer : peers) {
            fds.push_back({peer.fd, POLLIN, 0});
            next = std::min(next, peer.deadline);
        }
        const int ready =
            poll(fds.data(), fds.size(), peers.empty() ? -1 : milliseconds_until(next));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[0].revents != 0)
            break;
        const bigtime_t now = system_time();
        size_t kept = 0;
        for (size_t i = 0; i < peers.size(); i++) {
            Peer& peer = peers[i];
            bool waiting = fds[i + 2].revents == 0 || Advance(peer);
            // A peer that sends its request a byte at a time is still held to its deadline.
            if (waiting && now >= peer.deadline) {
                send(peer.fd, &AppLinkRequest::kRefused, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
                waiting = false;
            }
            if (waiting)
                peers[kept++] = std::move(peer);
            else
                close(peer.fd);
        }
        peers.resize(kept);
        if (fds[1].revents == 0)
            continue;
        const int fd = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        // Only our own user may hand us documents; anyone else is not answered at all.
        if (peer_user(fd) != long(geteuid())) {
            close(fd);
            continue;
        }
        peers.push_back(Peer{fd, system_time() + kRequestTime, std::string()});
    }
    for (const Peer& peer : peers)
        close(peer.fd);
}

bool SingleInstance::Advance(Peer& peer)
{
    const char* refused = &AppLinkRequest::kRefused;
    // Reads no further than the request, so that a peer that hung up after sending it shows.
    for (;;) {
        size_t wanted = AppLinkRequest::kHeaderSize;
        if (peer.bytes.size() >= AppLinkRequest::kHeaderSize) {
            uint32 size = 0;
            if (AppLinkRequest::ReadHeader(peer.bytes.data(), AppLinkRequest::kHeaderSize, &size) !=
                B_OK) {
                send(peer.fd, refused, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
                return false;
            }
            wanted += size;
            if (peer.bytes.size() == wanted)
                break;
        }
        char buffer[4096];
        const size_t room = std::min(sizeof(buffer), wanted - peer.bytes.size());
        const ssize_t count = recv(peer.fd, buffer, room, MSG_DONTWAIT);
        if (count > 0) {
            peer.bytes.append(buffer, size_t(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // The peer said all it had to say, and it was not a whole request.
        send(peer.fd, refused, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        return false;
    }
    AppLinkRequest request;
    if (AppLinkRequest::Decode(peer.bytes.data() + AppLinkRequest::kHeaderSize,
                               peer.bytes.size() - AppLinkRequest::kHeaderSize, &request) != B_OK) {
        send(peer.fd, refused, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        return false;
    }
    // A launch that has stopped waiting (this instance was too slow to answer) runs on its own
    // with its documents: they must not open here as well.
    pollfd waiting{peer.fd, POLLRDHUP, 0};
    if (poll(&waiting, 1, 0) > 0 && (waiting.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
        return false;
    const char answer = fDeliver(request) ? AppLinkRequest::kAccepted : AppLinkRequest::kRefused;
    send(peer.fd, &answer, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    return false;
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
