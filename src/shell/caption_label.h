#pragma once

#include "description/window_description.h"

#include <QWidget>

#include <optional>

namespace vantric {

// An opaque box whose caption starts at its top edge, broken into lines by layoutCaption.
class CaptionLabel : public QWidget {
    Q_OBJECT

public:
    CaptionLabel(const Label &label, QWidget *parent);

    struct ShownLine {
        QString text;
        int x = 0;        // left end, kept spaces included
        int baseline = 0; // from the box's top edge
    };

    QString caption() const { return m_caption; }
    Alignment alignment() const { return m_alignment; }
    QString labelledBy() const { return m_labelledBy; }
    // The caption's lines as they are drawn; lines below the box are left out.
    QList<ShownLine> shownLines() const;
    // Takes the colours of the look the program shows now.
    void takeLook();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    Alignment m_alignment;
    QString m_labelledBy;
    std::optional<Rgb> m_fill;
    std::optional<Rgb> m_textColour;
};

} // namespace vantric
