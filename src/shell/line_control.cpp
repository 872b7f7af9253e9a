#include "shell/line_control.h"

#include "shell/qt_geometry.h"

#include <QPainter>

namespace vantric {

LineControl::LineControl(const Line &line, QWidget *parent)
    : QWidget(parent), m_from(toPixels(line.from)), m_to(toPixels(line.to)), m_width(line.widthPixels),
      m_colour(line.colour ? toQColor(*line.colour) : palette().color(QPalette::WindowText)) {
    const int margin = m_width;
    setGeometry(QRect(m_from, m_to).normalized().adjusted(-margin, -margin, margin, margin));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QPen pen(m_colour, m_width, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    const QPoint origin = geometry().topLeft();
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
