// The node tests read one stat record each; handing out a node reference also keeps the node
// where the node monitor can find it again.
#include "platform/storage/BStatable.h"

#include "platform/storage/NodeRegistry.h"

status_t BStatable::GetNodeRef(node_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    struct stat st;
    status_t status = GetStat(&st);
    if (status != B_OK)
        return status;
    *ref = node_ref(st.st_dev, st.st_ino);

    NodeRegistry& registry = NodeRegistry::Default();
    if (st.st_nlink > 0 && !registry.Knows(*ref)) {
        registry.Remember(*ref, OpenNodePath(st));
    }
    return B_OK;
}

bool BStatable::IsFile() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool BStatable::IsDirectory() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool BStatable::IsSymLink() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}
