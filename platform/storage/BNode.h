// A file system node (file, folder, link target) and its extended attributes.
#pragma once

#include <string>
#include <vector>

#include "platform/storage/BStatable.h"
#include "platform/storage/StorageDefs.h"

class BEntry;

// Attributes live in the "user." namespace of the node's Linux extended attributes: the
// attribute "name" is "user.name". Its value starts with an eight-byte header, the bytes
// 0x7f 'T' 'Y' 'P' and the type code in big-endian order, so the type comes back on reading.
// An attribute that another program wrote without that header reads as B_RAW_TYPE, whole.
class BNode : public BStatable
{
public:
    BNode();
    BNode(const char* path);
    BNode(const entry_ref* ref);
    BNode(const BEntry* entry);
    BNode(const BNode&) = delete;
    BNode& operator=(const BNode&) = delete;
    ~BNode() override;

    // A symbolic link is followed: the node is what it points to.
    status_t SetTo(const char* path);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    virtual void Unset();
    status_t InitCheck() const { return fStatus; }

    status_t GetStat(struct stat* st) const override;

    // Keeps the value's bytes before offset (zeros where there were none) and replaces the rest
    // by the buffer. Returns the bytes written or a negative status.
    ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                      size_t length);
    // Reads from offset whatever type the value has; the stored type is given by GetAttrInfo.
    // Returns the bytes read or a negative status (B_ENTRY_NOT_FOUND for a missing attribute).
    ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                     size_t length) const;
    status_t RemoveAttr(const char* name);
    status_t GetAttrInfo(const char* name, attr_info* info) const;

    // Walks the node's attribute names; B_ENTRY_NOT_FOUND after the last one. The buffer holds
    // B_ATTR_NAME_LENGTH characters.
    status_t GetNextAttrName(char* buffer);
    status_t RewindAttrs();

protected:
    friend class BNodeInfo;
    // Opens the node's own descriptor again, so it is the same node whatever its names do.
    int OpenNodePath(const struct stat& st) const override;

    // The node's descriptor: O_PATH for a plain node, open for reading or writing in a BFile.
    int fFd;
    status_t fStatus;

private:
    status_t OpenNode(int folder, const char* name);
    status_t ReadValue(const char* name, type_code* type, std::string* value) const;

    std::vector<std::string> fAttrNames;
    size_t fNextAttr;
    bool fAttrsListed;
};
