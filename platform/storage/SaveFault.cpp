// The process-wide fault setting, guarded for tests that save from several threads.
#include "platform/storage/SaveFault.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex sLock;
SaveFault sFault;
// The kill point is read at every point of every save, so it is kept apart from the lock.
std::atomic<int32> sKill{0};
std::atomic<size_t> sKillAfter{0};
std::atomic<int32> sPoints{0};

// True when the point just passed is the chosen one.
bool reached()
{
    const int32 passed = sPoints.fetch_add(1, std::memory_order_relaxed) + 1;
    const int32 kill = sKill.load(std::memory_order_relaxed);
    return kill != 0 && passed == kill;
}

} // namespace

void SaveFault::Set(const SaveFault& fault)
{
    std::lock_guard<std::mutex> lock(sLock);
    sFault = fault;
    sKillAfter.store(fault.killAfter, std::memory_order_relaxed);
    sPoints.store(0, std::memory_order_relaxed);
    sKill.store(fault.kill, std::memory_order_relaxed);
}

void SaveFault::Clear()
{
    Set(SaveFault());
}

SaveFault SaveFault::Current()
{
    std::lock_guard<std::mutex> lock(sLock);
    return sFault;
}

void SaveFault::Point()
{
    if (reached())
        Kill();
}

size_t SaveFault::WritePoint(size_t size)
{
    if (!reached())
        return 0;
    const size_t part = size == 0 ? 0 : sKillAfter.load(std::memory_order_relaxed) % size;
    if (part == 0)
        Kill();
    return part;
}

void SaveFault::Kill()
{
    raise(SIGKILL);
    // SIGKILL cannot be caught or blocked; should it return all the same, the process still
    // ends here, without any of its exit handlers.
    _Exit(137);
}

int32 SaveFault::PointsPassed()
{
    return sPoints.load(std::memory_order_relaxed);
}
