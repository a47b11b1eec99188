// Watches are keyed by node; inotify events only say which watches to look at again.
#include "platform/storage/NodeMonitorThread.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app/AppDefs.h"
#include "platform/kernel/LayerThread.h"
#include "platform/storage/DirectoryRegistry.h"
#include "platform/storage/NodeMonitor.h"
#include "platform/storage/NodeRegistry.h"
#include "platform/storage/fd_path.h"

namespace {

// Every inotify watch carries the same mask, since a node may be both watched itself and the
// folder of another watched node, and inotify keeps one mask per inode. On a folder, the events
// of its entries come with a name; the node's own events come without one.
const uint32_t kMask = IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF | IN_MOVED_FROM |
                       IN_MOVED_TO | IN_CREATE | IN_DELETE;

// A folder may be moved between reading the node's path and opening the folder; the folder and
// name found are checked against the node and read again that many times.
const int kLocateTries = 4;

// The table's lock is a layer lock: no checkpoint may be reached while it is held.
class TableLock
{
public:
    explicit TableLock(std::mutex& mutex) : fMutex(mutex)
    {
        fMutex.lock();
        layer_lock_acquired();
    }
    ~TableLock()
    {
        layer_lock_released();
        fMutex.unlock();
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    std::mutex& fMutex;
};

bool wants(uint32 flags, uint32 flag)
{
    return (flags & flag) != 0;
}

} // namespace

NodeMonitorThread& NodeMonitorThread::Default()
{
    // Never destroyed, so a watch asked for by another static destructor finds a table; the
    // thread itself is stopped at exit.
    static NodeMonitorThread* monitor = new NodeMonitorThread;
    return *monitor;
}

status_t NodeMonitorThread::Watch(const node_ref& node, uint32 flags, const BMessenger& target)
{
    Key key(node.device, node.node);
    TableLock lock(fLock);
    auto found = fWatches.find(key);

    if (flags == B_STOP_WATCHING) {
        if (found == fWatches.end())
            return B_BAD_VALUE;
        std::vector<Target>& targets = found->second.targets;
        for (auto item = targets.begin(); item != targets.end(); ++item) {
            if (item->messenger == target) {
                targets.erase(item);
                if (targets.empty())
                    EndWatch(found);
                return B_OK;
            }
        }
        return B_BAD_VALUE;
    }
    if (!target.IsValid())
        return B_BAD_HANDLER;

    if (found != fWatches.end()) {
        for (Target& item : found->second.targets) {
            if (item.messenger == target) {
                item.flags = flags;
                return B_OK;
            }
        }
        found->second.targets.push_back(Target{target, flags});
        return B_OK;
    }

    status_t status = StartLocked();
    if (status != B_OK)
        return status;
    int fd = NodeRegistry::Default().Open(node);
    if (fd < 0)
        return fd;
    NodeWatch watch;
    watch.node = node;
    watch.fd = fd;
    status = Locate(fd, &watch.folder, &watch.name);
    const DirectoryRegistry::Handle folderHandle = DirectoryRegistry::Default().Open(watch.folder);
    const int folderFd = folderHandle != nullptr ? folderHandle->Get() : -1;
    if (status == B_OK && folderFd < 0)
        status = B_ENTRY_NOT_FOUND;
    if (status != B_OK) {
        close(fd);
        return status;
    }
    watch.nodeWatch = AddInotifyWatch(fd);
    watch.folderWatch = AddInotifyWatch(folderFd);
    if (watch.nodeWatch < 0 || watch.folderWatch < 0) {
        status = watch.nodeWatch < 0 ? watch.nodeWatch : watch.folderWatch;
        ReleaseInotifyWatch(watch.nodeWatch);
        ReleaseInotifyWatch(watch.folderWatch);
        close(fd);
        return status;
    }
    watch.targets.push_back(Target{target, flags});
    fWatches.emplace(key, std::move(watch));
    return B_OK;
}

status_t NodeMonitorThread::StopWatching(const BMessenger& target)
{
    TableLock lock(fLock);
    return RemoveTarget(target) ? B_OK : B_BAD_VALUE;
}

bool NodeMonitorThread::RemoveTarget(const BMessenger& target)
{
    bool watched = false;
    for (auto watch = fWatches.begin(); watch != fWatches.end();) {
        std::vector<Target>& targets = watch->second.targets;
        for (auto item = targets.begin(); item != targets.end();) {
            if (item->messenger == target) {
                item = targets.erase(item);
                watched = true;
            } else {
                ++item;
            }
        }
        auto next = std::next(watch);
        if (targets.empty())
            EndWatch(watch);
        watch = next;
    }
    return watched;
}

status_t NodeMonitorThread::StartLocked()
{
    if (fThread.joinable())
        return B_OK;
    if (fStopped)
        return B_NOT_ALLOWED;
    fInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fInotify < 0)
        return status_from_errno(errno);
    fWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fWake < 0) {
        status_t status = status_from_errno(errno);
        close(fInotify);
        fInotify = -1;
        return status;
    }
    fThread = std::thread([this] { Loop(); });
    fProcess = getpid();
    atexit(&NodeMonitorThread::StopAtExit);
    return B_OK;
}

void NodeMonitorThread::StopAtExit()
{
    Default().Stop();
}

void NodeMonitorThread::Stop()
{
    {
        TableLock lock(fLock);
        // A forked child that exits shares the wake descriptor but not the thread: waking it
        // would stop the parent's monitor.
        if (fStopped || fProcess != getpid())
            return;
        fStopped = true;
    }
    uint64_t one = 1;
    ssize_t written = write(fWake, &one, sizeof(one));
    (void)written;
    fThread.join();

    TableLock lock(fLock);
    while (!fWatches.empty())
        EndWatch(fWatches.begin());
    close(fInotify);
    close(fWake);
    fInotify = fWake = -1;
}

status_t NodeMonitorThread::Locate(int fd, node_ref* folder, std::string* name)
{
    struct stat node;
    if (fstat(fd, &node) != 0)
        return status_from_errno(errno);
    for (int attempt = 0; attempt < kLocateTries; attempt++) {
        std::string path;
        status_t status = read_fd_path(fd, &path);
        if (status != B_OK)
            return status;
        std::string folderPath;
        std::string leaf;
        if (path == "/") {
            folderPath = "/";
            leaf = ".";
        } else {
            size_t slash = path.rfind('/');
            folderPath = slash == 0 ? "/" : path.substr(0, slash);
            leaf = path.substr(slash + 1);
        }
        status = DirectoryRegistry::Default().Register(folderPath.c_str(), folder);
        if (status != B_OK)
            continue;
        // A node whose name was taken from it while another name remains reads as
        // "... (deleted)": that name names nothing, or something else, and is refused here.
        struct stat named;
        const DirectoryRegistry::Handle folderHandle = DirectoryRegistry::Default().Open(*folder);
        if (folderHandle != nullptr &&
            fstatat(folderHandle->Get(), leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == node.st_dev && named.st_ino == node.st_ino) {
            *name = leaf;
            return B_OK;
        }
    }
    return B_ENTRY_NOT_FOUND;
}

int NodeMonitorThread::AddInotifyWatch(int fd)
{
    // The /proc path of the descriptor is followed to the node it stands for.
    int wd = inotify_add_watch(fInotify, fd_proc_path(fd).c_str(), kMask);
    if (wd < 0)
        return status_from_errno(errno);
    fInotifyUses[wd]++;
    return wd;
}

void NodeMonitorThread::ReleaseInotifyWatch(int wd)
{
    auto found = fInotifyUses.find(wd);
    if (wd < 0 || found == fInotifyUses.end())
        return;
    if (--found->second == 0) {
        inotify_rm_watch(fInotify, wd);
        fInotifyUses.erase(found);
    }
}

void NodeMonitorThread::EndWatch(std::map<Key, NodeWatch>::iterator watch)
{
    ReleaseInotifyWatch(watch->second.nodeWatch);
    ReleaseInotifyWatch(watch->second.folderWatch);
    close(watch->second.fd);
    fWatches.erase(watch);
}

void NodeMonitorThread::Loop()
{
    // Large enough for many events at once; inotify_event is aligned for the reads.
    alignas(inotify_event) char buffer[16 * 1024];
    std::vector<Posting> postings;
    for (;;) {
        pollfd fds[2] = {{fInotify, POLLIN, 0}, {fWake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents != 0)
            break;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        ssize_t length = read(fInotify, buffer, sizeof(buffer));
        if (length <= 0)
            continue;
        {
            TableLock lock(fLock);
            for (ssize_t offset = 0; offset < length;) {
                const inotify_event* event =
                    reinterpret_cast<const inotify_event*>(buffer + offset);
                HandleEvent(*event, &postings);
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        Deliver(&postings);
    }
}

void NodeMonitorThread::HandleEvent(const inotify_event& event, std::vector<Posting>* postings)
{
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        CheckAll(postings);
        return;
    }
    if ((event.mask & IN_IGNORED) != 0) {
        // The kernel dropped the watch (its file system went away); nothing uses it any more.
        fInotifyUses.erase(event.wd);
        for (auto& item : fWatches) {
            if (item.second.nodeWatch == event.wd)
                item.second.nodeWatch = -1;
            if (item.second.folderWatch == event.wd)
                item.second.folderWatch = -1;
        }
        CheckAll(postings);
        return;
    }

    std::vector<Key> keys;
    const bool ownEvent = event.len == 0 || event.name[0] == '\0';
    for (const auto& item : fWatches) {
        const NodeWatch& watch = item.second;
        if (ownEvent ? watch.nodeWatch == event.wd
                     : watch.folderWatch == event.wd && watch.name == event.name)
            keys.push_back(item.first);
    }
    const bool statChanged = ownEvent && (event.mask & (IN_ATTRIB | IN_CLOSE_WRITE)) != 0;
    for (const Key& key : keys)
        Check(key, statChanged, postings);
}

void NodeMonitorThread::CheckAll(std::vector<Posting>* postings)
{
    std::vector<Key> keys;
    for (const auto& item : fWatches)
        keys.push_back(item.first);
    for (const Key& key : keys)
        Check(key, false, postings);
}

void NodeMonitorThread::Check(const Key& key, bool statChanged, std::vector<Posting>* postings)
{
    auto found = fWatches.find(key);
    if (found == fWatches.end())
        return;
    NodeWatch& watch = found->second;

    struct stat st;
    if (fstat(watch.fd, &st) != 0 || st.st_nlink == 0) {
        // The last name went, or another file was renamed over it: the node is gone for good,
        // even if a program still holds it open.
        BMessage message(B_NODE_MONITOR);
        message.AddInt32("opcode", B_ENTRY_REMOVED);
        message.AddInt32("device", int32(watch.node.device));
        message.AddInt64("directory", int64(watch.folder.node));
        message.AddInt64("node", int64(watch.node.node));
        for (const Target& target : watch.targets)
            postings->push_back(Posting{target.messenger, message});
        EndWatch(found);
        return;
    }

    node_ref folder;
    std::string name;
    if (Locate(watch.fd, &folder, &name) == B_OK &&
        (folder != watch.folder || name != watch.name)) {
        const DirectoryRegistry::Handle folderHandle = DirectoryRegistry::Default().Open(folder);
        if (folder != watch.folder && folderHandle != nullptr) {
            int wd = AddInotifyWatch(folderHandle->Get());
            if (wd >= 0) {
                ReleaseInotifyWatch(watch.folderWatch);
                watch.folderWatch = wd;
            }
        }
        BMessage message(B_NODE_MONITOR);
        message.AddInt32("opcode", B_ENTRY_MOVED);
        message.AddInt32("device", int32(watch.node.device));
        message.AddInt64("directory", int64(watch.folder.node));
        message.AddInt64("to directory", int64(folder.node));
        message.AddString("name", name.c_str());
        message.AddInt64("node", int64(watch.node.node));
        watch.folder = folder;
        watch.name = name;
        for (const Target& target : watch.targets) {
            if (wants(target.flags, B_WATCH_NAME))
                postings->push_back(Posting{target.messenger, message});
        }
    }

    if (statChanged) {
        BMessage message(B_NODE_MONITOR);
        message.AddInt32("opcode", B_STAT_CHANGED);
        message.AddInt32("device", int32(watch.node.device));
        message.AddInt64("node", int64(watch.node.node));
        for (const Target& target : watch.targets) {
            if (wants(target.flags, B_WATCH_STAT))
                postings->push_back(Posting{target.messenger, message});
        }
    }
}

void NodeMonitorThread::Deliver(std::vector<Posting>* postings)
{
    std::vector<BMessenger> gone;
    for (Posting& posting : *postings) {
        if (posting.target.SendMessage(&posting.message) != B_OK)
            gone.push_back(posting.target);
    }
    postings->clear();
    if (gone.empty())
        return;

    // A target whose looper has gone will never read another message: its watches end.
    TableLock lock(fLock);
    for (const BMessenger& target : gone)
        RemoveTarget(target);
}
