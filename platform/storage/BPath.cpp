// Paths are kept absolute; normalising goes through the file system so symbolic links and ".."
// resolve as the kernel resolves them.
#include "platform/storage/BPath.h"

#include <cstring>

#include "platform/storage/BEntry.h"
#include "platform/storage/entry_paths.h"

namespace {

// Holds an absolute path as text together with a status, and takes it apart into leaf and parent.
// The text form of SetTo joins path and leaf, makes the result absolute and, when asked or when
// dot components remain, turns it into an entry_ref and back so that the file system resolves it.
// The entry form goes through the entry_ref form. Leaf and GetParent rely on the stored text
// starting with a slash and having none at its end, except for the root.
bool has_dot_component(const std::string& path)
{
    size_t start = 0;
    // Compares whole components, so "..a" or "a.b" does not count. For "/a" the parts are "" and
    // "a"; start then becomes 3, past the size of 2, and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "." || part == "..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

BPath::BPath() : fStatus(B_NO_INIT) {}

BPath::BPath(const char* path, const char* leaf, bool normalize) : fStatus(B_NO_INIT)
{
    SetTo(path, leaf, normalize);
}

BPath::BPath(const entry_ref* ref) : fStatus(B_NO_INIT)
{
    SetTo(ref);
}

BPath::BPath(const BEntry* entry) : fStatus(B_NO_INIT)
{
    SetTo(entry);
}

BPath& BPath::operator=(const char* path)
{
    SetTo(path);
    return *this;
}

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
    // An absolute leaf is refused because joining would silently place it below path.
    if (path == nullptr || path[0] == '\0' || (leaf != nullptr && leaf[0] == '/')) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    // Copied before fPath changes, so path may point into this object's own text, as in
    // p.SetTo(p.Path(), "x").
    std::string full = path;
    if (leaf != nullptr && leaf[0] != '\0')
        full = full + "/" + leaf;

    std::string absolute;
    status_t status = make_absolute_path(full.c_str(), &absolute);
    // Dropping ".." from the text would be wrong after a symbolic link: if /link leads to
    // /srv/data, "/link/.." is /srv and not the root.
    if (status == B_OK && (normalize || has_dot_component(absolute))) {
        entry_ref ref;
        status = get_ref_for_path(absolute.c_str(), &ref);
        if (status == B_OK)
            status = get_path_for_ref(&ref, &absolute);
    }
    if (status != B_OK) {
        // Unlike a failed Append, a failed SetTo loses the earlier path.
        Unset();
        return fStatus = status;
    }
    fPath = absolute;
    return fStatus = B_OK;
}

status_t BPath::SetTo(const entry_ref* ref)
{
    std::string path;
    status_t status = get_path_for_ref(ref, &path);
    if (status != B_OK) {
        Unset();
        return fStatus = status;
    }
    fPath = path;
    return fStatus = B_OK;
}

status_t BPath::SetTo(const BEntry* entry)
{
    if (entry == nullptr) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    entry_ref ref;
    status_t status = entry->GetRef(&ref);
    if (status != B_OK) {
        Unset();
        return fStatus = status;
    }
    return SetTo(&ref);
}

status_t BPath::Append(const char* path, bool normalize)
{
    if (fStatus != B_OK)
        return fStatus;
    // An error here leaves fStatus alone. An empty path is accepted and adds nothing, since SetTo
    // skips an empty leaf.
    if (path == nullptr || path[0] == '/')
        return B_BAD_VALUE;
    // A failed append leaves the path as it was.
    BPath appended;
    status_t status = appended.SetTo(fPath.c_str(), path, normalize);
    if (status == B_OK)
        *this = appended;
    return status;
}

void BPath::Unset()
{
    fPath.clear();
    fStatus = B_NO_INIT;
}

const char* BPath::Path() const
{
    return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
    if (fStatus != B_OK)
        return nullptr;
    // In "/home/a" the last slash is at 5, so the leaf starts at 6. For "/" the result points at
    // the terminator, which gives "".
    return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t BPath::GetParent(BPath* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    if (fPath == "/")
        return B_ENTRY_NOT_FOUND;
    size_t slash = fPath.rfind('/');
    // "/usr/lib" gives "/usr", while "/usr" has its only slash at 0 and gives "/". The separate
    // string also lets parent be this very object.
    std::string folder = slash == 0 ? "/" : fPath.substr(0, slash);
    parent->fPath = folder;
    parent->fStatus = B_OK;
    return B_OK;
}

bool BPath::operator==(const BPath& other) const
{
    // Two unset paths are equal whatever errors they carry; a set path never equals an unset one.
    if (fStatus != B_OK || other.fStatus != B_OK)
        return (fStatus == B_OK) == (other.fStatus == B_OK);
    return fPath == other.fPath;
}

bool BPath::operator==(const char* path) const
{
    if (fStatus != B_OK || path == nullptr)
        return fStatus != B_OK && path == nullptr;
    // Compares text only, so two names that reach one folder through a symbolic link differ.
    return fPath == path;
}
