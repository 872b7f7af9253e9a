#pragma once

namespace vantric {

// Lets screen readers read the program's own controls: the windows, labels, group frames and pictures
// by their roles and names, their children in reading order, and never the lines drawn between them.
void installAccessibleControls();

} // namespace vantric
