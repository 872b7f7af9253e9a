#pragma once

#include "description/window_description.h"
#include "looks/control_colours.h"

#include <QWidget>

namespace vantric {

// A straight line drawn over what lies beneath it; it never takes the mouse.
class LineControl : public QWidget {
    Q_OBJECT

public:
    // `backing`: what shows behind it, which the colour it is drawn in must stand out on.
    LineControl(const Line &line, LineBacking backing, QWidget *parent);

    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    int lineWidth() const { return m_width; }

    QColor colour() const { return m_colour; }
    std::optional<QColor> edge() const { return m_edge; }
    // Takes the colours of the look the program shows now.
    void takeLook();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from; // in the parent's pixels
    QPoint m_to;
    int m_width;
    Line m_line;
    LineBacking m_backing;
    QColor m_colour;
    std::optional<QColor> m_edge;
};

} // namespace vantric
