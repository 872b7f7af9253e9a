#pragma once

namespace vantric {

// What the program does once, after its application is made and before it builds a window: the look every
// window is drawn in (its own fonts and style on every desktop, in the colours the desktop asks for, followed as
// they change), and the accessible interfaces through which screen readers hear its controls.
void setUpProgram();

} // namespace vantric
