/*
 * Builds the application object first, then runs the window host and returns its result.
 */
#include "shell/program_application.h"
#include "shell/program_windows.h"
#include "shell/window_host.h"

int main() {
    vantric::ProgramApplication application;
    vantric::WindowHost host(vantric::programWindows());
    return host.Run();
}
