// What the application object asks of the display and interface kits, which lie above the
// application kit and which it does not link: the interface kit installs its answers.
#pragma once

#include "platform/support/SupportDefs.h"

class InterfaceServices
{
public:
    // Starts the display server unless one runs (in its own thread, so the program goes on
    // meanwhile); true when this call started it, and so the caller is the one to shut it down.
    virtual bool StartDisplay() = 0;
    virtual void ShutdownDisplay() = 0;
    // Queues the 68-byte cursor block for the display, which may still be opening.
    virtual void SetCursor(const uint8* cursor) = 0;
    // The size at which the display shows the pointer from now on (each of its pixels a block of
    // scale x scale), and the interface scale the display draws at.
    virtual void SetCursorScale(int32 scale) = 0;
    virtual int32 InterfaceScale() = 0;
    // Reads the fonts' configuration and finds the interface's faces.
    virtual void PrepareFonts() = 0;

protected:
    ~InterfaceServices() = default;
};

// Installed by the interface kit as the program starts (InterfaceServicesInstall.cpp, which
// every program that links the kit keeps). Null in a program without the interface kit: its
// application has no display, as one that handed its launch over.
void install_interface_services(InterfaceServices* services);
InterfaceServices* interface_services();
