#pragma once

#include <QPushButton>

namespace vantric {

// A push button that Enter presses as well as Space, wherever it stands.
class ClassicPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void initStyleOption(QStyleOptionButton *option) const override;
};

} // namespace vantric
