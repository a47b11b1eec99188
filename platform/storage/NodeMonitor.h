// Watching nodes: the flags and opcodes of node-monitor messages, and the calls that start and
// end a watch.
#pragma once

#include "platform/app/BMessenger.h"
#include "platform/storage/entry_ref.h"
#include "platform/support/SupportDefs.h"

class BHandler;
class BLooper;

// What a watch reports. B_STOP_WATCHING ends the watch of a node for a target.
enum : uint32
{
    B_STOP_WATCHING = 0x0000,
    // Moves, renames and removal of the node's entry.
    B_WATCH_NAME = 0x0001,
    // Changes of the node's stat record: mode, owner, times and links, and its contents once a
    // writer closes it.
    B_WATCH_STAT = 0x0002,
};

// The int32 "opcode" of a B_NODE_MONITOR message.
//
// B_ENTRY_REMOVED: int32 "device", int64 "directory" (the folder that last held the entry) and
// int64 "node". B_ENTRY_MOVED: int32 "device", int64 "directory" (the folder the entry left),
// int64 "to directory" (the folder it is in now), string "name" (its name now) and int64 "node";
// entry_ref(device, to directory, name) names the entry again. B_STAT_CHANGED: int32 "device" and
// int64 "node". B_ENTRY_CREATED is not sent, since only folders' entries create entries and
// watching a folder's contents is not offered.
enum : int32
{
    B_ENTRY_CREATED = 1,
    B_ENTRY_REMOVED = 2,
    B_ENTRY_MOVED = 3,
    B_STAT_CHANGED = 4,
};

// A node can be watched once its node_ref came from BStatable::GetNodeRef (or from a watch that
// is still running): the node_ref alone is not enough to find a node on Linux. An unknown node is
// B_ENTRY_NOT_FOUND, a removed one too. Watching a node again for the same target replaces the
// flags; B_STOP_WATCHING ends that node's watch for the target (B_BAD_VALUE when there was none).
// A watch ends by itself once its node is removed (every target of the node hears of the
// removal, whatever it watches), and when the target has gone.
status_t watch_node(const node_ref* node, uint32 flags, BMessenger target);
status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
                    const BLooper* looper = nullptr);

// Ends every watch of the target; B_BAD_VALUE when it had none.
status_t stop_watching(BMessenger target);
status_t stop_watching(const BHandler* handler, const BLooper* looper = nullptr);
