#pragma once

#include "looks/look.h"

class QPalette;

namespace vantric {

// The colours every window of the program is drawn in now.
const LookColours &shownLook();

// Draws every window, open or yet to open, in `colours`: the application's palette and style take them, and each
// control with colours of its own takes them again by the rule of looks/control_colours.h.
void showLook(const LookColours &colours);

// The desktop's roles in a look, as Qt's palette names them.
QPalette paletteOf(const LookColours &colours);

} // namespace vantric
