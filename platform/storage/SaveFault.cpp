// The process-wide fault setting, guarded for tests that save from several threads.
#include "platform/storage/SaveFault.h"

#include <mutex>

namespace {

std::mutex sLock;
SaveFault sFault;

} // namespace

void SaveFault::Set(const SaveFault& fault)
{
    std::lock_guard<std::mutex> lock(sLock);
    sFault = fault;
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
