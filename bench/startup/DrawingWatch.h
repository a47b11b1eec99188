// Watches, through the X DAMAGE extension, what a newly started program draws into its windows,
// to tell when its first drawing is done.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/kernel/OS.h"

class DrawingWatch
{
public:
    DrawingWatch();
    ~DrawingWatch();

    DrawingWatch(const DrawingWatch&) = delete;
    DrawingWatch& operator=(const DrawingWatch&) = delete;

    // Connects to the display and notes the clients already there (the window manager): their
    // windows, the frames it puts around the program's among them, are never watched. A failure
    // says why in error.
    bool Open(const std::string& displayName, std::string* error);

    // Drops what the display reported so far (the windows of a program watched before): called
    // just before the next program starts.
    void Forget();

    // Watches the top-level windows that clients new to the display make from now on, each with
    // its own damage: the last damage before quiet microseconds without any ends the first
    // drawing. Returns the microseconds from start (system_time) to it, or a negative value when
    // nothing was drawn by the deadline. The times of every damage seen (from start) go to
    // timeline, for looking into.
    bigtime_t TimeToDrawn(bigtime_t start, bigtime_t quiet, bigtime_t deadline,
                          std::vector<bigtime_t>* timeline = nullptr);

    // Closes the connection; the server goes away only after it.
    void Close();

private:
    unsigned long ClientOf(unsigned long xid) const;

    struct Connection;
    Connection* fConnection;
    unsigned long fClientMask;
    std::set<unsigned long> fKnownClients;
};
