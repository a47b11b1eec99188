// The pointer animation: a low-priority thread that sets each frame in turn and sleeps a step.
#include "animation/AnimateCursor.h"

#include <cstring>
#include <limits>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"

namespace {

// Without a running application there is no pointer to change.
void ShowCursor(const void* block)
{
    if (be_app != nullptr)
        be_app->SetCursor(block);
}

} // namespace

AnimateCursor::AnimateCursor(const char* name, const long& count)
    : fStep(0.1f), fNext(0), fCount(0), fThread(-1), fStopped(false)
{
    // A window's title may be longer than the name field: keep what fits, cut back to the start
    // of a character so that the name stays valid UTF-8.
    size_t length = name != nullptr ? strnlen(name, kNameLength + 1) : 0;
    if (length > size_t(kNameLength)) {
        length = kNameLength;
        while (length > 0 && (uint8(name[length]) & 0xc0) == 0x80)
            length--;
    }
    if (length > 0)
        memcpy(fName, name, length);
    fName[length] = '\0';

    if (count > 0) {
        fCount = count > std::numeric_limits<int32>::max() ? std::numeric_limits<int32>::max()
                                                           : int32(count);
        // A frame that is never set is shown as zero bytes throughout.
        fFrames.assign(size_t(fCount), CursorBlock(std::array<uint8, CursorBlock::kSize>{}));
    }
}

AnimateCursor::~AnimateCursor()
{
    Quit();
    // The thread has ended by now, so nothing reads the frames any more.
    if (fCount != 0) {
        fCount = 0;
        fFrames.clear();
        fFrames.shrink_to_fit();
    }
}

void AnimateCursor::SetCursor(const long& index, const CursorBlock& block)
{
    if (index < 0 || index >= long(fFrames.size()))
        return;
    fFrames[size_t(index)] = block;
}

void AnimateCursor::Run(float step)
{
    if (fName[0] == '\0' || fThread >= 0)
        return;
    if (step > 0)
        fStep = step;
    Start();
}

void AnimateCursor::Start()
{
    fThread = spawn_thread(RunLoop, fName, B_LOW_PRIORITY, this);
    if (fThread >= 0)
        resume_thread(fThread);
}

void AnimateCursor::Suspend()
{
    if (!IsRunning())
        return;
    // Our threads stop only at a checkpoint (the snooze between frames), never inside
    // SetCursor, so the pointer call below cannot wait for anything the stopped thread holds.
    if (suspend_thread(fThread) == B_OK)
        ShowCursor(B_HAND_CURSOR);
}

void AnimateCursor::Resume(float step)
{
    if (step > 0)
        fStep = step;
    thread_info info;
    if (fThread < 0 || fStopped || get_thread_info(fThread, &info) != B_OK ||
        info.state != B_THREAD_SUSPENDED)
        return;
    // A paused thread is parked inside its sleep after the frame it showed, and resumed it
    // would first sleep out the rest of that step, however long and at whatever pace it was.
    // It is ended instead (kill_thread returns once it has gone, having set nothing), and a new
    // thread goes on at once with the next frame and the step as it is now.
    kill_thread(fThread);
    Start();
}

bool AnimateCursor::IsRunning()
{
    thread_info info;
    if (fThread < 0 || get_thread_info(fThread, &info) != B_OK)
        return false;
    return info.state == B_THREAD_RUNNING || info.state == B_THREAD_ASLEEP;
}

void AnimateCursor::Quit()
{
    if (fThread < 0 || fStopped)
        return;
    fStopped = true;
    // kill_thread returns once the thread has unwound from its checkpoint, suspended or not,
    // so no frame is set after the hand below and the frames may be released afterwards.
    thread_info info;
    if (get_thread_info(fThread, &info) == B_OK)
        kill_thread(fThread);
    ShowCursor(B_HAND_CURSOR);
}

int32 AnimateCursor::RunLoop(void* animator)
{
    return static_cast<AnimateCursor*>(animator)->LoopCursors();
}

int32 AnimateCursor::LoopCursors()
{
    for (;;) {
        if (fCount == 0)
            return 0;
        // After the last frame the sequence starts again from the first.
        int32 frame = fNext.load();
        if (frame < 0 || frame >= fCount)
            frame = 0;
        if (frame < int32(fFrames.size()))
            ShowCursor(fFrames[size_t(frame)].Data());
        fNext = frame + 1;
        // The step is read for every frame, so a new one applies from the next frame.
        snooze(bigtime_t(fStep.load() * 1000000));
    }
}
