/*
 * Draws a group frame as an etched rectangle: a light outline one pixel right and down, under a
 * dark outline. The top edge sits at half the font height, so it runs through the caption's
 * middle. A window-coloured patch erases the edge behind the caption, which is then drawn over it.
 */
#include "shell/frame_box.h"

#include "platform/platform_fonts.h"
#include "shell/qt_geometry.h"

#include <QPainter>

namespace vantric {
namespace {
constexpr int kCaptionIndent = 8;
constexpr int kCaptionPadding = 2;
} // namespace

FrameBox::FrameBox(const GroupFrame &frame, QWidget *parent)
    : QWidget(parent), m_caption(QString::fromStdString(frame.caption)) {
    setGeometry(toPixels(frame.rect));
    setFont(platformFont(frame.font));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void FrameBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // With a font 13 pixels high, edge is 6 and the frame's top line lies at y 6.
    const int edge = metrics.height() / 2;
    const QRect box(0, edge, width() - 1, height() - edge - 1);
    // The edges run through the pixels' middles, so that on a denser screen they cover the same logical pixels.
    painter.translate(0.5, 0.5);
    painter.setPen(palette().color(QPalette::Light));
    // Shifted and shrunk by one so the light outline still ends inside the widget.
    painter.drawRect(box.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (m_caption.isEmpty())
        return;
    const int captionWidth = metrics.horizontalAdvance(m_caption);
    // Drops the half-pixel shift so the patch and caption sit on whole pixels.
    painter.resetTransform();
    // The patch starts at x 6 and is 4 pixels wider than the caption, clearing the edge on both
    // sides.
    painter.fillRect(kCaptionIndent - kCaptionPadding, 0, captionWidth + 2 * kCaptionPadding, metrics.height(),
                     palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(kCaptionIndent, metrics.ascent(), m_caption);
}

} // namespace vantric
