#include "platform/exact_title.h"

#include <QWidget>

#include <windows.h>

namespace vantric {

void showExactTitle(QWidget &window) {
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    // Qt writes the application's name where a window's title is empty; the chart window's title is empty on
    // purpose, so its caption is emptied again.
    window.show();
    if (window.windowTitle().isEmpty())
        SetWindowTextW(handle, L"");
}

} // namespace vantric
