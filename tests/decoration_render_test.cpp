/*
 * Builds real Qt windows from the chart and example sheet descriptions, shows them, grabs their
 * pixels and checks what is drawn. The checks cover the stacking of buttons over labels and lines,
 * the banner picture cut to its box, the status bar's docking and panel, and the example's
 * callouts. The helpers from chart_pixels.h return a list of faults along with a count of the
 * points they sampled. Each grab is also saved to the screenshot folder so a failure can be
 * inspected.
 */
#include "chart/chart_decoration.h"
#include "chart/chart_window.h"
#include "platform/stored_pictures.h"
#include "sheets/example_sheet.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"

#include "chart_geometry.h"
#include "chart_pixels.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace vantric;

namespace {

// Aborts the run with qFatal when the window is never exposed, since a grab of an unexposed window
// would not show what it draws.
std::unique_ptr<TopLevelWindow> shown(const WindowDescription &description) {
    std::unique_ptr<TopLevelWindow> window = buildWindow(description, {});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("window %s was not exposed", description.name.c_str());
    return window;
}

// Converted to RGB32 so pixelColor checks and whole-image QCOMPARE match pictures converted the
// same way, whatever format the grab came in.
QImage grab(QWidget &window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString where(const QString &name) {
    return QStringLiteral(VANTRIC_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

} // namespace

class DecorationRenderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    void chartShowsItsDecorationStacked();
    void backdropIsStackedAmongItself();
    void bannerShowsAtItsOwnSizeCutAtTheBox();
    void statusBarStaysDockedUnderTheCommands();
    void statusBarPanelIsAnInchWideAndItsTextFits();
    void exampleDrawsItsCalloutsOverTheSheet();
    void exampleLooksTheSameEachTimeItOpens();
};

void DecorationRenderTest::chartShowsItsDecorationStacked() {
    const auto chart = shown(describeChartWindow());
    const QImage image = grab(*chart);
    image.save(where(QStringLiteral("chart-offscreen")));
    int samples = 0;
    const QStringList faults = chartStackingFaults(image, samples);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + "\nsee " + where("chart-offscreen")));
    // Fewer samples would mean the checker found too few points to judge, and an empty fault list
    // would then prove nothing.
    QVERIFY(samples >= 20);
}

void DecorationRenderTest::backdropIsStackedAmongItself() {
    const auto chart = shown(describeChartWindow());
    int hidden = 0;
    for (QWidget *child : chart->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QPushButton *>(child) || qobject_cast<QStatusBar *>(child) ||
            child->objectName() == QLatin1String("Picture1")) {
            child->hide();
            ++hidden;
        }
    // 112 element buttons, two commands, the status bar and Picture1 are hidden, so only labels
    // and lines are left to draw.
    QCOMPARE(hidden, 116);
    const QImage image = grab(*chart);
    image.save(where(QStringLiteral("backdrop-offscreen")));
    int samples = 0;
    const QStringList faults = backdropStackingFaults(image, samples);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + "\nsee " + where("backdrop-offscreen")));
    // Same guard as in the full chart: too few sampled points would make an empty fault list
    // meaningless.
    QVERIFY(samples >= 28);
}

void DecorationRenderTest::bannerShowsAtItsOwnSizeCutAtTheBox() {
    const auto chart = shown(describeChartWindow());
    const QImage image = grab(*chart);
    const QImage banner = vantric::storedPicture(vantric::kBannerPicture).convertToFormat(QImage::Format_RGB32);
    // The stored picture is 582 by 100 pixels, three rows taller than its 97-pixel box.
    QCOMPARE(banner.size(), QSize(582, 100));
    // Picture1 stands at 152, 24 and is 97 pixels high: the picture's top 97 rows show as they are.
    QCOMPARE(image.copy(152, 24, 582, 97), banner.copy(0, 0, 582, 97));
    // The three rows just below the box must differ from the picture's last three rows, which
    // shows the picture is cut at the box rather than scaled to fit it or drawn past its edge.
    QVERIFY(image.copy(152, 121, 582, 3) != banner.copy(0, 97, 582, 3));
}

void DecorationRenderTest::statusBarStaysDockedUnderTheCommands() {
    const auto chart = shown(describeChartWindow());
    auto *bar = chart->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    QVERIFY(bar);
    // Along the whole bottom of the client area.
    QCOMPARE(bar->geometry(), QRect(0, kChartClientArea.height() - 17, kChartClientArea.width(), 17));
    // The commands span y 424 to 448, so at y = 445 the point x = 1090 falls in Command112 (1056
    // to 1128) and x = 1000 falls in Command1 (968 to 1048); x = 900 is left of both and must land
    // in the bar or one of its children.
    QCOMPARE(chart->childAt(1090, 445)->objectName(), QStringLiteral("Command112"));
    QCOMPARE(chart->childAt(1000, 445)->objectName(), QStringLiteral("Command1"));
    QVERIFY(bar->isAncestorOf(chart->childAt(900, 445)) || chart->childAt(900, 445) == bar);
    chart->resize(900, 600);
    // The bar follows the new bottom edge, 600 - 17 = 583, and spans the new width.
    QCOMPARE(bar->geometry(), QRect(0, 583, 900, 17));
    // Nothing else moves.
    QCOMPARE(chart->findChild<QWidget *>(QStringLiteral("Command112"))->geometry(), QRect(1056, 424, 73, 25));
}

void DecorationRenderTest::statusBarPanelIsAnInchWideAndItsTextFits() {
    const auto chart = shown(describeChartWindow());
    auto *bar = chart->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    QVERIFY(bar);
    const QList<QLabel *> panels = bar->findChildren<QLabel *>();
    QCOMPARE(panels.size(), 1);
    const QLabel &panel = *panels.first();
    QVERIFY(panel.isVisible());
    // 1440 twips.
    QCOMPARE(panel.width(), 96);
    QVERIFY(bar->rect().contains(panel.geometry()));
    QVERIFY(!panel.text().isEmpty());
    // A framed label starts its text half an "x" in from the frame, unless told otherwise.
    const QFontMetrics metrics(panel.font());
    const int indent = panel.indent() >= 0 ? panel.indent() : metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    const int inner = panel.contentsRect().width();
    // On failure the message gives the text's width, the indent and the room inside the frame, so
    // the text can be judged against the panel.
    QVERIFY2(indent + metrics.horizontalAdvance(panel.text()) <= inner,
             qPrintable(QStringLiteral("\"%1\" is %2 px wide after an indent of %3, and the panel has %4 inside its "
                                       "frame: choose a shorter text")
                            .arg(panel.text())
                            .arg(metrics.horizontalAdvance(panel.text()))
                            .arg(indent)
                            .arg(inner)));
}

void DecorationRenderTest::exampleDrawsItsCalloutsOverTheSheet() {
    const auto example = shown(describeExampleSheet());
    const QImage image = grab(*example);
    image.save(where(QStringLiteral("example-offscreen")));
    const QColor badge(192, 255, 255);
    // The frame is at 8, 8; the wide badge fills 208..240 by 24..48 and the box around it runs along its last
    // column and row, drawn over the fill.
    QCOMPARE(image.pixelColor(224, 46), badge);
    QCOMPARE(image.pixelColor(240, 46), QColor(Qt::black));
    QCOMPARE(image.pixelColor(239, 46), badge);
    QCOMPARE(image.pixelColor(224, 48), QColor(Qt::black));
    QCOMPARE(image.pixelColor(224, 47), badge);
    QCOMPARE(image.pixelColor(241, 46), QColor(192, 192, 192));
    // The slanted pointer from (216, 72) up to (224, 48) has ink all along.
    int inked = 0;
    for (int y = 50; y <= 70; ++y) {
        // The pointer runs 8 pixels across for 24 down, so at y = 60 the expected x is 216 + 12 *
        // 8 / 24 = 220.
        const double x = 216 + (72 - y) * (224 - 216) / 24.0;
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            found = qGray(image.pixel(static_cast<int>(x) + dx, y)) < 64;
        inked += found ? 1 : 0;
    }
    // All 21 rows from 50 to 70 must show ink, so any break in the pointer fails.
    QCOMPARE(inked, 21);
}

void DecorationRenderTest::exampleLooksTheSameEachTimeItOpens() {
    QImage first;
    {
        const auto example = shown(describeExampleSheet());
        // The first window is destroyed when this block ends, so the second one opens after a full
        // close.
        first = grab(*example);
    }
    const auto again = shown(describeExampleSheet());
    QCOMPARE(grab(*again), first);
}

// QTEST_MAIN creates a QApplication, which building and showing widgets needs.
QTEST_MAIN(DecorationRenderTest)
#include "decoration_render_test.moc"
