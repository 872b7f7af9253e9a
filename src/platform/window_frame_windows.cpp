#include "platform/window_frame.h"

#include <QWidget>
#include <QWindow>

namespace vantric {

// Windows draws the frame itself, from the window's style: Qt knows its margins as soon as the native window exists.
std::optional<QMargins> frameBeforeShowing(QWidget &window, const QWidget *) {
    window.winId();
    const QWindow *native = window.windowHandle();
    if (!native)
        return std::nullopt;
    const QMargins frame = native->frameMargins();
    if (frame.isNull())
        return std::nullopt;
    return frame;
}

} // namespace vantric
