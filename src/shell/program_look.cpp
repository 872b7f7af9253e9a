/*
 * Keeps the look now shown in one file-level value and spreads a new look through the program. The
 * style gets it first. Then the application palette changes, and every control with colours of its
 * own recomputes them. Those controls read shownLook() in takeLook(), so the stored value must
 * change before they are visited.
 */
#include "shell/program_look.h"

#include "shell/caption_label.h"
#include "shell/classic_push_button.h"
#include "shell/line_control.h"
#include "shell/look_style.h"
#include "shell/qt_geometry.h"

#include <QApplication>
#include <QPalette>

namespace vantric {
namespace {

// Classic from the start, so shownLook() answers before any showLook().
LookColours g_shown = ownColours(Look::Classic);

} // namespace

const LookColours &shownLook() {
    return g_shown;
}

QPalette paletteOf(const LookColours &colours) {
    // QPalette's order is window text, button, light, dark, mid, text, bright text, base, window,
    // so text fills two roles and light two.
    QPalette palette(toQColor(colours.text), toQColor(colours.buttonFace), toQColor(colours.light),
                     toQColor(colours.dark), toQColor(colours.mid), toQColor(colours.text), toQColor(colours.light),
                     toQColor(colours.base), toQColor(colours.face));
    palette.setColor(QPalette::Shadow, toQColor(colours.shadow));
    palette.setColor(QPalette::Highlight, toQColor(colours.focus));
    palette.setColor(QPalette::HighlightedText, toQColor(colours.focusText));
    palette.setColor(QPalette::ButtonText, toQColor(colours.buttonText));
    return palette;
}

void showLook(const LookColours &colours) {
    // Set before any takeLook() below, which reads it.
    g_shown = colours;
    // Any other style leaves outlines as it draws them and takes only the palette.
    if (auto *style = qobject_cast<LookStyle *>(QApplication::style()))
        style->setColours(colours);
    // Every widget follows the application's palette; those with colours of their own take them again.
    QApplication::setPalette(paletteOf(colours));
    for (QWidget *widget : QApplication::allWidgets()) {
        // Each widget is one of these classes at most, so exactly one takeLook() or none runs for
        // it.
        if (auto *label = qobject_cast<CaptionLabel *>(widget))
            label->takeLook();
        else if (auto *button = qobject_cast<ClassicPushButton *>(widget))
            button->takeLook();
        else if (auto *line = qobject_cast<LineControl *>(widget))
            line->takeLook();
    }
}

} // namespace vantric
