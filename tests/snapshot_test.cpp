#include "window_snapshot.h"

#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "program/program_windows.h"
#include "sheets/example_sheet.h"
#include "shell/program_application.h"
#include "shell/qt_geometry.h"

#include <QDir>
#include <QTest>

#include <set>

using namespace vantric;

namespace {

// The sheets kept as pictures: the narrow-boxed first two, the misspelt title, the badge colours and text colours,
// the narrow and wide badges, the footnotes of three sizes, and the last element.
constexpr int kReferenceSheets[] = {1, 2, 46, 50, 51, 64, 87, 99, 100, 104, 106, 110, 112};

QStringList referenceWindows() {
    QStringList names{QString::fromLatin1(kChartWindowName), QString::fromLatin1(kExampleWindowName)};
    for (int number : kReferenceSheets)
        names << QString::fromUtf8(ElementCatalogue::bareName(*ElementCatalogue::byNumber(number)));
    return names;
}

QString referencePath(const QString &window) {
    return QStringLiteral(VANTRIC_REFERENCE_DIR "/") + window + QStringLiteral(".png");
}

QString newImagePath(const QString &window) {
    return QStringLiteral(VANTRIC_SNAPSHOT_DIFF_DIR "/") + window + QStringLiteral(".png");
}

QString differencePath(const QString &window) {
    return QStringLiteral(VANTRIC_SNAPSHOT_DIFF_DIR "/") + window + QStringLiteral("-difference.png");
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
    void initTestCase() { installProgramLook(); }
    void theReferencesAreTheChosenWindows();
    void windowMatchesItsReference_data();
    void windowMatchesItsReference();
};

void SnapshotTest::theReferencesAreTheChosenWindows() {
    const QStringList files =
        QDir(QStringLiteral(VANTRIC_REFERENCE_DIR)).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    std::set<QString> kept;
    for (const QString &file : files)
        kept.insert(file.chopped(4));
    const QStringList wanted = referenceWindows();
    const std::set<QString> expected(wanted.begin(), wanted.end());
    QCOMPARE(kept, expected);
    QCOMPARE(kept.size(), std::size_t{15});
}

void SnapshotTest::windowMatchesItsReference_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("clientSize");
    const auto registry = programWindows();
    for (const QString &window : referenceWindows()) {
        const auto description = registry.describe(window.toStdString());
        QVERIFY(description.has_value());
        QTest::newRow(qPrintable(window))
            << window << QSize(toPixels(description->clientWidthTwips), toPixels(description->clientHeightTwips));
    }
}

void SnapshotTest::windowMatchesItsReference() {
    QFETCH(QString, window);
    QFETCH(QSize, clientSize);
    QFile::remove(newImagePath(window));
    QFile::remove(differencePath(window));

    const WindowSnapshot snapshot = snapshotWindow(window.toStdString());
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
