#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace vantric {
class WindowHost;
}

// Acts on the program's windows as a person would, one step after another, each in the window on top: the modal
// window if one is up, else the base window (the chart, while it is loaded). A step waits until a window other
// than the one the step before acted in is on top and exposed; when the step before returned and no window came
// on top meanwhile, the next one acts in the same window. Steps run from the event loop, not from the driver's
// timer, so that the driver goes on inside the modal loop a step may start. A message box that comes up is read
// and accepted, as a person would, without taking a step.
class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget *top)>;

    struct Box {
        QString title;
        QString text;
    };

    explicit ModalDriver(std::function<QWidget *()> base = {}, QObject *parent = nullptr);
    // The base window is the host's chart.
    explicit ModalDriver(const vantric::WindowHost &host, QObject *parent = nullptr);

    // Adds a step after those still to run; a step may add the ones that follow it.
    void then(Step step);
    // Clicks the named button of the window on top; a warning says when it has none.
    static Step press(const QString &button);
    // The title bar's close of the window on top.
    static Step closeByTitleBar();

    // Every step has run.
    bool isDone() const { return m_steps.empty() && !m_queued; }
    // The message boxes accepted so far, in order.
    const std::vector<Box> &boxes() const { return m_boxes; }

private:
    QWidget *top() const;
    void poll();
    void run(const QPointer<QWidget> &window);

    std::function<QWidget *()> m_base;
    std::deque<Step> m_steps;
    std::vector<Box> m_boxes;
    QPointer<QWidget> m_box;
    QPointer<QWidget> m_actedIn;
    bool m_sameWindowAgain = false;
    bool m_queued = false;
    long m_stepsRun = 0;
    QTimer m_poll;
};
