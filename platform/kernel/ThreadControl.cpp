// Thread control blocks: the cooperative suspend, resume and kill of layer threads.
#include "platform/kernel/ThreadControl.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <map>
#include <thread>
#include <unordered_map>

#include "platform/kernel/LayerThread.h"

namespace {

// Thrown at a checkpoint of a killed thread (and by exit_thread), caught only by the thread's
// entry trampoline. It deliberately derives from nothing, so that handlers for std::exception
// let it pass.
struct ThreadUnwind
{
    status_t fExitValue;
};

// The live threads by id, and the exit values of ended spawned threads not yet collected. The
// table is never destroyed: detached threads may still end while the process exits.
struct ThreadTable
{
    std::mutex fLock;
    std::map<thread_id, std::shared_ptr<ThreadControl>> fLive;
    std::unordered_map<thread_id, status_t> fExitValues;
    thread_id fNextId = 1;
};

ThreadTable& table()
{
    static ThreadTable* instance = new ThreadTable;
    return *instance;
}

thread_id register_thread(const char* name, int32 priority, bool spawned,
                          std::shared_ptr<ThreadControl>* control)
{
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.fLock);
    thread_id id = threads.fNextId++;
    *control = std::make_shared<ThreadControl>(id, name, priority, spawned);
    threads.fLive[id] = *control;
    return id;
}

// The names the platform keeps are at most B_OS_NAME_LENGTH - 1 bytes, cut at a character
// boundary of the UTF-8 text.
std::string thread_name(const char* name)
{
    if (name == nullptr)
        return std::string();
    size_t length = strnlen(name, B_OS_NAME_LENGTH);
    if (length >= B_OS_NAME_LENGTH) {
        length = B_OS_NAME_LENGTH - 1;
        while (length > 0 && (uint8(name[length]) & 0xc0) == 0x80)
            length--;
    }
    return std::string(name, length);
}

// Holds the calling thread's block; for a thread that was adopted rather than spawned, the
// block ends with the thread.
struct CurrentThread
{
    std::shared_ptr<ThreadControl> fControl;
    bool fAdopted = false;
    ~CurrentThread();
};

thread_local CurrentThread tCurrent;

// Sleeps are cut into slices so that a B_INFINITE_TIMEOUT never overflows the clock's arithmetic.
constexpr bigtime_t kLongestSlice = 24LL * 3600 * 1000000;

} // namespace

// A spawned thread starts parked at the checkpoint of its entry trampoline; once resumed it
// counts as running even before the system has scheduled it.
ThreadControl::ThreadControl(thread_id id, const char* name, int32 priority, bool spawned)
    : fId(id), fName(thread_name(name)), fPriority(priority), fSpawned(spawned),
      fSuspended(spawned), fKilled(false), fStarted(!spawned), fEnded(false), fWakePending(false),
      fInCheckpoint(spawned), fCheckpointState(B_THREAD_RUNNING), fExitValue(B_OK)
{
}

thread_id ThreadControl::Spawn(thread_func entry, const char* name, int32 priority, void* data)
{
    if (entry == nullptr)
        return B_BAD_VALUE;
    std::shared_ptr<ThreadControl> control;
    thread_id id = register_thread(name, priority, true, &control);
    try {
        std::thread(Trampoline, control, entry, data).detach();
    } catch (const std::exception&) {
        std::lock_guard<std::mutex> guard(table().fLock);
        table().fLive.erase(id);
        return B_NO_MEMORY;
    }
    return id;
}

CurrentThread::~CurrentThread()
{
    if (fAdopted && fControl)
        fControl->Finish(B_OK);
}

std::shared_ptr<ThreadControl> ThreadControl::Current()
{
    if (!tCurrent.fControl) {
        char name[16] = "";
        pthread_getname_np(pthread_self(), name, sizeof(name));
        register_thread(name, B_NORMAL_PRIORITY, false, &tCurrent.fControl);
        tCurrent.fAdopted = true;
    }
    return tCurrent.fControl;
}

std::shared_ptr<ThreadControl> ThreadControl::Find(thread_id id)
{
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.fLock);
    auto found = threads.fLive.find(id);
    return found == threads.fLive.end() ? nullptr : found->second;
}

std::shared_ptr<ThreadControl> ThreadControl::Find(const char* name)
{
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.fLock);
    for (const auto& entry : threads.fLive) {
        if (entry.second->fName == name)
            return entry.second;
    }
    return nullptr;
}

status_t ThreadControl::TakeExitValue(thread_id id, status_t* exitValue)
{
    ThreadTable& threads = table();
    std::lock_guard<std::mutex> guard(threads.fLock);
    auto found = threads.fExitValues.find(id);
    if (found == threads.fExitValues.end())
        return B_BAD_THREAD_ID;
    if (exitValue != nullptr)
        *exitValue = found->second;
    threads.fExitValues.erase(found);
    return B_OK;
}

bool ThreadControl::IsCurrent() const
{
    return tCurrent.fControl.get() == this;
}

void ThreadControl::Trampoline(std::shared_ptr<ThreadControl> self, thread_func entry, void* data)
{
    tCurrent.fControl = self;
    // Linux keeps 15 bytes of a thread's name; it shows in debuggers and top.
    pthread_setname_np(pthread_self(), self->fName.substr(0, 15).c_str());

    status_t exitValue;
    try {
        {
            std::unique_lock<std::mutex> lock(self->fLock);
            self->Park(lock);
            self->fInCheckpoint = false;
            self->fStarted = true;
        }
        exitValue = entry(data);
    } catch (const ThreadUnwind& unwind) {
        exitValue = unwind.fExitValue;
    }
    self->Finish(exitValue);
}

void ThreadControl::Finish(status_t exitValue)
{
    {
        ThreadTable& threads = table();
        std::lock_guard<std::mutex> guard(threads.fLock);
        threads.fLive.erase(fId);
        if (fSpawned)
            threads.fExitValues[fId] = exitValue;
    }
    std::lock_guard<std::mutex> guard(fLock);
    fEnded = true;
    fInCheckpoint = false;
    fExitValue = exitValue;
    fCondition.notify_all();
}

status_t ThreadControl::Resume()
{
    std::lock_guard<std::mutex> guard(fLock);
    if (fEnded)
        return B_BAD_THREAD_ID;
    if (!fSuspended)
        return B_BAD_THREAD_STATE;
    fSuspended = false;
    fCondition.notify_all();
    return B_OK;
}

status_t ThreadControl::Suspend()
{
    std::unique_lock<std::mutex> lock(fLock);
    if (fEnded || fKilled)
        return B_BAD_THREAD_ID;
    fSuspended = true;
    if (IsCurrent()) {
        lock.unlock();
        EnterCheckpoint(B_THREAD_RUNNING);
        lock.lock();
        Park(lock);
        fInCheckpoint = false;
        return B_OK;
    }
    fCondition.notify_all();
    fCondition.wait(lock, [this] { return fInCheckpoint || fEnded; });
    return B_OK;
}

status_t ThreadControl::Kill()
{
    if (!fSpawned)
        return B_NOT_ALLOWED;
    std::unique_lock<std::mutex> lock(fLock);
    if (fEnded)
        return B_BAD_THREAD_ID;
    fKilled = true;
    if (IsCurrent()) {
        // A destructor that kills its own thread while it unwinds cannot throw again.
        if (std::uncaught_exceptions() > 0)
            return B_OK;
        lock.unlock();
        throw ThreadUnwind{B_INTERRUPTED};
    }
    fCondition.notify_all();
    fCondition.wait(lock, [this] { return fEnded; });
    return B_OK;
}

status_t ThreadControl::Wait(status_t* exitValue)
{
    if (IsCurrent())
        return B_DONT_DO_THAT;
    {
        std::unique_lock<std::mutex> lock(fLock);
        if (!fStarted && fSuspended) {
            fSuspended = false;
            fCondition.notify_all();
        }
        fCondition.wait(lock, [this] { return fEnded; });
        if (exitValue != nullptr)
            *exitValue = fExitValue;
    }
    TakeExitValue(fId, nullptr);
    return B_OK;
}

status_t ThreadControl::GetInfo(thread_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(fLock);
    if (fEnded)
        return B_BAD_THREAD_ID;
    info->thread = fId;
    // The name is never longer than B_OS_NAME_LENGTH - 1 bytes.
    memcpy(info->name, fName.c_str(), fName.size() + 1);
    info->priority = fPriority;
    if (fSuspended && fInCheckpoint)
        info->state = B_THREAD_SUSPENDED;
    else if (fInCheckpoint)
        info->state = fCheckpointState;
    else
        info->state = B_THREAD_RUNNING;
    return B_OK;
}

void ThreadControl::Wake()
{
    std::lock_guard<std::mutex> guard(fLock);
    fWakePending = true;
    fCondition.notify_all();
}

void ThreadControl::EnterCheckpoint(thread_state state)
{
    if (layer_locks_held() != 0)
        layer_fatal("a thread reached a checkpoint while holding a layer lock");
    std::lock_guard<std::mutex> guard(fLock);
    fInCheckpoint = true;
    fCheckpointState = state;
    // A caller of suspend_thread or kill_thread may be waiting for exactly this.
    fCondition.notify_all();
}

void ThreadControl::Park(std::unique_lock<std::mutex>& lock)
{
    fCondition.wait(lock, [this] { return !fSuspended || fKilled; });
    // A thread that is already unwinding (a destructor that snoozes) cannot throw again; its
    // checkpoints return at once instead.
    if (fKilled && std::uncaught_exceptions() == 0) {
        fInCheckpoint = false;
        throw ThreadUnwind{B_INTERRUPTED};
    }
}

void ThreadControl::Sleep(bigtime_t microseconds)
{
    EnterCheckpoint(B_THREAD_ASLEEP);
    std::unique_lock<std::mutex> lock(fLock);
    bigtime_t remaining = microseconds;
    for (;;) {
        Park(lock);
        if (fKilled || remaining <= 0)
            break;
        bigtime_t start = system_time();
        fCondition.wait_for(lock, std::chrono::microseconds(std::min(remaining, kLongestSlice)),
                            [this] { return fSuspended || fKilled; });
        remaining -= system_time() - start;
    }
    fInCheckpoint = false;
}

status_t ThreadControl::WaitForWake(bigtime_t timeout)
{
    EnterCheckpoint(B_THREAD_RECEIVING);
    std::unique_lock<std::mutex> lock(fLock);
    bool infinite = timeout == B_INFINITE_TIMEOUT;
    bigtime_t deadline = infinite ? 0 : system_time() + std::max<bigtime_t>(timeout, 0);
    status_t status = B_OK;
    for (;;) {
        Park(lock);
        if (fKilled)
            break;
        if (fWakePending) {
            fWakePending = false;
            break;
        }
        bigtime_t left = infinite ? kLongestSlice : deadline - system_time();
        if (left <= 0) {
            status = B_TIMED_OUT;
            break;
        }
        fCondition.wait_for(lock, std::chrono::microseconds(std::min(left, kLongestSlice)),
                            [this] { return fWakePending || fSuspended || fKilled; });
    }
    fInCheckpoint = false;
    return status;
}

void ThreadControl::Exit(status_t exitValue)
{
    if (!fSpawned)
        layer_fatal("exit_thread called by a thread that spawn_thread did not make");
    throw ThreadUnwind{exitValue};
}
