#include "shell/picture_box.h"

#include "shell/qt_geometry.h"

#include <QPainter>

namespace vantric {

PictureBoxWidget::PictureBoxWidget(const PictureBox &box, QWidget *parent)
    : QWidget(parent), m_picture(QString::fromStdString(box.picture)) {
    setGeometry(toPixels(box.rect));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toQColor(box.backColour));
    setPalette(colours);
    setAutoFillBackground(true);
    // It sits in the tab cycle, but nothing happens when it has the focus.
    setFocusPolicy(Qt::TabFocus);
}

void PictureBoxWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace vantric
