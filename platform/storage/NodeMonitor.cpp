// The node monitor's calls hand their target to the one monitor thread of the process.
#include "platform/storage/NodeMonitor.h"

#include "platform/storage/NodeMonitorThread.h"

// Turns each handler and looper pair into a messenger and passes it to the process-wide
// NodeMonitorThread, whose status goes back to the caller; a null node is refused before that.
status_t watch_node(const node_ref* node, uint32 flags, BMessenger target)
{
    if (node == nullptr)
        return B_BAD_VALUE;
    return NodeMonitorThread::Default().Watch(*node, flags, target);
}

status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
                    const BLooper* looper)
{
    status_t status;
    // The constructor reports a bad pair through status, so it never reaches the watch table.
    BMessenger target(handler, looper, &status);
    if (status != B_OK)
        return status;
    return watch_node(node, flags, target);
}

status_t stop_watching(BMessenger target)
{
    return NodeMonitorThread::Default().StopWatching(target);
}

status_t stop_watching(const BHandler* handler, const BLooper* looper)
{
    status_t status;
    BMessenger target(handler, looper, &status);
    if (status != B_OK)
        return status;
    return stop_watching(target);
}
