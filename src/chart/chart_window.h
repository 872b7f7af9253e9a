#pragma once

#include "description/window_description.h"

#include <string_view>

namespace vantric {

// The main window: one button per element placed by ChartLayout, the two commands, and the decoration.
WindowDescription describeChartWindow();

// The name of the chart button of the element with this atomic number ("ElemTin", "Ferm").
std::string_view elementButtonName(int number);

} // namespace vantric
