// A named place in a folder, which may or may not hold a file.
#pragma once

#include "platform/storage/BStatable.h"
#include "platform/storage/StorageDefs.h"
#include "platform/storage/entry_paths.h"

class BPath;

class BEntry : public BStatable
{
public:
    BEntry();
    BEntry(const char* path, bool traverse = false);
    BEntry(const entry_ref* ref, bool traverse = false);
    BEntry(const BEntry& other) = default;
    BEntry& operator=(const BEntry& other) = default;
    ~BEntry() override = default;

    // The entry need not exist; its folder must. With traverse, a symbolic link is replaced by
    // the entry it finally points to, which then must exist.
    status_t SetTo(const char* path, bool traverse = false);
    status_t SetTo(const entry_ref* ref, bool traverse = false);
    void Unset();
    status_t InitCheck() const { return fStatus; }

    bool Exists() const;
    // The stat record of the entry itself; a symbolic link is not followed.
    status_t GetStat(struct stat* st) const override;
    status_t GetRef(entry_ref* ref) const;
    status_t GetPath(BPath* path) const;
    // B_ENTRY_NOT_FOUND for the root folder.
    status_t GetParent(BEntry* parent) const;
    // The buffer holds B_FILE_NAME_LENGTH characters.
    status_t GetName(char* buffer) const;

    // The new name is a leaf in the same folder, a path relative to that folder, or an absolute
    // path. Without clobber an existing entry of that name is not replaced (B_FILE_EXISTS).
    status_t Rename(const char* newName, bool clobber = false);
    // Removes the file, link or empty folder. The entry stays set to the name it had.
    status_t Remove();

    bool operator==(const BEntry& other) const;
    bool operator!=(const BEntry& other) const { return !(*this == other); }

protected:
    // The entry's own node: a symbolic link is not followed, as GetStat does not follow it.
    int OpenNodePath(const struct stat& st) const override;

private:
    // Holds the folder's descriptor once the reference is made, or gives the failure.
    status_t HoldFolder(status_t status);

    entry_ref fRef;
    // An entry keeps its folder's descriptor open, so that the folder is found again for as
    // long as the entry lives, wherever it is moved meanwhile.
    DirectoryRegistry::Handle fFolder;
    status_t fStatus;
};
