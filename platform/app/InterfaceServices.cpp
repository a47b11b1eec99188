// The application kit's one reference to the display and interface kits above it.
#include "platform/app/InterfaceServices.h"

#include <atomic>

namespace {

std::atomic<InterfaceServices*> gServices{nullptr};

} // namespace

void install_interface_services(InterfaceServices* services)
{
    gServices.store(services);
}

InterfaceServices* interface_services()
{
    return gServices.load();
}
