#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

#include <string_view>

namespace vantric {

struct WindowSnapshot {
    QImage image;    // the client area in device pixels; null when the window could not be shown
    QString failure; // why the image is null
};

// How the focus came to the control that has it when the window is grabbed.
enum class FocusMoved {
    ByProgram,  // put there as the window opened: no mark shows
    ByKeyboard, // Tab and Shift+Tab pressed on the chart first: the focus mark shows, on a sheet opened over it too
};

// Shows the named window as the program does, a sheet over the chart that owns it, and grabs it; fails unless
// the screen has `scale` device pixels per logical pixel. `inspect`, if given, sees the window as grabbed.
WindowSnapshot snapshotWindow(std::string_view name, double scale = 1.0,
                              const std::function<void(const QWidget &)> &inspect = {},
                              FocusMoved focus = FocusMoved::ByProgram);

} // namespace vantric
