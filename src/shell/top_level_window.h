#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QAbstractButton;
class QStatusBar;

namespace vantric {

class TopLevelWindow;

// What a window says of itself as a whole, which a screen reader speaks after the window's name as it opens: a
// sheet's whole record, How to Use's explanation. It is not drawn (the window's controls show the same words, piece
// by piece) and takes no input; for a reader it is the window's one label that stands alone, with no caption.
class WindowSummary : public QObject {
    Q_OBJECT

public:
    WindowSummary(QString text, TopLevelWindow *window);

    const QString &text() const { return m_text; }
    TopLevelWindow *window() const;

private:
    QString m_text;
};

// The top-level window of one loaded instance: a close from the title bar goes to the host as an
// unload, and a status bar, if the window has one, stays docked to the bottom edge. Keys that no control takes
// come to the window: the copy key copies its text, and, where it has element buttons, letters and digits find one.
class TopLevelWindow : public QWidget {
    Q_OBJECT

public:
    TopLevelWindow(std::function<void()> onCloseCommand, QWidget *parent = nullptr);

    void dockStatusBar(QStatusBar *bar, int height);
    void setFirstFocus(QWidget *widget) { m_firstFocus = widget; }
    QWidget *firstFocus() const { return m_firstFocus; }
    // Under a modal window: the host runs none of its handlers, and no client may press or focus its controls.
    void setBlocked(bool blocked);
    bool isBlocked() const { return m_blocked; }
    // The element buttons, by atomic number, that letters and digits typed in quick succession move the focus to.
    void findElementsByTyping(std::map<int, QWidget *> buttons) { m_elementButtons = std::move(buttons); }
    // What the copy key puts on the clipboard; while it is empty the key does nothing.
    void setCopyText(QString text) { m_copyText = std::move(text); }
    // What the window says of itself as a whole; a window whose text is empty has no summary.
    void setSummary(const QString &text);
    WindowSummary *summary() const { return m_summary; }
    // Whether the keyboard has moved the focus in this window since it was shown (Tab, an arrow, typing, an access
    // key): from then on the focus shows wherever it goes, also where a click or the window's activation takes it.
    // Qt's own note of it (Qt::WA_KeyboardFocusChange) is dropped whenever the window is shown, and from Qt 6.11 on
    // also when the focus moves by the mouse or comes back with the window's activation, so the window keeps its own.
    bool focusMovedByKeyboard() const { return m_focusMovedByKeyboard || testAttribute(Qt::WA_KeyboardFocusChange); }
    void setFocusMovedByKeyboard(bool moved);
    // A button that an access key has put down: it is pressed as that key comes up, whether before or after Alt, as
    // Space and Enter press theirs, and comes up unpressed if the window is left first.
    void holdUntilKeyRelease(QAbstractButton *button, Qt::Key key);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeStatusBar();
    // Adds a typed letter or digit, stamped by the platform in milliseconds, to the text being typed, and moves the
    // focus to the element it names, if any.
    void findTyped(char typed, quint64 timestamp);

    std::function<void()> m_onCloseCommand;
    QStatusBar *m_statusBar = nullptr;
    int m_statusBarHeight = 0;
    QWidget *m_firstFocus = nullptr;
    bool m_blocked = false;
    std::map<int, QWidget *> m_elementButtons; // children of the window, deleted with it
    std::string m_typed;
    std::optional<quint64> m_lastTyped;
    QString m_copyText;
    WindowSummary *m_summary = nullptr; // a child of the window, deleted with it
    bool m_focusMovedByKeyboard = false;
    QPointer<QAbstractButton> m_heldByKey;
    Qt::Key m_heldKey = Qt::Key_unknown;
};

// Whether the window that holds `widget` lies under a modal window, and so takes no input of any kind.
bool isBlockedByModal(const QWidget &widget);

} // namespace vantric
