// The node monitor's table of watches and the one thread that reads inotify for all of them.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/storage/entry_ref.h"

struct inotify_event;

// A watch holds an O_PATH descriptor on its node, an inotify watch on the node and one on the
// folder that holds it. Events only say that something happened to the node or to a name in its
// folder; what happened is read from the descriptor itself: a link count of 0 is a removal, and
// the path of /proc/self/fd/N is where the node is now, in whatever folder, watched or not.
//
// The thread starts with the first watch and stops at exit. It takes the table's lock only to
// work out the messages, and posts them after letting it go; posting never waits.
class NodeMonitorThread
{
public:
    static NodeMonitorThread& Default();

    status_t Watch(const node_ref& node, uint32 flags, const BMessenger& target);
    status_t StopWatching(const BMessenger& target);

private:
    NodeMonitorThread() = default;
    NodeMonitorThread(const NodeMonitorThread&) = delete;
    NodeMonitorThread& operator=(const NodeMonitorThread&) = delete;

    typedef std::pair<dev_t, ino_t> Key;

    struct Target
    {
        BMessenger messenger;
        uint32 flags;
    };

    struct NodeWatch
    {
        node_ref node;
        int fd;
        int nodeWatch;
        int folderWatch;
        node_ref folder;
        std::string name;
        std::vector<Target> targets;
    };

    struct Posting
    {
        BMessenger target;
        BMessage message;
    };

    status_t StartLocked();
    static void StopAtExit();
    void Stop();

    // The folder that holds the node now and the node's name in it.
    status_t Locate(int fd, node_ref* folder, std::string* name);
    int AddInotifyWatch(int fd);
    void ReleaseInotifyWatch(int wd);
    void EndWatch(std::map<Key, NodeWatch>::iterator watch);
    // Takes the target out of every watch, ending the watches left without one; false when it
    // watched nothing.
    bool RemoveTarget(const BMessenger& target);

    void Loop();
    void HandleEvent(const inotify_event& event, std::vector<Posting>* postings);
    // Reads the node's state and works out the messages of a change; may end the watch.
    void Check(const Key& key, bool statChanged, std::vector<Posting>* postings);
    void CheckAll(std::vector<Posting>* postings);
    void Deliver(std::vector<Posting>* postings);

    std::mutex fLock;
    int fInotify = -1;
    int fWake = -1;
    bool fStopped = false;
    // The process that started the thread.
    pid_t fProcess = 0;
    std::thread fThread;
    std::map<Key, NodeWatch> fWatches;
    // How many uses of each inotify watch: a folder's watch is shared by the nodes it holds,
    // and the same inode always gets the same watch.
    std::map<int, int> fInotifyUses;
};
