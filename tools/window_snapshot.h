#pragma once

#include <QImage>
#include <QString>

#include <string_view>

namespace vantric {

struct WindowSnapshot {
    QImage image;    // the client area at one pixel per logical pixel; null when the window could not be shown
    QString failure; // why the image is null
};

// Shows the named window as the program does, a sheet over the chart that owns it, and grabs it.
WindowSnapshot snapshotWindow(std::string_view name);

} // namespace vantric
