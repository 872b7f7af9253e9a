#include "shell/picture_box.h"

#include "platform/stored_pictures.h"
#include "shell/qt_geometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantric {
namespace {

// "banner.jpg" at 2 is "banner@2x.jpg".
std::string renditionName(const std::string &name, int ratio) {
    const std::size_t dot = name.rfind('.');
    const std::size_t stem = dot == std::string::npos ? name.size() : dot;
    return name.substr(0, stem) + '@' + std::to_string(ratio) + 'x' + name.substr(stem);
}

} // namespace

PictureBoxWidget::PictureBoxWidget(const PictureBox &box, QWidget *parent)
    : QWidget(parent), m_name(box.picture), m_picture(storedPicture(box.picture)) {
    setGeometry(toPixels(box.rect));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toQColor(box.backColour));
    setPalette(colours);
    setAutoFillBackground(true);
    // It sits in the tab cycle, but nothing happens when it has the focus.
    setFocusPolicy(Qt::TabFocus);
}

const QImage &PictureBoxWidget::pictureFor(qreal ratio) {
    constexpr int kFinestRendition = 3;
    const int wanted = std::clamp(static_cast<int>(std::ceil(ratio)), 1, kFinestRendition);
    if (wanted != m_finerRatio) {
        m_finerPicture = QImage();
        m_finerScale = 1;
        for (int finer = wanted; finer > 1 && m_finerPicture.isNull(); --finer) {
            m_finerPicture = storedPicture(renditionName(m_name, finer));
            m_finerScale = finer;
        }
        m_finerRatio = wanted;
    }
    return m_finerPicture.isNull() ? m_picture : m_finerPicture;
}

void PictureBoxWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QImage &shown = pictureFor(ratio);
    // A rendition is drawn at the picture's logical size: its scale is given by the target, so that its pixels
    // are never copied to carry a device pixel ratio of their own.
    const int scale = &shown == &m_picture ? 1 : m_finerScale;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != ratio);
    painter.drawImage(
        QRectF(0, 0, static_cast<qreal>(shown.width()) / scale, static_cast<qreal>(shown.height()) / scale), shown);
}

} // namespace vantric
