// A regular file opened for reading and writing bytes.
#pragma once

#include "platform/storage/BNode.h"

// Only regular files open: a folder gives B_IS_A_DIRECTORY and any other kind of node (a FIFO,
// a device, a socket) B_BAD_VALUE, without blocking and without reading from it.
class BFile : public BNode
{
public:
    BFile();
    BFile(const char* path, uint32 openMode);
    BFile(const entry_ref* ref, uint32 openMode);
    BFile(const BEntry* entry, uint32 openMode);
    ~BFile() override;

    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const entry_ref* ref, uint32 openMode);
    status_t SetTo(const BEntry* entry, uint32 openMode);
    void Unset() override;

    bool IsReadable() const;
    bool IsWritable() const;

    // Reads return the bytes read, 0 at the end of the file, or a negative status. Writes
    // return the bytes written (fewer only when the file system stopped part way) or a
    // negative status.
    virtual ssize_t Read(void* buffer, size_t size);
    virtual ssize_t Write(const void* buffer, size_t size);
    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
    // SEEK_SET, SEEK_CUR or SEEK_END; returns the new position or a negative status.
    virtual off_t Seek(off_t position, uint32 seekMode);
    off_t Position() const;

    status_t GetSize(off_t* size) const;
    status_t SetSize(off_t size);

protected:
    // Opens the name in the folder descriptor (AT_FDCWD for a path).
    status_t OpenAt(int folder, const char* name, uint32 openMode);
    // Writes until everything is written or the system refuses; a write that stops partway
    // reports the bytes it got through, and failure (when given) says why it stopped. A
    // negative position writes at the file's own position.
    ssize_t WriteAll(off_t position, const void* buffer, size_t size, status_t* failure = nullptr);

private:
    uint32 fMode;
};
