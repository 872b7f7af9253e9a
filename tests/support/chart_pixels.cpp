#include "chart_pixels.h"
#include "chart_geometry.h"

#include <QColor>
#include <QRect>

#include <functional>

namespace {

const QColor kFace(192, 192, 192);
const QColor kAlkali(0, 255, 255);
const QColor kTransition(192, 255, 255);
const QColor kOtherMetal(0, 192, 0);
const QColor kNonMetal(255, 255, 0);
const QColor kNobleGas(128, 64, 0);
const QColor kLanthanide(192, 0, 0);
const QColor kActinide(128, 0, 0);
const QColor kBlack(0, 0, 0);

struct Checker {
    const QImage &image;
    int &samples;
    QStringList faults;

    void colourAt(const char *what, QPoint point, const QColor &expected) {
        ++samples;
        const QColor actual = image.pixelColor(point);
        if (actual.rgb() != expected.rgb())
            faults << QStringLiteral("%1: pixel (%2, %3) is %4, expected %5")
                          .arg(QLatin1String(what))
                          .arg(point.x())
                          .arg(point.y())
                          .arg(actual.name(), expected.name());
    }

    // Text or a line drawn in black somewhere in the area.
    void inkIn(const char *what, QRect area) {
        ++samples;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 64)
                    return;
        faults << QStringLiteral("%1: no ink in (%2, %3, %4 x %5)")
                      .arg(QLatin1String(what))
                      .arg(area.x())
                      .arg(area.y())
                      .arg(area.width())
                      .arg(area.height());
    }
};

// Samples that show whether the chart is drawn or not, seen the same with or without the buttons.
void commonSamples(Checker &check) {
    // Between 5760 and 5895 twips the actinide band lies over the lanthanide band.
    check.colourAt("actinide band over the lanthanide band", {58, 386}, kActinide);
    check.colourAt("lanthanide band above the overlap", {58, 380}, kLanthanide);
    // Lines: the actinide connector over the lanthanide row title and the lanthanide connector over its end.
    check.colourAt("actinide connector over \"Lanthanide Series\"", {152, 365}, kActinide);
    check.colourAt("lanthanide connector over the end of \"Lanthanide Series\"", {168, 362}, kActinide);
    check.colourAt("lanthanide connector over the group 3 band", {150, 272}, kActinide);
    check.colourAt("lanthanide connector into Lanthanum, over the lanthanide band", {172, 368}, kActinide);
    check.colourAt("actinide connector over the plain window, below the group 3 band", {140, 304}, kActinide);
    check.colourAt("group 3 band ends at 4215 twips", {140, 283}, kFace);
    // The bracket over groups 8 to 10, with "VIIIb" in its gap.
    check.colourAt("left half of the bracket over the band", {480, 176}, kBlack);
    check.colourAt("right half of the bracket over the band", {600, 176}, kBlack);
    check.colourAt("left tick of the bracket", {448, 170}, kBlack);
    check.colourAt("no bracket in its gap", {531, 176}, kTransition);
    check.inkIn("\"VIIIb\" in the gap of the bracket", {535, 173, 22, 13});
    // The noble-gas band reaches the very top of the client area.
    check.colourAt("noble-gas band from the top edge", {1140, 0}, kNobleGas);
    check.colourAt("group 1 band", {2, 58}, kAlkali);
    // Legends over the blocks they stand in.
    check.inkIn("\"Other Metals\" over the green blocks", {864, 296, 65, 16});
    check.inkIn("\"Non-Metals\" over the yellow bands", {909, 80, 60, 16});
    check.colourAt("\"Other Metals\" legend in the other-metals colour", {866, 310}, kOtherMetal);
    check.colourAt("group 17 yellow down to 4695 twips", {1050, 310}, kNonMetal);
}

} // namespace

QStringList chartStackingFaults(const QImage &clientArea, int &samplesChecked) {
    Checker check{clientArea, samplesChecked, {}};
    if (clientArea.size() != kChartClientArea.size())
        return {QStringLiteral("the client area is %1 x %2").arg(clientArea.width()).arg(clientArea.height())};
    commonSamples(check);
    // The banner box is 97 pixels high: the picture is cut there, and the window shows below it.
    check.colourAt("nothing of the banner below its box", {300, 122}, kFace);
    check.colourAt("the banner box is grey to its right of the picture", {735, 60}, kFace);
    // The command buttons lie over the status bar: their bottom edge shows across it.
    check.inkIn("the status bar along the bottom, left of the commands", {4, 438, 120, 14});
    ++samplesChecked;
    if (qGray(clientArea.pixel(1090, 448)) > 150)
        check.faults << QStringLiteral("the bottom edge of \"E&xit\" does not show over the status bar");
    return check.faults;
}

QStringList backdropStackingFaults(const QImage &clientArea, int &samplesChecked) {
    Checker check{clientArea, samplesChecked, {}};
    if (clientArea.size() != kChartClientArea.size())
        return {QStringLiteral("the client area is %1 x %2").arg(clientArea.width()).arg(clientArea.height())};
    commonSamples(check);
    // Each green block starts one pixel above the end of the yellow band of its column and lies over it.
    const struct {
        const char *what;
        int x;
        int overlapRow;
    } staircase[] = {{"group 13", 800, 128}, {"group 14", 840, 168}, {"group 15", 900, 208}, {"group 16", 970, 248}};
    for (const auto &step : staircase) {
        check.colourAt(step.what, {step.x, step.overlapRow}, kOtherMetal);
        check.colourAt(step.what, {step.x, step.overlapRow - 1}, kNonMetal);
    }
    check.colourAt("the lanthanide band under the series buttons", {400, 360}, kLanthanide);
    check.colourAt("the actinide band under the series buttons", {400, 410}, kActinide);
    return check.faults;
}

int differingPixels(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}
