#pragma once

#include "shell/window_description.h"

#include <functional>

namespace vantric {

class HostWindow;

struct WindowCallbacks {
    std::function<void()> closeCommand;
    std::function<void(const ClickBinding &)> click;
};

// Turns a description into a top-level window and its controls, stacked as listed (first on top),
// with the tab order of the tab indices; the only place where controls become widgets.
HostWindow *buildWindow(const WindowDescription &description, const WindowCallbacks &callbacks);

} // namespace vantric
