// Type strings are stored without a terminator, as the freedesktop attributes are.
#include "platform/storage/BNodeInfo.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/storage/MimeSniffer.h"
#include "platform/storage/xattr_io.h"

namespace {

// Reads and writes two plain strings in the extended attributes of a borrowed BNode. It works on
// the node's descriptor directly with full attribute names, because BNode's own attribute methods
// would add a header. The public methods go through ReadString and WriteString, and GetType turns
// to MimeSniffer when the attribute gives no usable type.
const char kTypeAttr[] = "user.mime_type";
const char kPreferredAppAttr[] = "user.preferred_app";

} // namespace

BNodeInfo::BNodeInfo() : fNode(nullptr) {}

BNodeInfo::BNodeInfo(BNode* node) : fNode(nullptr)
{
    SetTo(node);
}

status_t BNodeInfo::SetTo(BNode* node)
{
    // Cleared first, so a failed SetTo leaves B_NO_INIT rather than the earlier node.
    fNode = nullptr;
    if (node == nullptr)
        return B_BAD_VALUE;
    if (node->InitCheck() != B_OK)
        return node->InitCheck();
    fNode = node;
    return B_OK;
}

status_t BNodeInfo::InitCheck() const
{
    if (fNode == nullptr)
        return B_NO_INIT;
    // Asked anew on each call, since the owner may have unset the node or pointed it elsewhere
    // after SetTo.
    return fNode->InitCheck();
}

status_t BNodeInfo::ReadString(const char* name, char* buffer) const
{
    if (buffer == nullptr)
        return B_BAD_VALUE;
    status_t status = InitCheck();
    if (status != B_OK)
        return status;
    std::string value;
    status = xattr_read(fNode->fFd, name, &value);
    if (status != B_OK)
        return status == -ENODATA ? B_ENTRY_NOT_FOUND : status;
    // Another program may have stored a terminator with the string.
    value = value.substr(0, value.find('\0'));
    // Covers an empty attribute as well as one that begins with a terminator.
    if (value.empty())
        return B_ENTRY_NOT_FOUND;
    // A string too long for the caller's buffer is refused whole, as a shortened type would be a
    // different type.
    if (value.size() >= B_MIME_TYPE_LENGTH)
        return B_BAD_DATA;
    memcpy(buffer, value.c_str(), value.size() + 1);
    return B_OK;
}

status_t BNodeInfo::WriteString(const char* name, const char* value)
{
    status_t status = InitCheck();
    if (status != B_OK)
        return status;
    if (value == nullptr) {
        status = xattr_remove(fNode->fFd, name);
        // Removing what is not there succeeds here, unlike in BNode::RemoveAttr.
        return status == -ENODATA ? B_OK : status;
    }
    size_t length = strlen(value);
    // The same limits as in ReadString, so a string written here can be read back.
    if (length == 0 || length >= B_MIME_TYPE_LENGTH)
        return B_BAD_VALUE;
    return xattr_write(fNode->fFd, name, value, length);
}

status_t BNodeInfo::GetType(char* type) const
{
    if (type == nullptr)
        return B_BAD_VALUE;
    // Has to be checked before the fallback: ReadString's failures all lead on to the sniffer,
    // which needs a node with a descriptor.
    if (InitCheck() != B_OK)
        return InitCheck();
    if (ReadString(kTypeAttr, type) == B_OK)
        return B_OK;
    return MimeSniffer::SniffNode(fNode->fFd, type);
}

status_t BNodeInfo::SetType(const char* type)
{
    return WriteString(kTypeAttr, type);
}

status_t BNodeInfo::GetPreferredApp(char* signature, app_verb verb) const
{
    if (verb != B_OPEN)
        return B_BAD_VALUE;
    return ReadString(kPreferredAppAttr, signature);
}

status_t BNodeInfo::SetPreferredApp(const char* signature, app_verb verb)
{
    if (verb != B_OPEN)
        return B_BAD_VALUE;
    return WriteString(kPreferredAppAttr, signature);
}
