/*
 * Compares two same-sized pictures of a control, one without the focus mark and one with it. Both
 * are turned into RGB32, so that only colour is compared. Each pixel that differs is counted,
 * added to the bounding rectangle and measured for contrast against the pixel it replaced and
 * against its unchanged neighbours. Pictures of different sizes count every pixel as changed.
 */
#include "focus_mark_pixels.h"

#include "looks/contrast.h"

#include <algorithm>
#include <array>

namespace {

// Alpha is dropped; contrastRatio sees only the three colour channels.
vantric::Rgb rgbOf(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
            static_cast<std::uint8_t>(qBlue(pixel))};
}

} // namespace

FocusMarkPixels focusMarkPixels(const QImage &without, const QImage &with, QRgb face) {
    FocusMarkPixels found;
    if (without.size() != with.size()) {
        found.changed = with.width() * with.height();
        found.where = with.rect();
        // A ratio of 1.0 is the lowest there is, so a size mismatch fails any contrast check.
        found.lowestAgainstWas = found.lowestAgainstAround = 1.0;
        return found;
    }
    const QImage was = without.convertToFormat(QImage::Format_RGB32);
    const QImage now = with.convertToFormat(QImage::Format_RGB32);
    const auto changedAt = [&](int x, int y) { return was.pixel(x, y) != now.pixel(x, y); };
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            if (!changedAt(x, y))
                continue;
            ++found.changed;
            found.where |= QRect(x, y, 1, 1);
            const QRgb mark = now.pixel(x, y);
            // Masked on both sides, so that `face` matches whatever alpha it was given with.
            if ((was.pixel(x, y) & RGB_MASK) != (face & RGB_MASK))
                ++found.replacedOtherThanFace;
            found.lowestAgainstWas =
                std::min(found.lowestAgainstWas, vantric::contrastRatio(rgbOf(mark), rgbOf(was.pixel(x, y))));
            // A neighbour outside the picture, or one that changed too, is skipped. If every
            // neighbour of every changed pixel changed as well, lowestAgainstAround stays at 21.0.
            for (const auto &[dx, dy] : std::array<std::pair<int, int>, 4>{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (now.rect().contains(nx, ny) && !changedAt(nx, ny))
                    found.lowestAgainstAround = std::min(found.lowestAgainstAround,
                                                         vantric::contrastRatio(rgbOf(mark), rgbOf(now.pixel(nx, ny))));
            }
        }
    return found;
}
