// A test setting that makes one step of the following saves fail, to prove nothing is lost.
#pragma once

#include <cerrno>
#include <cstddef>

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

    // For a test that kills its saving process: the process ends with SIGKILL at the nth point
    // of its saves (from 1; 0 is never). A save passes a point before each thing it asks of the
    // system (making and locking the new file, every write, the flush, carrying over the old
    // file's mode and attributes, the sync, the close, the rename, the folder's sync) and one
    // when it is done. A write that is the chosen point is cut short: `killAfter` modulo its
    // size of its bytes go down first, as a kill inside the write leaves them. Unlike the
    // failing step, the kill point is not copied by a save: it holds from Set on.
    int32 kill = 0;
    size_t killAfter = 0;

    static void Set(const SaveFault& fault);
    static void Clear();
    static SaveFault Current();

    // The points a save passes, for SafeSave and SaveFile. Point kills the process when it is
    // the chosen one; WritePoint does the same for a write of the given size, or returns how
    // many of its bytes are to go down before Kill (0 for a write that is not the one).
    static void Point();
    static size_t WritePoint(size_t size);
    [[noreturn]] static void Kill();
    // How many points the saves passed since the last Set, so that a test can choose among them.
    static int32 PointsPassed();
};
