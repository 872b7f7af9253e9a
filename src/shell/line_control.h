#pragma once

#include "description/window_description.h"

#include <QWidget>

namespace vantric {

// A straight line drawn over what lies beneath it; it never takes the mouse.
class LineControl : public QWidget {
    Q_OBJECT

public:
    LineControl(const Line &line, QWidget *parent);

    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    int lineWidth() const { return m_width; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from; // in the parent's pixels
    QPoint m_to;
    int m_width;
    QColor m_colour;
};

} // namespace vantric
