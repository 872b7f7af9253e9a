#pragma once

#include "catalogue/element.h"

#include <string>

namespace vantric {

// How the program's windows are named, the names by which a button opens a window and the host finds it.

// The chart, the window the program starts with.
inline constexpr char kChartWindowName[] = "Vantric";

// How to Use: the data sheet of a made-up element, with callouts.
inline constexpr char kExampleWindowName[] = "Example";

// An element's data sheet, named by the element's name without its footnote mark: "Tin", "Unnilquadrium".
std::string sheetWindowName(const Element &element);

} // namespace vantric
