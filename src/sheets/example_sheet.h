#pragma once

#include "shell/window_description.h"

namespace vantric {

inline constexpr char kExampleWindowName[] = "Example";

// A data sheet of a made-up element, with callouts naming each of its fields.
WindowDescription describeExampleSheet();

} // namespace vantric
