/*
 * Checks that when one windowing operation fails, the program reports it once and ends.
 * faultPoints builds one row for each window and each operation asked of it, together with the
 * button presses that reach that point. Each row runs a WindowHost in this process: a fault
 * injector logs every operation asked and fails only the chosen one, a failure reporter collects
 * the reports, and a ModalDriver presses the buttons. A separate test starts the fault program as
 * a child process and checks its exit code and its standard error.
 */
#include "chart/chart_window.h"
#include "description/window_names.h"
#include "program/program_windows.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_host.h"

#include "event_wait.h"
#include "modal_driver.h"
#include "warning_recorder.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vantric;

// Registering the enum with the meta-type system lets it be used as a QTest data column and
// fetched with QFETCH.
Q_DECLARE_METATYPE(vantric::WindowingOperation)

namespace {

const Failure kInjected{1450, "Not enough system resources to finish the operation"};
constexpr int kEndWithinMs = vantric::waitLimit(10000);
// In a list of presses: the title bar's close button of the window on top.
const QString kTitleBarClose = QStringLiteral("(close)");

const char *operationName(WindowingOperation operation) {
    switch (operation) {
    case WindowingOperation::Build:
        return "build";
    case WindowingOperation::Show:
        return "show";
    case WindowingOperation::Unload:
        return "unload";
    }
    // A value outside the three cases gives an empty string rather than a null pointer, so the
    // QCOMPARE of names always has text to compare.
    return "";
}

// Presses the named buttons one after the other, each in the window on top once it is there, as a user would,
// and accepts the message boxes that come up.
std::unique_ptr<ModalDriver> presser(const WindowHost &host, const QStringList &presses) {
    auto driver = std::make_unique<ModalDriver>(host);
    for (const QString &press : presses)
        driver->then(press == kTitleBarClose ? ModalDriver::closeByTitleBar() : ModalDriver::press(press));
    return driver;
}

struct FaultRow {
    QString name;
    WindowingOperation operation;
    QString window;
    QStringList presses;
};

// Every point where the program asks for a windowing operation, with the presses that lead there.
std::vector<FaultRow> faultPoints() {
    std::vector<FaultRow> rows{
        {"building the chart at start-up", WindowingOperation::Build, kChartWindowName, {}},
        {"showing the chart at start-up", WindowingOperation::Show, kChartWindowName, {}},
        {"unloading the chart by E&xit", WindowingOperation::Unload, kChartWindowName, {"Command112"}},
        {"unloading the chart by its title bar", WindowingOperation::Unload, kChartWindowName, {kTitleBarClose}},
    };
    // Each window but the chart, with the chart's button that opens it as the chart binds it.
    std::map<std::string, std::string, std::less<>> openers;
    for (const ClickBinding &binding : describeChartWindow().bindings)
        if (const auto *open = std::get_if<OpenWindow>(&binding.action))
            openers.emplace(open->target, binding.control);
    std::vector<std::pair<QString, QString>> sheets; // window name, the chart button that opens it
    for (const std::string &name : programWindowNames())
        if (name != kChartWindowName)
            sheets.emplace_back(QString::fromStdString(name), QString::fromStdString(openers.at(name)));
    for (const auto &[window, button] : sheets) {
        rows.push_back({"building " + window, WindowingOperation::Build, window, {button}});
        rows.push_back({"showing " + window, WindowingOperation::Show, window, {button}});
        // On each sheet, Command1 is the button that leads back to the chart; pressing it unloads
        // the sheet.
        rows.push_back({"unloading " + window + " by Back to Table",
                        WindowingOperation::Unload,
                        window,
                        {button, QStringLiteral("Command1")}});
    }
    // Tin is opened by its ElemTin chart button before its title bar is closed.
    rows.push_back({"unloading Tin by its title bar", WindowingOperation::Unload, "Tin", {"ElemTin", kTitleBarClose}});
    // Example is reached by the chart's Command1 and then closed by its title bar.
    rows.push_back(
        {"unloading Example by its title bar", WindowingOperation::Unload, "Example", {"Command1", kTitleBarClose}});
    return rows;
}

struct AskedOperation {
    WindowingOperation operation;
    std::string window;
};

} // namespace

class FaultInjectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { stopRecordingWarnings(); }
    // Clearing the log before each row means the final check sees only the warnings raised by that
    // row.
    void init() { recordedWarnings().clear(); }
    // Objects passed to deleteLater during a row are destroyed here, so they cannot leak into the
    // widget count of the next row.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void aFailingOperationIsReportedOnceAndEndsTheProgram_data();
    void aFailingOperationIsReportedOnceAndEndsTheProgram();
    void theReportIsAMessageBoxUnderTheProgramTitle();
    void theProgramFailsTheSameAsAProcess_data();
    void theProgramFailsTheSameAsAProcess();
};

void FaultInjectionTest::initTestCase() {
    setUpProgram();
    startRecordingWarnings();
}

void FaultInjectionTest::aFailingOperationIsReportedOnceAndEndsTheProgram_data() {
    QTest::addColumn<WindowingOperation>("operation");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("presses");
    const std::vector<FaultRow> rows = faultPoints();
    // Every sheet, the sample sheet and the chart, each at each operation that the program asks of it.
    QCOMPARE(rows.size(), std::size_t{4 + 3 * (112 + 1) + 2});
    for (const FaultRow &row : rows)
        QTest::newRow(qPrintable(row.name)) << row.operation << row.window << row.presses;
}

void FaultInjectionTest::aFailingOperationIsReportedOnceAndEndsTheProgram() {
    QFETCH(WindowingOperation, operation);
    QFETCH(QString, window);
    QFETCH(QStringList, presses);
    // The widget count is taken before the run so that leftover widgets can be detected once the
    // host has been torn down.
    const int widgetsBefore = static_cast<int>(QApplication::allWidgets().size());
    std::vector<AskedOperation> asked;
    std::vector<Failure> reports;
    int status = 0;
    {
        WindowHost host(programWindows());
        // Every operation asked is logged in order. Only the pair that matches both the row's
        // operation and its window fails; every other call proceeds.
        host.setFaultInjector([&](WindowingOperation op, std::string_view name) -> std::optional<Failure> {
            asked.push_back({op, std::string(name)});
            if (op == operation && name == window.toStdString())
                return kInjected;
            return std::nullopt;
        });
        host.setFailureReporter([&](const Failure &failure) { reports.push_back(failure); });
        // The driver must outlive host.Run(), because it presses buttons while the event loop is
        // running.
        const auto driver = presser(host, presses);
        // A program that goes on after the failure is stopped here, so that the row fails instead of hanging.
        bool wentOn = false;
        // With guard as the context object, Qt drops the timer when guard is destroyed at the end
        // of this block, so the timer cannot fire during a later row.
        QObject guard;
        QTimer::singleShot(kEndWithinMs, &guard, [&] {
            wentOn = true;
            QCoreApplication::exit(0);
        });
        // Run returns only after the event loop ends, either through the injected failure or
        // through the guard timer's exit(0).
        status = host.Run();
        QVERIFY2(!wentOn, "the program went on after the failure");
        QVERIFY(host.hasEnded());
        QCOMPARE(host.loadedCount(), 0);
    }
    // The host's widgets may be deleted only through deferred deletion, so the queue is flushed
    // before the widgets are counted again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(status != 0);
    QCOMPARE(reports.size(), std::size_t{1});
    QCOMPARE(reports.front(), kInjected);
    // Nothing runs after the failing call: it is the last operation the program asked for, and asked once.
    QVERIFY(!asked.empty());
    // Comparing names rather than raw enum values gives a readable message when the check fails.
    QCOMPARE(operationName(asked.back().operation), operationName(operation));
    QCOMPARE(QString::fromStdString(asked.back().window), window);
    // Exactly one match shows that the failing operation was not asked for again, for example on
    // the way out.
    QCOMPARE(std::count_if(asked.begin(), asked.end(),
                           [&](const AskedOperation &one) {
                               return one.operation == operation && one.window == window.toStdString();
                           }),
             1);
    QCOMPARE(static_cast<int>(QApplication::allWidgets().size()), widgetsBefore);
    QCOMPARE(recordedWarnings(), QStringList());
}

void FaultInjectionTest::theReportIsAMessageBoxUnderTheProgramTitle() {
    WindowHost host(programWindows());
    host.setFaultInjector([](WindowingOperation operation, std::string_view name) -> std::optional<Failure> {
        if (operation == WindowingOperation::Unload && name == "Tin")
            return kInjected;
        return std::nullopt;
    });
    const auto driver = presser(host, {QStringLiteral("ElemTin"), QStringLiteral("Command1")});
    // ElemTin opens Tin and Command1 goes back, which asks for the Unload of Tin that is made to
    // fail.
    QVERIFY(host.Run() != 0);
    QCOMPARE(driver->boxes().size(), std::size_t{1});
    const ModalDriver::Box &box = driver->boxes().front();
    // Only this test leaves the reporter at its default, so it exercises the real message box,
    // which the driver records and accepts.
    QCOMPARE(box.title, QStringLiteral("The Vantric Table"));
    QVERIFY2(box.text.contains(QString::number(kInjected.number)) &&
                 box.text.contains(QString::fromStdString(kInjected.description)),
             qPrintable(box.text));
    QCOMPARE(host.loadedCount(), 0);
}

void FaultInjectionTest::theProgramFailsTheSameAsAProcess_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("building the chart at start-up") << QStringList{"build", "Vantric"};
    QTest::newRow("showing the chart at start-up") << QStringList{"show", "Vantric"};
    QTest::newRow("building Tin") << QStringList{"build", "Tin", "ElemTin"};
    QTest::newRow("showing Hydrogen") << QStringList{"show", "Hydrogen", "ElemHyd"};
    QTest::newRow("unloading Tin by Back to Table") << QStringList{"unload", "Tin", "ElemTin", "Command1"};
    // The chart's Command1 opens Example, and Example's own Command1 then leads back, which
    // unloads Example.
    QTest::newRow("unloading Example by Back to Table") << QStringList{"unload", "Example", "Command1", "Command1"};
    QTest::newRow("unloading the chart by E&xit") << QStringList{"unload", "Vantric", "Command112"};
}

void FaultInjectionTest::theProgramFailsTheSameAsAProcess() {
    QFETCH(QStringList, arguments);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child process gets the offscreen platform so that it needs no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program goes to any X display it can reach, whatever Qt is told.
    environment.remove(QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTRIC_FAULT_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
    // The limit passed to waitLimit is larger than the in-process kEndWithinMs, because the child
    // must also start up.
    QVERIFY2(program.waitForFinished(vantric::waitLimit(30000)), "the program did not end");
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // A crash would still return an exit code, so a normal exit is checked first and only then a
    // non-zero code is required.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() != 0, qPrintable(errors));
    // The fault program writes each report as one line beginning with "Error ". Filtering on that
    // prefix ignores any other output on standard error, and exactly one such line is expected.
    const QStringList reports = errors.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^Error ")));
    QCOMPARE(
        reports,
        QStringList{
            QStringLiteral("Error %1: %2").arg(kInjected.number).arg(QString::fromStdString(kInjected.description))});
}

QTEST_MAIN(FaultInjectionTest)
#include "fault_injection_test.moc"
