// Writes a file so that a failure at any step leaves the old file exactly as it was.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

#include "platform/storage/SaveFault.h"
#include "platform/storage/SaveFile.h"

// Begin creates a new hidden file beside the target; the caller writes through File() or
// Stream() (or both, in any order); Commit checks every step (flush, every write, sync, close),
// gives the new file the old one's permission bits and extended attributes, renames it over the
// target and syncs the folder. A symbolic link as target stays: the file it points to is
// replaced. A target that may not be written is refused: one whose mode has no write bit for
// anyone (root included), or one the saver has no write permission for. A folder that takes no
// new file is refused too: the target is never rewritten in place, since a save that dies
// during such a write leaves neither the old content nor the new. Abort, or destroying the
// object before Commit, removes the new file. A new file that a killed save left beside the
// target is removed by the next save of that target; the new file of a save still under way,
// in this process or another, is locked and kept. The new file is a new node: other hard links
// of the target keep the old content (OtherLinks tells the caller, who tells the user).
class SafeSave
{
public:
    SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;
    ~SafeSave();

    status_t Begin(const char* path);
    BFile& File() { return fFile; }
    // Null until Begin succeeded.
    FILE* Stream();

    // On failure, the status and ErrorText tell which step failed and why, and nothing of
    // the new file is left. A failure to sync the folder comes after the rename: the new
    // content is then in place.
    status_t Commit();
    void Abort();

    // "writing failed: No space left on device"; "" when nothing failed.
    const char* ErrorText() const { return fError.c_str(); }
    // The first failed write into the new file, B_OK while every write went through.
    status_t WriteStatus() const { return fFile.WriteStatus(); }
    // Whether Begin was refused because the folder takes no new file.
    bool FolderRefused() const { return fFolderRefused; }
    // How many other names (hard links) the target had when Begin looked at it; they keep the
    // old content once the new file takes its name.
    nlink_t OtherLinks() const { return fLinks > 1 ? fLinks - 1 : 0; }
    // Whether the new content took the target's place, which a failure to sync the folder
    // afterwards does not undo.
    bool Replaced() const { return fReplaced; }

private:
    status_t Fail(const char* step, status_t status);
    status_t CreateTemporary();
    status_t LockTemporary();
    void CarryOver();

    SaveFile fFile;
    SaveFault fFault;
    int fFolder;
    // A second descriptor of the new file, holding the lock that tells other saves it is in use.
    int fLock;
    std::string fLeaf;
    std::string fTemporary;
    std::string fError;
    nlink_t fLinks;
    bool fActive;
    bool fReplaced;
    bool fFolderRefused;
};
