// Nodes hold an O_PATH descriptor, which opens folders, FIFOs and devices without side effects.
#include "platform/storage/BNode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/fd_path.h"
#include "platform/storage/xattr_io.h"
#include "platform/support/TypeConstants.h"

namespace {

// WriteAttr puts these bytes first and ReadValue looks for them, so a change here would make
// values already stored read back as B_RAW_TYPE with their old header still inside.
const char kMagic[4] = {'\x7f', 'T', 'Y', 'P'};
// The four bytes of kMagic plus four for the type code. ReadValue strips as many bytes as
// WriteAttr adds.
const size_t kHeaderSize = 8;
const char kNamespace[] = "user.";

std::string full_name(const char* name)
{
    return std::string(kNamespace) + name;
}

bool valid_name(const char* name)
{
    // An empty name would otherwise turn into the bare prefix "user.".
    return name != nullptr && name[0] != '\0';
}

} // namespace

// The other constructors delegate here because SetTo begins with Unset, which reads fFd and would
// close an arbitrary descriptor if it were not yet -1.
BNode::BNode() : fFd(-1), fStatus(B_NO_INIT), fNextAttr(0), fAttrsListed(false) {}

BNode::BNode(const char* path) : BNode()
{
    SetTo(path);
}

BNode::BNode(const entry_ref* ref) : BNode()
{
    SetTo(ref);
}

BNode::BNode(const BEntry* entry) : BNode()
{
    SetTo(entry);
}

BNode::~BNode()
{
    if (fFd >= 0)
        close(fFd);
}

status_t BNode::SetTo(const char* path)
{
    // Runs before the argument check, so a failed call leaves no node set rather than the previous
    // one.
    Unset();
    if (path == nullptr || path[0] == '\0')
        return fStatus = B_BAD_VALUE;
    return fStatus = OpenNode(AT_FDCWD, path);
}

status_t BNode::SetTo(const entry_ref* ref)
{
    Unset();
    // Lives until the function returns, so a folder descriptor it shares stays open while OpenNode
    // uses it.
    DirectoryRegistry::Handle holder;
    int folder = get_ref_folder_descriptor(ref, &holder);
    if (folder < 0)
        return fStatus = folder;
    return fStatus = OpenNode(folder, ref->name);
}

status_t BNode::SetTo(const BEntry* entry)
{
    Unset();
    entry_ref ref;
    if (entry == nullptr)
        return fStatus = B_BAD_VALUE;
    status_t status = entry->GetRef(&ref);
    if (status != B_OK)
        return fStatus = status;
    return SetTo(&ref);
}

status_t BNode::OpenNode(int folder, const char* name)
{
    // An absolute name ignores the folder; a relative one starts there, or in the current folder
    // for AT_FDCWD. Without O_NOFOLLOW a final symbolic link is followed.
    int fd = openat(folder, name, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return status_from_errno(errno);
    fFd = fd;
    return B_OK;
}

void BNode::Unset()
{
    if (fFd >= 0)
        close(fFd);
    // Keeps the destructor or a second Unset from closing the same number again, which by then may
    // belong to another file.
    fFd = -1;
    fStatus = B_NO_INIT;
    fAttrNames.clear();
    fNextAttr = 0;
    fAttrsListed = false;
}

status_t BNode::GetStat(struct stat* st) const
{
    if (st == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    if (fstat(fFd, st) != 0)
        return status_from_errno(errno);
    return B_OK;
}

status_t BNode::ReadValue(const char* name, type_code* type, std::string* value) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (!valid_name(name))
        return B_BAD_VALUE;
    std::string stored;
    status_t status = xattr_read(fFd, full_name(name).c_str(), &stored);
    // Only a missing attribute becomes B_ENTRY_NOT_FOUND; other failures pass through as they are.
    if (status == -ENODATA)
        return B_ENTRY_NOT_FOUND;
    if (status != B_OK)
        return status;
    // A value of exactly eight bytes with the magic is a typed, empty value. Anything shorter is
    // raw, even if it begins with the magic.
    if (stored.size() >= kHeaderSize && memcmp(stored.data(), kMagic, sizeof(kMagic)) == 0) {
        // Read as unsigned bytes, since a signed char of 0x80 or more would spread its sign over
        // the higher bits. The bytes 'C' 'S' 'T' 'R' give 0x43535452.
        const uint8* code = reinterpret_cast<const uint8*>(stored.data()) + sizeof(kMagic);
        *type = (uint32(code[0]) << 24) | (uint32(code[1]) << 16) | (uint32(code[2]) << 8) |
                uint32(code[3]);
        value->assign(stored, kHeaderSize, std::string::npos);
    } else {
        *type = B_RAW_TYPE;
        *value = stored;
    }
    return B_OK;
}

ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                         size_t length)
{
    if (fStatus != B_OK)
        return fStatus;
    if (!valid_name(name) || offset < 0 || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    std::string value;
    // At offset 0 nothing of the old value survives, so it is not read. With "abcdef" stored,
    // writing "XY" at offset 2 leaves "abXY"; with "a" stored, writing it at 3 gives "a", two zero
    // bytes and "XY".
    if (offset > 0) {
        type_code oldType;
        if (ReadValue(name, &oldType, &value) != B_OK)
            value.clear();
        value.resize(size_t(offset), '\0');
    }
    value.append(static_cast<const char*>(buffer), length);

    char header[kHeaderSize];
    memcpy(header, kMagic, sizeof(kMagic));
    header[4] = char(type >> 24);
    header[5] = char(type >> 16);
    header[6] = char(type >> 8);
    header[7] = char(type);
    // Added last, so that offset counts the value's own bytes and not the header's.
    value.insert(0, header, kHeaderSize);
    status_t status = xattr_write(fFd, full_name(name).c_str(), value.data(), value.size());
    // Counts the caller's bytes only: four bytes written at offset 2 store 14 with the header, and
    // 4 is returned.
    return status == B_OK ? ssize_t(length) : status;
}

ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer,
                        size_t length) const
{
    if (offset < 0 || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    type_code type;
    std::string value;
    status_t status = ReadValue(name, &type, &value);
    if (status != B_OK)
        return status;
    // Reading at or past the end gives 0 bytes, not an error. It also keeps the subtraction below
    // from wrapping around.
    if (size_t(offset) >= value.size())
        return 0;
    // With 10 bytes stored, offset 7 and length 8 copy 3 bytes.
    size_t count = std::min(length, value.size() - size_t(offset));
    memcpy(buffer, value.data() + offset, count);
    return ssize_t(count);
}

status_t BNode::RemoveAttr(const char* name)
{
    if (fStatus != B_OK)
        return fStatus;
    if (!valid_name(name))
        return B_BAD_VALUE;
    status_t status = xattr_remove(fFd, full_name(name).c_str());
    return status == -ENODATA ? B_ENTRY_NOT_FOUND : status;
}

status_t BNode::GetAttrInfo(const char* name, attr_info* info) const
{
    if (info == nullptr)
        return B_BAD_VALUE;
    type_code type;
    std::string value;
    status_t status = ReadValue(name, &type, &value);
    if (status != B_OK)
        return status;
    info->type = type;
    // The size is without the header, so it is the buffer length ReadAttr needs for the whole
    // value.
    info->size = off_t(value.size());
    return B_OK;
}

status_t BNode::GetNextAttrName(char* buffer)
{
    if (buffer == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // The names are listed once per walk, so adding or removing attributes meanwhile does not
    // shift the position.
    if (!fAttrsListed) {
        std::vector<std::string> all;
        status_t status = xattr_list(fFd, &all);
        // A file system without attributes is let through, so the walk ends with B_ENTRY_NOT_FOUND
        // instead of failing.
        if (status != B_OK && status != B_UNSUPPORTED)
            return status;
        fAttrNames.clear();
        for (const std::string& name : all) {
            // Names from other namespaces, such as "security.", are left out; "user.color" is kept
            // as "color", the form the other methods take.
            if (name.compare(0, strlen(kNamespace), kNamespace) == 0)
                fAttrNames.push_back(name.substr(strlen(kNamespace)));
        }
        fAttrsListed = true;
        fNextAttr = 0;
    }
    if (fNextAttr >= fAttrNames.size())
        return B_ENTRY_NOT_FOUND;
    snprintf(buffer, B_ATTR_NAME_LENGTH, "%s", fAttrNames[fNextAttr++].c_str());
    return B_OK;
}

status_t BNode::RewindAttrs()
{
    if (fStatus != B_OK)
        return fStatus;
    // Makes the next GetNextAttrName list the names afresh, so changes since the last listing show
    // up.
    fAttrsListed = false;
    fNextAttr = 0;
    return B_OK;
}

int BNode::OpenNodePath(const struct stat&) const
{
    if (fStatus != B_OK || fFd < 0)
        return -1;
    // The new descriptor is independent of fFd and belongs to the caller, so it outlives this
    // node.
    return open(fd_proc_path(fFd).c_str(), O_PATH | O_CLOEXEC);
}
