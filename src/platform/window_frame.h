#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace vantric {

// The frame the window manager will put around a top-level window that is not shown yet, in logical pixels:
// asked for before the window is mapped, so that it can be placed frame and all where it first appears.
// A manager that does not answer the question has already put its frame round `owner`, a window of the same
// program, and that frame is taken instead. None when nothing says (there is no manager, it has framed
// neither window, or the platform is not X11).
std::optional<QMargins> frameBeforeShowing(QWidget &window, const QWidget *owner);

} // namespace vantric
