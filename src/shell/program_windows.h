#pragma once

#include "shell/window_host.h"

namespace vantric {

// Every window of the program by name: the chart, one data sheet per element, and the sample sheet.
WindowRegistry programWindows();

} // namespace vantric
