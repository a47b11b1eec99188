// Makes SDL the display server's backend for the desktop as the program starts. The build keeps
// this file in every program that links the SDL backend's library (platform/CMakeLists.txt
// names its anchor to the linker), since no code calls into it.
#include "platform/display/DisplayServer.h"
#include "platform/display/sdl/SdlBackend.h"

namespace {

const bool kInstalled = (DisplayServer::SetNativeBackend(make_sdl_backend), true);

} // namespace

// What the linker must find (--require-defined), so that this file, and with it the
// installation above, is part of every program that links the library.
extern "C" const bool platform_sdl_backend_anchor = kInstalled;
