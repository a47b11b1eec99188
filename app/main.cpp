// The program's entry point.
#include "app/CommandLine.h"
#include "app/TallisApp.h"
#include "platform/display/ComposeCache.h"
#include "platform/display/InputMethodDeferral.h"

int main(int argc, char** argv)
{
    // Options are answered before anything else starts: no display, no thread, no folder made.
    const CommandLine line(argc, argv);
    if (line.WhatToDo() != CommandLine::kRunProgram)
        return line.Answer();
    // While the program is still one thread: they set environment variables.
    keep_compose_table();
    defer_input_method();
    BApplication::SetArguments(line.Documents());
    TallisApp* app = new TallisApp;
    app->Run();
    delete app;
    return 0;
}
