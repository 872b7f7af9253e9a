#pragma once

class QWidget;

namespace vantric {

// Shows a top-level window so that the window manager sees its title exactly as set: Qt puts the
// application's name in place of an empty title, and the chart window's title is empty on purpose.
void showExactTitle(QWidget &window);

} // namespace vantric
