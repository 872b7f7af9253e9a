#pragma once

#include "description/window_description.h"

#include <QImage>
#include <QWidget>

#include <string>

namespace vantric {

// A box that shows its picture at the picture's own size from its top-left corner, clipped by the box.
// On a screen of more than one pixel per logical pixel it shows the picture's finer rendition
// (NAME@2x.EXT, NAME@3x.EXT) where the program carries one, at the same logical size.
class PictureBoxWidget : public QWidget {
    Q_OBJECT

public:
    PictureBoxWidget(const PictureBox &box, QWidget *parent);

    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &pictureFor(qreal ratio);

    std::string m_name;
    QImage m_picture;
    QImage m_finerPicture; // looked up at the first paint that needs it
    int m_finerRatio = 1;
    int m_finerScale = 1; // pixels of m_finerPicture to a logical pixel
};

} // namespace vantric
