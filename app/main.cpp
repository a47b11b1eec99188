// The program's entry point.
#include "app/TallisApp.h"
#include "platform/display/ComposeCache.h"

int main()
{
    // While the program is still one thread: it sets an environment variable.
    keep_compose_table();
    TallisApp* app = new TallisApp;
    app->Run();
    delete app;
    return 0;
}
