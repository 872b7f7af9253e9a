#include "shell/look_style.h"

#include "shell/qt_geometry.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace vantric {
namespace {

// How far in from a button's outer edge its focus mark is drawn, in logical pixels: the outline, one pixel of the
// face, then the mark.
constexpr int kFocusMarkInset = 2;

} // namespace

LookStyle::LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const {
    if (m_colours.look == Look::Classic || (element != PE_PanelButtonCommand && element != PE_FrameFocusRect)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect box = option->rect.adjusted(0, 0, -1, -1);
    if (element == PE_PanelButtonCommand) {
        // Fusion's shape, drawn flat: a pressed button shows by its face drawn in the focus colour's shade.
        const bool pressed = option->state & (State_Sunken | State_On);
        QColor face = option->palette.color(QPalette::Button);
        if (pressed)
            face = face.lightness() > 128 ? face.darker(115) : face.lighter(140);
        painter->setPen(toQColor(m_colours.buttonEdge));
        painter->setBrush(face);
        painter->drawRect(box);
        // The focus mark, once the keyboard has moved the focus in this window (as Fusion shows it in the classic
        // look): a ring in the button's own focus colour, which shows on its face, with a pixel of the face between
        // it and the outline, so that it lies on the face alone, whatever the button stands on. The widest caption
        // reaches up to the ring and no further.
        if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1, Qt::SolidLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(box.adjusted(kFocusMarkInset, kFocusMarkInset, -kFocusMarkInset, -kFocusMarkInset));
        }
    } else if (option->state & State_KeyboardFocusChange) {
        // A button's own palette carries a focus colour that shows on its face.
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
    }
    painter->restore();
}

} // namespace vantric
