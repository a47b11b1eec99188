// Handlers: names, chaining and their looper.
#include "platform/app/BHandler.h"

#include "platform/app/BLooper.h"

namespace {

// Hands out handler tokens from one atomic counter, so handlers made in different threads get
// different ones. Messages travel along the next handlers until an override keeps them.
std::atomic<int32> gNextToken{1};

} // namespace

BHandler::BHandler(const char* name)
    : fName(name != nullptr ? name : ""), fLooper(nullptr), fNextHandler(nullptr),
      fToken(gNextToken++)
{
}

BHandler::~BHandler()
{
    if (BLooper* looper = Looper())
        looper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message)
{
    if (fNextHandler != nullptr)
        fNextHandler->MessageReceived(message);
}

void BHandler::SetName(const char* name)
{
    fName = name != nullptr ? name : "";
}

bool BHandler::LockLooper()
{
    BLooper* looper = Looper();
    // False also means that there is no looper, so UnlockLooper belongs only after a true answer.
    return looper != nullptr && looper->Lock();
}

void BHandler::UnlockLooper()
{
    if (BLooper* looper = Looper())
        looper->Unlock();
}
