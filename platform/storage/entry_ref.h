// A reference to a file system entry: the device and inode of its folder, and its leaf name.
#pragma once

#include "platform/support/SupportDefs.h"

struct entry_ref
{
    entry_ref();
    entry_ref(dev_t device, ino_t directory, const char* name);
    entry_ref(const entry_ref& other);
    entry_ref& operator=(const entry_ref& other);
    ~entry_ref();

    status_t set_name(const char* name);

    bool operator==(const entry_ref& other) const;
    bool operator!=(const entry_ref& other) const { return !(*this == other); }

    dev_t device;
    ino_t directory;
    char* name;
};

// A reference to a node (file or folder) itself.
struct node_ref
{
    node_ref() : device(0), node(0) {}
    node_ref(dev_t device_, ino_t node_) : device(device_), node(node_) {}

    bool operator==(const node_ref& other) const
    {
        return device == other.device && node == other.node;
    }
    bool operator!=(const node_ref& other) const { return !(*this == other); }

    dev_t device;
    ino_t node;
};
