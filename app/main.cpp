// The program's entry point.
#include "app/CommandLine.h"
#include "app/TallisApp.h"
#include "document/TallisIdentity.h"

int main(int argc, char** argv)
{
    // Options are answered before anything else starts: no display, no thread, no folder made.
    const CommandLine line(argc, argv);
    if (line.WhatToDo() != CommandLine::kRunProgram)
        return line.Answer();
    set_app_identity(tallis_identity());
    BApplication::SetArguments(line.Documents());
    TallisApp* app = new TallisApp;
    app->Run();
    delete app;
    return 0;
}
