// Something that sends a message to a target when it is used: the part of controls and menu
// items that holds their message and target.
#pragma once

#include "platform/app/BMessenger.h"

class BHandler;
class BLooper;
class BMessage;

class BInvoker
{
public:
    BInvoker();
    // Takes the message.
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    BInvoker(BMessage* message, BMessenger target);
    virtual ~BInvoker();

    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    // Takes the message (null for none), deleting the one before.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage; }
    // The message's what, or 0 without a message.
    uint32 Command() const;

    // The target is a handler in its looper (or the looper itself when the handler is null).
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    virtual status_t SetTarget(BMessenger messenger);
    BMessenger Messenger() const { return fMessenger; }
    bool HasTarget() const { return fHasTarget; }

    // Sends a copy of the message (or of the invoker's own) to the target. B_BAD_VALUE
    // without a message, B_BAD_HANDLER when the target has gone.
    virtual status_t Invoke(BMessage* message = nullptr);

protected:
    // Copies the message to send (message, or the invoker's own) into copy with "when" and
    // "source" added, as every control and item sends it; false when there is none.
    bool StampedCopy(BMessage* message, const void* source, BMessage& copy) const;

private:
    BMessage* fMessage;
    BMessenger fMessenger;
    bool fHasTarget;
};
