// Marking messages as dropped.
#include "platform/app/MessagePrivate.h"

// Sets or resets the drop flag, point and offset together, the three values the byte form stores
// for a drop.
void MessagePrivate::SetDropped(BMessage* message, BPoint where, BPoint offset)
{
    message->fDropped = true;
    message->fDropPoint = where;
    message->fDropOffset = offset;
}

void MessagePrivate::ClearDropped(BMessage* message)
{
    message->fDropped = false;
    message->fDropPoint = BPoint();
    message->fDropOffset = BPoint();
}
