#include "program/run_program.h"

#include "program/program_windows.h"
#include "shell/program_application.h"
#include "shell/window_host.h"

namespace vantric {

int runProgram(const std::function<void(WindowHost &)> &prepareHost) {
    ProgramApplication application;
    WindowHost host(programWindows());
    if (prepareHost)
        prepareHost(host);
    return host.Run();
}

} // namespace vantric
