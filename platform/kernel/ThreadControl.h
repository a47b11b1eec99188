// The control block of one thread, through which suspend, resume and kill meet the thread's
// checkpoints, and the process-wide table of live threads.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kernel/OS.h"

class ThreadControl
{
public:
    ThreadControl(thread_id id, const char* name, int32 priority, bool spawned);

    // Creates a registered, suspended thread that will run entry(data) once resumed.
    static thread_id Spawn(thread_func entry, const char* name, int32 priority, void* data);
    // The calling thread's block; a thread not made by Spawn gets one on first use.
    static std::shared_ptr<ThreadControl> Current();
    // The live thread with that id or name, or null.
    static std::shared_ptr<ThreadControl> Find(thread_id id);
    static std::shared_ptr<ThreadControl> Find(const char* name);
    // Collects the exit value of a spawned thread that has already ended, once.
    static status_t TakeExitValue(thread_id id, status_t* exitValue);

    thread_id Id() const { return fId; }
    bool IsCurrent() const;

    // Calls made on another thread's block (or on one's own, where documented in OS.h).
    status_t Resume();
    status_t Suspend();
    status_t Kill();
    status_t Wait(status_t* exitValue);
    status_t GetInfo(thread_info* info);
    void Wake();

    // Checkpoints, called by the thread on its own block.
    void Sleep(bigtime_t microseconds);
    status_t WaitForWake(bigtime_t timeout);
    [[noreturn]] void Exit(status_t exitValue);
    // Marks the thread ended and keeps its exit value; called once, as the thread ends.
    void Finish(status_t exitValue);

private:
    static void Trampoline(std::shared_ptr<ThreadControl> self, thread_func entry, void* data);
    void EnterCheckpoint(thread_state state);
    void Park(std::unique_lock<std::mutex>& lock);

    const thread_id fId;
    const std::string fName;
    const int32 fPriority;
    // False for threads adopted on first use (main, a test's thread): those cannot be killed.
    const bool fSpawned;

    std::mutex fLock;
    // One condition for everything: the thread waits on it at its checkpoints, and callers of
    // suspend, kill and wait wait on it for the thread to park or end. Every change notifies all.
    std::condition_variable fCondition;
    bool fSuspended;
    bool fKilled;
    bool fStarted;
    bool fEnded;
    bool fWakePending;
    // True while the thread is inside a checkpoint: it re-checks fSuspended and fKilled under
    // fLock before it leaves, so once this is seen true with fSuspended set the thread is parked.
    bool fInCheckpoint;
    thread_state fCheckpointState;
    status_t fExitValue;
};
