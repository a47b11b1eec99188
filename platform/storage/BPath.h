// An absolute path, built from text, an entry reference or an entry.
#pragma once

#include <string>

#include "platform/storage/entry_ref.h"

class BEntry;

class BPath
{
public:
    BPath();
    BPath(const char* path, const char* leaf = nullptr, bool normalize = false);
    BPath(const entry_ref* ref);
    BPath(const BEntry* entry);
    BPath(const BPath& other) = default;
    BPath& operator=(const BPath& other) = default;
    BPath& operator=(const char* path);
    ~BPath() = default;

    // A relative path is taken from the current folder. The path is normalised (its folder
    // resolved by the file system, which then must exist) when asked, or when it holds "." or
    // ".." components; repeated and trailing slashes are always removed.
    status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    // Adds a relative path below this one.
    status_t Append(const char* path, bool normalize = false);
    void Unset();
    status_t InitCheck() const { return fStatus; }

    // Null while the path is not set.
    const char* Path() const;
    // The last component; "" for the root folder, null while the path is not set.
    const char* Leaf() const;
    // B_ENTRY_NOT_FOUND for the root folder.
    status_t GetParent(BPath* parent) const;

    bool operator==(const BPath& other) const;
    bool operator==(const char* path) const;
    bool operator!=(const BPath& other) const { return !(*this == other); }
    bool operator!=(const char* path) const { return !(*this == path); }

private:
    std::string fPath;
    status_t fStatus;
};
