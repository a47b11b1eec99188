// Nodes are kept by (device, inode) in a bounded, least-recently-used table of descriptors.
#include "platform/storage/NodeRegistry.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor stands for its node while the node still has a name and is the node the inode
// number says.
bool is_live(int fd, const node_ref& node)
{
    struct stat st;
    return fstat(fd, &st) == 0 && st.st_dev == node.device && st.st_ino == node.node &&
           st.st_nlink > 0;
}

} // namespace

NodeRegistry& NodeRegistry::Default()
{
    // Never destroyed: node references may still be handed out by other static destructors.
    static NodeRegistry* registry = new NodeRegistry;
    return *registry;
}

NodeRegistry::Recency::iterator NodeRegistry::FindLive(const Key& key)
{
    auto found = fNodes.find(key);
    if (found == fNodes.end())
        return fRecency.end();
    Recency::iterator entry = found->second;
    if (!is_live(entry->fd, node_ref(key.first, key.second))) {
        close(entry->fd);
        fRecency.erase(entry);
        fNodes.erase(found);
        return fRecency.end();
    }
    fRecency.splice(fRecency.begin(), fRecency, entry);
    return entry;
}

bool NodeRegistry::Knows(const node_ref& node)
{
    std::lock_guard<std::mutex> lock(fLock);
    return FindLive(Key(node.device, node.node)) != fRecency.end();
}

void NodeRegistry::Remember(const node_ref& node, int fd)
{
    if (fd < 0)
        return;
    Key key(node.device, node.node);
    std::lock_guard<std::mutex> lock(fLock);
    if (FindLive(key) != fRecency.end()) {
        close(fd);
        return;
    }
    fRecency.push_front(Node{key, fd});
    fNodes[key] = fRecency.begin();
    while (fRecency.size() > kCapacity) {
        fNodes.erase(fRecency.back().key);
        close(fRecency.back().fd);
        fRecency.pop_back();
    }
}

int NodeRegistry::Open(const node_ref& node)
{
    std::lock_guard<std::mutex> lock(fLock);
    Recency::iterator entry = FindLive(Key(node.device, node.node));
    if (entry == fRecency.end())
        return B_ENTRY_NOT_FOUND;
    int fd = fcntl(entry->fd, F_DUPFD_CLOEXEC, 0);
    return fd >= 0 ? fd : status_from_errno(errno);
}

size_t NodeRegistry::CountNodes()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fRecency.size();
}

size_t NodeRegistry::ReleaseAll()
{
    std::lock_guard<std::mutex> lock(fLock);
    const size_t count = fRecency.size();
    for (const Node& node : fRecency)
        close(node.fd);
    fRecency.clear();
    fNodes.clear();
    return count;
}
