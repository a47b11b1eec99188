// The table of live loopers.
#include "platform/app/LooperRegistry.h"

#include <mutex>
#include <unordered_map>

#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"

namespace {

// Lock order: this lock, then a looper's queue lock. A looper never takes this lock while it
// holds its queue lock.
struct Table
{
    std::mutex fLock;
    std::unordered_map<int32, BLooper*> fLoopers;
};

Table& table()
{
    // The table is never deleted, so loopers that go away during static destruction can still use
    // it. Initialisation of a local static is thread-safe.
    static Table* instance = new Table;
    return *instance;
}

} // namespace

void LooperRegistry::Add(BLooper* looper)
{
    std::lock_guard<std::mutex> guard(table().fLock);
    table().fLoopers[looper->fToken] = looper;
}

void LooperRegistry::Remove(BLooper* looper)
{
    std::lock_guard<std::mutex> guard(table().fLock);
    table().fLoopers.erase(looper->fToken);
}

bool LooperRegistry::IsLive(int32 looperToken)
{
    std::lock_guard<std::mutex> guard(table().fLock);
    return table().fLoopers.count(looperToken) != 0;
}

status_t LooperRegistry::Post(int32 looperToken, BMessage* message, int32 handlerToken)
{
    // The lock is held through Enqueue, so Remove has to wait and the looper cannot leave the
    // table between lookup and queueing.
    std::lock_guard<std::mutex> guard(table().fLock);
    auto found = table().fLoopers.find(looperToken);
    if (found == table().fLoopers.end()) {
        // Ownership passed to this call, so the message must be freed here when there is no looper
        // to take it.
        delete message;
        return B_BAD_HANDLER;
    }
    return found->second->Enqueue(message, handlerToken);
}

bool LooperRegistry::IsIdle(const BLooper* looper)
{
    std::lock_guard<std::mutex> guard(table().fLock);
    // The pointer is only compared, never followed, because the looper may already have been
    // destroyed; looking it up by its token would read its memory.
    for (const auto& entry : table().fLoopers) {
        if (entry.second == looper)
            return entry.second->IsIdle();
    }
    return true;
}

bool LooperRegistry::AllIdle()
{
    std::lock_guard<std::mutex> guard(table().fLock);
    for (const auto& entry : table().fLoopers) {
        if (!entry.second->IsIdle())
            return false;
    }
    // An empty table counts as idle too.
    return true;
}
