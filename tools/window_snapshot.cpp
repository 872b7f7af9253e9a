#include "window_snapshot.h"

#include "program/program_windows.h"
#include "shell/window_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

namespace vantric {
namespace {

WindowSnapshot failed(const QString &why) {
    return {QImage(), why};
}

WindowSnapshot failed(const Failure &failure) {
    return failed(QStringLiteral("Error %1: %2").arg(failure.number).arg(QString::fromStdString(failure.description)));
}

} // namespace

WindowSnapshot snapshotWindow(std::string_view name, double scale, const std::function<void(const QWidget &)> &inspect,
                              FocusMoved focus) {
    const WindowRegistry registry = programWindows();
    if (!registry.describe(name))
        return failed(QStringLiteral("the program has no window named \"%1\"").arg(QLatin1String(name)));
    WindowHost host(registry);
    WindowInstance &chart = host.WindowFor(registry.startupWindow);
    if (const Status shown = host.Show(chart, Modality::Modeless, nullptr); !shown)
        return failed(shown.failure());
    if (focus == FocusMoved::ByKeyboard) {
        if (!QTest::qWaitForWindowActive(chart.window()))
            return failed(QStringLiteral("the chart did not become active"));
        // Through the application, as the keys come from the keyboard: the focus goes on and back.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QWidget *focused = QApplication::focusWidget();
            if (!focused)
                return failed(QStringLiteral("nothing on the chart has the focus"));
            QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(focused, &press);
        }
    }
    WindowInstance &target = host.WindowFor(name);
    // Modeless here, so that the grab can run; the program's modality changes nothing that is drawn.
    if (&target != &chart)
        if (const Status shown = host.Show(target, Modality::Modeless, &chart); !shown)
            return failed(shown.failure());

    TopLevelWindow *window = target.window();
    // Active, so that the focus sits where the program puts it. A sheet over a chart that was already active counts
    // as active with the chart before the focus has come to it.
    if (!QTest::qWaitForWindowActive(window) ||
        !QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        return failed(QStringLiteral("the window did not become active"));
    QCoreApplication::sendPostedEvents();
    const QPixmap grabbed = window->grab();
    if (!qFuzzyCompare(grabbed.devicePixelRatio(), scale))
        return failed(QStringLiteral("the screen scales by %1; the images are made at %2")
                          .arg(grabbed.devicePixelRatio())
                          .arg(scale));
    if (inspect)
        inspect(*window);
    return {grabbed.toImage().convertToFormat(QImage::Format_RGB32), QString()};
}

} // namespace vantric
