#include "shell/picture_box.h"

#include "shell/qt_geometry.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantric {

PictureBoxWidget::PictureBoxWidget(const PictureBox &box, QWidget *parent)
    : QWidget(parent), m_path(QString::fromStdString(box.picture)), m_picture(m_path) {
    setGeometry(toPixels(box.rect));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toQColor(box.backColour));
    setPalette(colours);
    setAutoFillBackground(true);
    // It sits in the tab cycle, but nothing happens when it has the focus.
    setFocusPolicy(Qt::TabFocus);
}

const QPixmap &PictureBoxWidget::pictureFor(qreal ratio) {
    constexpr int kFinestRendition = 3;
    const int wanted = std::clamp(static_cast<int>(std::ceil(ratio)), 1, kFinestRendition);
    if (wanted != m_finerRatio) {
        const QFileInfo file(m_path);
        m_finerPicture = QPixmap();
        for (int finer = wanted; finer > 1 && m_finerPicture.isNull(); --finer) {
            m_finerPicture.load(
                file.path() + QStringLiteral("/%1@%2x.%3").arg(file.completeBaseName()).arg(finer).arg(file.suffix()));
            m_finerPicture.setDevicePixelRatio(finer);
        }
        m_finerRatio = wanted;
    }
    return m_finerPicture.isNull() ? m_picture : m_finerPicture;
}

void PictureBoxWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QPixmap &shown = pictureFor(ratio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shown.devicePixelRatio() != ratio);
    painter.drawPixmap(0, 0, shown);
}

} // namespace vantric
