/*
 * Converts the descriptions' twips to Qt pixels and their Rgb to QColor.
 */
#pragma once

#include "description/window_description.h"

#include <QColor>
#include <QPoint>
#include <QRect>

namespace vantric {

// Integer division truncates toward zero, dropping part-pixels.
inline int toPixels(int twips) {
    return twips / kTwipsPerPixel;
}

// Width and height convert on their own, not from the right edge.
inline QRect toPixels(const TwipRect &rect) {
    return {toPixels(rect.left), toPixels(rect.top), toPixels(rect.width), toPixels(rect.height)};
}

inline QPoint toPixels(const TwipPoint &point) {
    return {toPixels(point.x), toPixels(point.y)};
}

inline QColor toQColor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace vantric
