#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace vantric {

// The frame the window manager will put around a top-level window that is not shown yet, in logical pixels:
// asked for before the window is mapped, so that it can be placed frame and all where it first appears.
// None when the window manager does not say (there is none, or the platform is not X11).
std::optional<QMargins> frameBeforeShowing(QWidget &window);

} // namespace vantric
