// The hook through which a file panel asks its owner which files to list.
#pragma once

#include <sys/stat.h>

#include "platform/storage/entry_ref.h"

class BNode;

class BRefFilter
{
public:
    virtual ~BRefFilter();

    // Called for every file a panel would list (folders are always listed), in the panel's
    // thread. The node and stat record are those of the file a link points to; mimeType is the
    // file's type as BNodeInfo::GetType gives it (its attribute, else sniffing), "" when it has
    // none. True lists the file.
    virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st,
                        const char* mimeType) = 0;
};
