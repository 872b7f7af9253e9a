#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"
#include "chart/chart_window.h"
#include "event_wait.h"
#include "sheets/element_sheet.h"
#include "shell/qt_geometry.h"

#include "chart_geometry.h"
#include "chart_pixels.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantric;

namespace {

// Of waiting alone: a QTRY loop also spends the time its polls take.
constexpr int kTimeoutMs = vantric::waitLimit(5000);
const QPoint kChartClientOrigin = kChartClientArea.topLeft();
const QSize kChartClientSize = kChartClientArea.size();

QString screenshotPath(const QString &name) {
    return QStringLiteral(VANTRIC_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

// The middle of a control of the chart, on the screen.
QPoint onChart(const TwipRect &rect) {
    return kChartClientOrigin + toPixels(rect).center();
}

QPoint elementButton(const Element &element) {
    return onChart(ChartLayout::buttonRect(element.chartRow, element.chartColumn));
}

QPoint chartControl(const char *name) {
    for (const Control &control : describeChartWindow().controls)
        if (control.name == name)
            return onChart(std::get<PushButton>(control.kind).rect);
    qFatal("the chart has no control %s", name);
}

// A sheet's client area as a person measures it: the footnoted sheets are taller.
QSize sheetClientSize(int number) {
    return {257, number >= 104 && number <= 110 ? 251 : 217};
}

QRect centredOnScreen(QSize size) {
    return {QPoint((1280 - size.width()) / 2, (1024 - size.height()) / 2), size};
}

// How far a window, frame and all, lies from the middle of the screen: empty if within a pixel each way.
QString offCentre(const QRect &whole) {
    const int leftGap = whole.left();
    const int rightGap = 1280 - (whole.left() + whole.width());
    const int topGap = whole.top();
    const int bottomGap = 1024 - (whole.top() + whole.height());
    if (qAbs(leftGap - rightGap) <= 1 && qAbs(topGap - bottomGap) <= 1)
        return {};
    return QStringLiteral("the window with its frame is %1 and leaves %2, %3 px left and right, %4, %5 px above and "
                          "below")
        .arg(QStringLiteral("%1x%2+%3+%4").arg(whole.width()).arg(whole.height()).arg(whole.left()).arg(whole.top()))
        .arg(leftGap)
        .arg(rightGap)
        .arg(topGap)
        .arg(bottomGap);
}

// "Back to Table" of an open sheet, on the screen.
QPoint backToTable(const Element &element, QPoint clientOrigin) {
    for (const Control &control : describeElementSheet(element).controls)
        if (control.name == "Command1")
            return clientOrigin + toPixels(std::get<PushButton>(control.kind).rect).center();
    qFatal("a sheet without \"Back to Table\"");
}

} // namespace

Q_DECLARE_METATYPE(XSession::WindowManager)

// The real program in a real X server, driven as a person would: with the mouse and the keyboard,
// first on a bare server and then under a window manager that draws title bars and keeps the stacking.
class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theChartShowsAtItsPlaceUntitledAsDrawn_data();
    void theChartShowsAtItsPlaceUntitledAsDrawn();
    void everyElementButtonOpensItsSheetAndEnterClosesIt();
    void altUOpensTheSampleSheet();

    void aSheetStaysAboveTheChartWhichTakesNoInput();
    void aSheetIsCentredFrameAndAll_data();
    void aSheetIsCentredFrameAndAll();
    void aSheetOpensOnTheMonitorThatShowsMostOfTheChart_data();
    void aSheetOpensOnTheMonitorThatShowsMostOfTheChart();
    void theTitleBarCloseOfASheetReturnsToTheChart_data();
    void theTitleBarCloseOfASheetReturnsToTheChart();
    void theTitleBarCloseOfTheChartEndsTheProgram();
    void tabFromHowToUseReachesUnunbium();
    void typingFindsAnElementAndCopyTakesItsSheetsFacts();
    void anAccessKeyLeavesNoKeyDownForTheNextProgram();

private:
    // Starts a fresh X session and the program in it, with `environment` (NAME=VALUE) added; false, with the
    // reason in m_problem, if either fails.
    bool start(XSession::WindowManager manager, const QStringList &environment = {}, QSize screen = {1280, 1024},
               const QList<QRect> &monitors = {}, QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);
    // The program's one visible window besides the chart, once it shows; empty if none came.
    QString waitForOtherWindow() const;
    bool chartAloneRemains() const;
    void step(const QString &name) { m_step = name; }

    std::unique_ptr<XSession> m_x;
    QProcess *m_program = nullptr;
    QString m_chart;
    QString m_step;
    QString m_problem;
};

void EndToEndTest::initTestCase() {
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_PROGRAM)), VANTRIC_PROGRAM);
    // Only the failures of this run are left to look at.
    QDir screenshots(QStringLiteral(VANTRIC_SCREENSHOT_DIR));
    QVERIFY(screenshots.mkpath(QStringLiteral(".")));
    for (const QString &old : screenshots.entryList({QStringLiteral("failed-*.png")}, QDir::Files))
        screenshots.remove(old);
}

void EndToEndTest::cleanup() {
    if (QTest::currentTestFailed() && m_x && m_x->isRunning()) {
        QStringList parts{QStringLiteral("failed"), QLatin1String(QTest::currentTestFunction())};
        if (QTest::currentDataTag())
            parts << QLatin1String(QTest::currentDataTag());
        parts << m_step;
        QString name = parts.join(QLatin1Char('-'));
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
        if (m_x->saveScreenshot(screenshotPath(name)))
            qInfo("the screen at step \"%s\": %s", qPrintable(m_step), qPrintable(screenshotPath(name)));
    }
    // The program, the window manager and the server end here, each by its own handle.
    m_x.reset();
    m_program = nullptr;
    m_chart.clear();
    m_step.clear();
    m_problem.clear();
}

bool EndToEndTest::start(XSession::WindowManager manager, const QStringList &environment, QSize screen,
                         const QList<QRect> &monitors, QProcess::ProcessChannelMode channels) {
    step(QStringLiteral("start"));
    m_x = std::make_unique<XSession>(manager, screen);
    if (!m_x->isRunning()) {
        m_problem = QStringLiteral("the X server or its window manager did not start: ") + m_x->diagnostics();
        return false;
    }
    // The screen split into monitors as a desktop with two of them has it; the first shows the server's output.
    for (qsizetype index = 0; index < monitors.size(); ++index) {
        const QRect monitor = monitors.at(index);
        m_x->run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), QStringLiteral("MONITOR%1").arg(index),
                                            QStringLiteral("%1/339x%2/271+%3+%4")
                                                .arg(monitor.width())
                                                .arg(monitor.height())
                                                .arg(monitor.x())
                                                .arg(monitor.y()),
                                            index == 0 ? QStringLiteral("screen") : QStringLiteral("none")});
    }
    if (!monitors.isEmpty() &&
        m_x->run(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")}).count(QStringLiteral("MONITOR")) !=
            monitors.size()) {
        m_problem = QStringLiteral("the X server did not take the monitors: ") +
                    m_x->run(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")});
        return false;
    }
    m_program = m_x->launch(QStringLiteral(VANTRIC_PROGRAM), {}, environment, channels);
    const QStringList windows = m_x->waitForWindowsOf(m_program->processId(), 1, kTimeoutMs);
    if (windows.size() != 1) {
        m_problem = QStringLiteral("the program shows %1 windows instead of its chart; the server said: %2")
                        .arg(windows.size())
                        .arg(m_x->diagnostics());
        return false;
    }
    m_chart = windows.first();
    // The chart has the keyboard before anyone types.
    if (!QTest::qWaitFor([&] { return m_x->focusedWindow() == m_chart; }, kTimeoutMs)) {
        m_problem = QStringLiteral("the chart never had the keyboard focus");
        return false;
    }
    return true;
}

QString EndToEndTest::waitForOtherWindow() const {
    const QStringList others = m_x->waitForWindowsOf(m_program->processId(), 1, kTimeoutMs, {m_chart});
    return others.size() == 1 ? others.first() : QString();
}

bool EndToEndTest::chartAloneRemains() const {
    return m_x->visibleWindowsOf(m_program->processId()) == QStringList{m_chart};
}

void EndToEndTest::theChartShowsAtItsPlaceUntitledAsDrawn_data() {
    QTest::addColumn<QString>("fontRules");
    QTest::newRow("the system's font rules") << QString();
    // What a desktop may ask of every font: no smoothing, the autohinter, synthetic bold, and the system's faces
    // in place of those the program names. None of it may reach the program's text.
    QTest::newRow("a desktop's own font rules") << QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <match target="pattern">
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Sans Mono</string></edit>
  </match>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="autohint" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>
)");
}

void EndToEndTest::theChartShowsAtItsPlaceUntitledAsDrawn() {
    QFETCH(QString, fontRules);
    QStringList environment;
    QTemporaryDir rulesDir;
    if (!fontRules.isEmpty()) {
        QFile rules(rulesDir.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(rules.open(QIODevice::WriteOnly) && rules.write(fontRules.toUtf8()) == fontRules.toUtf8().size());
        environment << QStringLiteral("FONTCONFIG_FILE=") + rules.fileName();
    }
    QVERIFY2(start(XSession::WindowManager::None, environment), qPrintable(m_problem));
    const QString shot = fontRules.isEmpty() ? QStringLiteral("chart") : QStringLiteral("chart-desktop-font-rules");
    step(QStringLiteral("chart"));
    QCOMPARE(m_x->clientGeometry(m_chart), QRect(kChartClientOrigin, kChartClientSize));
    QCOMPARE(m_x->title(m_chart), QString());

    // What the server shows is, to the pixel, the picture the snapshot test keeps of the chart. The window is
    // mapped before it is painted, so the screen is read until it shows that picture or the time is up.
    const QImage reference =
        QImage(QStringLiteral(VANTRIC_REFERENCE_DIR "/Vantric.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), kChartClientSize);
    const XSession::PictureWait seen = m_x->waitForPicture(kChartClientArea, reference, kTimeoutMs);
    seen.screen.save(screenshotPath(shot));
    const QImage &clientArea = seen.area;
    const int differing = seen.differing;

    int samples = 0;
    const QStringList faults = chartStackingFaults(clientArea, samples);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(samples >= 20);

    if (differing > 0)
        clientArea.save(screenshotPath(shot + QStringLiteral("-client-area")));
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 of %2 pixels differ from the reference; the screen's: %3")
                                            .arg(differing)
                                            .arg(clientArea.width() * clientArea.height())
                                            .arg(screenshotPath(shot + QStringLiteral("-client-area")))));
}

void EndToEndTest::everyElementButtonOpensItsSheetAndEnterClosesIt() {
    QVERIFY2(start(XSession::WindowManager::None), qPrintable(m_problem));
    QSignalSpy finished(m_program, &QProcess::finished);
    int opened = 0;
    for (const Element &element : ElementCatalogue::all()) {
        const QString title = QString::fromStdString(ElementCatalogue::sheetTitle(element));
        step(title);
        m_x->click(elementButton(element));
        const QString sheet = waitForOtherWindow();
        QVERIFY2(!sheet.isEmpty(), qPrintable(title + QStringLiteral(" did not open")));
        QCOMPARE(m_x->title(sheet), title);
        QCOMPARE(m_x->clientGeometry(sheet), centredOnScreen(sheetClientSize(element.number)));
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), sheet, kTimeoutMs);
        if (element.number == 50)
            QVERIFY(m_x->saveScreenshot(screenshotPath(QStringLiteral("tin"))));
        m_x->key(QStringLiteral("Return"));
        VANTRIC_TRY_VERIFY2_WITH_TIMEOUT(chartAloneRemains(), qPrintable(title + QStringLiteral(" did not close")),
                                         kTimeoutMs);
        ++opened;
    }
    QCOMPARE(opened, 112);
    QCOMPARE(m_program->state(), QProcess::Running);

    step(QStringLiteral("exit"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    m_x->key(QStringLiteral("alt+x"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
}

void EndToEndTest::altUOpensTheSampleSheet() {
    QVERIFY2(start(XSession::WindowManager::None), qPrintable(m_problem));
    step(QStringLiteral("How to Use"));
    m_x->key(QStringLiteral("alt+u"));
    const QString example = waitForOtherWindow();
    QVERIFY2(!example.isEmpty(), "the sample sheet did not open");
    QCOMPARE(m_x->title(example), QStringLiteral("How to Use"));
    QCOMPARE(m_x->clientGeometry(example), centredOnScreen({257, 217}));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), example, kTimeoutMs);
    QVERIFY(m_x->saveScreenshot(screenshotPath(QStringLiteral("example"))));
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    QCOMPARE(m_program->state(), QProcess::Running);
}

void EndToEndTest::aSheetStaysAboveTheChartWhichTakesNoInput() {
    QVERIFY2(start(XSession::WindowManager::Openbox), qPrintable(m_problem));
    QSignalSpy finished(m_program, &QProcess::finished);
    const Element &tin = *ElementCatalogue::byNumber(50);
    step(QStringLiteral("open Tin"));
    m_x->click(elementButton(tin));
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "Tin's sheet did not open");
    QCOMPARE(m_x->title(sheet), QStringLiteral("Tin - Sn"));
    QStringList stack;
    const auto sheetAboveChart = [&] {
        stack = m_x->stackingOrder();
        return stack.contains(m_chart) && stack.indexOf(sheet) > stack.indexOf(m_chart);
    };
    const auto stacking = [&] {
        return QStringLiteral("from the bottom: %1; chart %2, sheet %3")
            .arg(stack.join(QStringLiteral(", ")), m_chart, sheet)
            .toLocal8Bit();
    };
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(sheetAboveChart(), kTimeoutMs);
    // The window manager leaves the sheet where the program puts it: centred with its frame.
    QCOMPARE(m_x->clientGeometry(sheet).size(), sheetClientSize(50));
    const QString offCentreBy = offCentre(m_x->clientGeometry(sheet).marginsAdded(m_x->frameExtents(sheet)));
    QVERIFY2(offCentreBy.isEmpty(), qPrintable(offCentreBy));
    QVERIFY(m_x->saveScreenshot(screenshotPath(QStringLiteral("tin-over-chart"))));

    step(QStringLiteral("clicks on the chart"));
    const QPoint blankChart = kChartClientOrigin + QPoint(300, 430);
    for (const QPoint place : {elementButton(*ElementCatalogue::byNumber(26)), chartControl("Command1"),
                               chartControl("Command112"), blankChart})
        m_x->click(place);
    QVERIFY2(sheetAboveChart(), stacking().constData());
    step(QStringLiteral("the chart's title bar close"));
    m_x->closeWindow(m_chart);
    QVERIFY2(sheetAboveChart(), stacking().constData());

    step(QStringLiteral("keys on the chart"));
    // The program reads the keyboard in its focused window, which stays the sheet: Space or Enter would press
    // "Back to Table" there, so these are keys that only the chart would answer.
    for (const char *keys : {"alt+x", "alt+u", "Tab", "x", "u"}) {
        m_x->keyTo(m_chart, QString::fromLatin1(keys));
        m_x->key(QString::fromLatin1(keys));
    }
    QVERIFY2(sheetAboveChart(), stacking().constData());
    QCOMPARE(waitForOtherWindow(), sheet);

    // The press of "Back to Table" reaches the program after every click and key above.
    step(QStringLiteral("back to the chart"));
    m_x->click(backToTable(tin, m_x->clientGeometry(sheet).topLeft()));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    QCOMPARE(m_program->state(), QProcess::Running);
    QCOMPARE(finished.count(), 0);

    step(QStringLiteral("exit"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    m_x->key(QStringLiteral("alt+x"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(m_program->exitCode(), 0);
}

void EndToEndTest::aSheetIsCentredFrameAndAll_data() {
    QTest::addColumn<XSession::WindowManager>("manager");
    QTest::addColumn<QString>("accessKey"); // none: a click on Tin's button
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("clientSize");
    // openbox tells a window's frame before it maps it, when asked; the other kind tells it only once it has
    // mapped the window, as it has the chart.
    const std::pair<const char *, XSession::WindowManager> managers[] = {
        {"openbox", XSession::WindowManager::Openbox},
        {"a manager that never tells a frame beforehand", XSession::WindowManager::FramesOnly}};
    for (const auto &[name, manager] : managers) {
        QTest::addRow("Tin, %s", name) << manager << QString() << QStringLiteral("Tin - Sn") << sheetClientSize(50);
        QTest::addRow("Example, %s", name)
            << manager << QStringLiteral("alt+u") << QStringLiteral("How to Use") << QSize(257, 217);
    }
}

void EndToEndTest::aSheetIsCentredFrameAndAll() {
    QFETCH(XSession::WindowManager, manager);
    QFETCH(QString, accessKey);
    QFETCH(QString, title);
    QFETCH(QSize, clientSize);
    QVERIFY2(start(manager), qPrintable(m_problem));
    step(QStringLiteral("open"));
    if (accessKey.isEmpty())
        m_x->click(elementButton(*ElementCatalogue::byNumber(50)));
    else
        m_x->key(accessKey);
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), qPrintable(title + QStringLiteral(" did not open")));
    QCOMPARE(m_x->title(sheet), title);

    step(QStringLiteral("measure"));
    QMargins frame;
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(!(frame = m_x->frameExtents(sheet)).isNull(), kTimeoutMs);
    // A title bar taller than the bottom edge is what moves a window whose client area alone is centred.
    QVERIFY2(frame.top() > frame.bottom() + 1,
             qPrintable(QStringLiteral("the window manager's frame is %1, %2, %3, %4 (left, top, right, bottom)")
                            .arg(frame.left())
                            .arg(frame.top())
                            .arg(frame.right())
                            .arg(frame.bottom())));
    const QRect client = m_x->clientGeometry(sheet);
    QCOMPARE(client.size(), clientSize);
    QVERIFY(m_x->saveScreenshot(screenshotPath(
        QStringLiteral("centred-") + QString::fromLatin1(QTest::currentDataTag())
                                         .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")))));
    const QString offCentreBy = offCentre(client.marginsAdded(frame));
    QVERIFY2(offCentreBy.isEmpty(), qPrintable(offCentreBy));
}

void EndToEndTest::aSheetOpensOnTheMonitorThatShowsMostOfTheChart_data() {
    QTest::addColumn<QPoint>("chartAt"); // where the user moves the chart's client area; null: left where it starts
    QTest::addColumn<QRect>("monitor");
    const QRect left(0, 0, 1280, 1024);
    const QRect right(1280, 0, 1280, 1024);
    QTest::newRow("the chart where it starts, on the left") << QPoint() << left;
    QTest::newRow("the chart moved to the right") << QPoint(1300, 100) << right;
    QTest::newRow("the chart across both, more of it on the right") << QPoint(1280 - 500, 200) << right;
    QTest::newRow("the chart across both, more of it on the left") << QPoint(1280 - 700, 200) << left;
}

void EndToEndTest::aSheetOpensOnTheMonitorThatShowsMostOfTheChart() {
    QFETCH(QPoint, chartAt);
    QFETCH(QRect, monitor);
    QVERIFY2(start(XSession::WindowManager::None, {}, {2560, 1024}, {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}),
             qPrintable(m_problem));
    QPoint chartOrigin = kChartClientOrigin;
    if (!chartAt.isNull()) {
        step(QStringLiteral("move the chart"));
        m_x->run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowmove"), m_chart, QString::number(chartAt.x()), QString::number(chartAt.y())});
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->clientGeometry(m_chart).topLeft(), chartAt, kTimeoutMs);
        chartOrigin = chartAt;
    }

    step(QStringLiteral("open Tin"));
    const Element &tin = *ElementCatalogue::byNumber(50);
    m_x->click(chartOrigin + toPixels(ChartLayout::buttonRect(tin.chartRow, tin.chartColumn)).center());
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "Tin's sheet did not open");
    const QSize size = sheetClientSize(tin.number);
    const QRect centred(
        monitor.topLeft() + QPoint((monitor.width() - size.width()) / 2, (monitor.height() - size.height()) / 2), size);
    QCOMPARE(m_x->clientGeometry(sheet), centred);
}

void EndToEndTest::theTitleBarCloseOfASheetReturnsToTheChart_data() {
    QTest::addColumn<QString>("accessKey"); // none: a click on Tin's button
    QTest::addColumn<QString>("title");
    QTest::newRow("Tin") << QString() << QStringLiteral("Tin - Sn");
    QTest::newRow("Example") << QStringLiteral("alt+u") << QStringLiteral("How to Use");
}

void EndToEndTest::theTitleBarCloseOfASheetReturnsToTheChart() {
    QFETCH(QString, accessKey);
    QFETCH(QString, title);
    QVERIFY2(start(XSession::WindowManager::Openbox), qPrintable(m_problem));
    const auto open = [&] {
        if (!accessKey.isEmpty())
            m_x->key(accessKey);
        else
            m_x->click(elementButton(*ElementCatalogue::byNumber(50)));
        return waitForOtherWindow();
    };
    for (int round = 1; round <= 2; ++round) {
        step(QStringLiteral("open %1 time").arg(round));
        const QString window = open();
        QVERIFY2(!window.isEmpty(), qPrintable(title + QStringLiteral(" did not open")));
        QCOMPARE(m_x->title(window), title);
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), window, kTimeoutMs);
        step(QStringLiteral("close %1 time").arg(round));
        m_x->closeWindow(window);
        VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
        QCOMPARE(m_program->state(), QProcess::Running);
        // The chart takes the keyboard again, so the next opening by key reaches it.
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    }
}

void EndToEndTest::theTitleBarCloseOfTheChartEndsTheProgram() {
    QVERIFY2(start(XSession::WindowManager::Openbox), qPrintable(m_problem));
    QSignalSpy finished(m_program, &QProcess::finished);
    step(QStringLiteral("close the chart"));
    // Framed by the window manager, the client area stays where the program puts it.
    QCOMPARE(m_x->clientGeometry(m_chart), QRect(kChartClientOrigin, kChartClientSize));
    QVERIFY(m_x->saveScreenshot(screenshotPath(QStringLiteral("chart-under-window-manager"))));
    m_x->closeWindow(m_chart);
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
}

void EndToEndTest::tabFromHowToUseReachesUnunbium() {
    QVERIFY2(start(XSession::WindowManager::Openbox), qPrintable(m_problem));
    // A press on "How to &Use" leaves the focus on it once the sample sheet has closed.
    step(QStringLiteral("How to Use"));
    m_x->click(chartControl("Command1"));
    const QString example = waitForOtherWindow();
    QVERIFY2(!example.isEmpty(), "the sample sheet did not open");
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), example, kTimeoutMs);
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);

    step(QStringLiteral("Tab and Space"));
    m_x->key(QStringLiteral("Tab"));
    m_x->key(QStringLiteral("space"));
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "Space after Tab opened nothing");
    QCOMPARE(m_x->title(sheet), QStringLiteral("Ununbium - Uub"));
}

// Letters typed on the chart find an element, Space opens its sheet, and the copy key puts the sheet's facts on
// the desktop's clipboard, where another program reads them.
void EndToEndTest::typingFindsAnElementAndCopyTakesItsSheetsFacts() {
    // The runtime folder a desktop session gives its programs: without one, Qt would say so on the output that the
    // test reads for anything the program prints.
    const QTemporaryDir runtime;
    QVERIFY2(start(XSession::WindowManager::None, {QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()}, {1280, 1024},
                   {}, QProcess::MergedChannels),
             qPrintable(m_problem));
    QSignalSpy finished(m_program, &QProcess::finished);
    const QImage reference =
        QImage(QStringLiteral(VANTRIC_REFERENCE_DIR "/Vantric.png")).convertToFormat(QImage::Format_RGB32);
    const Element &tin = *ElementCatalogue::byNumber(50);
    const QRect tinButton = toPixels(ChartLayout::buttonRect(tin.chartRow, tin.chartColumn));
    // What another program finds on the clipboard: xclip asks the program that owns it.
    const auto clipboard = [this] {
        return m_x->run(QStringLiteral("xclip"),
                        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    };
    struct Case {
        QStringList keys; // typed on the chart in one run, as a person types them
        QString title;
        QString copied;
    };
    const Case cases[] = {
        {{QStringLiteral("s"), QStringLiteral("n")},
         QStringLiteral("Tin - Sn"),
         QStringLiteral("Tin (Sn), atomic number 50, atomic weight 118.71, discovered by Unknown, country Unknown, "
                        "year Ancient")},
        {{QStringLiteral("u"), QStringLiteral("n"), QStringLiteral("q")},
         QStringLiteral("Unnilquadrium - Unq"),
         QStringLiteral("Unnilquadrium (Unq), atomic number 104, atomic weight 261, discovered by Georgy Flerov, "
                        "Albert Ghiorso, country Russia, USA, year 1969/70. * Also known as: -Dubnium (Db)")},
    };
    for (const Case &one : cases) {
        step(QStringLiteral("type ") + one.keys.join(QString()));
        m_x->run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + one.keys);
        if (one.title == QLatin1String("Tin - Sn")) {
            // The focus shows on Tin's button: the screen leaves the chart's picture there.
            QImage screen;
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             screen = m_x->screenshot();
                             return differingPixels(screen.copy(tinButton.translated(kChartClientOrigin))
                                                        .convertToFormat(QImage::Format_RGB32),
                                                    reference.copy(tinButton)) > 0;
                         },
                         kTimeoutMs),
                     "typing \"sn\" left Tin's button as it was");
            QVERIFY(screen.save(screenshotPath(QStringLiteral("typed-sn"))));
        }
        // Typing opened nothing; Space opens the element found.
        QVERIFY(chartAloneRemains());
        m_x->key(QStringLiteral("space"));
        const QString sheet = waitForOtherWindow();
        QVERIFY2(!sheet.isEmpty(), qPrintable(one.keys.join(QString()) + QStringLiteral(" and Space opened nothing")));
        QCOMPARE(m_x->title(sheet), one.title);
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), sheet, kTimeoutMs);

        step(QStringLiteral("copy ") + one.title);
        m_x->key(QStringLiteral("ctrl+c"));
        // Read until the program owns the clipboard and hands out this sheet's line.
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(clipboard(), one.copied, kTimeoutMs);
        qInfo("xclip read from the clipboard after Ctrl+C on %s: %s", qPrintable(one.title), qPrintable(clipboard()));
        // The sheet stays, with the keyboard: Return is still "Back to Table".
        QCOMPARE(m_x->focusedWindow(), sheet);
        m_x->key(QStringLiteral("Return"));
        VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    }

    step(QStringLiteral("exit"));
    m_x->key(QStringLiteral("alt+x"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(m_program->readAll()), QString());
}

// Keys sent to the chart window itself, as an on-screen keyboard or a remote desktop sends them: xdotool sends each
// key's release as it sent its press while the chart still has the keyboard, and to the chart by the protocol once
// another window has it. How to Use opens as U comes up, after Alt, so no key is left down in the server, and the
// next program to start finds its first letter typed, not taken for a key held down.
void EndToEndTest::anAccessKeyLeavesNoKeyDownForTheNextProgram() {
    QVERIFY2(start(XSession::WindowManager::None), qPrintable(m_problem));
    step(QStringLiteral("sn and Alt+U"));
    m_x->keyTo(m_chart, QStringLiteral("s n alt+u"));
    const QString example = waitForOtherWindow();
    QVERIFY2(!example.isEmpty(), "Alt+U did not open How to Use");
    QCOMPARE(m_x->title(example), QStringLiteral("How to Use"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), example, kTimeoutMs);
    QCOMPARE(m_x->keysDown(), QList<int>());

    step(QStringLiteral("exit"));
    QSignalSpy finished(m_program, &QProcess::finished);
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    m_x->keyTo(m_chart, QStringLiteral("alt+x"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(m_x->keysDown(), QList<int>());

    step(QStringLiteral("unq in the next program"));
    m_program = m_x->launch(QStringLiteral(VANTRIC_PROGRAM));
    const QStringList windows = m_x->waitForWindowsOf(m_program->processId(), 1, kTimeoutMs);
    QCOMPARE(windows.size(), 1);
    m_chart = windows.first();
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    m_x->keyTo(m_chart, QStringLiteral("u n q space"));
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "unq and Space opened nothing");
    QCOMPARE(m_x->title(sheet), QStringLiteral("Unnilquadrium - Unq"));
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
