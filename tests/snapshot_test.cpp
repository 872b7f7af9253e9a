#include "window_snapshot.h"

#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "description/window_names.h"
#include "looks/look.h"
#include "program/program_windows.h"
#include "sheets/example_sheet.h"
#include "shell/program_look.h"
#include "shell/program_setup.h"
#include "shell/qt_geometry.h"

#include <QDir>
#include <QTest>

#include <set>
#include <span>

using namespace vantric;

namespace {

// The sheets kept as pictures: the narrow-boxed first two, the misspelt title, the badge colours and text colours,
// the narrow and wide badges, the footnotes of three sizes, and the last element.
constexpr int kReferenceSheets[] = {1, 2, 46, 50, 51, 64, 87, 99, 100, 104, 106, 110, 112};
// At twice the pixels: a sheet, a sheet with a footnote, besides the chart and the sample sheet.
constexpr int kDoubleScaleReferenceSheets[] = {50, 104};
// In each look but the classic one, at both scales: the chart and one sheet, kept as WINDOW-LOOK.png.
constexpr int kLookReferenceSheet = 50;
// The chart and that sheet again in every look, at both scales, with the focus moved by the keyboard so that its
// mark shows (on Hydrogen, and on the sheet's "Back to Table"): WINDOW[-LOOK]-keyboard-focus.png.
const QString kKeyboardFocus = QStringLiteral("-keyboard-focus");

// The screen's device pixels per logical pixel: 1, or 2 when the test runs with QT_SCALE_FACTOR=2.
double screenScale() {
    return qApp->devicePixelRatio();
}

bool atDoubleScale() {
    return qFuzzyCompare(screenScale(), 2.0);
}

QStringList referenceWindows() {
    QStringList names{QString::fromLatin1(kChartWindowName), QString::fromLatin1(kExampleWindowName)};
    const auto sheets =
        atDoubleScale() ? std::span<const int>(kDoubleScaleReferenceSheets) : std::span<const int>(kReferenceSheets);
    for (int number : sheets)
        names << QString::fromUtf8(ElementCatalogue::bareName(*ElementCatalogue::byNumber(number)));
    const QStringList inEveryLook{
        QString::fromLatin1(kChartWindowName),
        QString::fromUtf8(ElementCatalogue::bareName(*ElementCatalogue::byNumber(kLookReferenceSheet)))};
    for (const Look look : kLooks)
        if (look != Look::Classic)
            for (const QString &window : inEveryLook)
                names << window + QLatin1Char('-') + QString::fromLatin1(lookName(look));
    for (const Look look : kLooks)
        for (const QString &window : inEveryLook)
            names << window +
                         (look == Look::Classic ? QString() : QLatin1Char('-') + QString::fromLatin1(lookName(look))) +
                         kKeyboardFocus;
    return names;
}

struct Picture {
    std::string window;
    Look look = Look::Classic;
    FocusMoved focus = FocusMoved::ByProgram;
};

// "Tin-high-contrast" is Tin's sheet in the high-contrast look, "Tin-dark-keyboard-focus" the same in the dark look
// with the focus moved by the keyboard; a window's name holds no hyphen.
Picture pictureOf(const QString &name) {
    Picture picture;
    QString rest = name;
    if (rest.endsWith(kKeyboardFocus)) {
        picture.focus = FocusMoved::ByKeyboard;
        rest.chop(kKeyboardFocus.size());
    }
    const qsizetype hyphen = rest.indexOf(QLatin1Char('-'));
    picture.window = rest.left(hyphen).toStdString();
    if (hyphen < 0)
        return picture;
    const QString named = rest.mid(hyphen + 1);
    for (const Look look : kLooks)
        if (named == QLatin1String(lookName(look))) {
            picture.look = look;
            return picture;
        }
    qFatal("no look is named %s", qPrintable(named));
}

// WINDOW.png, or WINDOW@2x.png for the pictures at twice the pixels.
QString pictureName(const QString &window) {
    return window + (atDoubleScale() ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

QString referencePath(const QString &window) {
    return QStringLiteral(VANTRIC_REFERENCE_DIR "/") + pictureName(window);
}

QString newImagePath(const QString &window) {
    return QStringLiteral(VANTRIC_SNAPSHOT_DIFF_DIR "/") + pictureName(window);
}

QString differencePath(const QString &window) {
    return QStringLiteral(VANTRIC_SNAPSHOT_DIFF_DIR "/") + pictureName(window).chopped(4) +
           QStringLiteral("-difference.png");
}

// The reference faded to a pale grey, with every pixel that changed in red.
QImage differenceImage(const QImage &expected, const QImage &actual) {
    QImage difference(expected.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb was = expected.pixel(x, y);
            const int grey = 192 + qGray(was) / 4;
            difference.setPixel(x, y, was == actual.pixel(x, y) ? qRgb(grey, grey, grey) : qRgb(255, 0, 0));
        }
    return difference;
}

} // namespace

// Each window as the program draws it, pixel for pixel against the picture kept of it.
class SnapshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theReferencesAreTheChosenWindows();
    void windowMatchesItsReference_data();
    void windowMatchesItsReference();
};

void SnapshotTest::initTestCase() {
    setUpProgram();
    QVERIFY2(qFuzzyCompare(screenScale(), 1.0) || atDoubleScale(),
             qPrintable(QStringLiteral("pictures are kept at 1x and 2x, not at %1x").arg(screenScale())));
}

void SnapshotTest::theReferencesAreTheChosenWindows() {
    const QString pattern = atDoubleScale() ? QStringLiteral("*@2x.png") : QStringLiteral("*.png");
    const QStringList files = QDir(QStringLiteral(VANTRIC_REFERENCE_DIR)).entryList({pattern}, QDir::Files, QDir::Name);
    std::set<QString> kept;
    for (const QString &file : files)
        if (atDoubleScale() || !file.contains(QLatin1Char('@')))
            kept.insert(file.left(file.indexOf(QLatin1Char(atDoubleScale() ? '@' : '.'))));
    const QStringList wanted = referenceWindows();
    const std::set<QString> expected(wanted.begin(), wanted.end());
    QCOMPARE(kept, expected);
    QCOMPARE(kept.size(), atDoubleScale() ? std::size_t{18} : std::size_t{29});
}

void SnapshotTest::windowMatchesItsReference_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("clientSize");
    const auto registry = programWindows();
    for (const QString &window : referenceWindows()) {
        const auto description = registry.describe(pictureOf(window).window);
        QVERIFY(description.has_value());
        const QSize logical(toPixels(description->clientWidthTwips), toPixels(description->clientHeightTwips));
        QTest::newRow(qPrintable(window)) << window << logical * screenScale();
    }
}

void SnapshotTest::windowMatchesItsReference() {
    QFETCH(QString, window);
    QFETCH(QSize, clientSize);
    QFile::remove(newImagePath(window));
    QFile::remove(differencePath(window));

    const Picture picture = pictureOf(window);
    showLook(ownColours(picture.look));
    const WindowSnapshot snapshot = snapshotWindow(picture.window, screenScale(), {}, picture.focus);
    showLook(ownColours(Look::Classic));
    QVERIFY2(!snapshot.image.isNull(), qPrintable(snapshot.failure));
    const QImage &actual = snapshot.image;
    QCOMPARE(actual.size(), clientSize);

    const QImage expected = QImage(referencePath(window)).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(
        !expected.isNull(),
        qPrintable(
            QStringLiteral("no reference picture at %1: make it with `make references`").arg(referencePath(window))));

    int compared = 0;
    int differing = 0;
    QRect changed;
    if (expected.size() == actual.size()) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x) {
                ++compared;
                if (expected.pixel(x, y) != actual.pixel(x, y)) {
                    ++differing;
                    changed |= QRect(x, y, 1, 1);
                }
            }
    }
    if (compared == 0 || differing > 0) {
        QDir().mkpath(QStringLiteral(VANTRIC_SNAPSHOT_DIFF_DIR));
        actual.save(newImagePath(window));
        QString where = QStringLiteral("new picture: %1").arg(newImagePath(window));
        if (compared > 0) {
            differenceImage(expected, actual).save(differencePath(window));
            where += QStringLiteral(", changed pixels in red: %1").arg(differencePath(window));
        }
        const QString what = compared == 0
                                 ? QStringLiteral("the reference is %1x%2").arg(expected.width()).arg(expected.height())
                                 : QStringLiteral("%1 of %2 pixels differ, within %3,%4 %5x%6")
                                       .arg(differing)
                                       .arg(compared)
                                       .arg(changed.x())
                                       .arg(changed.y())
                                       .arg(changed.width())
                                       .arg(changed.height());
        QFAIL(qPrintable(QStringLiteral("%1 does not look like %2: %3; %4. If the change is meant, `make references`.")
                             .arg(window, referencePath(window), what, where)));
    }
    QCOMPARE(compared, clientSize.width() * clientSize.height());
}

QTEST_MAIN(SnapshotTest)
#include "snapshot_test.moc"
