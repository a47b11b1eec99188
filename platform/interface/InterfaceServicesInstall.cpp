// The interface kit's answers to what the application object asks of the display and the
// fonts, installed as the program starts. The build keeps this file in every program that
// links the interface kit (platform/CMakeLists.txt names its anchor to the linker), since no
// code calls into it and the linker would otherwise leave it out of the program.
#include "platform/app/InterfaceServices.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/FontEngine.h"

namespace {

class DisplayAndFonts final : public InterfaceServices
{
public:
    bool StartDisplay() override
    {
        const bool starts = DisplayServer::Running() == nullptr;
        DisplayServer::Start();
        return starts;
    }

    void ShutdownDisplay() override { DisplayServer::Shutdown(); }

    void SetCursor(const uint8* cursor) override { DisplayServer::Starting().SetCursor(cursor); }

    void SetCursorScale(int32 scale) override { DisplayServer::Starting().SetCursorScale(scale); }

    int32 InterfaceScale() override { return DisplayServer::Get().Scale(); }

    void PrepareFonts() override { FontEngine::Default().Prepare(); }
};

DisplayAndFonts gDisplayAndFonts;

const bool kInstalled = (install_interface_services(&gDisplayAndFonts), true);

} // namespace

// What the linker must find (--require-defined), so that this file, and with it the installation
// above, is part of every program that links the kit.
extern "C" const bool platform_interface_services_anchor = kInstalled;
