#pragma once

#include <QImage>
#include <QRect>

// What the focus mark changed in a picture of a control: the same area without the mark and with it.
struct FocusMarkPixels {
    int changed = 0;                   // pixels that differ
    QRect where;                       // the smallest rectangle holding them
    double lowestAgainstWas = 21.0;    // the lowest contrast of a changed pixel with the pixel it replaced
    double lowestAgainstAround = 21.0; // the lowest contrast of a changed pixel with an unchanged neighbour
    int replacedOtherThanFace = 0;     // changed pixels that were not `face` before: a caption or an edge covered
};

// `face` is the colour the control's face is drawn in; the neighbours are the four beside each pixel.
FocusMarkPixels focusMarkPixels(const QImage &without, const QImage &with, QRgb face);
