#include "shell/classic_push_button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>

#include <vector>

namespace vantric {
namespace {

// One palette for all buttons in the same colours. Each widget's palette is a copy with a key of its own, and the
// style keys its cache of drawn bevels on that key: without this, no button would reuse another's bevel.
const QPalette &sharedPalette(const QPalette &colours) {
    static std::vector<QPalette> shared;
    for (const QPalette &known : shared)
        if (known == colours)
            return known;
    return shared.emplace_back(colours);
}

} // namespace

void ClassicPushButton::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with the keypad modifier; it presses the button like the main Enter.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ClassicPushButton::initStyleOption(QStyleOptionButton *option) const {
    QPushButton::initStyleOption(option);
    option->palette = sharedPalette(option->palette);
}

} // namespace vantric
