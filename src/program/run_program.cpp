/*
 * Creates the application first, then sets up the program, hosts its windows, lets a test prepare
 * the host, and returns the event loop's result.
 */
#include "program/run_program.h"

#include "platform/program_application.h"
#include "program/program_windows.h"
#include "shell/program_setup.h"
#include "shell/window_host.h"

namespace vantric {

int runProgram(const std::function<void(WindowHost &)> &prepareHost) {
    ProgramApplication application;
    setUpProgram();
    WindowHost host(programWindows());
    if (prepareHost)
        prepareHost(host);
    return host.Run();
}

} // namespace vantric
