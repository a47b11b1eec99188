// Every byte of a save passes PushDown, which counts, checks and remembers.
#include "platform/storage/SaveFile.h"

#include <cerrno>
#include <stdio_ext.h>
#include <unistd.h>

#include "platform/storage/SaveFault.h"

SaveFile::SaveFile()
    : fStream(nullptr), fWriteStatus(B_OK), fWrites(0), fFailingWrite(0), fFailingError(0)
{
}

SaveFile::~SaveFile()
{
    Discard();
}

status_t SaveFile::Open(int folder, const char* name, uint32 openMode, int32 failingWrite,
                        int error)
{
    Discard();
    fWriteStatus = B_OK;
    fWrites = 0;
    fFailingWrite = failingWrite;
    fFailingError = error;
    return OpenAt(folder, name, openMode);
}

FILE* SaveFile::Stream()
{
    if (fStream == nullptr && fStatus == B_OK) {
        cookie_io_functions_t functions = {nullptr, &SaveFile::StreamWrite, nullptr, nullptr};
        fStream = fopencookie(this, "w", functions);
        if (fStream != nullptr) {
            fStreamBuffer.reset(new char[kStreamBufferSize]);
            setvbuf(fStream, fStreamBuffer.get(), _IOFBF, kStreamBufferSize);
        }
    }
    return fStream;
}

ssize_t SaveFile::StreamWrite(void* cookie, const char* buffer, size_t size)
{
    // A stream treats a short count as an error; a negative one is not allowed.
    ssize_t written = static_cast<SaveFile*>(cookie)->PushDown(buffer, size, -1);
    return written < 0 ? 0 : written;
}

void SaveFile::PushStream()
{
    if (fStream != nullptr)
        fflush(fStream);
}

ssize_t SaveFile::Write(const void* buffer, size_t size)
{
    PushStream();
    return PushDown(buffer, size, -1);
}

ssize_t SaveFile::WriteAt(off_t position, const void* buffer, size_t size)
{
    PushStream();
    return PushDown(buffer, size, position);
}

off_t SaveFile::Seek(off_t position, uint32 seekMode)
{
    PushStream();
    return BFile::Seek(position, seekMode);
}

ssize_t SaveFile::PushDown(const void* buffer, size_t size, off_t position)
{
    if (fStatus != B_OK)
        return fStatus;
    if (fWriteStatus != B_OK)
        return fWriteStatus;
    if (++fWrites == fFailingWrite)
        return fWriteStatus = status_from_errno(fFailingError);

    // A test that kills the save may end it inside this write, once part of it went down.
    const size_t part = SaveFault::WritePoint(size);
    if (part > 0) {
        WriteAll(position, buffer, part);
        SaveFault::Kill();
    }
    return WriteAll(position, buffer, size, &fWriteStatus);
}

status_t SaveFile::CloseStream()
{
    if (fStream == nullptr)
        return B_OK;
    status_t status = B_OK;
    errno = 0;
    // glibc's fclose reports success after a failed flush, so the flush and the error flag
    // are checked on their own.
    if (fflush(fStream) != 0 || ferror(fStream))
        status = status_from_errno(errno != 0 ? errno : EIO);
    if (fclose(fStream) != 0 && status == B_OK)
        status = status_from_errno(errno != 0 ? errno : EIO);
    fStream = nullptr;
    fStreamBuffer.reset();
    return status;
}

status_t SaveFile::Close()
{
    if (fStream != nullptr)
        CloseStream();
    if (fStatus != B_OK)
        return fStatus;
    int fd = fFd;
    fFd = -1;
    BFile::Unset();
    // The descriptor is gone even when close reports an error, so it is never retried.
    if (close(fd) != 0 && errno != EINTR)
        return status_from_errno(errno);
    return B_OK;
}

void SaveFile::Discard()
{
    if (fStream != nullptr) {
        __fpurge(fStream);
        fclose(fStream);
        fStream = nullptr;
        fStreamBuffer.reset();
    }
    BFile::Unset();
}
