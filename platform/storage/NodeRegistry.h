// The process-wide table of nodes that node references were given for, so a node can be found
// again from its device and inode alone.
#pragma once

#include <list>
#include <map>
#include <mutex>
#include <utility>

#include "platform/storage/entry_ref.h"

// Linux finds a node by (device, inode) only through open_by_handle_at, which needs privileges
// that users lack. So whenever the layer hands out a node_ref it keeps an O_PATH descriptor on
// the node here, and the node monitor opens its watches from that descriptor. Entries go stale
// once their node is removed or the inode now belongs to another node; stale entries are dropped
// when met, and the table keeps only the most recently used entries so that it cannot grow
// without end.
class NodeRegistry
{
public:
    static NodeRegistry& Default();

    // How many nodes are kept at most.
    // A watch keeps a descriptor of its own, so these are only needed until one is made.
    static constexpr size_t kCapacity = 16;

    // Whether a live descriptor on the node is kept; marks it as just used.
    bool Knows(const node_ref& node);

    // Keeps the O_PATH descriptor (taking ownership) on the node, unless a live one is kept
    // already, in which case the descriptor is closed. The descriptor must be on that node.
    void Remember(const node_ref& node, int fd);

    // A new O_PATH descriptor (the caller's to close) on the node, or a negative status:
    // B_ENTRY_NOT_FOUND for a node that is unknown or has been removed.
    int Open(const node_ref& node);

    size_t CountNodes();

    // Closes every kept descriptor, for a caller that ran out of descriptors; gives how many.
    size_t ReleaseAll();

private:
    NodeRegistry() = default;

    typedef std::pair<dev_t, ino_t> Key;
    struct Node
    {
        Key key;
        int fd;
    };
    typedef std::list<Node> Recency;

    // Finds the live entry and moves it to the front; drops it and gives the end when stale.
    Recency::iterator FindLive(const Key& key);

    std::mutex fLock;
    // Most recently used first.
    Recency fRecency;
    std::map<Key, Recency::iterator> fNodes;
};
