#include "shell/top_level_window.h"

#include <QCloseEvent>
#include <QStatusBar>

namespace vantric {

TopLevelWindow::TopLevelWindow(std::function<void()> onCloseCommand, QWidget *parent)
    : QWidget(parent), m_onCloseCommand(std::move(onCloseCommand)) {
}

void TopLevelWindow::dockStatusBar(QStatusBar *bar, int height) {
    m_statusBar = bar;
    m_statusBarHeight = height;
    placeStatusBar();
}

void TopLevelWindow::closeEvent(QCloseEvent *event) {
    // The window never closes itself: the host decides, and unloads it.
    event->ignore();
    if (m_onCloseCommand)
        m_onCloseCommand();
}

void TopLevelWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeStatusBar();
}

void TopLevelWindow::placeStatusBar() {
    if (m_statusBar)
        m_statusBar->setGeometry(0, height() - m_statusBarHeight, width(), m_statusBarHeight);
}

bool isBlockedByModal(const QWidget &widget) {
    const auto *window = qobject_cast<const TopLevelWindow *>(widget.window());
    return window && window->isBlocked();
}

} // namespace vantric
