// The application object and the services of the interface kit above it: installed as the
// program starts, and without them an application that opens no display.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/InterfaceServices.h"
#include "platform/display/DisplayServer.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

// Takes the services away for one test and gives them back however it ends.
class WithoutServices
{
public:
    WithoutServices() : fInstalled(interface_services()) { install_interface_services(nullptr); }
    ~WithoutServices() { install_interface_services(fInstalled); }

private:
    InterfaceServices* const fInstalled;
};

TEST(InterfaceServices, TheInterfaceKitInstallsThemAsTheProgramStarts)
{
    EXPECT_NE(interface_services(), nullptr);
}

// A program without the interface kit: its application runs its loop, takes a pointer and
// quits, and no display server is ever started.
TEST(InterfaceServices, WithoutThemTheApplicationOpensNoDisplay)
{
    ASSERT_EQ(DisplayServer::Running(), nullptr) << "an earlier test left its display running";
    WithoutServices without;
    std::atomic<bool> made{false};
    std::thread loop([&made] {
        BApplication::SetArguments({});
        BApplication* app = new BApplication("application/x-vnd.test-no-interface");
        app->SetCursor(B_I_BEAM_CURSOR);
        made = true;
        app->Run();
        delete app;
    });
    ASSERT_TRUE(WaitFor([&] { return made.load(); }));
    ASSERT_TRUE(WaitFor([] { return be_app != nullptr && be_app->Thread() >= 0; }));
    EXPECT_EQ(DisplayServer::Running(), nullptr);
    be_app->PostMessage(B_QUIT_REQUESTED);
    loop.join();
    EXPECT_EQ(DisplayServer::Running(), nullptr);
}

} // namespace
