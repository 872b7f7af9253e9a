/*
 * A timer fires every millisecond and poll decides whether a step may run. The step itself is
 * queued to the event loop, so a step still runs inside a modal loop that the step before it
 * opened. poll first records and accepts any new message box, then queues run for the window on
 * top. run checks again that this window is still on top, runs the next step, and notes whether
 * the step after it may act in the same window.
 */
#include "modal_driver.h"

#include "chart/chart_window.h"
#include "description/window_names.h"
#include "shell/top_level_window.h"
#include "shell/window_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>

#include <utility>

ModalDriver::ModalDriver(std::function<QWidget *()> base, QObject *parent) : QObject(parent), m_base(std::move(base)) {
    m_poll.setInterval(1);
    connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    m_poll.start();
}

ModalDriver::ModalDriver(const vantric::WindowHost &host, QObject *parent)
    : ModalDriver(
          [&host]() -> QWidget * {
              const vantric::WindowInstance *chart = host.find(vantric::kChartWindowName);
              // Null while the chart is not loaded, so poll waits.
              return chart && chart->isLoaded() ? chart->window() : nullptr;
          },
          parent) {
}

void ModalDriver::then(Step step) {
    m_steps.push_back(std::move(step));
}

ModalDriver::Step ModalDriver::press(const QString &button) {
    return [button](QWidget *top) {
        if (auto *found = top->findChild<QAbstractButton *>(button))
            found->click();
        else
            qWarning("the window on top, %s, has no button %s", qPrintable(top->objectName()), qPrintable(button));
    };
}

ModalDriver::Step ModalDriver::closeByTitleBar() {
    return [](QWidget *top) { top->close(); };
}

QWidget *ModalDriver::top() const {
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_base ? m_base() : nullptr;
}

void ModalDriver::poll() {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        // m_box is a QPointer, so each box is recorded once, and a box deleted and replaced at the
        // same address still counts as new.
        if (box != m_box) {
            m_box = box;
            m_boxes.push_back({box->windowTitle(), box->text()});
            QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
        }
        return;
    }
    if (m_steps.empty() || m_queued)
        return;
    QWidget *window = top();
    // Waits while a step is queued, the window is not yet shown and exposed, or it is the one
    // acted in last and is not yet allowed again.
    if (!window || (window == m_actedIn && !m_sameWindowAgain) || !window->windowHandle() ||
        !window->windowHandle()->isExposed())
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this, [this, target = QPointer<QWidget>(window)] { run(target); }, Qt::QueuedConnection);
}

void ModalDriver::run(const QPointer<QWidget> &window) {
    m_queued = false;
    // Another window came on top meanwhile: the next poll looks again.
    if (!window || window != top())
        return;
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_actedIn = window;
    m_sameWindowAgain = false;
    // If the step opens a modal loop, the next step runs inside it and raises m_stepsRun. Only
    // when no step ran meanwhile, and the same window is still on top (a button that opened
    // nothing), may the next step act in that window again.
    const long before = ++m_stepsRun;
    step(window);
    if (m_stepsRun == before && window && window == top())
        m_sameWindowAgain = true;
}
