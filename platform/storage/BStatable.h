// What entries and nodes share: the stat record of the node they stand for.
#pragma once

#include <sys/stat.h>

#include "platform/storage/entry_ref.h"

class BStatable
{
public:
    virtual ~BStatable() = default;

    virtual status_t GetStat(struct stat* st) const = 0;

    status_t GetNodeRef(node_ref* ref) const;
    bool IsFile() const;
    bool IsDirectory() const;
    bool IsSymLink() const;

protected:
    // A new O_PATH descriptor on the node that st describes, or -1: what GetNodeRef keeps so
    // that the node monitor can find the node again by its reference alone.
    virtual int OpenNodePath(const struct stat& st) const = 0;
};
