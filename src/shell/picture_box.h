#pragma once

#include "shell/window_description.h"

#include <QPixmap>
#include <QWidget>

namespace vantric {

// A box that shows its picture at the picture's own size from its top-left corner, clipped by the box.
class PictureBoxWidget : public QWidget {
    Q_OBJECT

public:
    PictureBoxWidget(const PictureBox &box, QWidget *parent);

    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace vantric
