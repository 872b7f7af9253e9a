#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"
#include "event_wait.h"
#include "shell/qt_geometry.h"

#include "accessibility_bus.h"
#include "x_session.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace vantric;

namespace {

// Of waiting alone, on a machine shared with other builds: each reading starts a Python interpreter.
constexpr int kTimeoutMs = vantric::waitLimit(60000);

} // namespace

// The built program read by a screen reader's own library over a private accessibility bus.
class AccessibilityEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aReaderReadsTheChartAndTinsSheet();
    void aReaderCannotPressTheChartUnderASheet();
    void aReaderHearsEachKindOfSheetByItsTitle();

private:
    // What the reader says as it presses each named button in turn.
    QStringList press(const QStringList &buttons) const;
    // The top-level lines of what the reader gets: one for each window.
    QStringList windowsRead() const;
    // What the reader gets from the program now, or an empty text while the program is not on the bus.
    QString read() const;
    QString readUntil(const std::function<bool(const QString &)> &done) const;

    std::unique_ptr<XSession> m_x;
    std::unique_ptr<AccessibilityBus> m_bus;
    QProcess *m_program = nullptr;
};

void AccessibilityEndToEndTest::init() {
    m_x = std::make_unique<XSession>();
    QVERIFY2(m_x->isRunning(), qPrintable(m_x->diagnostics()));
    m_bus = std::make_unique<AccessibilityBus>(m_x->display());
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->problem()));
    // The program finds the buses as a desktop session's programs do, from its environment.
    m_program = m_x->launch(QStringLiteral(VANTRIC_PROGRAM), {}, m_bus->programSettings());
    QVERIFY(m_program->state() == QProcess::Running);
}

void AccessibilityEndToEndTest::cleanup() {
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(kTimeoutMs);
    }
    m_program = nullptr;
    const bool busesEnded = !m_bus || m_bus->stop();
    m_bus.reset();
    m_x.reset();
    QVERIFY2(busesEnded, "a process of the buses was still running at the end");
}

QString AccessibilityEndToEndTest::read() const {
    QProcess reader;
    reader.setProcessEnvironment(m_bus->environment());
    reader.start(QStringLiteral(VANTRIC_PYTHON),
                 {QStringLiteral(VANTRIC_ATSPI_READER), QString::number(m_program->processId())});
    reader.waitForFinished(kTimeoutMs);
    const QString said = QString::fromLocal8Bit(reader.readAllStandardError());
    if (!said.isEmpty())
        qWarning("the reader said: %s", qPrintable(said));
    return reader.exitCode() == 0 ? QString::fromUtf8(reader.readAllStandardOutput()) : QString();
}

QStringList AccessibilityEndToEndTest::press(const QStringList &buttons) const {
    QProcess reader;
    reader.setProcessEnvironment(m_bus->environment());
    reader.start(QStringLiteral(VANTRIC_PYTHON),
                 QStringList{QStringLiteral(VANTRIC_ATSPI_READER), QStringLiteral("--press"),
                             QString::number(m_program->processId())} +
                     buttons);
    reader.waitForFinished(kTimeoutMs);
    return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList AccessibilityEndToEndTest::windowsRead() const {
    // What each window says of itself besides its role, name and state is another test's business.
    const QRegularExpression description(QStringLiteral(" description \"[^\"]*\""));
    QStringList windows;
    for (const QString &line : read().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char(' ')))
            windows << QString(line).remove(description);
    return windows;
}

QString AccessibilityEndToEndTest::readUntil(const std::function<bool(const QString &)> &done) const {
    QString text;
    (void)QTest::qWaitFor([&] { return done(text = read()); }, kTimeoutMs);
    return text;
}

namespace {

// The lines of the window whose own line starts with `first`, its controls indented below it.
QStringList windowRead(const QString &text, const QString &first) {
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char(' '))) {
            if (!lines.isEmpty())
                break;
            if (!line.startsWith(first))
                continue;
        }
        if (!lines.isEmpty() || line.startsWith(first))
            lines << line;
    }
    return lines;
}

QStringList trimmed(QStringList lines) {
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace

void AccessibilityEndToEndTest::aReaderReadsTheChartAndTinsSheet() {
    const QString chartFrame = QStringLiteral("frame \"The Vantric Table\"");
    const QString chart = readUntil([&](const QString &text) { return text.contains(chartFrame); });
    QVERIFY2(chart.contains(chartFrame), qPrintable(QStringLiteral("the reader got:\n") + chart));
    const QStringList chartLines = trimmed(windowRead(chart, chartFrame));
    QStringList headers;
    for (const QString &line : chartLines)
        if (line.startsWith(QLatin1String("label")) || line.startsWith(QLatin1String("image")))
            headers << line;
    qInfo("The reader gets the chart's headers as:\n%s", qPrintable(headers.join(QLatin1Char('\n'))));
    // Every header, legend and series title, the banner and the status bar's panel; nothing else.
    const QStringList expectedHeaders{
        "label \"Noble Gases 18 O\"",
        "image \"Vantric Table\"",
        "label \"13 IIIa\"",
        "label \"14 IVa\"",
        "label \"15 Va\"",
        "label \"16 VIa\"",
        "label \"17 VIIa\"",
        "label \"1 Alkali Metals Ia\"",
        "label \"2 Alkaline Earth Metals IIa\"",
        "label \"Non-Metals\"",
        "label \"Transition Metals\"",
        "label \"3 IIIb\"",
        "label \"4 IVb\"",
        "label \"5 Vb\"",
        "label \"6 VIb\"",
        "label \"7 VIIb\"",
        "label \"8 9 10 VIIIb\"",
        "label \"11 Ib\"",
        "label \"12 IIb\"",
        "label \"Other Metals\"",
        "label \"Lanthanide Series\"",
        "label \"Actinide Series\"",
        "label \"Press an element.\"",
    };
    QCOMPARE(headers, expectedHeaders);
    QVERIFY(
        chartLines.contains(QStringLiteral("push button \"Tin\" description \"Sn, atomic number 50, Other Metals\"")));

    // A reader listens before the click: opening the sheet is announced as the dialog and its focused button.
    QProcess listener;
    listener.setProcessEnvironment(m_bus->environment());
    listener.start(QStringLiteral(VANTRIC_PYTHON),
                   {QStringLiteral(VANTRIC_ATSPI_READER), QStringLiteral("--hear"),
                    QString::number(m_program->processId()), QStringLiteral("dialog"), QStringLiteral("Tin - Sn"),
                    QStringLiteral("push button"), QStringLiteral("Back to Table")});
    QByteArray heard;
    while (!heard.contains("listening\n") && listener.waitForReadyRead(kTimeoutMs))
        heard += listener.readAllStandardOutput();
    QVERIFY2(heard.contains("listening\n"), "the reader never listened");

    const Element &tin = *ElementCatalogue::byNumber(50);
    const QString chartWindow = m_x->visibleWindowsOf(m_program->processId()).value(0);
    // The reader's name for the chart is not a title: the window manager still reads none.
    QCOMPARE(m_x->title(chartWindow), QString());
    const QRect chartClient = m_x->clientGeometry(chartWindow);
    m_x->click(chartClient.topLeft() + toPixels(ChartLayout::buttonRect(tin.chartRow, tin.chartColumn)).center());

    listener.waitForFinished(kTimeoutMs);
    heard += listener.readAllStandardOutput();
    qInfo("The reader hears, as Tin's sheet opens:\n%s", heard.constData());
    QCOMPARE(listener.exitCode(), 0);
    QVERIFY(heard.contains("window:activate dialog \"Tin - Sn\""));
    QVERIFY(heard.contains("object:state-changed:focused push button \"Back to Table\""));

    const QString dialog = QStringLiteral("dialog \"Tin - Sn\"");
    const QString focusedBack = QStringLiteral("push button \"Back to Table\" focused");
    const QString sheet =
        readUntil([&](const QString &text) { return trimmed(windowRead(text, dialog)).contains(focusedBack); });
    const QStringList sheetLines = windowRead(sheet, dialog);
    qInfo("The reader gets Tin's sheet as:\n%s", qPrintable(sheetLines.join(QLatin1Char('\n'))));
    // The whole record is the sheet's one label that no relation ties to anything, first in it, which a reader says
    // after the dialog's name as it opens; the dialog has no description to say besides.
    const QStringList expected{
        dialog + QStringLiteral(" active"),
        QStringLiteral("label \"Tin, symbol Sn, atomic number 50, atomic weight 118.71, discovered by Unknown, country "
                       "Unknown, year Ancient.\""),
        QStringLiteral("panel \"Tin\""),
        QStringLiteral("label \"Sn\" labelled-by \"Tin\""),
        QStringLiteral("label \"atomic number 50\" labelled-by \"Tin\""),
        QStringLiteral("label \"atomic weight 118.71\" labelled-by \"Tin\""),
        QStringLiteral("label \"Discovered By\""),
        QStringLiteral("label \"Unknown\" labelled-by \"Discovered By\""),
        QStringLiteral("label \"Country\""),
        QStringLiteral("label \"Unknown\" labelled-by \"Country\""),
        QStringLiteral("label \"Year\""),
        QStringLiteral("label \"Ancient\" labelled-by \"Year\""),
        focusedBack,
    };
    QCOMPARE(trimmed(sheetLines), expected);
}

void AccessibilityEndToEndTest::aReaderCannotPressTheChartUnderASheet() {
    const QString chartFrame = QStringLiteral("frame \"The Vantric Table\"");
    readUntil([&](const QString &text) { return text.contains(chartFrame); });
    QCOMPARE(press({QStringLiteral("Tin")}), QStringList{QStringLiteral("Press Tin: done")});
    const QStringList withTin{chartFrame, QStringLiteral("dialog \"Tin - Sn\" active")};
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(windowsRead(), withTin, kTimeoutMs);

    // Voice control and switch access press through the accessibility bus: under the sheet, the chart offers
    // them nothing, and what they ask all the same is refused.
    const QStringList said = press({QStringLiteral("Hydrogen"), QStringLiteral("Exit"), QStringLiteral("How to Use")});
    qInfo("With Tin's sheet open, the reader's presses on the chart get:\n%s",
          qPrintable(said.join(QLatin1Char('\n'))));
    QCOMPARE(said.size(), 3);
    for (const QString &answer : said)
        QVERIFY2(answer.contains(QLatin1String(": refused (no action offered")), qPrintable(answer));
    QCOMPARE(windowsRead(), withTin);
    QCOMPARE(m_program->state(), QProcess::Running);

    // The sheet's own button is pressed as ever; then the chart's Exit ends the program.
    QCOMPARE(press({QStringLiteral("Back to Table")}), QStringList{QStringLiteral("Press Back to Table: done")});
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(windowsRead(), QStringList{chartFrame + QStringLiteral(" active")}, kTimeoutMs);
    QCOMPARE(press({QStringLiteral("Exit")}), QStringList{QStringLiteral("Press Exit: done")});
    QVERIFY(m_program->waitForFinished(kTimeoutMs));
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
}

// An element's sheet, the sheet of an element whose number takes three digits, and How to Use: over the bus, each is
// a dialog a reader hears by its title.
void AccessibilityEndToEndTest::aReaderHearsEachKindOfSheetByItsTitle() {
    const QString chartFrame = QStringLiteral("frame \"The Vantric Table\"");
    readUntil([&](const QString &text) { return text.contains(chartFrame); });
    const Element &tin = *ElementCatalogue::byNumber(50);
    const Element &unnilquadrium = *ElementCatalogue::byNumber(104);
    const std::pair<QString, QString> sheets[] = {
        {QString::fromStdString(ElementCatalogue::buttonCaption(tin)),
         QString::fromStdString(ElementCatalogue::sheetTitle(tin))},
        {QString::fromStdString(ElementCatalogue::buttonCaption(unnilquadrium)),
         QString::fromStdString(ElementCatalogue::sheetTitle(unnilquadrium))},
        {QStringLiteral("How to Use"), QStringLiteral("How to Use")},
    };
    for (const auto &[button, title] : sheets) {
        QCOMPARE(press({button}), QStringList{QStringLiteral("Press %1: done").arg(button)});
        const QStringList withSheet{chartFrame, QStringLiteral("dialog \"%1\" active").arg(title)};
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(windowsRead(), withSheet, kTimeoutMs);
        QCOMPARE(press({QStringLiteral("Back to Table")}), QStringList{QStringLiteral("Press Back to Table: done")});
        VANTRIC_TRY_COMPARE_WITH_TIMEOUT(windowsRead(), QStringList{chartFrame + QStringLiteral(" active")},
                                         kTimeoutMs);
    }
}

QTEST_GUILESS_MAIN(AccessibilityEndToEndTest)
#include "accessibility_end_to_end_test.moc"
