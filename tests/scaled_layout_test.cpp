// The program's windows with Qt scaling the screen by 1.25, 1.5, 2 and 3, whole or per screen, against the same
// windows at 1x. Qt reads its scale factors once, at start-up, so each scale is drawn by this program run again
// as a probe (`scaled_layout_test --probe DIR [--face FACE]`) with the factors in its environment.
//
// A text region is the box of each caption line of a label (its advance by the font's height), or a button's
// inside within its bevel, less the pixels of lines drawn across it. Its ink: the picture brought back to 1x (each
// logical pixel the average of the device pixels it covers), then the pixels whose colour lies nearer the text
// colour than the ground, where the text covers more than half of the logical pixel; and its coverage, each
// pixel's share of the way from the ground to the text colour, summed.
//
// `scaled_layout_test --ink-table [FACE]` prints the ink of every text region at 1x, 1.5x and 2x; FACE is the
// face drawn for MS Sans Serif: outline (the program's own), bitmap (the 13-pixel strike it is derived from) or
// liberation (Liberation Sans); or unscaled, the program's faces with every text kept at its 1x size in device
// pixels.

#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "description/window_names.h"
#include "event_wait.h"
#include "platform/platform_fonts.h"
#include "sheets/example_sheet.h"
#include "shell/caption_label.h"
#include "shell/line_control.h"
#include "shell/program_setup.h"
#include "window_snapshot.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>

using namespace vantric;

namespace {

// The chart, a sheet, a sheet with a footnote and the sample sheet.
QStringList probedWindows() {
    return {QString::fromLatin1(kChartWindowName), QStringLiteral("Tin"),
            QString::fromUtf8(ElementCatalogue::bareName(*ElementCatalogue::byNumber(104))),
            QString::fromLatin1(kExampleWindowName)};
}

// A button's caption lies inside its bevel, which is left out of its text region.
constexpr int kButtonBevel = 3;

struct TextRegion {
    QList<QRect> rects; // logical pixels, in the window: a button's inside, or each line's box of a label
    QRgb text = 0;
    QRgb ground = 0;
    bool pixelFace = false; // drawn in MS Sans Serif, whose glyphs are whole pixels
};

struct Ink {
    int pixels = 0;    // pixels nearer the text colour than the ground
    double amount = 0; // each pixel's share of the way from the ground to the text colour, summed
};

struct ProbedWindow {
    double ratio = 0;
    QImage image;                                // device pixels
    std::map<QString, QRect> controls;           // logical pixels, in the window
    std::map<QString, QStringList> captionLines; // "x baseline text" for each line drawn
    std::map<QString, TextRegion> textRegions;
    QList<QRect> lines; // pixels of lines drawn over the captions, which are not their ink
};

QString colourText(QRgb colour) {
    return QString::number(colour & 0xffffffu, 16);
}

QString rectText(const QRect &rect) {
    return QStringLiteral("%1\t%2\t%3\t%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QRect rectFrom(const QStringList &fields, int first) {
    return {fields.at(first).toInt(), fields.at(first + 1).toInt(), fields.at(first + 2).toInt(),
            fields.at(first + 3).toInt()};
}

// What a probe writes for one window: the grab, and a line for each control, caption line and text region.
void describe(const QWidget &window, double ratio, QTextStream &out) {
    out << "ratio\t" << ratio << '\n';
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (control->objectName().isEmpty())
            continue;
        const QString name = control->objectName();
        const QRect rect(control->mapTo(&window, QPoint(0, 0)), control->size());
        out << "control\t" << name << '\t' << rectText(rect) << '\n';
        if (const auto *label = dynamic_cast<const CaptionLabel *>(control)) {
            const QFontMetrics metrics(label->font());
            for (const CaptionLabel::ShownLine &line : label->shownLines()) {
                out << "line\t" << name << '\t' << line.x << '\t' << line.baseline << '\t' << line.text << '\n';
                // The line's own box, within the label: controls drawn over the label stay out of it.
                const QRect box = QRect(line.x, line.baseline - metrics.ascent(), metrics.horizontalAdvance(line.text),
                                        metrics.height()) &
                                  label->rect();
                out << "text\t" << name << '\t' << rectText(box.translated(rect.topLeft())) << '\t'
                    << colourText(label->palette().color(QPalette::WindowText).rgb()) << '\t'
                    << colourText(label->palette().color(QPalette::Window).rgb()) << '\t'
                    << int(isPixelFace(label->font())) << '\n';
            }
        } else if (const auto *line = dynamic_cast<const LineControl *>(control)) {
            // The pixels a straight line covers, from its ends towards the right and down.
            const QPoint origin = line->parentWidget()->mapTo(&window, QPoint(0, 0));
            const QRect ends = QRect(line->from(), line->to()).normalized();
            const QRect covered(ends.topLeft() + origin, QSize(std::max(ends.width() - 1, line->lineWidth()),
                                                               std::max(ends.height() - 1, line->lineWidth())));
            out << "over\t" << name << '\t' << rectText(covered) << '\n';
        } else if (const auto *button = qobject_cast<const QPushButton *>(control);
                   button && !button->text().isEmpty()) {
            out << "text\t" << name << '\t'
                << rectText(rect.adjusted(kButtonBevel, kButtonBevel, -kButtonBevel, -kButtonBevel)) << '\t'
                << colourText(button->palette().color(QPalette::ButtonText).rgb()) << '\t'
                << colourText(button->palette().color(QPalette::Button).rgb()) << '\t'
                << int(isPixelFace(button->font())) << '\n';
        }
    }
}

// Gives each widget that sets its own font that font at its size over the screen's scale as the widget is first
// polished, before it lays out and draws: its text keeps its 1x size in device pixels, as if the program ignored
// the screen's scale. Widgets that take their parent's font take the parent's smaller one.
class TextKeptAtItsSize : public QObject {
public:
    explicit TextKeptAtItsSize(double ratio) : m_ratio(ratio) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            QFont font = widget->font();
            if (widget->testAttribute(Qt::WA_SetFont) && font.pixelSize() > 0) {
                // In points, since a size in pixels is whole: 11 pixels over 2 are 5.5. Unsmoothed, so that the
                // pixel face draws its strike's pixels as they are, each one device pixel.
                font.setPointSizeF(font.pixelSize() / m_ratio * 72.0 / widget->logicalDpiY());
                font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
                widget->setFont(font);
            }
        }
        return false;
    }

private:
    double m_ratio;
};

// Draws MS Sans Serif with another face than the program's, to measure the alternatives by the same rule; or, for
// "unscaled", keeps every text at its 1x size.
bool useFace(const QString &face) {
    if (face == QLatin1String("outline"))
        return true;
    if (face == QLatin1String("unscaled"))
        return true; // the probe keeps the texts at their size
    if (face != QLatin1String("bitmap") && face != QLatin1String("liberation"))
        return false;
    QFontDatabase::removeAllApplicationFonts();
    QDirIterator fonts(QStringLiteral(":/fonts"), QDir::Files);
    while (fonts.hasNext()) {
        const QString font = fonts.next();
        if (!font.endsWith(QLatin1String("ms_sans_serif.ttf")))
            QFontDatabase::addApplicationFont(font);
    }
    if (face == QLatin1String("bitmap"))
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
    else
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QApplication::setFont(platformFont(defaultFont()));
    return true;
}

int probe(int argc, char **argv) {
    QApplication application(argc, argv);
    setUpProgram();
    const QStringList arguments = QCoreApplication::arguments();
    const QString &directory = arguments.at(2);
    const QString face = arguments.size() > 4 ? arguments.at(4) : QStringLiteral("outline");
    if (!useFace(face)) {
        qWarning("no face called %s", qPrintable(face));
        return 2;
    }
    const double ratio = application.devicePixelRatio();
    TextKeptAtItsSize keptAtItsSize(ratio);
    if (face == QLatin1String("unscaled") && ratio != 1.0)
        application.installEventFilter(&keptAtItsSize);
    for (const QString &name : probedWindows()) {
        QFile file(directory + QLatin1Char('/') + name + QStringLiteral(".txt"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return 1;
        QTextStream out(&file);
        const WindowSnapshot snapshot =
            snapshotWindow(name.toStdString(), ratio, [&](const QWidget &window) { describe(window, ratio, out); });
        if (snapshot.image.isNull() ||
            !snapshot.image.save(directory + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            qWarning("%s: %s", qPrintable(name), qPrintable(snapshot.failure));
            return 1;
        }
    }
    return 0;
}

// Runs this program as a probe with `environment` added; empty on failure, with the reason in `problem`.
std::map<QString, ProbedWindow> runProbe(const QStringList &environment, const QString &face, QString &problem) {
    QTemporaryDir directory;
    QProcess child;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    for (const char *scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        childEnvironment.remove(QLatin1String(scaling));
    childEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &setting : environment)
        childEnvironment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--probe"), directory.path(), QStringLiteral("--face"), face});
    if (!child.waitForFinished(vantric::waitLimit(240000)) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        problem = QStringLiteral("the probe with %1 failed").arg(environment.join(QLatin1Char(' ')));
        return {};
    }
    std::map<QString, ProbedWindow> windows;
    for (const QString &name : probedWindows()) {
        ProbedWindow &window = windows[name];
        window.image = QImage(directory.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
        QFile file(directory.filePath(name + QStringLiteral(".txt")));
        if (window.image.isNull() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            problem =
                QStringLiteral("the probe with %1 left no picture of %2").arg(environment.join(QLatin1Char(' ')), name);
            return {};
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char('\t'));
            const QString &kind = fields.at(0);
            if (kind == QLatin1String("ratio"))
                window.ratio = fields.at(1).toDouble();
            else if (kind == QLatin1String("control"))
                window.controls[fields.at(1)] = rectFrom(fields, 2);
            else if (kind == QLatin1String("over"))
                window.lines << rectFrom(fields, 2);
            else if (kind == QLatin1String("line"))
                window.captionLines[fields.at(1)] << fields.mid(2).join(QLatin1Char(' '));
            else if (kind == QLatin1String("text")) {
                TextRegion &region = window.textRegions[fields.at(1)];
                region.rects << rectFrom(fields, 2);
                region.text = fields.at(6).toUInt(nullptr, 16);
                region.ground = fields.at(7).toUInt(nullptr, 16);
                region.pixelFace = fields.at(8) == QLatin1String("1");
            }
        }
    }
    return windows;
}

// The device pixels brought back to one pixel per logical pixel: each logical pixel is the average of the
// device pixels, and parts of them, that it covers.
QImage toLogicalPixels(const QImage &device, double ratio, QSize logical) {
    QImage result(logical, QImage::Format_RGB32);
    const auto span = [ratio](int at, int limit, int i) {
        const double from = at * ratio;
        const double to = std::min((at + 1) * ratio, static_cast<double>(limit));
        return std::clamp(std::min(to, i + 1.0) - std::max(from, static_cast<double>(i)), 0.0, 1.0);
    };
    for (int y = 0; y < logical.height(); ++y)
        for (int x = 0; x < logical.width(); ++x) {
            double sum[3] = {0, 0, 0};
            double weight = 0;
            for (int dy = static_cast<int>(y * ratio);
                 dy < std::min(device.height(), static_cast<int>(std::ceil((y + 1) * ratio))); ++dy)
                for (int dx = static_cast<int>(x * ratio);
                     dx < std::min(device.width(), static_cast<int>(std::ceil((x + 1) * ratio))); ++dx) {
                    const double w = span(x, device.width(), dx) * span(y, device.height(), dy);
                    const QRgb pixel = device.pixel(dx, dy);
                    sum[0] += w * qRed(pixel);
                    sum[1] += w * qGreen(pixel);
                    sum[2] += w * qBlue(pixel);
                    weight += w;
                }
            if (weight > 0)
                result.setPixel(x, y,
                                qRgb(static_cast<int>(std::lround(sum[0] / weight)),
                                     static_cast<int>(std::lround(sum[1] / weight)),
                                     static_cast<int>(std::lround(sum[2] / weight))));
            else
                result.setPixel(x, y, qRgb(0, 0, 0));
        }
    return result;
}

int squaredDistance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

Ink inkIn(const QImage &logical, const TextRegion &region, const QList<QRect> &lines) {
    const int span = squaredDistance(region.text, region.ground);
    Ink ink;
    for (const QRect &rect : region.rects) {
        const QRect inside = rect & logical.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (std::any_of(lines.begin(), lines.end(), [x, y](const QRect &line) { return line.contains(x, y); }))
                    continue;
                const QRgb pixel = logical.pixel(x, y);
                ink.pixels += squaredDistance(pixel, region.text) < squaredDistance(pixel, region.ground);
                const int along =
                    (qRed(pixel) - qRed(region.ground)) * (qRed(region.text) - qRed(region.ground)) +
                    (qGreen(pixel) - qGreen(region.ground)) * (qGreen(region.text) - qGreen(region.ground)) +
                    (qBlue(pixel) - qBlue(region.ground)) * (qBlue(region.text) - qBlue(region.ground));
                ink.amount += std::clamp(static_cast<double>(along) / span, 0.0, 1.0);
            }
    }
    return ink;
}

// The ink of every text region of a probed window, measured at 1x.
std::map<QString, Ink> inkOf(const ProbedWindow &window, QSize logicalSize) {
    const QImage logical = toLogicalPixels(window.image, window.ratio, logicalSize);
    std::map<QString, Ink> ink;
    for (const auto &[name, region] : window.textRegions)
        ink[name] = inkIn(logical, region, window.lines);
    return ink;
}

QSize logicalSizeOf(const ProbedWindow &atOne) {
    return atOne.image.size();
}

int inkTable(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const QString face = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("outline");
    QString problem;
    const auto one = runProbe({}, face, problem);
    const auto oneAndAHalf = runProbe({QStringLiteral("QT_SCALE_FACTOR=1.5")}, face, problem);
    const auto two = runProbe({QStringLiteral("QT_SCALE_FACTOR=2")}, face, problem);
    if (one.empty() || oneAndAHalf.empty() || two.empty()) {
        qWarning("%s", qPrintable(problem));
        return 1;
    }
    QTextStream out(stdout);
    out << "face " << face << ": ink of each text region brought back to 1x, in pixels nearer the text colour "
        << "than the ground, and summed coverage\n";
    out << "window\tcontrol\tface\t1x\t1.5x\t2x\tcover 1x\tcover 1.5x\tcover 2x\tcaption\n";
    for (const QString &name : probedWindows()) {
        const QSize size = logicalSizeOf(one.at(name));
        const auto atOne = inkOf(one.at(name), size);
        const auto atOneAndAHalf = inkOf(oneAndAHalf.at(name), size);
        const auto atTwo = inkOf(two.at(name), size);
        for (const auto &[control, ink] : atOne) {
            const auto lines = one.at(name).captionLines;
            const QString caption = lines.count(control) ? lines.at(control).join(QStringLiteral(" / ")) : QString();
            out << name << '\t' << control << '\t'
                << (one.at(name).textRegions.at(control).pixelFace ? "pixel" : "other") << '\t' << ink.pixels << '\t'
                << atOneAndAHalf.at(control).pixels << '\t' << atTwo.at(control).pixels << '\t' << qRound(ink.amount)
                << '\t' << qRound(atOneAndAHalf.at(control).amount) << '\t' << qRound(atTwo.at(control).amount) << '\t'
                << caption.simplified().left(40) << '\n';
        }
    }
    return 0;
}

} // namespace

class ScaledLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsKeepTheirLayoutAndInk_data();
    void windowsKeepTheirLayoutAndInk();
    void theInkMeasureSeesAFaceThatKeepsItsSize();

private:
    std::map<QString, ProbedWindow> m_atOne;
};

void ScaledLayoutTest::initTestCase() {
    QString problem;
    m_atOne = runProbe({}, QStringLiteral("outline"), problem);
    QVERIFY2(!m_atOne.empty(), qPrintable(problem));
    QCOMPARE(m_atOne.size(), std::size_t{4});
    for (const auto &[name, window] : m_atOne)
        QCOMPARE(window.ratio, 1.0);
}

void ScaledLayoutTest::windowsKeepTheirLayoutAndInk_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<double>("factor");
    QTest::newRow("1.25x") << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.25")} << 1.25;
    QTest::newRow("1.5x") << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.5")} << 1.5;
    QTest::newRow("2x") << QStringList{QStringLiteral("QT_SCALE_FACTOR=2")} << 2.0;
    QTest::newRow("3x") << QStringList{QStringLiteral("QT_SCALE_FACTOR=3")} << 3.0;
    QTest::newRow("screen at 1.5x") << QStringList{QStringLiteral("QT_SCREEN_SCALE_FACTORS=1.5")} << 1.5;
    QTest::newRow("screen at 2x, all at 1.5x")
        << QStringList{QStringLiteral("QT_SCREEN_SCALE_FACTORS=2"), QStringLiteral("QT_SCALE_FACTOR=1.5")} << 3.0;
}

void ScaledLayoutTest::windowsKeepTheirLayoutAndInk() {
    QFETCH(QStringList, environment);
    QFETCH(double, factor);
    QString problem;
    const auto scaled = runProbe(environment, QStringLiteral("outline"), problem);
    QVERIFY2(!scaled.empty(), qPrintable(problem));

    int controls = 0;
    int lines = 0;
    int pixelRegions = 0;
    int outlineRegions = 0;
    for (const auto &[name, atOne] : m_atOne) {
        const ProbedWindow &window = scaled.at(name);
        QCOMPARE(window.ratio, factor);
        const QSize logical = logicalSizeOf(atOne);
        QCOMPARE(window.image.size(), QSize(qRound(logical.width() * factor), qRound(logical.height() * factor)));

        // Every control where it is at 1x, in logical pixels; so in device pixels each is the 1x one times the factor.
        QCOMPARE(window.controls.size(), atOne.controls.size());
        for (const auto &[control, rect] : atOne.controls) {
            QVERIFY2(window.controls.count(control), qPrintable(name + QLatin1Char(' ') + control));
            QCOMPARE(window.controls.at(control), rect);
            ++controls;
        }
        // Every caption broken into the same lines, each at the same logical x and baseline.
        QCOMPARE(window.captionLines.size(), atOne.captionLines.size());
        for (const auto &[control, shown] : atOne.captionLines) {
            QCOMPARE(window.captionLines.at(control), shown);
            lines += static_cast<int>(shown.size());
        }
        // Every text region carries about the ink it has at 1x. MS Sans Serif's glyphs are squares on the logical
        // pixel grid, so at whole factors, brought back to 1x, they are the 1x pixels: the same count of ink
        // pixels. Outline faces are drawn smooth and their edges fall inside pixels differently at each scale, so
        // that half-covered pixels tip either way; what scaling keeps of them is the coverage summed over the
        // region, within a tenth. At 1.25x and 1.5x the device pixels along edges, and those of the one-pixel
        // lines and bevels beside the captions, straddle logical pixels, and averaging carries some of them into
        // the region: a tenth more is allowed there (a face that stays at 1x size keeps a quarter to a half).
        const auto inkAtOne = inkOf(atOne, logical);
        const auto inkScaled = inkOf(window, logical);
        for (const auto &[control, ink] : inkAtOne) {
            const Ink &scaledInk = inkScaled.at(control);
            const QString where = QStringLiteral("%1 %2 at %3x").arg(name, control).arg(factor);
            const bool whole = factor == std::floor(factor);
            if (atOne.textRegions.at(control).pixelFace) {
                const int allowed = whole ? 0 : ink.pixels / 10 + 2;
                QVERIFY2(std::abs(scaledInk.pixels - ink.pixels) <= allowed,
                         qPrintable(QStringLiteral("%1: %2 ink pixels brought back to 1x, %3 at 1x, %4 allowed")
                                        .arg(where)
                                        .arg(scaledInk.pixels)
                                        .arg(ink.pixels)
                                        .arg(allowed)));
                ++pixelRegions;
            } else {
                const double allowed = ink.amount * (whole ? 0.1 : 0.2) + 2;
                QVERIFY2(std::abs(scaledInk.amount - ink.amount) <= allowed,
                         qPrintable(QStringLiteral("%1: ink coverage %2 brought back to 1x, %3 at 1x, %4 allowed")
                                        .arg(where)
                                        .arg(scaledInk.amount)
                                        .arg(ink.amount)
                                        .arg(allowed)));
                ++outlineRegions;
            }
        }
    }
    // The four windows hold at least this many named controls, drawn caption lines and text regions of each kind;
    // fewer means something was not compared.
    const QString counted =
        QStringLiteral("%1 controls, %2 caption lines, %3 regions in MS Sans Serif, %4 in outline faces")
            .arg(controls)
            .arg(lines)
            .arg(pixelRegions)
            .arg(outlineRegions);
    QVERIFY2(controls >= 234 && lines >= 76 && pixelRegions >= 49 && outlineRegions >= 121, qPrintable(counted));
}

// Text that stays at its 1x size on a 2x screen must lose most of its ink to the measure, or the measure could not
// see the fault it guards against. The windows' own texts are kept at their 1x size in device pixels for it. (A
// bitmap face no longer shows the fault: Qt 6.4 draws a strike at its own size on a 2x screen, but from Qt 6.8 on
// Qt draws it scaled with the screen, each of its pixels as four, as the program's own face is drawn.)
void ScaledLayoutTest::theInkMeasureSeesAFaceThatKeepsItsSize() {
    QString problem;
    const auto atOne = runProbe({}, QStringLiteral("unscaled"), problem);
    const auto atTwo = runProbe({QStringLiteral("QT_SCALE_FACTOR=2")}, QStringLiteral("unscaled"), problem);
    QVERIFY2(!atOne.empty() && !atTwo.empty(), qPrintable(problem));
    int inkAtOne = 0;
    int inkAtTwo = 0;
    for (const auto &[name, window] : atOne) {
        const auto one = inkOf(window, logicalSizeOf(window));
        const auto two = inkOf(atTwo.at(name), logicalSizeOf(window));
        for (const auto &[control, ink] : one)
            if (window.textRegions.at(control).pixelFace) {
                inkAtOne += ink.pixels;
                inkAtTwo += two.at(control).pixels;
            }
    }
    QVERIFY2(inkAtOne > 5000, qPrintable(QString::number(inkAtOne)));
    QVERIFY2(inkAtTwo < inkAtOne / 10, qPrintable(QStringLiteral("%1 of %2").arg(inkAtTwo).arg(inkAtOne)));
}

int main(int argc, char **argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--probe") == 0)
        return probe(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--ink-table") == 0)
        return inkTable(argc, argv);
    QCoreApplication application(argc, argv);
    ScaledLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scaled_layout_test.moc"
