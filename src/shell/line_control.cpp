#include "shell/line_control.h"

#include "shell/program_look.h"
#include "shell/qt_geometry.h"

#include <QPainter>

namespace vantric {

LineControl::LineControl(const Line &line, LineBacking backing, QWidget *parent)
    : QWidget(parent), m_from(toPixels(line.from)), m_to(toPixels(line.to)), m_width(line.widthPixels), m_line(line),
      m_backing(std::move(backing)) {
    takeLook();
    // Room for the line, and for an edge along each side where a look gives it one.
    const int margin = m_width;
    setGeometry(QRect(m_from, m_to).normalized().adjusted(-margin, -margin, margin, margin));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::takeLook() {
    const LookColours &colours = shownLook();
    const LineInk ink = lineInk(m_line, coloursBehind(m_backing, colours), colours);
    m_colour = toQColor(ink.colour);
    m_edge = ink.edge ? std::optional<QColor>(toQColor(*ink.edge)) : std::nullopt;
    update();
}

void LineControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPoint origin = geometry().topLeft();
    if (m_edge) {
        // A pixel's edge along each side, square at the ends.
        painter.setPen(QPen(*m_edge, m_width + 2, Qt::SolidLine, Qt::SquareCap));
        const QPointF middle(m_width / 2.0, m_width / 2.0);
        const QPointF along(m_from.x() == m_to.x() ? middle.x() : 0.0, m_from.y() == m_to.y() ? middle.y() : 0.0);
        painter.drawLine(QPointF(m_from - origin) + along, QPointF(m_to - origin) + along);
    }
    QPen pen(m_colour, m_width, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    if (m_width == 1) {
        // Through the middles of its pixels' rows or columns, so that on a denser screen it covers the same logical
        // pixels; the ends stay where they are.
        painter.translate(m_from.x() == m_to.x() ? 0.5 : 0.0, m_from.y() == m_to.y() ? 0.5 : 0.0);
        painter.drawLine(m_from - origin, m_to - origin);
        return;
    }
    // A wide pen covers the pixels from the stored end points towards the right and down.
    const QPointF shift(m_from.y() == m_to.y() ? 0.0 : m_width / 2.0, m_from.x() == m_to.x() ? 0.0 : m_width / 2.0);
    painter.drawLine(QPointF(m_from - origin) + shift, QPointF(m_to - origin) + shift);
}

} // namespace vantric
