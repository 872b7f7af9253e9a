#pragma once

namespace vantric {

// What the program does once, after its application is made and before it builds a window: the look every
// window is drawn in, the same on every desktop (fonts, style and colours), and the accessible interfaces
// through which screen readers hear its controls.
void setUpProgram();

} // namespace vantric
