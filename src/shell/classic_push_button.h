#pragma once

#include "description/window_description.h"

#include <QPainter>
#include <QPushButton>

#include <array>
#include <optional>

namespace vantric {

class TopLevelWindow;

// A caption as it shows: "&" marks the access key and is not drawn, "&&" stands for one "&".
struct ShownCaption {
    QString text;
    qsizetype accessKey = -1; // where in `text` the underlined key stands; -1 for none
};
ShownCaption shownCaption(const QString &caption);

// A push button that Enter presses as well as Space, wherever it stands, and that the arrow keys may leave for
// the controls its window names instead of moving along the tab order.
class ClassicPushButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    void setArrowTargets(const ArrowTargets &targets);
    // A face of its own, kept in every look; the look's button face where none.
    void setFixedFace(std::optional<Rgb> face);
    // Takes the colours of the look the program shows now.
    void takeLook();

protected:
    // An access key presses the button where the focus is, and from then on the window shows its focus, as after
    // Tab: a sheet it opens shows the mark on "Back to Table", and the chart on its focused button.
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void initStyleOption(QStyleOptionButton *option) const override;
    // The caption is placed on whole logical pixels, so that it lies where it lies at 1x at every scale.
    void paintEvent(QPaintEvent *event) override;

private:
    void underlineShortcutKey(QPainter &painter, const QString &caption, QPoint textTopLeft) const;
    // True when the key is an arrow that this button sends somewhere of its own (or nowhere).
    bool followArrow(const QKeyEvent *event);
    // The program's window that holds the button; none for a button outside one.
    TopLevelWindow *topLevel() const;

    std::optional<std::array<QString, 4>> m_arrowTargets; // left, right, up, down
    std::optional<Rgb> m_fixedFace;
};

} // namespace vantric
