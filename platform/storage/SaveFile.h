// The file a save writes into: a BFile that remembers any failed write, with a C stream on it.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/storage/BFile.h"

// Writers that ignore the results of their writes cannot lose data through this file: the first
// failed or short write is kept (and later writes refused), and the save that owns the file
// fails on it. Writes through the BFile and through the stream go down the same path, in the
// order they were made: a BFile write first pushes down what the stream holds.
class SaveFile : public BFile
{
public:
    SaveFile();
    ~SaveFile() override;

    // Opens the name in the folder; the nth write (from 1) will fail with the error, or none
    // when n is 0.
    status_t Open(int folder, const char* name, uint32 openMode, int32 failingWrite, int error);

    // The stream is made on first use, with a large buffer. It stays owned by this file.
    FILE* Stream();

    ssize_t Write(const void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;

    // Flushes and closes the stream: B_OK or the errno of the failure.
    status_t CloseStream();
    // The first write failure, B_OK when every write went through whole.
    status_t WriteStatus() const { return fWriteStatus; }
    int Descriptor() const { return fFd; }
    // Closes the descriptor and reports what close said.
    status_t Close();
    // Drops what the stream holds and closes everything without checks.
    void Discard();

private:
    static const size_t kStreamBufferSize = 1 << 18;

    static ssize_t StreamWrite(void* cookie, const char* buffer, size_t size);
    ssize_t PushDown(const void* buffer, size_t size, off_t position);
    void PushStream();

    FILE* fStream;
    std::unique_ptr<char[]> fStreamBuffer;
    status_t fWriteStatus;
    int32 fWrites;
    int32 fFailingWrite;
    int fFailingError;
};
