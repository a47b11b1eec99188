// The program's entry point: the application object and its first window.
#include "app/TrialWindow.h"
#include "platform/app/BApplication.h"

#include "TallisConfig.h"

namespace {

class TrialApp : public BApplication
{
public:
    TrialApp() : BApplication(TALLIS_APP_SIGNATURE) {}

    void ReadyToRun() override { (new TrialWindow)->Show(); }
};

} // namespace

int main()
{
    TrialApp* app = new TrialApp;
    app->Run();
    delete app;
    return 0;
}
