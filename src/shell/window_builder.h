#pragma once

#include "description/window_description.h"

#include <functional>
#include <memory>

namespace vantric {

class TopLevelWindow;

struct WindowCallbacks {
    std::function<void()> closeCommand;
    std::function<void(const ClickBinding &)> click;
};

// Turns a description into a top-level window and its controls, stacked as listed (first on top),
// with the tab order of the tab indices; the only place where controls become widgets.
std::unique_ptr<TopLevelWindow> buildWindow(const WindowDescription &description, const WindowCallbacks &callbacks);

} // namespace vantric
