#pragma once

#include "description/window_description.h"

namespace vantric {

// A data sheet of a made-up element, with callouts naming each of its fields.
WindowDescription describeExampleSheet();

} // namespace vantric
