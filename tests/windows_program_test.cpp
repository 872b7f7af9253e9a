// The program built for Windows, run by Wine in a private X server and driven as a person would: the windows as
// the reference pictures keep them at 100 % and 200 %, every sheet by a real click, the keyboard, the clipboard,
// modality, Windows' own looks and a change of look while it runs, and what a screen reader's UI Automation client
// finds in it. Wine runs only this program and what Debian ships, in a Wine prefix made fresh for the test.

#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"
#include "chart/chart_window.h"
#include "event_wait.h"
#include "shell/qt_geometry.h"

#include "chart_geometry.h"
#include "x_session.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantric;

namespace {

// Wine starts a Windows process and its windows in a few seconds, more on a busy machine.
constexpr int kStartMs = vantric::waitLimit(60000);
constexpr int kTimeoutMs = vantric::waitLimit(10000);
const QSize kTinClientSize(257, 217);

QString screenshotPath(const QString &name) {
    return QStringLiteral(VANTRIC_SCREENSHOT_DIR "/windows-") + name + QStringLiteral(".png");
}

QImage reference(const QString &name) {
    return QImage(QStringLiteral(VANTRIC_REFERENCE_DIR "/") + name + QStringLiteral(".png"))
        .convertToFormat(QImage::Format_RGB32);
}

// A push button of the chart, by its control's name, in logical pixels.
QRect chartButton(const char *name) {
    for (const Control &control : describeChartWindow().controls)
        if (control.name == name)
            return toPixels(std::get<PushButton>(control.kind).rect);
    qFatal("the chart has no control %s", name);
}

// Windows' classic colours, as Control Panel\Colors keeps them: the program's classic look, to the pixel.
const char *const kClassicColours = R"(
[HKEY_CURRENT_USER\Control Panel\Colors]
"ButtonFace"="192 192 192"
"ButtonHilight"="255 255 255"
"ButtonLight"="192 192 192"
"ButtonShadow"="128 128 128"
"ButtonDkShadow"="0 0 0"
"ButtonText"="0 0 0"
"Window"="255 255 255"
"WindowText"="0 0 0"
"Hilight"="0 0 128"
"HilightText"="255 255 255"
)";

// What a row of the tests sets in Windows' settings before the program starts.
struct Settings {
    int percent = 100;                    // Windows' display scaling: LogPixels is 96 at 100 %
    std::optional<int> appsUseLightTheme; // the app mode; none leaves the value out
    std::optional<QString> suffix;        // of the reference pictures ("", "-dark", "@2x"); none at a
                                          // scale that has none, where the windows' sizes are checked
};

} // namespace

Q_DECLARE_METATYPE(Settings)

class WindowsProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void theChartAndTinsSheetShowAsDrawn_data();
    void theChartAndTinsSheetShowAsDrawn();
    void everyElementButtonOpensItsSheetAndReturnClosesIt();
    void typingCopyAndTheAccessKeys();
    void theChartTakesNoInputWhileASheetIsOpen();
    void theAppModeTurnedDarkWhileItRuns();
    void aSchemesDialogFaceIsTheChartsFace();
    void aUiAutomationClientFindsTheElementsAndPressesTin();

private:
    // Runs a Windows tool of Wine's in the prefix, on `display` or on none.
    bool wine(const QStringList &arguments, const QString &display = {});
    bool setRegistry(const QString &text);
    bool apply(const Settings &settings);
    // A fresh X server of `screen`, and the program in it showing its chart.
    bool start(QSize screen = {1280, 1024});
    QPoint chartPoint(QPoint logical) const;
    QPoint elementButton(int number) const;
    QString waitForOtherWindow() const;
    bool chartAloneRemains() const;
    // Waits until `area` shows the reference picture of `window` with `suffix` (with none, until it is painted),
    // and keeps the screen as `shot`: what differs, or empty.
    QString shown(const QRect &area, const QString &window, const std::optional<QString> &suffix,
                  const QString &shot) const;

    QTemporaryDir m_prefix{QDir::tempPath() + QStringLiteral("/vantric-wine-XXXXXX")};
    std::unique_ptr<XSession> m_x;
    QProcess *m_program = nullptr;
    QString m_chart;
    QRect m_chartClient;
    int m_percent = 100;
    QString m_problem;
};

bool WindowsProgramTest::wine(const QStringList &arguments, const QString &display) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty())
        environment.remove(QStringLiteral("DISPLAY"));
    else
        environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("wine"), arguments);
    if (!tool.waitForFinished(kStartMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        m_problem =
            QStringLiteral("wine %1: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(tool.readAll()));
        return false;
    }
    // Run without a screen, the tool leaves Wine's desktop process behind on no display, and every later window
    // of the prefix would go there: the prefix's session ends before anything is shown.
    return !display.isEmpty() || QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("--wait")}) == 0;
}

bool WindowsProgramTest::setRegistry(const QString &text) {
    QFile file(m_prefix.filePath(QStringLiteral("settings.reg")));
    const QByteArray bytes = (QStringLiteral("REGEDIT4\n") + text).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return wine({QStringLiteral("regedit"), QStringLiteral("/S"), file.fileName()}, m_x ? m_x->display() : QString());
}

bool WindowsProgramTest::apply(const Settings &settings) {
    m_percent = settings.percent;
    QString text = QStringLiteral("[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"=dword:%1\n")
                       .arg(96 * settings.percent / 100, 8, 16, QLatin1Char('0'));
    const QString personalize =
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize]\n");
    if (settings.appsUseLightTheme)
        text += personalize + QStringLiteral("\"AppsUseLightTheme\"=dword:%1\n")
                                  .arg(*settings.appsUseLightTheme, 8, 16, QLatin1Char('0'));
    else
        text += personalize + QStringLiteral("\"AppsUseLightTheme\"=-\n");
    return setRegistry(text);
}

void WindowsProgramTest::initTestCase() {
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_WINDOWS_PROGRAM)), VANTRIC_WINDOWS_PROGRAM);
    QVERIFY(QDir().mkpath(QStringLiteral(VANTRIC_SCREENSHOT_DIR)));
    QVERIFY(m_prefix.isValid());
    // Every Wine tool the test runs, and the program, work in this prefix alone.
    qputenv("WINEPREFIX", QFile::encodeName(m_prefix.path()));
    qputenv("WINEDEBUG", "-all");
    qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
    // A fresh prefix, made without a screen, in Windows' classic colours.
    QVERIFY2(wine({QStringLiteral("wineboot"), QStringLiteral("--init")}), qPrintable(m_problem));
    QVERIFY2(setRegistry(QString::fromLatin1(kClassicColours)), qPrintable(m_problem));
}

void WindowsProgramTest::cleanup() {
    if (QTest::currentTestFailed() && m_x && m_x->isRunning()) {
        const QString name = QStringLiteral("failed-%1").arg(QLatin1String(QTest::currentTestFunction()));
        if (m_x->saveScreenshot(screenshotPath(name)))
            qInfo("the screen: %s", qPrintable(screenshotPath(name)));
    }
    m_x.reset();
    m_program = nullptr;
    m_chart.clear();
    m_problem.clear();
    // Wine's server for the prefix goes with the session: the next starts afresh on its own display.
    QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("--kill")});
}

void WindowsProgramTest::cleanupTestCase() {
    QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("--kill")});
}

bool WindowsProgramTest::start(QSize screen) {
    // Under a window manager, as on a desktop: with none, Wine leaves X's focus on the pointer's window.
    m_x = std::make_unique<XSession>(XSession::WindowManager::Openbox, screen);
    if (!m_x->isRunning()) {
        m_problem = QStringLiteral("the X server did not start: ") + m_x->diagnostics();
        return false;
    }
    m_program = m_x->launch(QStringLiteral("wine"), {QStringLiteral(VANTRIC_WINDOWS_PROGRAM)});
    const QStringList windows = m_x->waitForWindowsOf(m_program->processId(), 1, kStartMs);
    if (windows.size() != 1) {
        m_problem = QStringLiteral("the program shows %1 windows instead of its chart").arg(windows.size());
        return false;
    }
    m_chart = windows.first();
    m_chartClient = m_x->clientGeometry(m_chart);
    if (!QTest::qWaitFor([&] { return m_x->focusedWindow() == m_chart; }, kTimeoutMs)) {
        m_problem = QStringLiteral("the chart never had the keyboard focus");
        return false;
    }
    return true;
}

QPoint WindowsProgramTest::chartPoint(QPoint logical) const {
    return m_chartClient.topLeft() + logical * (m_percent / 100.0);
}

QPoint WindowsProgramTest::elementButton(int number) const {
    const Element &element = *ElementCatalogue::byNumber(number);
    return chartPoint(toPixels(ChartLayout::buttonRect(element.chartRow, element.chartColumn)).center());
}

QString WindowsProgramTest::waitForOtherWindow() const {
    const QStringList others = m_x->waitForWindowsOf(m_program->processId(), 1, kTimeoutMs, {m_chart});
    return others.size() == 1 ? others.first() : QString();
}

bool WindowsProgramTest::chartAloneRemains() const {
    return m_x->visibleWindowsOf(m_program->processId()) == QStringList{m_chart};
}

QString WindowsProgramTest::shown(const QRect &area, const QString &window, const std::optional<QString> &suffix,
                                  const QString &shot) const {
    if (suffix) {
        const XSession::PictureWait seen = m_x->waitForPicture(area, reference(window + *suffix), kTimeoutMs);
        if (!seen.screen.save(screenshotPath(shot)))
            return QStringLiteral("the screen could not be kept as ") + screenshotPath(shot);
        if (seen.differing == 0)
            return {};
        return QStringLiteral("%1 pixels of %2 differ from %3%4.png; see %5")
            .arg(seen.differing)
            .arg(window, window, *suffix, screenshotPath(shot));
    }
    // A window is mapped before it is painted: painted, it shows the many colours of its faces, text and badges.
    QImage screen;
    const bool painted = QTest::qWaitFor(
        [&] {
            screen = m_x->screenshot();
            const QImage shownArea = screen.copy(area).convertToFormat(QImage::Format_RGB32);
            QSet<QRgb> colours;
            for (int y = 0; y < shownArea.height() && colours.size() <= 8; y += 3)
                for (int x = 0; x < shownArea.width() && colours.size() <= 8; x += 3)
                    colours.insert(shownArea.pixel(x, y));
            return colours.size() > 8;
        },
        kTimeoutMs);
    if (!screen.save(screenshotPath(shot)))
        return QStringLiteral("the screen could not be kept as ") + screenshotPath(shot);
    return painted ? QString() : window + QStringLiteral(" was never painted; see ") + screenshotPath(shot);
}

void WindowsProgramTest::theChartAndTinsSheetShowAsDrawn_data() {
    QTest::addColumn<Settings>("settings");
    QTest::newRow("100 %, classic colours") << Settings{100, std::nullopt, QString()};
    QTest::newRow("200 %, classic colours") << Settings{200, std::nullopt, QStringLiteral("@2x")};
    QTest::newRow("100 %, app mode light") << Settings{100, 1, QString()};
    QTest::newRow("100 %, app mode dark") << Settings{100, 0, QStringLiteral("-dark")};
    QTest::newRow("200 %, app mode dark") << Settings{200, 0, QStringLiteral("-dark@2x")};
    QTest::newRow("125 %, classic colours") << Settings{125, std::nullopt, std::nullopt};
    QTest::newRow("150 %, classic colours") << Settings{150, std::nullopt, std::nullopt};
}

void WindowsProgramTest::theChartAndTinsSheetShowAsDrawn() {
    QFETCH(Settings, settings);
    QVERIFY2(apply(settings), qPrintable(m_problem));
    // A screen as much larger as the scale, so that the chart fits on it whole.
    const QSize screen = settings.percent == 100 ? QSize(1280, 1024) : QSize(2560, 2048);
    QVERIFY2(start(screen), qPrintable(m_problem));
    QSignalSpy finished(m_program, &QProcess::finished);
    const QString tag = QString::fromLatin1(QTest::currentDataTag())
                            .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));

    QCOMPARE(m_chartClient.size(), kChartClientArea.size() * (settings.percent / 100.0));
    QCOMPARE(m_chartClient.topLeft(), kChartClientArea.topLeft() * (settings.percent / 100.0));
    // The pointer rests off the chart, where it lights up no button.
    m_x->run(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(screen.width() - 1), QString::number(screen.height() - 1)});
    const QString chartShown =
        shown(m_chartClient, QStringLiteral("Vantric"), settings.suffix, QStringLiteral("chart-") + tag);
    QVERIFY2(chartShown.isEmpty(), qPrintable(chartShown));

    m_x->click(elementButton(50));
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "Tin's sheet did not open");
    QCOMPARE(m_x->title(sheet), QStringLiteral("Tin - Sn"));
    const QRect client = m_x->clientGeometry(sheet);
    QCOMPARE(client.size(), kTinClientSize * (settings.percent / 100.0));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), sheet, kTimeoutMs);
    const QString tinShown = shown(client, QStringLiteral("Tin"), settings.suffix, QStringLiteral("tin-") + tag);
    QVERIFY2(tinShown.isEmpty(), qPrintable(tinShown));

    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    m_x->key(QStringLiteral("alt+x"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(m_program->exitCode(), 0);
}

void WindowsProgramTest::everyElementButtonOpensItsSheetAndReturnClosesIt() {
    QVERIFY2(apply({}), qPrintable(m_problem));
    QVERIFY2(start(), qPrintable(m_problem));
    int opened = 0;
    for (const Element &element : ElementCatalogue::all()) {
        const QString title = QString::fromStdString(ElementCatalogue::sheetTitle(element));
        m_x->click(elementButton(element.number));
        const QString sheet = waitForOtherWindow();
        QVERIFY2(!sheet.isEmpty(), qPrintable(title + QStringLiteral(" did not open")));
        QCOMPARE(m_x->title(sheet), title);
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), sheet, kTimeoutMs);
        m_x->key(QStringLiteral("Return"));
        VANTRIC_TRY_VERIFY2_WITH_TIMEOUT(chartAloneRemains(), qPrintable(title + QStringLiteral(" did not close")),
                                         kTimeoutMs);
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
        ++opened;
    }
    QCOMPARE(opened, 112);
}

void WindowsProgramTest::typingCopyAndTheAccessKeys() {
    QVERIFY2(apply({}), qPrintable(m_problem));
    QVERIFY2(start(), qPrintable(m_problem));
    QSignalSpy finished(m_program, &QProcess::finished);
    // What another program finds on the clipboard: Wine hands Windows' clipboard to X's, where xclip reads it.
    const auto clipboard = [this] {
        return m_x->run(QStringLiteral("xclip"),
                        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    };
    m_x->run(QStringLiteral("xdotool"),
             {QStringLiteral("key"), QStringLiteral("u"), QStringLiteral("n"), QStringLiteral("q")});
    QVERIFY(chartAloneRemains());
    m_x->key(QStringLiteral("space"));
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "typing unq and Space opened nothing");
    QCOMPARE(m_x->title(sheet), QStringLiteral("Unnilquadrium - Unq"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), sheet, kTimeoutMs);
    m_x->key(QStringLiteral("ctrl+c"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(clipboard(),
                                     QStringLiteral("Unnilquadrium (Unq), atomic number 104, atomic weight 261, "
                                                    "discovered by Georgy Flerov, Albert Ghiorso, country Russia, "
                                                    "USA, year 1969/70. * Also known as: -Dubnium (Db)"),
                                     kTimeoutMs);
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);

    // The arrows walk the chart from where typing left the focus; Space opens what they reach.
    m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("s"), QStringLiteral("n"),
                                         QStringLiteral("Right"), QStringLiteral("space")});
    const QString antimony = waitForOtherWindow();
    QVERIFY2(!antimony.isEmpty(), "Right from Tin and Space opened nothing");
    QCOMPARE(m_x->title(antimony), QStringLiteral("Antimony - Sb"));
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);

    m_x->key(QStringLiteral("alt+u"));
    const QString example = waitForOtherWindow();
    QVERIFY2(!example.isEmpty(), "Alt+U opened nothing");
    QCOMPARE(m_x->title(example), QStringLiteral("How to Use"));
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);

    m_x->key(QStringLiteral("alt+x"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
}

void WindowsProgramTest::theChartTakesNoInputWhileASheetIsOpen() {
    QVERIFY2(apply({}), qPrintable(m_problem));
    QVERIFY2(start(), qPrintable(m_problem));
    m_x->click(elementButton(50));
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "Tin's sheet did not open");
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), sheet, kTimeoutMs);
    // A click on another element and on Exit, and the chart's access key: none reaches the chart.
    m_x->click(elementButton(1));
    m_x->click(chartPoint(chartButton("Command112").center()));
    m_x->key(QStringLiteral("alt+x"));
    // Then Return, which the sheet takes: had the chart taken anything, a second sheet would show or it had ended.
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
    QCOMPARE(m_program->state(), QProcess::Running);
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
}

void WindowsProgramTest::theAppModeTurnedDarkWhileItRuns() {
    QVERIFY2(apply({100, 1, QString()}), qPrintable(m_problem));
    QVERIFY2(start(), qPrintable(m_problem));
    m_x->run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")});
    QCOMPARE(m_x->waitForPicture(m_chartClient, reference(QStringLiteral("Vantric")), kTimeoutMs).differing, 0);
    // As Windows' Settings does: the value changes under the running program, which watches the key.
    QElapsedTimer sinceRegedit;
    sinceRegedit.start();
    QVERIFY2(apply({100, 0, QString()}), qPrintable(m_problem));
    const qint64 written = sinceRegedit.elapsed();
    const XSession::PictureWait dark =
        m_x->waitForPicture(m_chartClient, reference(QStringLiteral("Vantric-dark")), kTimeoutMs);
    const qint64 shownAfter = sinceRegedit.elapsed();
    QVERIFY(dark.screen.save(screenshotPath(QStringLiteral("chart-turned-dark"))));
    QCOMPARE(dark.differing, 0);
    // How long the change took to show, for the record and checked by no one: taken as the picture matched, before
    // the screenshot is written. The value was written somewhere between regedit's start and its end, so the time
    // lies between the two figures.
    qInfo("the dark look showed %lld ms after regedit ended, %lld ms after it started", shownAfter - written,
          shownAfter);
}

void WindowsProgramTest::aSchemesDialogFaceIsTheChartsFace() {
    // A scheme whose dialog face is Wine's own grey, every other colour classic: the chart's dialog face is the
    // scheme's, and only the colours differ: the text's ink is where the classic picture has it. What the face shows
    // through (the focused button's shade) changes with it; the banner keeps its own grey, as a picture does.
    QVERIFY2(
        setRegistry(QStringLiteral("[HKEY_CURRENT_USER\\Control Panel\\Colors]\n\"ButtonFace\"=\"212 208 200\"\n")),
        qPrintable(m_problem));
    QVERIFY2(apply({}), qPrintable(m_problem));
    QVERIFY2(start(), qPrintable(m_problem));
    m_x->run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")});
    const QImage classic = reference(QStringLiteral("Vantric"));
    const QRgb classicFace = qRgb(192, 192, 192);
    const QRgb schemeFace = qRgb(212, 208, 200);
    // Waits until the face has changed, with the ink as it was.
    int faces = 0;
    QString problem;
    QImage screen;
    const bool asExpected = QTest::qWaitFor(
        [&] {
            screen = m_x->screenshot();
            const QImage chart = screen.copy(m_chartClient).convertToFormat(QImage::Format_RGB32);
            faces = 0;
            for (int y = 0; y < chart.height(); ++y) {
                for (int x = 0; x < chart.width(); ++x) {
                    const QRgb drawn = chart.pixel(x, y) & RGB_MASK;
                    const QRgb expected = classic.pixel(x, y) & RGB_MASK;
                    if (drawn == expected)
                        continue;
                    // Black is the text's ink, in both schemes: it stays where it was, and comes nowhere else.
                    const bool ink = drawn == (qRgb(0, 0, 0) & RGB_MASK) || expected == (qRgb(0, 0, 0) & RGB_MASK);
                    if (ink) {
                        problem = QStringLiteral("at %1,%2 the chart shows %3 where its picture has %4")
                                      .arg(x)
                                      .arg(y)
                                      .arg(QColor(drawn).name(), QColor(expected).name());
                        return false;
                    }
                    if (expected == (classicFace & RGB_MASK) && drawn == (schemeFace & RGB_MASK))
                        ++faces;
                }
            }
            return faces > 10000;
        },
        kTimeoutMs);
    QVERIFY(screen.save(screenshotPath(QStringLiteral("chart-scheme-face"))));
    QVERIFY2(asExpected,
             qPrintable(problem.isEmpty() ? QStringLiteral("only %1 pixels of the face changed").arg(faces) : problem));
    QVERIFY2(setRegistry(QString::fromLatin1(kClassicColours)), qPrintable(m_problem));
}

// A screen reader's first steps, from a process of its own: through UI Automation it finds the chart's push buttons
// and the 112 element buttons among them, and presses Tin's, which opens Tin's sheet as a click does.
void WindowsProgramTest::aUiAutomationClientFindsTheElementsAndPressesTin() {
    const QString client = QStringLiteral(VANTRIC_WINDOWS_UIA_CLIENT);
    if (client.isEmpty())
        QSKIP("no UI Automation client was built (VANTRIC_WINDOWS_UIA_CLIENT names none)");
    QVERIFY2(apply({}), qPrintable(m_problem));
    QVERIFY2(start(), qPrintable(m_problem));
    QProcess *reader = m_x->launch(QStringLiteral("wine"), {client, QStringLiteral("The Vantric Table")}, {},
                                   QProcess::SeparateChannels);
    QVERIFY(reader->waitForFinished(kStartMs));
    const QString said = QString::fromUtf8(reader->readAllStandardOutput()).trimmed();
    qInfo("the client: %s", qPrintable(QString(said).replace(QLatin1Char('\n'), QStringLiteral("; "))));
    // 3: this Windows lacks a part of UI Automation that the client needs; 4: a call of UI Automation never
    // returned. The client says which.
    if (reader->exitCode() == 3 || reader->exitCode() == 4)
        QSKIP(qPrintable(QStringLiteral("Wine's UI Automation cannot read the program: ") +
                         said.section(QLatin1Char('\n'), -1)));
    QCOMPARE(reader->exitCode(), 0);
    const QStringList lines = said.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("element buttons: 112")), qPrintable(said));
    QVERIFY2(lines.contains(QStringLiteral("invoked: Tin")), qPrintable(said));
    const QString sheet = waitForOtherWindow();
    QVERIFY2(!sheet.isEmpty(), "Tin's button, pressed through UI Automation, opened nothing");
    QCOMPARE(m_x->title(sheet), QStringLiteral("Tin - Sn"));
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(chartAloneRemains(), kTimeoutMs);
}

QTEST_GUILESS_MAIN(WindowsProgramTest)
#include "windows_program_test.moc"
