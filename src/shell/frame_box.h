#pragma once

#include "description/window_description.h"

#include <QWidget>

namespace vantric {

// A group frame: an etched rectangle with its caption on the top edge; children sit relative to its corner.
class FrameBox : public QWidget {
    Q_OBJECT

public:
    FrameBox(const GroupFrame &frame, QWidget *parent);

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

} // namespace vantric
