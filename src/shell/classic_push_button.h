#pragma once

#include <QPushButton>

namespace vantric {

// A push button that Enter presses as well as Space, wherever it stands.
class ClassicPushButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace vantric
