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
};
