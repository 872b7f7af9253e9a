#pragma once

#include <QWidget>

#include <functional>

class QStatusBar;

namespace vantric {

// The top-level window of one loaded instance: a close from the title bar goes to the host as an
// unload, and a status bar, if the window has one, stays docked to the bottom edge.
class TopLevelWindow : public QWidget {
    Q_OBJECT

public:
    TopLevelWindow(std::function<void()> onCloseCommand, QWidget *parent = nullptr);

    void dockStatusBar(QStatusBar *bar, int height);
    void setFirstFocus(QWidget *widget) { m_firstFocus = widget; }
    QWidget *firstFocus() const { return m_firstFocus; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStatusBar();

    std::function<void()> m_onCloseCommand;
    QStatusBar *m_statusBar = nullptr;
    int m_statusBarHeight = 0;
    QWidget *m_firstFocus = nullptr;
};

} // namespace vantric
