#include "chart_geometry.h"
#include "modal_driver.h"
#include "program/program_windows.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_host.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vantric;

Q_DECLARE_METATYPE(vantric::WindowingOperation)
// What another process, or code that sends events straight to a widget, can do to a button of the chart.
enum class Reach { ReaderPress, ReaderSetFocus, DirectClick, KeySentToTheButton, CloseSentToTheWindow };
Q_DECLARE_METATYPE(Reach)

namespace {

// The program's windows, with the chart shown as at start-up.
struct RunningProgram {
    WindowHost host{programWindows()};
    std::vector<Failure> reports;

    RunningProgram() {
        host.setFailureReporter([this](const Failure &failure) { reports.push_back(failure); });
    }

    bool start() {
        const Status shown = host.Show(host.WindowFor("Vantric"), Modality::Modeless, nullptr);
        return shown.ok() && QTest::qWaitForWindowActive(chart());
    }

    TopLevelWindow *chart() const { return host.find("Vantric")->window(); }

    QPushButton *chartButton(const char *name) const { return chart()->findChild<QPushButton *>(name); }
};

// Clicks the way the windowing system does, so that a modal window can block it.
void systemClick(QWidget *widget) {
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

void systemKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

QWidget *modalWindow() {
    return QApplication::activeModalWidget();
}

// Runs `inside` once the modal window that `open` leads to is up, closes it if still open, and returns whether
// it ran. An access key presses its button a moment later, as a click that can be seen.
bool whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside) {
    bool ran = false;
    ModalDriver driver;
    driver.then([&](QWidget *window) {
        ran = true;
        inside(window);
        if (modalWindow() == window)
            window->close();
    });
    open();
    return QTest::qWaitFor([&] { return ran; }, 5000);
}

void flushDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class WindowHostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    void cleanup() { flushDeletions(); }

    void onlyTheChartExistsAfterStartUp();
    void focusStartsOnHydrogen();
    void pressingAnElementOpensItsSheetModally();
    void aSheetIsCentredOnTheScreenThatShowsMostOfTheChart_data();
    void aSheetIsCentredOnTheScreenThatShowsMostOfTheChart();
    void backToTableClosesAndTheNextPressBuildsAfresh();
    void titleBarCloseIsBackToTable();
    void theChartTakesNoInputWhileASheetIsOpen();
    void aBlockedChartTakesNoInputFromAnyClient_data();
    void aBlockedChartTakesNoInputFromAnyClient();
    void aReaderPressesAndFocusesTheButtonsOfAnActiveWindow_data();
    void aReaderPressesAndFocusesTheButtonsOfAnActiveWindow();
    void enterAndSpacePressTheFocusedButtonEscapeDoesNothing();
    void altUOpensTheSampleSheet();
    void exitEndsTheProgram();
    void closingTheChartEndsTheProgram();
    void aPlatformFailureIsReportedOnceAndEndsTheProgram_data();
    void aPlatformFailureIsReportedOnceAndEndsTheProgram();
    void aFailureAtStartUpEndsRun();
    void theReportIsAMessageBoxUnderTheProgramTitle();
};

void WindowHostTest::onlyTheChartExistsAfterStartUp() {
    RunningProgram program;
    QVERIFY(program.start());
    QCOMPARE(program.host.instanceCount(), 1);
    QCOMPARE(program.host.loadedCount(), 1);
    TopLevelWindow *chart = program.chart();
    QCOMPARE(chart->objectName(), QStringLiteral("Vantric"));
    QCOMPARE(chart->windowTitle(), QString());
    QCOMPARE(chart->geometry(), kChartClientArea);
    QCOMPARE(chart->windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
    const auto buttons = chart->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 114);
    QCOMPARE(program.chartButton("ElemTin")->geometry(), QRect(832, 216, 65, 33));
    QCOMPARE(program.chartButton("ElemTin")->text(), QStringLiteral("Tin"));
    QCOMPARE(program.chartButton("Command1")->text(), QStringLiteral("How to &Use"));
    QVERIFY(!program.host.find("Tin"));
}

void WindowHostTest::focusStartsOnHydrogen() {
    RunningProgram program;
    QVERIFY(program.start());
    QTRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    // The tab order goes on from "How to Use" to Ununbium, not back to Hydrogen.
    program.chartButton("Command1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program.chartButton("ElemUnbi"));
    program.chartButton("ElemLaw")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program.chartButton("Command112"));
}

void WindowHostTest::pressingAnElementOpensItsSheetModally() {
    RunningProgram program;
    QVERIFY(program.start());
    const bool ran = whileModal([&] { systemClick(program.chartButton("ElemTin")); },
                                [&](QWidget *sheet) {
                                    QCOMPARE(sheet->objectName(), QStringLiteral("Tin"));
                                    QCOMPARE(sheet->windowTitle(), QStringLiteral("Tin - Sn"));
                                    QCOMPARE(sheet->size(), QSize(257, 217));
                                    QCOMPARE(sheet->windowHandle()->transientParent(), program.chart()->windowHandle());
                                    QCOMPARE(sheet->windowModality(), Qt::ApplicationModal);
                                    QVERIFY(sheet->windowIcon().isNull());
                                    const QRect screen = sheet->screen()->geometry();
                                    QCOMPARE(sheet->geometry().center().x(), screen.center().x());
                                    QCOMPARE(program.host.loadedCount(), 2);
                                    QTRY_COMPARE(QApplication::focusWidget(), sheet->findChild<QWidget *>("Command1"));
                                });
    QVERIFY(ran);
    QCOMPARE(program.host.loadedCount(), 1);
    QVERIFY(program.host.find("Tin"));
    QVERIFY(!program.host.find("Tin")->isLoaded());
}

void WindowHostTest::aSheetIsCentredOnTheScreenThatShowsMostOfTheChart_data() {
    QTest::addColumn<QPoint>("chartAt");
    QTest::addColumn<QRect>("screen");
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        QTest::addRow("the chart on %s", qPrintable(screen->name()))
            << screen->geometry().topLeft() + QPoint(20, 40) << screen->geometry();
    // Run with two screens side by side (two_screens.json), the chart across both.
    if (screens.size() == 2 && screens.at(0)->geometry().right() + 1 == screens.at(1)->geometry().left()) {
        const int border = screens.at(1)->geometry().left();
        QTest::newRow("the chart across both, more of it on the second")
            << QPoint(border - 400, 100) << screens.at(1)->geometry();
        QTest::newRow("the chart across both, more of it on the first")
            << QPoint(border - 800, 100) << screens.at(0)->geometry();
    }
}

void WindowHostTest::aSheetIsCentredOnTheScreenThatShowsMostOfTheChart() {
    QFETCH(QPoint, chartAt);
    QFETCH(QRect, screen);
    RunningProgram program;
    QVERIFY(program.start());
    program.chart()->setGeometry(QRect(chartAt, program.chart()->size()));
    QTRY_COMPARE(program.chart()->geometry().topLeft(), chartAt);
    QVERIFY(whileModal([&] { systemClick(program.chartButton("ElemTin")); },
                       [&](QWidget *sheet) {
                           const QRect centred(screen.topLeft() + QPoint((screen.width() - sheet->width()) / 2,
                                                                         (screen.height() - sheet->height()) / 2),
                                               sheet->size());
                           QCOMPARE(sheet->geometry(), centred);
                       }));
}

void WindowHostTest::backToTableClosesAndTheNextPressBuildsAfresh() {
    RunningProgram program;
    QVERIFY(program.start());
    QPointer<QWidget> first;
    QVERIFY(whileModal([&] { program.chartButton("ElemIron")->click(); },
                       [&](QWidget *sheet) {
                           first = sheet;
                           systemClick(sheet->findChild<QPushButton *>("Command1"));
                       }));
    flushDeletions();
    QVERIFY(first.isNull());
    QPointer<QWidget> second;
    QVERIFY(whileModal([&] { program.chartButton("ElemIron")->click(); },
                       [&](QWidget *sheet) {
                           second = sheet;
                           QCOMPARE(sheet->windowTitle(), QStringLiteral("Iron - Fe"));
                           sheet->findChild<QPushButton *>("Command1")->click();
                       }));
    QVERIFY(second);
    QCOMPARE(program.host.instanceCount(), 2);
    QCOMPARE(program.host.loadedCount(), 1);
}

void WindowHostTest::titleBarCloseIsBackToTable() {
    RunningProgram program;
    QVERIFY(program.start());
    bool stillOpen = true;
    QVERIFY(whileModal([&] { program.chartButton("ElemGado")->click(); },
                       [&](QWidget *sheet) {
                           QCOMPARE(sheet->windowTitle(), QStringLiteral("Gadolinium - Gd"));
                           sheet->close();
                           stillOpen = program.host.find("Gadolinium")->isLoaded();
                       }));
    QVERIFY(!stillOpen);
    QCOMPARE(program.host.loadedCount(), 1);
    QVERIFY(!program.host.hasEnded());
}

void WindowHostTest::theChartTakesNoInputWhileASheetIsOpen() {
    RunningProgram program;
    QVERIFY(program.start());
    QVERIFY(whileModal([&] { program.chartButton("ElemTin")->click(); },
                       [&](QWidget *sheet) {
                           systemClick(program.chartButton("ElemIron"));
                           systemClick(program.chartButton("Command112"));
                           systemKey(program.chart(), Qt::Key_X, Qt::AltModifier);
                           systemKey(sheet, Qt::Key_X, Qt::AltModifier);
                           QCOMPARE(modalWindow(), sheet);
                           QCOMPARE(program.host.loadedCount(), 2);
                           QVERIFY(!program.host.find("Iron"));
                           QVERIFY(!program.host.hasEnded());
                       }));
    QVERIFY(!program.host.hasEnded());
}

namespace {

QAccessibleActionInterface *actionsOf(QWidget *widget) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->actionInterface() : nullptr;
}

} // namespace

void WindowHostTest::aBlockedChartTakesNoInputFromAnyClient_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Reach>("reach");
    const std::pair<const char *, const char *> buttons[] = {
        {"an element", "ElemHyd"}, {"How to Use", "Command1"}, {"Exit", "Command112"}};
    const std::pair<const char *, Reach> reaches[] = {{"a reader's Press", Reach::ReaderPress},
                                                      {"a reader's SetFocus", Reach::ReaderSetFocus},
                                                      {"a click in code", Reach::DirectClick},
                                                      {"Space sent to it", Reach::KeySentToTheButton},
                                                      {"a close sent to its window", Reach::CloseSentToTheWindow}};
    for (const auto &[kind, button] : buttons)
        for (const auto &[how, reach] : reaches)
            QTest::addRow("%s, %s", kind, how) << QString::fromLatin1(button) << reach;
}

void WindowHostTest::aBlockedChartTakesNoInputFromAnyClient() {
    QFETCH(QString, button);
    QFETCH(Reach, reach);
    RunningProgram program;
    QVERIFY(program.start());
    QPushButton *target = program.chartButton(button.toLatin1().constData());
    QVERIFY(target);
    program.chartButton("ElemTin")->setFocus();
    QVERIFY(whileModal([&] { program.chartButton("ElemTin")->click(); },
                       [&](QWidget *sheet) {
                           QWidget *sheetFocus = QApplication::focusWidget();
                           QAccessibleActionInterface *actions = actionsOf(target);
                           QVERIFY(actions);
                           // A reader is told there is nothing to do, and what it asks all the same is refused.
                           QCOMPARE(actions->actionNames(), QStringList());
                           switch (reach) {
                           case Reach::ReaderPress:
                               actions->doAction(QAccessibleActionInterface::pressAction());
                               break;
                           case Reach::ReaderSetFocus:
                               actions->doAction(QAccessibleActionInterface::setFocusAction());
                               break;
                           case Reach::DirectClick:
                               target->click();
                               break;
                           case Reach::KeySentToTheButton:
                               QTest::keyClick(target, Qt::Key_Space);
                               break;
                           case Reach::CloseSentToTheWindow:
                               QVERIFY(!program.chart()->close());
                               break;
                           }
                           // Not even pressed for show, as a press that lands a moment later would be.
                           QVERIFY(!target->isDown());
                           QCOMPARE(modalWindow(), sheet);
                           QCOMPARE(QApplication::focusWidget(), sheetFocus);
                           QCOMPARE(program.host.loadedCount(), 2);
                           QCOMPARE(program.host.instanceCount(), 2);
                           QVERIFY(program.host.find("Tin")->isLoaded());
                           QVERIFY(!program.host.hasEnded());
                       }));
    QVERIFY(!program.host.hasEnded());
    QCOMPARE(program.host.loadedCount(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemTin"));
}

void WindowHostTest::aReaderPressesAndFocusesTheButtonsOfAnActiveWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opens");
    QTest::newRow("an element") << QStringLiteral("ElemIron") << QStringLiteral("Iron");
    QTest::newRow("How to Use") << QStringLiteral("Command1") << QStringLiteral("Example");
}

void WindowHostTest::aReaderPressesAndFocusesTheButtonsOfAnActiveWindow() {
    QFETCH(QString, button);
    QFETCH(QString, opens);
    RunningProgram program;
    QVERIFY(program.start());
    QPushButton *target = program.chartButton(button.toLatin1().constData());
    QAccessibleActionInterface *actions = actionsOf(target);
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(),
             (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(QApplication::focusWidget(), target);
    bool backToTable = false;
    QVERIFY(whileModal([&] { actions->doAction(QAccessibleActionInterface::pressAction()); },
                       [&](QWidget *sheet) {
                           QCOMPARE(sheet->objectName(), opens);
                           // The sheet's own button answers a reader, and closes the sheet.
                           auto *back = sheet->findChild<QPushButton *>(QStringLiteral("Command1"));
                           QAccessibleActionInterface *backActions = actionsOf(back);
                           QVERIFY(backActions);
                           QVERIFY(backActions->actionNames().contains(QAccessibleActionInterface::pressAction()));
                           backActions->doAction(QAccessibleActionInterface::pressAction());
                           QTRY_VERIFY(!program.host.find(opens.toStdString())->isLoaded());
                           backToTable = true;
                       }));
    QVERIFY(backToTable);
    QCOMPARE(program.host.loadedCount(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), target);
}

void WindowHostTest::enterAndSpacePressTheFocusedButtonEscapeDoesNothing() {
    RunningProgram program;
    QVERIFY(program.start());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        bool closedByKey = false;
        QVERIFY(whileModal(
            [&] {
                program.chartButton("ElemHyd")->setFocus();
                QTest::keyClick(program.chartButton("ElemHyd"), key);
            },
            [&](QWidget *sheet) {
                QCOMPARE(sheet->windowTitle(), QStringLiteral("Hydrogen - H"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QVERIFY(program.host.find("Hydrogen")->isLoaded());
                QTest::keyClick(QApplication::focusWidget(), key);
                closedByKey = !program.host.find("Hydrogen")->isLoaded();
            }));
        QVERIFY(closedByKey);
        // Back on the chart, the focus is where it was.
        QTRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    }
    QTest::keyClick(program.chart(), Qt::Key_Escape);
    QCOMPARE(program.host.loadedCount(), 1);
}

void WindowHostTest::altUOpensTheSampleSheet() {
    RunningProgram program;
    QVERIFY(program.start());
    QVERIFY(whileModal([&] { systemKey(program.chart(), Qt::Key_U, Qt::AltModifier); },
                       [&](QWidget *sheet) {
                           QCOMPARE(sheet->objectName(), QStringLiteral("Example"));
                           QCOMPARE(sheet->windowTitle(), QStringLiteral("How to Use"));
                           QCOMPARE(sheet->size(), QSize(257, 217));
                       }));
}

void WindowHostTest::exitEndsTheProgram() {
    RunningProgram program;
    QTimer::singleShot(0, [&] { systemKey(program.chart(), Qt::Key_X, Qt::AltModifier); });
    QCOMPARE(program.host.Run(), 0);
    QVERIFY(program.host.hasEnded());
    QCOMPARE(program.host.loadedCount(), 0);
    QVERIFY(program.reports.empty());
}

void WindowHostTest::closingTheChartEndsTheProgram() {
    RunningProgram program;
    QTimer::singleShot(0, [&] { program.chart()->close(); });
    QCOMPARE(program.host.Run(), 0);
    QCOMPARE(program.host.loadedCount(), 0);
}

void WindowHostTest::aPlatformFailureIsReportedOnceAndEndsTheProgram_data() {
    QTest::addColumn<WindowingOperation>("operation");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("press"); // on the chart, then "Back to Table" on whatever opened
    QTest::newRow("building a sheet") << WindowingOperation::Build << "Tin"
                                      << "ElemTin";
    QTest::newRow("showing a sheet") << WindowingOperation::Show << "Tin"
                                     << "ElemTin";
    QTest::newRow("unloading a sheet") << WindowingOperation::Unload << "Tin"
                                       << "ElemTin";
    QTest::newRow("building the sample sheet") << WindowingOperation::Build << "Example"
                                               << "Command1";
    QTest::newRow("unloading the chart") << WindowingOperation::Unload << "Vantric"
                                         << "Command112";
}

void WindowHostTest::aPlatformFailureIsReportedOnceAndEndsTheProgram() {
    QFETCH(WindowingOperation, operation);
    QFETCH(QString, window);
    QFETCH(QString, press);
    RunningProgram program;
    std::vector<std::string> operations;
    program.host.setFaultInjector([&](WindowingOperation asked, std::string_view name) -> std::optional<Failure> {
        operations.emplace_back(name);
        if (asked == operation && name == window.toStdString())
            return Failure{7, "Out of memory"};
        return std::nullopt;
    });
    // "Back to Table" in whatever opens; no base window, so the driver acts in modal windows alone.
    ModalDriver driver;
    driver.then(ModalDriver::press(QStringLiteral("Command1")));
    QTimer::singleShot(0, [&] { program.chartButton(press.toLatin1().constData())->click(); });
    QCOMPARE(program.host.Run(), 1);
    QCOMPARE(program.reports.size(), std::size_t{1});
    QCOMPARE(program.reports[0], (Failure{7, "Out of memory"}));
    QCOMPARE(program.host.loadedCount(), 0);
    // Nothing runs after the failing call: no windowing operation follows it.
    QVERIFY(!operations.empty());
    QCOMPARE(QString::fromStdString(operations.back()), window);
}

void WindowHostTest::aFailureAtStartUpEndsRun() {
    RunningProgram program;
    program.host.setFaultInjector([](WindowingOperation operation, std::string_view) -> std::optional<Failure> {
        if (operation == WindowingOperation::Build)
            return Failure{7, "Out of memory"};
        return std::nullopt;
    });
    QCOMPARE(program.host.Run(), 1);
    QCOMPARE(program.reports.size(), std::size_t{1});
    QCOMPARE(program.host.loadedCount(), 0);
}

void WindowHostTest::theReportIsAMessageBoxUnderTheProgramTitle() {
    WindowHost host(programWindows());
    host.setFaultInjector([](WindowingOperation operation, std::string_view name) -> std::optional<Failure> {
        if (operation == WindowingOperation::Show && name == "Tin")
            return Failure{480, "The window could not be drawn"};
        return std::nullopt;
    });
    const ModalDriver driver; // reads and accepts the report
    QTimer::singleShot(0, [&] { host.find("Vantric")->window()->findChild<QPushButton *>("ElemTin")->click(); });
    QCOMPARE(host.Run(), 1);
    QCOMPARE(driver.boxes().size(), std::size_t{1});
    const ModalDriver::Box &report = driver.boxes().front();
    QCOMPARE(report.title, QStringLiteral("The Vantric Table"));
    QVERIFY2(report.text.contains(QStringLiteral("480")) &&
                 report.text.contains(QStringLiteral("The window could not be drawn")),
             qPrintable(report.text));
}

QTEST_MAIN(WindowHostTest)
#include "window_host_test.moc"
