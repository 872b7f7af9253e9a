/*
 * Launches the built program in its own X server, with Qt options, oversized, malformed or
 * numerous arguments, or other locales, and checks that each start shows the same chart, pixel for
 * pixel, as a plain start and ends with status 0 on Alt+X. initTestCase makes one plain start
 * first, with both sheets, and stores it in m_plain; every data row then runs through runAndLook
 * and is compared against it. runAndLook drives each launch, settledPicture takes the screenshots,
 * and a picture that differs is saved as a PNG next to the plain one before the row fails.
 */
#include "chart_geometry.h"
#include "event_wait.h"
#include "x_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The real program started with what it must ignore: Qt's own options, huge, malformed or countless
// arguments, and other locales. Each time it must show the very chart, to the pixel, that it shows when
// started plainly, and end with status 0 on Alt+X.
namespace {

// One bound shared by every wait in this file: the window appearing, screenshots settling, sheets
// closing and the program exiting.
constexpr int kWindowTimeoutMs = vantric::waitLimit(15000);
// Centres of Tin's button and of "How to Use" on the screen.
constexpr QPoint kTinButton(4 + 832 + 32, 30 + 216 + 16);
constexpr QPoint kHowToUseButton(4 + 968 + 40, 30 + 424 + 12);

// title is matched against visible window titles to find the open sheet; opener is the screen
// point clicked to open it.
struct Sheet {
    const char *title = nullptr;
    QPoint opener;
};
// This order fixes the order of Seen::sheets, so sheet i in a comparison is kSheets[i].
constexpr Sheet kSheets[] = {{"Tin - Sn", kTinButton}, {"How to Use", kHowToUseButton}};

// What a person sees of a started program: its chart, and, when asked for, the sheets it opens.
struct Seen {
    QImage chart;
    std::vector<QImage> sheets;
};

// Samples only every seventh pixel in each direction against the top-left one; a 10x10 image is
// judged by (0,0), (7,0), (0,7) and (7,7). A null image counts as blank.
bool isBlank(const QImage &image) {
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// The area's picture once it has stopped changing: two screenshots in a row alike, and not blank.
QImage settledPicture(const XSession &x, const QRect &area) {
    QImage previous;
    QElapsedTimer clock;
    clock.start();
    // Takes screenshots back to back with no pause; on timeout it returns a null image, which
    // callers check.
    while (clock.elapsed() < kWindowTimeoutMs) {
        QImage current = x.screenshot().copy(area);
        if (!isBlank(current) && current == previous)
            return current;
        previous = current;
    }
    return {};
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theProgramIgnoresWhatItIsStartedWith_data();
    void theProgramIgnoresWhatItIsStartedWith();

private:
    // Starts `program` with `arguments` in a private X server; fills `seen`; ends the program with Alt+X.
    void runAndLook(const QString &program, const QStringList &arguments, bool withSheets, Seen &seen);
    void saveForLooking(const QString &name, const QImage &image) const;

    // Filled once by initTestCase, with sheets, and used as the reference for every row.
    Seen m_plain;
    // Holds the style sheet written in the data function; it lives as long as the test object, so
    // the file still exists when the rows run.
    QTemporaryDir m_files;
};

void BadInputTest::initTestCase() {
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_PROGRAM)), VANTRIC_PROGRAM);
    QVERIFY(m_files.isValid());
    runAndLook(QStringLiteral(VANTRIC_PROGRAM), {}, true, m_plain);
    // A QVERIFY failure inside runAndLook returns only from runAndLook, so the test case has to
    // stop here itself.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(m_plain.sheets.size(), std::size(kSheets));
}

void BadInputTest::runAndLook(const QString &program, const QStringList &arguments, bool withSheets, Seen &seen) {
    // Each run gets a fresh XSession, so no window or state carries over from one launch to the
    // next.
    XSession x;
    QVERIFY2(x.isRunning(), "Xvfb did not start");
    QProcess *started = x.launch(program, arguments);
    // The spy is attached before any key is sent, so the finished signal cannot be missed.
    QSignalSpy finished(started, &QProcess::finished);

    QStringList windows;
    // Exactly one visible window must belong to the started process.
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT((windows = x.visibleWindowsOf(started->processId())).size() == 1, kWindowTimeoutMs);
    // The geometry is checked before any screenshot, so a start that moves or resizes the window
    // fails here rather than as a picture difference.
    QCOMPARE(x.clientGeometry(windows.first()), kChartClientArea);
    seen.chart = settledPicture(x, kChartClientArea);
    QVERIFY2(!seen.chart.isNull(), "the chart never settled");

    if (withSheets) {
        for (const Sheet &sheet : kSheets) {
            x.click(sheet.opener);
            std::optional<QString> window;
            VANTRIC_TRY_VERIFY_WITH_TIMEOUT(
                (window = x.visibleWindowTitled(QString::fromUtf8(sheet.title))).has_value(), kWindowTimeoutMs);
            seen.sheets.push_back(settledPicture(x, x.clientGeometry(*window)));
            QVERIFY2(!seen.sheets.back().isNull(), sheet.title);
            // "Back to Table" has the focus.
            x.key(QStringLiteral("Return"));
            VANTRIC_TRY_VERIFY_WITH_TIMEOUT(!x.visibleWindowTitled(QString::fromUtf8(sheet.title)).has_value(),
                                            kWindowTimeoutMs);
        }
    }

    // Sent only once every sheet has closed, so the key reaches the chart.
    x.key(QStringLiteral("alt+x"));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWindowTimeoutMs);
    QCOMPARE(started->exitStatus(), QProcess::NormalExit);
    QCOMPARE(started->exitCode(), 0);
}

void BadInputTest::saveForLooking(const QString &name, const QImage &image) const {
    const QString path = QStringLiteral(VANTRIC_SCREENSHOT_DIR "/bad-input/") + name + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path);
    qInfo("saved %s", qPrintable(path));
}

void BadInputTest::theProgramIgnoresWhatItIsStartedWith_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withSheets");
    const QString vantric = QStringLiteral(VANTRIC_PROGRAM);

    const QString styleSheet = m_files.filePath(QStringLiteral("x.qss"));
    QFile file(styleSheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("* { background: red; color: yellow; font: 20pt; }\n");
    file.close();

    QTest::newRow("-platform offscreen") << vantric << QStringList{"-platform", "offscreen"} << false;
    QTest::newRow("-style windows") << vantric << QStringList{"-style", "windows"} << false;
    QTest::newRow("-reverse") << vantric << QStringList{"-reverse"} << false;
    QTest::newRow("-stylesheet x.qss") << vantric << QStringList{"-stylesheet", styleSheet} << false;
    QTest::newRow("-qwindowgeometry 10x10+0+0") << vantric << QStringList{"-qwindowgeometry", "10x10+0+0"} << false;
    QTest::newRow("a 100 KiB argument") << vantric << QStringList{QString(qsizetype{100} * 1024, QLatin1Char('x'))}
                                        << false;
    // Bytes that are no UTF-8 at all cannot go through a QString: the shell makes them.
    QTest::newRow("invalid UTF-8") << QStringLiteral("/bin/sh")
                                   << QStringList{"-c", R"sh(exec "$0" "$(printf '\377\376\300\200x\355\240\200')")sh",
                                                  vantric}
                                   << false;
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many << QStringLiteral("argument%1").arg(i);
    QTest::newRow("10,000 arguments") << vantric << many << false;
    for (const char *locale : {"tr_TR.UTF-8", "de_DE.UTF-8"}) {
        const QString lang = QString::fromLatin1(locale);
        // env sets the locale variables and then runs the program; LANGUAGE gets only the first
        // two letters, such as "tr".
        QTest::newRow(locale) << QStringLiteral("/usr/bin/env")
                              << QStringList{"LANG=" + lang, "LC_ALL=" + lang, "LANGUAGE=" + lang.left(2), vantric}
                              << true;
    }
}

void BadInputTest::theProgramIgnoresWhatItIsStartedWith() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, withSheets);
    Seen seen;
    runAndLook(program, arguments, withSheets, seen);
    // runAndLook has already reported the failure; returning here skips comparing pictures that
    // may be null.
    if (QTest::currentTestFailed())
        return;
    // Turns the data tag into a file name: each run of other characters becomes one hyphen, so
    // "-style windows" becomes "-style-windows".
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9.]+"), "-");
    if (seen.chart != m_plain.chart) {
        saveForLooking(row + QStringLiteral("-chart"), seen.chart);
        // The plain picture is saved as well, so the two can be viewed side by side.
        saveForLooking(QStringLiteral("plain-chart"), m_plain.chart);
        QFAIL("the chart differs from the chart of a plain start");
    }
    if (withSheets) {
        QCOMPARE(seen.sheets.size(), m_plain.sheets.size());
        for (std::size_t i = 0; i < seen.sheets.size(); ++i)
            if (seen.sheets[i] != m_plain.sheets[i]) {
                saveForLooking(row + QStringLiteral("-sheet%1").arg(i), seen.sheets[i]);
                saveForLooking(QStringLiteral("plain-sheet%1").arg(i), m_plain.sheets[i]);
                QFAIL(qPrintable(QStringLiteral("%1 differs from that of a plain start").arg(kSheets[i].title)));
            }
    }
}

// This process creates no GUI application of its own; the windows it looks at belong to the
// launched program.
QTEST_GUILESS_MAIN(BadInputTest)
#include "bad_input_test.moc"
