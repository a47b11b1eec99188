// Messengers reach their looper through the registry of live loopers, never through a pointer.
#include "platform/app/BMessenger.h"

#include <strings.h>
#include <unistd.h>

#include "platform/app/BApplication.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/app/LooperRegistry.h"

namespace {

// Tokens start at 1, so 0 names no handler.
const int32 kNoTarget = 0;

} // namespace

BMessenger::BMessenger() : fLooperToken(kNoTarget), fHandlerToken(kNoTarget) {}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : BMessenger()
{
    status_t status = B_OK;
    if (handler != nullptr) {
        BLooper* owner = handler->Looper();
        if (owner == nullptr)
            status = B_BAD_HANDLER;
        else if (looper != nullptr && looper != owner)
            status = B_MISMATCHED_VALUES;
        else
            looper = owner;
    } else if (looper != nullptr) {
        // A looper is itself a handler, so aiming at it stores its own token twice, as looper and
        // as target.
        handler = looper;
    } else {
        status = B_BAD_HANDLER;
    }
    // On failure both tokens keep the kNoTarget set by the delegated constructor, so the messenger
    // is invalid even when the caller passes no result pointer.
    if (status == B_OK) {
        fLooperToken = looper->fToken;
        fHandlerToken = handler->fToken;
    }
    if (result != nullptr)
        *result = status;
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result) : BMessenger()
{
    status_t status = B_BAD_VALUE;
    // The null tests come first because strcasecmp needs two real strings. Case is ignored, and a
    // negative team matches whatever the process id is.
    if (signature != nullptr && be_app != nullptr &&
        strcasecmp(signature, be_app->Signature()) == 0 && (team < 0 || team == getpid())) {
        *this = BMessenger(be_app);
        status = B_OK;
    }
    if (result != nullptr)
        *result = status;
}

bool BMessenger::IsValid() const
{
    // The answer can be out of date as soon as it returns, so a sender still has to check the
    // status of SendMessage.
    return fLooperToken != kNoTarget && LooperRegistry::IsLive(fLooperToken);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler*, bigtime_t) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    if (fLooperToken == kNoTarget)
        return B_BAD_HANDLER;
    // Post takes ownership of the copy, even when it fails. The caller keeps its own message,
    // which may therefore live on the stack, as in the overload below.
    return LooperRegistry::Post(fLooperToken, new BMessage(*message), fHandlerToken);
}

status_t BMessenger::SendMessage(uint32 what, BHandler* replyTo) const
{
    BMessage message(what);
    return SendMessage(&message, replyTo);
}

bool BMessenger::operator==(const BMessenger& other) const
{
    return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken;
}
