// A thread that plays a sequence of cursor blocks as the application's pointer.
#pragma once

#include <atomic>
#include <vector>

#include "model/CursorBlock.h"
#include "platform/kernel/OS.h"
#include "platform/support/SupportDefs.h"

// The owner fills the frames, starts the animation once with Run, and may pause and continue it;
// while it runs its frames are the pointer of the whole application, and whenever it pauses or
// stops the pointer goes back to B_HAND_CURSOR. An animator is never restarted after Quit.
//
// Everything but the thread's own loop is called from the owner's thread. The thread only reads
// the count, the frames and the step (and moves on the frame it shows next); the frames are
// written before Run and released only after the thread has gone.
class AnimateCursor
{
public:
    // The longest name kept, in bytes, without the terminating zero.
    static constexpr int32 kNameLength = 35;

    AnimateCursor(const char* name, const long& count);
    virtual ~AnimateCursor();

    AnimateCursor(const AnimateCursor&) = delete;
    AnimateCursor& operator=(const AnimateCursor&) = delete;

    // Copies the block into the frame; an index outside the frames is ignored.
    void SetCursor(const long& index, const CursorBlock& block);
    // Starts the thread with the step in seconds (a step that is not positive keeps the current
    // one). An animator with an empty name never starts.
    void Run(float step);
    void Suspend();
    // A positive step replaces the current one from the next frame of a running animation; a
    // paused animation goes on at once with the frame after the one it showed, at the step it
    // has now.
    void Resume(float step);
    // Whether the thread exists and is running or asleep; a paused thread is not running.
    bool IsRunning();
    void Quit();

    static int32 RunLoop(void* animator);
    int32 LoopCursors();

private:
    // Spawns and starts the thread, which begins with the frame in fNext.
    void Start();

    std::atomic<float> fStep;
    // The frame the thread shows next; the thread moves it on, and a thread started again after
    // a pause begins there.
    std::atomic<int32> fNext;
    int32 fCount;
    std::vector<CursorBlock> fFrames;
    thread_id fThread;
    // Set by the first Quit after Run: the thread is gone for good and the hand is back.
    bool fStopped;
    char fName[kNameLength + 1];
};
