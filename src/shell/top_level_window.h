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
    // Under a modal window: the host runs none of its handlers, and no client may press or focus its controls.
    void setBlocked(bool blocked) { m_blocked = blocked; }
    bool isBlocked() const { return m_blocked; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStatusBar();

    std::function<void()> m_onCloseCommand;
    QStatusBar *m_statusBar = nullptr;
    int m_statusBarHeight = 0;
    QWidget *m_firstFocus = nullptr;
    bool m_blocked = false;
};

// Whether the window that holds `widget` lies under a modal window, and so takes no input of any kind.
bool isBlockedByModal(const QWidget &widget);

} // namespace vantric
