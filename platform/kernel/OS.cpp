// The kernel's thread and time calls, on top of the threads' control blocks.
#include "platform/kernel/OS.h"

#include <time.h>

#include "platform/kernel/LayerThread.h"
#include "platform/kernel/ThreadControl.h"

// Each call here finds a thread's control block, by id, by name or as the calling thread's own,
// and lets that block do the work. A lookup that finds nothing becomes an error status, except in
// wait_for_thread. The shared pointer from the lookup keeps the block alive during the call.
thread_id spawn_thread(thread_func entry, const char* name, int32 priority, void* data)
{
    return ThreadControl::Spawn(entry, name, priority, data);
}

status_t resume_thread(thread_id thread)
{
    std::shared_ptr<ThreadControl> control = ThreadControl::Find(thread);
    return control ? control->Resume() : B_BAD_THREAD_ID;
}

status_t suspend_thread(thread_id thread)
{
    std::shared_ptr<ThreadControl> control = ThreadControl::Find(thread);
    return control ? control->Suspend() : B_BAD_THREAD_ID;
}

status_t kill_thread(thread_id thread)
{
    std::shared_ptr<ThreadControl> control = ThreadControl::Find(thread);
    return control ? control->Kill() : B_BAD_THREAD_ID;
}

status_t wait_for_thread(thread_id thread, status_t* exitValue)
{
    std::shared_ptr<ThreadControl> control = ThreadControl::Find(thread);
    // With no block to wait on, the exit value is asked for by id alone.
    if (!control)
        return ThreadControl::TakeExitValue(thread, exitValue);
    return control->Wait(exitValue);
}

void exit_thread(status_t exitValue)
{
    ThreadControl::Current()->Exit(exitValue);
}

status_t get_thread_info(thread_id thread, thread_info* info)
{
    std::shared_ptr<ThreadControl> control = ThreadControl::Find(thread);
    return control ? control->GetInfo(info) : B_BAD_THREAD_ID;
}

thread_id find_thread(const char* name)
{
    if (name == nullptr)
        return ThreadControl::Current()->Id();
    std::shared_ptr<ThreadControl> control = ThreadControl::Find(name);
    return control ? control->Id() : B_NAME_NOT_FOUND;
}

status_t snooze(bigtime_t microseconds)
{
    std::shared_ptr<ThreadControl> self = ThreadControl::Current();
    // Loaded once into a local, so an observer removed by another thread after the test cannot
    // turn this call into one through NULL.
    if (snooze_observer observer = current_snooze_observer())
        observer(self->Id(), microseconds);
    self->Sleep(snooze_sleeps() ? microseconds : 0);
    return B_OK;
}

bigtime_t system_time()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened before multiplying, and nanoseconds are cut to whole microseconds: 2 s
    // and 1999 ns give 2000001.
    return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
