#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantric {

void putOnClipboard(const QString &text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // The X11 platform prints a warning of its own when it cannot own the clipboard; the program prints nothing.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    clipboard->setText(text, QClipboard::Clipboard);
    qInstallMessageHandler(previous);
}

} // namespace vantric
