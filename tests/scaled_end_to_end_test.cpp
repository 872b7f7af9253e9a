/*
 * Runs the built program under an X server with no window manager, on a 2560 by 1600 screen, with
 * QT_SCALE_FACTOR=2 in its environment. The test waits for the chart, checks that its client area
 * is the logical chart area doubled, and compares its pixels with the chart's 2x reference
 * picture. It then clicks Tin's button and checks the sheet that opens: its title, size, centring,
 * focus and pixels. Each grab is saved under VANTRIC_SCREENSHOT_DIR before its count is checked,
 * so a failure leaves the picture to inspect.
 */
#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"
#include "event_wait.h"
#include "shell/qt_geometry.h"

#include "chart_geometry.h"
#include "x_session.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace vantric;

namespace {

// The one limit for every wait below: 5000 ms, passed through waitLimit.
constexpr int kTimeoutMs = vantric::waitLimit(5000);
// Must match the QT_SCALE_FACTOR=2 given to the program at launch.
constexpr int kScale = 2;
// A screen of a density that desktops scale by 2.
const QSize kScreen(2560, 1600);
// kChartClientArea is in logical pixels; doubling it gives device pixels.
const QPoint kChartClientOrigin = kChartClientArea.topLeft() * kScale;
const QSize kChartClientSize = kChartClientArea.size() * kScale;
// Tin's sheet is 257 by 217 logical pixels, so 514 by 434 device pixels.
const QSize kTinClientSize = QSize(257, 217) * kScale;

QString screenshotPath(const QString &name) {
    return QStringLiteral(VANTRIC_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

// The reference for a window is its name plus "@2x.png", converted to RGB32.
QImage reference(const QString &window) {
    return QImage(QStringLiteral(VANTRIC_REFERENCE_DIR "/") + window + QStringLiteral("@2x.png"))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The real program in a real X server whose desktop asks Qt for twice the pixels: the windows keep their
// logical places and sizes, in twice the device pixels, and show what the snapshot test keeps at 2x.
class ScaledEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theChartAndTinsSheetShowAtTwiceThePixels();
};

void ScaledEndToEndTest::initTestCase() {
    // Fails at once, with the program's path as the message, if the program was not built.
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_PROGRAM)), VANTRIC_PROGRAM);
    // Makes the screenshot directory that screenshotPath writes into.
    QVERIFY(QDir().mkpath(QStringLiteral(VANTRIC_SCREENSHOT_DIR)));
}

void ScaledEndToEndTest::theChartAndTinsSheetShowAtTwiceThePixels() {
    XSession x(XSession::WindowManager::None, kScreen);
    QVERIFY2(x.isRunning(), qPrintable(x.diagnostics()));
    QProcess *program = x.launch(QStringLiteral(VANTRIC_PROGRAM), {}, {QStringLiteral("QT_SCALE_FACTOR=2")});
    // The chart is the startup window, so exactly one window is expected at first.
    const QStringList windows = x.waitForWindowsOf(program->processId(), 1, kTimeoutMs);
    QVERIFY2(windows.size() == 1, qPrintable(x.diagnostics()));
    const QString &chart = windows.first();
    QCOMPARE(x.clientGeometry(chart), QRect(kChartClientOrigin, kChartClientSize));

    // The pointer starts in the middle of the screen, over an element button that it would light up.
    x.run(QStringLiteral("xdotool"),
          {QStringLiteral("mousemove"), QString::number(kScreen.width() - 1), QString::number(kScreen.height() - 1)});
    const XSession::PictureWait chartSeen =
        x.waitForPicture(QRect(kChartClientOrigin, kChartClientSize), reference(QStringLiteral("Vantric")), kTimeoutMs);
    // Saved before the count is checked, so a failing run still leaves its screenshot.
    QVERIFY(chartSeen.screen.save(screenshotPath(QStringLiteral("chart-2x"))));
    const int chartDiffering = chartSeen.differing;
    QVERIFY2(chartDiffering == 0, qPrintable(QStringLiteral("%1 pixels of the chart differ from its 2x picture; see %2")
                                                 .arg(chartDiffering)
                                                 .arg(screenshotPath(QStringLiteral("chart-2x")))));

    // The chart must have focus before it is clicked.
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(x.focusedWindow(), chart, kTimeoutMs);
    const Element &tin = *ElementCatalogue::byNumber(50);
    // The button's centre, taken in logical chart coordinates, is doubled and then offset by the
    // chart's device origin.
    const QPoint tinButton =
        kChartClientOrigin + toPixels(ChartLayout::buttonRect(tin.chartRow, tin.chartColumn)).center() * kScale;
    x.click(tinButton);
    // The chart is passed in so that only a newly opened window counts.
    const QStringList sheets = x.waitForWindowsOf(program->processId(), 1, kTimeoutMs, {chart});
    QVERIFY2(sheets.size() == 1, "Tin's sheet did not open");
    const QString &sheet = sheets.first();
    QCOMPARE(x.title(sheet), QStringLiteral("Tin - Sn"));
    // Centred: Qt places windows at whole logical pixels, so the odd margins of the screen leave a device pixel over.
    const QRect client = x.clientGeometry(sheet);
    QCOMPARE(client.size(), kTinClientSize);
    // Centred means ((2560 - 514) / 2, (1600 - 434) / 2), which is (1023, 583).
    const QPoint centred((kScreen.width() - kTinClientSize.width()) / 2,
                         (kScreen.height() - kTinClientSize.height()) / 2);
    // Logically, (1280 - 257) / 2 is 511.5, so Qt places the sheet at 511 or 512, which is device
    // x 1022 or 1024. The same holds for y, giving 582 or 584. Each axis is then one pixel off,
    // which makes at most 2 in all.
    QVERIFY2((client.topLeft() - centred).manhattanLength() <= 2,
             qPrintable(QStringLiteral("Tin's sheet is at %1,%2; centred is %3,%4")
                            .arg(client.x())
                            .arg(client.y())
                            .arg(centred.x())
                            .arg(centred.y())));
    // Focus must move to the new sheet before its picture is awaited.
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(x.focusedWindow(), sheet, kTimeoutMs);
    const XSession::PictureWait tinSeen = x.waitForPicture(client, reference(QStringLiteral("Tin")), kTimeoutMs);
    QVERIFY(tinSeen.screen.save(screenshotPath(QStringLiteral("tin-2x"))));
    const int tinDiffering = tinSeen.differing;
    QVERIFY2(tinDiffering == 0, qPrintable(QStringLiteral("%1 pixels of Tin's sheet differ from its 2x picture; see %2")
                                               .arg(tinDiffering)
                                               .arg(screenshotPath(QStringLiteral("tin-2x")))));
}

// The test makes no GUI application of its own; the windows belong to the launched program.
QTEST_GUILESS_MAIN(ScaledEndToEndTest)
#include "scaled_end_to_end_test.moc"
