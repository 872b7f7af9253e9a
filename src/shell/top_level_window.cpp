#include "shell/top_level_window.h"

#include "catalogue/element_search.h"
#include "platform/clipboard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace vantric {
namespace {

// The character a key adds to the text that finds an element: an ASCII letter or digit typed without Alt, Ctrl or
// Meta. Punctuation, space, letters of other scripts, a dead key (which types nothing yet) and every other key add
// none.
std::optional<char> searchCharacter(const QKeyEvent &event) {
    if (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    const QString text = event.text();
    if (text.size() != 1)
        return std::nullopt;
    const char16_t c = text.front().unicode();
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return static_cast<char>(c);
    return std::nullopt;
}

// Tells a reader that the summary, which has no widget of its own, shows or hides with its window.
void tellShown(WindowSummary *summary, bool shown) {
    if (!summary || !QAccessible::isActive())
        return;
    QAccessibleEvent event(summary, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

} // namespace

WindowSummary::WindowSummary(QString text, TopLevelWindow *window) : QObject(window), m_text(std::move(text)) {
    setObjectName(QStringLiteral("Summary"));
}

TopLevelWindow *WindowSummary::window() const {
    return static_cast<TopLevelWindow *>(parent());
}

TopLevelWindow::TopLevelWindow(std::function<void()> onCloseCommand, QWidget *parent)
    : QWidget(parent), m_onCloseCommand(std::move(onCloseCommand)) {
}

void TopLevelWindow::setFocusMovedByKeyboard(bool moved) {
    m_focusMovedByKeyboard = moved;
    setAttribute(Qt::WA_KeyboardFocusChange, moved);
}

void TopLevelWindow::dockStatusBar(QStatusBar *bar, int height) {
    m_statusBar = bar;
    m_statusBarHeight = height;
    placeStatusBar();
}

void TopLevelWindow::setBlocked(bool blocked) {
    m_blocked = blocked;
    // What is typed once the modal window has gone starts a new text, however soon.
    if (blocked) {
        m_typed.clear();
        m_lastTyped.reset();
    }
}

void TopLevelWindow::setSummary(const QString &text) {
    delete m_summary;
    m_summary = text.isEmpty() ? nullptr : new WindowSummary(text, this);
}

void TopLevelWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    tellShown(m_summary, true);
}

void TopLevelWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    tellShown(m_summary, false);
}

void TopLevelWindow::closeEvent(QCloseEvent *event) {
    // The window never closes itself: the host decides, and unloads it.
    event->ignore();
    if (m_onCloseCommand)
        m_onCloseCommand();
}

void TopLevelWindow::keyPressEvent(QKeyEvent *event) {
    // Under a modal window nothing is found or copied, whatever key is sent to the window.
    if (!m_blocked) {
        if (!m_copyText.isEmpty() && event->matches(QKeySequence::Copy)) {
            event->accept();
            putOnClipboard(m_copyText);
            return;
        }
        if (const std::optional<char> typed = searchCharacter(*event); typed && !m_elementButtons.empty()) {
            event->accept();
            findTyped(*typed, event->timestamp());
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TopLevelWindow::holdUntilKeyRelease(QAbstractButton *button, Qt::Key key) {
    m_heldByKey = button;
    m_heldKey = key;
    button->setDown(true);
}

void TopLevelWindow::keyReleaseEvent(QKeyEvent *event) {
    // Only the access key's own release presses its button: Alt, let go first, presses nothing. What the button
    // opens takes the focus, and a key that comes up after the focus has moved comes up in the other window.
    if (m_heldByKey && !event->isAutoRepeat() && event->key() == m_heldKey) {
        event->accept();
        const QPointer<QAbstractButton> button = std::exchange(m_heldByKey, nullptr);
        if (button->isDown()) {
            button->setDown(false);
            button->click();
        }
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TopLevelWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_heldByKey)
        std::exchange(m_heldByKey, nullptr)->setDown(false);
    QWidget::changeEvent(event);
}

void TopLevelWindow::findTyped(char typed, quint64 timestamp) {
    const auto interval = static_cast<quint64>(std::max(0, QApplication::keyboardInputInterval()));
    // A pause longer than the desktop's interval between the keys of one input starts a new text; so does a clock
    // that went back.
    if (!m_lastTyped || timestamp < *m_lastTyped || timestamp - *m_lastTyped > interval)
        m_typed.clear();
    m_lastTyped = timestamp;
    // A text longer than the longest name finds nothing, however long the run of keys goes on.
    if (m_typed.size() <= longestElementName())
        m_typed += typed;
    const std::optional<int> number = findElement(m_typed);
    if (!number)
        return;
    const auto button = m_elementButtons.find(*number);
    // Moved by the keyboard, as by Tab or an arrow key: the focus shows on the button it comes to, and a reader
    // says that button. Qt marks the focus as moved by the keyboard for Tab and the arrows only while it handles
    // those keys, and for a shortcut's move always.
    if (button != m_elementButtons.end())
        button->second->setFocus(Qt::ShortcutFocusReason);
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
