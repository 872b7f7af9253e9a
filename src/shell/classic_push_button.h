#pragma once

#include <QPainter>
#include <QPushButton>

namespace vantric {

// A push button that Enter presses as well as Space, wherever it stands.
class ClassicPushButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void initStyleOption(QStyleOptionButton *option) const override;
    // The caption is placed on whole logical pixels, so that it lies where it lies at 1x at every scale.
    void paintEvent(QPaintEvent *event) override;

private:
    void underlineShortcutKey(QPainter &painter, const QString &caption, QPoint textTopLeft) const;
};

} // namespace vantric
