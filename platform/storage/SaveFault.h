// A test setting that makes one step of the following saves fail, to prove nothing is lost.
#pragma once

#include <cerrno>

#include "platform/support/SupportDefs.h"

// Normal code never sets it. A save takes a copy when it begins, so a test sets it, saves, and
// clears it again.
struct SaveFault
{
    enum Step
    {
        kNone,
        kWrite,
        kFlush,
        kSync,
        kClose,
        kRename,
        // After the rename: the new content is in place, only its name is not yet durable.
        kSyncFolder
    };

    Step step = kNone;
    // For kWrite: which write of the save fails, counting from 1. A write is one Write or
    // WriteAt of the file, or one block that the stream hands down.
    int32 write = 1;
    // The errno the step fails with.
    int error = EIO;

    static void Set(const SaveFault& fault);
    static void Clear();
    static SaveFault Current();
};
