// make_banner OUT.jpg [SCALE]
//
// Draws the title banner shown above the transition block of the chart
// window: the words "Vantric Table" in heavy, rounded block letters, gold on
// top and bright yellow below a wavy, dripping edge, outlined in dark orange,
// on a plain light grey ground. The picture is 582 x 100 pixels and is saved
// as a 24-bit JPEG. With a whole SCALE it is drawn again for screens of that
// many pixels per logical pixel (banner@2x.jpg, banner@3x.jpg): the same
// shapes in SCALE times as many pixels each way.

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QTransform>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr int bannerWidth = 582;
constexpr int bannerHeight = 100;
constexpr int jpegQuality = 95;

const char *const fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char *const bannerText = "Vantric Table";

const QColor groundColour(196, 196, 196);
const QColor goldTop(236, 140, 16);
const QColor goldBottom(246, 170, 30);
const QColor yellowTop(255, 236, 40);
const QColor yellowBottom(255, 250, 120);
const QColor edgeColour(204, 106, 0);
const QColor outlineColour(150, 60, 0);

// Area the letters are fitted into, before they are thickened.
const QRectF letterBox(9.0, 8.0, bannerWidth - 18.0, bannerHeight - 16.0);
constexpr double thickening = 6.0;
constexpr double outlineWidth = 2.2;
// Width of the space between the words, as a share of the font's space.
constexpr double wordGap = 0.55;

// The border between gold and yellow: a gentle wave at about 45 % of the
// letter height.
double waveY(double x) {
    const double base = letterBox.top() + letterBox.height() * 0.45;
    const double twoPi = 2.0 * std::numbers::pi;
    return base + 3.2 * std::sin(twoPi * x / 61.0) + 1.8 * std::sin(twoPi * x / 23.0 + 1.3);
}

struct Drip {
    double x;      // centre of the drip
    double length; // how far it hangs below the wave
    double width;  // width of its rounded tip
};

// Drips hanging from the gold into the yellow, spread irregularly along the
// whole width so that every word gets a few of them.
constexpr std::array<Drip, 19> drips{{
    {24.0, 17.0, 7.0},  {52.0, 10.0, 6.0},  {83.0, 21.0, 8.0},  {109.0, 12.0, 6.0}, {139.0, 18.0, 7.0},
    {168.0, 9.0, 5.5},  {196.0, 22.0, 8.0}, {226.0, 13.0, 6.5}, {255.0, 19.0, 7.0}, {287.0, 11.0, 6.0},
    {318.0, 20.0, 8.0}, {349.0, 14.0, 6.0}, {377.0, 23.0, 7.5}, {406.0, 10.0, 6.0}, {436.0, 18.0, 7.0},
    {466.0, 12.0, 6.5}, {497.0, 21.0, 8.0}, {528.0, 11.0, 6.0}, {556.0, 17.0, 7.0},
}};

// Region painted gold: everything above the wavy border, plus the drips.
QPainterPath goldRegion() {
    QPainterPath region;
    region.moveTo(-10.0, -10.0);
    region.lineTo(-10.0, waveY(-10.0));
    for (double x = -10.0; x <= bannerWidth + 10.0; x += 1.0)
        region.lineTo(x, waveY(x));
    region.lineTo(bannerWidth + 10.0, -10.0);
    region.closeSubpath();

    for (const Drip &drip : drips) {
        const double top = waveY(drip.x) - 2.0;
        const double bottom = waveY(drip.x) + drip.length;
        const double half = drip.width / 2.0;
        QPainterPath shape;
        // A neck that widens where it joins the wave, then a round tip.
        shape.moveTo(drip.x - half - 4.0, top);
        shape.cubicTo(drip.x - half, top + 1.0, drip.x - half, top + 3.0, drip.x - half, bottom - half);
        shape.arcTo(QRectF(drip.x - half, bottom - drip.width, drip.width, drip.width), 180.0, 180.0);
        shape.cubicTo(drip.x + half, top + 3.0, drip.x + half, top + 1.0, drip.x + half + 4.0, top);
        shape.closeSubpath();
        region = region.united(shape);
    }
    return region.simplified();
}

// The letter shapes, one path per letter: the text outline stretched to fill
// the letter box, each letter then grown with round joins so that it becomes
// heavy and its corners rounded. Letters are kept apart so that each keeps
// its own outline where neighbours touch.
std::vector<QPainterPath> letterShapes(const QString &family) {
    QFont font(family);
    font.setPixelSize(100);
    font.setBold(true);
    font.setKerning(true);
    const QFontMetricsF metrics(font);

    const QString text = QString::fromLatin1(bannerText);
    std::vector<QPainterPath> glyphs;
    QPainterPath whole;
    double wordShift = 0.0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(' ')) {
            wordShift -= metrics.horizontalAdvance(QLatin1Char(' ')) * (1.0 - wordGap);
            continue;
        }
        const double x = metrics.horizontalAdvance(text.left(i)) + wordShift;
        QPainterPath glyph;
        glyph.addText(x, 0.0, font, text.mid(i, 1));
        glyphs.push_back(glyph);
        whole.addPath(glyph);
    }

    const QRectF bounds = whole.boundingRect();
    QTransform fit;
    fit.translate(letterBox.left(), letterBox.top());
    fit.scale(letterBox.width() / bounds.width(), letterBox.height() / bounds.height());
    fit.translate(-bounds.left(), -bounds.top());

    QPainterPathStroker stroker;
    stroker.setWidth(thickening);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);

    std::vector<QPainterPath> letters;
    for (const QPainterPath &glyph : glyphs) {
        const QPainterPath fitted = fit.map(glyph);
        QPainterPath heavy = fitted.united(stroker.createStroke(fitted)).simplified();
        heavy.setFillRule(Qt::WindingFill);
        letters.push_back(heavy);
    }
    return letters;
}

QImage drawBanner(const QString &family, int scale) {
    QImage image(bannerWidth * scale, bannerHeight * scale, QImage::Format_RGB32);
    image.fill(groundColour);
    image.setDevicePixelRatio(scale);

    const std::vector<QPainterPath> letters = letterShapes(family);
    const QPainterPath gold = goldRegion();

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient yellow(0.0, letterBox.top(), 0.0, letterBox.bottom());
    yellow.setColorAt(0.0, yellowTop);
    yellow.setColorAt(1.0, yellowBottom);

    QLinearGradient orange(0.0, letterBox.top(), 0.0, letterBox.top() + letterBox.height() * 0.7);
    orange.setColorAt(0.0, goldTop);
    orange.setColorAt(1.0, goldBottom);

    QPen seam(edgeColour, 1.2);
    seam.setJoinStyle(Qt::RoundJoin);

    QPen outline(outlineColour, outlineWidth);
    outline.setJoinStyle(Qt::RoundJoin);

    // Each letter is drawn whole, left to right, so a letter lies over the
    // one before it where they touch.
    for (const QPainterPath &letter : letters) {
        painter.setPen(Qt::NoPen);
        painter.fillPath(letter, yellow);
        painter.fillPath(letter.intersected(gold), orange);

        // A thin darker seam along the dripping edge, kept inside the letter.
        painter.save();
        painter.setClipPath(letter);
        painter.strokePath(gold, seam);
        painter.restore();

        painter.strokePath(letter, outline);
    }

    painter.end();
    return image;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
    if (argc < 2 || argc > 3 || scale < 1 || scale > 4) {
        std::fprintf(stderr, "usage: make_banner OUT.jpg [SCALE]\n");
        return 2;
    }

    const int fontId = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFile));
    if (fontId < 0) {
        std::fprintf(stderr, "make_banner: cannot load font %s\n", fontFile);
        return 1;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        std::fprintf(stderr, "make_banner: font %s has no family\n", fontFile);
        return 1;
    }

    const QImage banner = drawBanner(families.first(), scale);
    if (!banner.save(QString::fromLocal8Bit(argv[1]), "JPG", jpegQuality)) {
        std::fprintf(stderr, "make_banner: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
