// The message and target of an invoker.
#include "platform/app/BInvoker.h"

#include "platform/app/BHandler.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/kernel/OS.h"

// Owns one message and remembers a target, so that a control can send the message when it is used.
// Both SetTarget forms keep fMessenger and fHasTarget in step, and Invoke sends through that
// messenger. The message belongs to the invoker from the moment it is handed over until it is
// replaced or the invoker is destroyed, so callers must not delete it.
BInvoker::BInvoker() : fMessage(nullptr), fHasTarget(false) {}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message), fHasTarget(false)
{
    SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target)
    : fMessage(message), fMessenger(target), fHasTarget(true)
{
}

BInvoker::~BInvoker()
{
    delete fMessage;
}

status_t BInvoker::SetMessage(BMessage* message)
{
    // Setting the message already held must not delete it, or fMessage would be left dangling.
    if (message != fMessage)
        delete fMessage;
    fMessage = message;
    return B_OK;
}

uint32 BInvoker::Command() const
{
    return fMessage != nullptr ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
    if (handler == nullptr && looper == nullptr) {
        fMessenger = BMessenger();
        fHasTarget = false;
        return B_OK;
    }
    status_t status = B_OK;
    fMessenger = BMessenger(handler, looper, &status);
    // A failed lookup has already replaced the old messenger, so the earlier target is not kept.
    fHasTarget = status == B_OK;
    return status;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
    fMessenger = messenger;
    fHasTarget = true;
    return B_OK;
}

status_t BInvoker::Invoke(BMessage* message)
{
    if (message == nullptr)
        message = fMessage;
    if (message == nullptr)
        return B_BAD_VALUE;
    return fMessenger.SendMessage(message);
}

bool BInvoker::StampedCopy(BMessage* message, const void* source, BMessage& copy) const
{
    BMessage* base = message != nullptr ? message : fMessage;
    if (base == nullptr)
        return false;
    // Stamping a copy keeps the stored message from gaining another "when" and "source" entry with
    // each use.
    copy = *base;
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", source);
    return true;
}
