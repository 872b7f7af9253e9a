#pragma once

#include <functional>

namespace vantric {

class WindowHost;

// The whole program: its application, its windows, and the event loop until the chart is unloaded; returns the
// process's exit status. A test may prepare the host, once the application exists, before the chart is shown.
int runProgram(const std::function<void(WindowHost &)> &prepareHost = {});

} // namespace vantric
