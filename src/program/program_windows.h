#pragma once

#include "shell/window_host.h"

#include <string>
#include <vector>

namespace vantric {

// Every window of the program by name: the chart, one data sheet per element, and the sample sheet.
WindowRegistry programWindows();

// The names of those windows: the chart, the sheets in order of atomic number, and the sample sheet.
std::vector<std::string> programWindowNames();

} // namespace vantric
