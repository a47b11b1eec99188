// The program's entry point.
#include "app/TallisApp.h"

int main()
{
    TallisApp* app = new TallisApp;
    app->Run();
    delete app;
    return 0;
}
