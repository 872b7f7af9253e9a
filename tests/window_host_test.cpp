/*
 * Drives the program's windows in-process through a WindowHost built from programWindows(), and
 * checks what a user, a screen reader or other code can do to the chart and to the sheets it
 * opens. Most tests build a RunningProgram, show the chart and wait until it is active. Modal
 * sheets go through whileModal, whose ModalDriver callback runs once the sheet is up and closes it
 * if the test left it open. Input arrives in three ways: through the window handle, as the
 * windowing system delivers it, which a modal window can block; straight to a widget; or through
 * accessibility actions. The last tests inject failures into windowing operations and expect Run
 * to return 1 with exactly one report.
 */
#include "chart_geometry.h"
#include "event_wait.h"
#include "key_chord.h"
#include "modal_driver.h"
#include "platform/clipboard.h"
#include "program/program_windows.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_host.h"
#include "warning_recorder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vantric;

// Registers the operation type so that QFETCH can carry it through the failure test's data table.
Q_DECLARE_METATYPE(vantric::WindowingOperation)
// What another process, or code that sends events straight to a widget, can do to a button of the chart.
enum class Reach { ReaderPress, ReaderSetFocus, DirectClick, KeySentToTheButton, CloseSentToTheWindow };
// Lets QFETCH carry a Reach. aBlockedChartTakesNoInputFromAnyClient_data crosses each of its five
// values with three buttons.
Q_DECLARE_METATYPE(Reach)

// One key typed on the chart: the key, the text it types, its modifiers, and how long after the key before it
// (in milliseconds) it was pressed.
struct Stroke {
    // Qt key code put on both the KeyPress and the KeyRelease that typeAt sends.
    Qt::Key key;
    // What the key types. It is empty for a dead key and a control character for Ctrl+N; the
    // typing rows use both to check what counts as part of the text.
    QString text;
    // Rows that test modifiers set this: Shift for capitals, Keypad for keypad digits, Control,
    // Alt or Meta for keys that must be left out.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Gap before this stroke, in milliseconds, added to the running clock of typingFindsAnElement.
    // A value of 0 sends that clock back 1000 ms instead, and typed() leaves every stroke at the
    // default of 10.
    quint64 after = 10;
};
// Lets a list of strokes be a column of typingFindsAnElement's data table.
Q_DECLARE_METATYPE(QList<Stroke>)

namespace {

// The program's windows, with the chart shown as at start-up.
struct RunningProgram {
    // Built from the program's window definitions. The tests that call Run() never call start(),
    // so they count on Run to bring the chart up.
    WindowHost host{programWindows()};
    // Every failure the host reports, in order. The failure tests expect exactly one entry, and
    // the exit test expects none.
    std::vector<Failure> reports;

    // The reporter is installed before anything is shown, so a failure during start() or Run() is
    // caught. It captures this, so a RunningProgram must stay where it was built; each test keeps
    // one on its stack.
    RunningProgram() {
        host.setFailureReporter([this](const Failure &failure) { reports.push_back(failure); });
    }

    // Shows the chart as modeless with no owner, then waits for the windowing system to activate
    // it. It returns false if Show fails or activation never comes, and each test opens with
    // QVERIFY(program.start()).
    bool start() {
        const Status shown = host.Show(host.WindowFor("Vantric"), Modality::Modeless, nullptr);
        return shown.ok() && QTest::qWaitForWindowActive(chart());
    }

    // Looks the chart up by name on each call instead of keeping a pointer, so it always reflects
    // the host's current window.
    TopLevelWindow *chart() const { return host.find("Vantric")->window(); }

    // Finds a chart button by object name, or returns null if there is none. Names such as ElemTin
    // and Command112 are object names, not the labels shown on the buttons.
    QPushButton *chartButton(const char *name) const { return chart()->findChild<QPushButton *>(name); }
};

// Clicks the way the windowing system does, so that a modal window can block it.
void systemClick(QWidget *widget) {
    // Works on the top-level window, because Qt only blocks input for a modal window on the path
    // that goes through the QWindow.
    QWidget *window = widget->window();
    // The point is the widget's own centre mapped into window coordinates. For Tin's 65×33 button,
    // rect().center() is (32, 16) before the mapping.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

// Hands the chord to strikeChord on the window's handle, the windowing-system path, so a modal
// sheet blocks it the way it blocks clicks.
void systemKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Takes the QWindow, not the widget, so Qt routes the keys through its window-system path
    // instead of straight to a widget.
    strikeChord(window->windowHandle(), key, modifiers);
}

// Letters typed the way the windowing system delivers them, so that a modal window can block them.
void systemType(QWidget *window, const char *text) {
    // One keyClick per byte on the window handle. Callers pass only ASCII letters and digits, so
    // each byte is a single key.
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window->windowHandle(), *c);
}

// The modal widget Qt currently counts as active, or null if there is none. Tests compare it with
// the sheet to show the sheet is still what blocks the chart.
QWidget *modalWindow() {
    // Qt's own record of the active modal widget, so it shows what Qt itself is blocking, not what
    // the program believes is open.
    return QApplication::activeModalWidget();
}

// Runs `inside` once the modal window that `open` leads to is up, closes it if still open, and returns whether
// it ran. An access key presses its button a moment later, as a click that can be seen.
bool whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside) {
    // Set only by the callback. The wait below ends as soon as it turns true.
    bool ran = false;
    // The driver exists before open() runs, so it is already watching when the sheet comes up; its
    // then callback receives the modal window.
    ModalDriver driver;
    // Runs inside, then closes the sheet only if it is still the active modal window. inside may
    // already have closed it, for example by pressing Back to Table.
    driver.then([&](QWidget *window) {
        ran = true;
        inside(window);
        // Skipping this check would close a window a second time, or close one that is no longer
        // the modal one.
        if (modalWindow() == window)
            window->close();
    });
    // Starts whatever should lead to the modal window: a click, a key or a reader's press.
    open();
    // Waits up to waitLimit(5000) for the callback. False means no modal window came up in time.
    return QTest::qWaitFor([&] { return ran; }, vantric::waitLimit(5000));
}

// The control a reader is told has the focus in a window.
QString readerFocus(QWidget *window) {
    // Asks the window's accessibility tree which child has the focus, as a screen reader would. It
    // is empty when no child is focused or the focused child has no QObject.
    QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(window)->focusChild();
    // Compares by object name, the same names the tests use for the focus they expect.
    return focused && focused->object() ? focused->object()->objectName() : QString();
}

// Letters and digits as a keyboard types them, each 10 ms after the one before; a capital comes with Shift.
QList<Stroke> typed(const char *text) {
    // Each stroke keeps the default gap of 10 ms, so the letters of one call form a single run of
    // typing.
    QList<Stroke> strokes;
    for (const char *c = text; *c; ++c) {
        // Only A to Z count as capitals. For "Sn", S comes as Key_S with Shift and the text "S",
        // then Key_N with no modifier and the text "n".
        const bool capital = *c >= 'A' && *c <= 'Z';
        // asciiToKey maps both cases of a letter to the same key, so the case lives only in the
        // text and the Shift modifier.
        strokes.append({QTest::asciiToKey(*c), QString(QLatin1Char(*c)), capital ? Qt::ShiftModifier : Qt::NoModifier});
    }
    // Lists can be joined with + to put pauses and special keys between typed runs.
    return strokes;
}

// A key as the platform hands it to the control with the focus, stamped with the time it was pressed: the keys of
// a test are as far apart as it says, however long the machine takes to deliver them.
void typeAt(quint64 time, const Stroke &stroke) {
    // Whatever has the focus now gets the key, so each stroke lands where the stroke before it
    // moved the focus.
    QWidget *focus = QApplication::focusWidget();
    // Press and release carry the same key, modifiers and text, as a real keyboard would.
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    // The typing tests expect the program to measure pauses by these stamps, so the stamp decides
    // the gap, not the real time of delivery.
    press.setTimestamp(time);
    // sendEvent delivers straight to the widget and skips the window-system path.
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
    release.setTimestamp(time);
    QApplication::sendEvent(focus, &release);
}

// Where the platform's copy key sends the window's text; what it held before stays where nothing is copied.
const QString kClipboardBefore = QStringLiteral("held before");

// Deletes the objects queued by deleteLater that are still waiting.
void flushDeletions() {
    // Without this, a closed sheet would live on into the next check.
    // backToTableClosesAndTheNextPressBuildsAfresh uses it to watch its first sheet's QPointer
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and its partner runs once for each row.
class WindowHostTest : public QObject {
    Q_OBJECT

private slots:
    // setUpProgram runs once, before any test function.
    void initTestCase() { setUpProgram(); }
    // Runs after each test function, so deferred deletions from one test cannot carry over into
    // the next.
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
    void aKeyPressesItsButtonAsItComesUp_data();
    void aKeyPressesItsButtonAsItComesUp();
    void anAccessKeyLeftWithItsWindowPressesNothing();
    void altLetGoFirstLeavesTheAccessKeyToPress();
    void typingFindsAnElement_data();
    void typingFindsAnElement();
    void spaceOpensTheElementFoundByTyping();
    void altUOpensTheSampleSheetAfterTyping();
    void aBlockedChartFindsNothing_data();
    void aBlockedChartFindsNothing();
    void inputMethodTextFindsNothing();
    void copyPutsTheSheetsFactsOnTheClipboard_data();
    void copyPutsTheSheetsFactsOnTheClipboard();
    void copyOnTheSampleSheetAndTheChartDoesNothing_data();
    void copyOnTheSampleSheetAndTheChartDoesNothing();
    void copyingLeavesWhatHearsTheProgramsMessagesInPlace();
    void exitEndsTheProgram();
    void closingTheChartEndsTheProgram();
    void aPlatformFailureIsReportedOnceAndEndsTheProgram_data();
    void aPlatformFailureIsReportedOnceAndEndsTheProgram();
    void aFailureAtStartUpEndsRun();
    void theReportIsAMessageBoxUnderTheProgramTitle();
};

// Checks the state straight after start-up, before any input.
void WindowHostTest::onlyTheChartExistsAfterStartUp() {
    RunningProgram program;
    QVERIFY(program.start());
    // Only the chart is built or loaded at this point; the element sheets come later.
    QCOMPARE(program.host.instanceCount(), 1);
    QCOMPARE(program.host.loadedCount(), 1);
    TopLevelWindow *chart = program.chart();
    QCOMPARE(chart->objectName(), QStringLiteral("Vantric"));
    QCOMPARE(chart->windowTitle(), QString());
    // The chart opens exactly at the client area the program asks for, the same place the Wayland
    // session test finds in the hints.
    QCOMPARE(chart->geometry(), kChartClientArea);
    // Two icon sizes, 32 and 64 pixels.
    QCOMPARE(chart->windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
    const auto buttons = chart->findChildren<QPushButton *>();
    // Counts every push button on the chart, element and command alike.
    QCOMPARE(buttons.size(), 114);
    QCOMPARE(program.chartButton("ElemTin")->geometry(), QRect(832, 216, 65, 33));
    QCOMPARE(program.chartButton("ElemTin")->text(), QStringLiteral("Tin"));
    QCOMPARE(program.chartButton("Command1")->text(), QStringLiteral("How to &Use"));
    // A sheet has no entry until its element is first pressed, so find returns null for Tin here.
    QVERIFY(!program.host.find("Tin"));
}

// Checks the start-up focus and two places where the tab order leaves the plain sequence.
void WindowHostTest::focusStartsOnHydrogen() {
    RunningProgram program;
    QVERIFY(program.start());
    // Retries, because the focus is set only once the chart has become active.
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    // The tab order goes on from "How to Use" to Ununbium, not back to Hydrogen.
    program.chartButton("Command1")->setFocus();
    // Tab goes straight to the focused button, and Qt still moves the focus along the chart's tab
    // chain.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program.chartButton("ElemUnbi"));
    program.chartButton("ElemLaw")->setFocus();
    // From Lawrencium, Tab goes to the Exit button, Command112.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program.chartButton("Command112"));
}

// Presses Tin through the windowing system and checks the sheet while it is modal.
void WindowHostTest::pressingAnElementOpensItsSheetModally() {
    RunningProgram program;
    QVERIFY(program.start());
    const bool ran =
        whileModal([&] { systemClick(program.chartButton("ElemTin")); },
                   [&](QWidget *sheet) {
                       QCOMPARE(sheet->objectName(), QStringLiteral("Tin"));
                       QCOMPARE(sheet->windowTitle(), QStringLiteral("Tin - Sn"));
                       QCOMPARE(sheet->size(), QSize(257, 217));
                       // The sheet is transient for the chart's window, so the windowing system
                       // keeps it with the chart.
                       QCOMPARE(sheet->windowHandle()->transientParent(), program.chart()->windowHandle());
                       QCOMPARE(sheet->windowModality(), Qt::ApplicationModal);
                       QVERIFY(sheet->windowIcon().isNull());
                       const QRect screen = sheet->screen()->geometry();
                       // Only the horizontal centre is checked here; the next test checks the
                       // whole geometry on each screen.
                       QCOMPARE(sheet->geometry().center().x(), screen.center().x());
                       // Two loaded windows: the chart and the Tin sheet.
                       QCOMPARE(program.host.loadedCount(), 2);
                       // Retries, because the sheet's focus settles only once the sheet is active.
                       VANTRIC_TRY_COMPARE(QApplication::focusWidget(), sheet->findChild<QWidget *>("Command1"));
                   });
    QVERIFY(ran);
    // After whileModal has closed the sheet, its entry is kept (find still succeeds) but it is no
    // longer loaded.
    QCOMPARE(program.host.loadedCount(), 1);
    QVERIFY(program.host.find("Tin"));
    QVERIFY(!program.host.find("Tin")->isLoaded());
}

// Builds one row per screen, plus two more when exactly two screens touch side by side.
void WindowHostTest::aSheetIsCentredOnTheScreenThatShowsMostOfTheChart_data() {
    QTest::addColumn<QPoint>("chartAt");
    QTest::addColumn<QRect>("screen");
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Places the chart 20, 40 inside the screen's top-left corner, so all of its top-left part
    // lies on that screen.
    for (const QScreen *screen : screens)
        QTest::addRow("the chart on %s", qPrintable(screen->name()))
            << screen->geometry().topLeft() + QPoint(20, 40) << screen->geometry();
    // Run with two screens side by side (two_screens.json), the chart across both.
    if (screens.size() == 2 && screens.at(0)->geometry().right() + 1 == screens.at(1)->geometry().left()) {
        // The x at which the two screens meet.
        const int border = screens.at(1)->geometry().left();
        // At border − 400 the first screen holds 400 px of the chart and the second holds width −
        // 400. Together with the next row, this assumes a chart wider than 800 px and narrower
        // than 1600 px.
        QTest::newRow("the chart across both, more of it on the second")
            << QPoint(border - 400, 100) << screens.at(1)->geometry();
        // At border − 800 the first screen holds 800 px and the second holds width − 800.
        QTest::newRow("the chart across both, more of it on the first")
            << QPoint(border - 800, 100) << screens.at(0)->geometry();
    }
}

// Moves the chart and checks that Tin's sheet is centred on the expected screen.
void WindowHostTest::aSheetIsCentredOnTheScreenThatShowsMostOfTheChart() {
    QFETCH(QPoint, chartAt);
    QFETCH(QRect, screen);
    RunningProgram program;
    QVERIFY(program.start());
    // Keeps the chart's size and moves only its top-left corner.
    program.chart()->setGeometry(QRect(chartAt, program.chart()->size()));
    // Retries, because the windowing system applies the move after a delay.
    VANTRIC_TRY_COMPARE(program.chart()->geometry().topLeft(), chartAt);
    QVERIFY(whileModal([&] { systemClick(program.chartButton("ElemTin")); },
                       [&](QWidget *sheet) {
                           // Integer division rounds down. On a 1920×1080 screen at 0,0, the
                           // 257×217 sheet gets (1920 − 257) / 2 = 831 and (1080 − 217) / 2 = 431.
                           const QRect centred(screen.topLeft() + QPoint((screen.width() - sheet->width()) / 2,
                                                                         (screen.height() - sheet->height()) / 2),
                                               sheet->size());
                           // The whole rectangle is compared, so both the screen chosen and the
                           // centring are checked.
                           QCOMPARE(sheet->geometry(), centred);
                       }));
}

// Closing a sheet deletes it, and the next press builds a new sheet in the same entry.
void WindowHostTest::backToTableClosesAndTheNextPressBuildsAfresh() {
    RunningProgram program;
    QVERIFY(program.start());
    QPointer<QWidget> first;
    // Clicks in code, not through the windowing system, so the chart is not blocked when the sheet
    // opens.
    QVERIFY(whileModal([&] { program.chartButton("ElemIron")->click(); },
                       [&](QWidget *sheet) {
                           first = sheet;
                           // Back to Table is clicked through the sheet's window, the path a
                           // user's click takes.
                           systemClick(sheet->findChild<QPushButton *>("Command1"));
                       }));
    // The first sheet is found destroyed only after the deferred deletions have run.
    flushDeletions();
    QVERIFY(first.isNull());
    QPointer<QWidget> second;
    // The second press on Iron needs a widget built afresh, since the first one is gone.
    QVERIFY(whileModal([&] { program.chartButton("ElemIron")->click(); },
                       [&](QWidget *sheet) {
                           second = sheet;
                           QCOMPARE(sheet->windowTitle(), QStringLiteral("Iron - Fe"));
                           sheet->findChild<QPushButton *>("Command1")->click();
                       }));
    // No deletions have been run yet, so the second sheet still exists right after it closes.
    QVERIFY(second);
    // Two entries, the chart and Iron: building Iron's sheet again does not add a third.
    QCOMPARE(program.host.instanceCount(), 2);
    QCOMPARE(program.host.loadedCount(), 1);
}

// A close on the sheet, as its title bar's close button sends, counts as Back to Table.
void WindowHostTest::titleBarCloseIsBackToTable() {
    RunningProgram program;
    QVERIFY(program.start());
    bool stillOpen = true;
    QVERIFY(whileModal([&] { program.chartButton("ElemGado")->click(); },
                       [&](QWidget *sheet) {
                           QCOMPARE(sheet->windowTitle(), QStringLiteral("Gadolinium - Gd"));
                           // isLoaded is read inside the callback, before whileModal could close
                           // the sheet itself.
                           sheet->close();
                           stillOpen = program.host.find("Gadolinium")->isLoaded();
                       }));
    // The sheet's own close unloaded it; whileModal did not have to close it.
    QVERIFY(!stillOpen);
    QCOMPARE(program.host.loadedCount(), 1);
    // Closing a sheet does not end the program; closing the chart does, as
    // closingTheChartEndsTheProgram checks.
    QVERIFY(!program.host.hasEnded());
}

// Input for the chart sent through the windowing system while a sheet is open.
void WindowHostTest::theChartTakesNoInputWhileASheetIsOpen() {
    RunningProgram program;
    QVERIFY(program.start());
    QVERIFY(whileModal([&] { program.chartButton("ElemTin")->click(); },
                       [&](QWidget *sheet) {
                           // The element click, the Exit click and Alt+X on the chart all take the
                           // window-system path, which the modal sheet blocks.
                           systemClick(program.chartButton("ElemIron"));
                           systemClick(program.chartButton("Command112"));
                           systemKey(program.chart(), Qt::Key_X, Qt::AltModifier);
                           // Alt+X typed on the sheet itself ends nothing either.
                           systemKey(sheet, Qt::Key_X, Qt::AltModifier);
                           // The sheet is still the modal window, so none of the input above
                           // closed or replaced it.
                           QCOMPARE(modalWindow(), sheet);
                           QCOMPARE(program.host.loadedCount(), 2);
                           // Iron's sheet was never built, so the blocked click reached nothing.
                           QVERIFY(!program.host.find("Iron"));
                           QVERIFY(!program.host.hasEnded());
                       }));
    QVERIFY(!program.host.hasEnded());
}

namespace {

// Returns null when the widget has no accessible interface or that interface has no actions, and
// every caller checks the result with QVERIFY.
QAccessibleActionInterface *actionsOf(QWidget *widget) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->actionInterface() : nullptr;
}

} // namespace

// The chart's buttons, each reached in every way another client or code could reach it while a
// sheet is open.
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
    // Three buttons times five reaches makes fifteen rows, named for example "an element, a
    // reader's Press".
    for (const auto &[kind, button] : buttons)
        for (const auto &[how, reach] : reaches)
            QTest::addRow("%s, %s", kind, how) << QString::fromLatin1(button) << reach;
}

// Each reach is tried on a chart blocked by Tin's sheet, and nothing may change.
void WindowHostTest::aBlockedChartTakesNoInputFromAnyClient() {
    QFETCH(QString, button);
    QFETCH(Reach, reach);
    RunningProgram program;
    QVERIFY(program.start());
    // The names are Latin-1 object names, so toLatin1 keeps them intact.
    QPushButton *target = program.chartButton(button.toLatin1().constData());
    QVERIFY(target);
    // Tin gets the focus first, so the end of the test can check that the focus comes back to it
    // once the sheet closes.
    program.chartButton("ElemTin")->setFocus();
    QVERIFY(whileModal([&] { program.chartButton("ElemTin")->click(); },
                       [&](QWidget *sheet) {
                           // The sheet's focus is saved so that no reach can be seen to move it.
                           QWidget *sheetFocus = QApplication::focusWidget();
                           QAccessibleActionInterface *actions = actionsOf(target);
                           QVERIFY(actions);
                           // A reader is told there is nothing to do, and what it asks all the same is refused.
                           QCOMPARE(actions->actionNames(), QStringList());
                           switch (reach) {
                           case Reach::ReaderPress:
                               // A reader's actions go to the accessible interface, not through
                               // the windowing system, so modality alone does not stop them.
                               actions->doAction(QAccessibleActionInterface::pressAction());
                               break;
                           case Reach::ReaderSetFocus:
                               actions->doAction(QAccessibleActionInterface::setFocusAction());
                               break;
                           case Reach::DirectClick:
                               // click() in code bypasses the windowing system.
                               target->click();
                               break;
                           case Reach::KeySentToTheButton:
                               // Space sent straight to the button, not to its window.
                               QTest::keyClick(target, Qt::Key_Space);
                               break;
                           case Reach::CloseSentToTheWindow:
                               // close() returns false when the close is refused. The chart must
                               // stay, and the program must not end.
                               QVERIFY(!program.chart()->close());
                               break;
                           }
                           // Not even pressed for show, as a press that lands a moment later would be.
                           QVERIFY(!target->isDown());
                           // The sheet stays the modal window and keeps the focus it had.
                           QCOMPARE(modalWindow(), sheet);
                           QCOMPARE(QApplication::focusWidget(), sheetFocus);
                           QCOMPARE(program.host.loadedCount(), 2);
                           // No second sheet or chart was built by any of the reaches.
                           QCOMPARE(program.host.instanceCount(), 2);
                           QVERIFY(program.host.find("Tin")->isLoaded());
                           QVERIFY(!program.host.hasEnded());
                       }));
    QVERIFY(!program.host.hasEnded());
    QCOMPARE(program.host.loadedCount(), 1);
    // Retries, because the focus comes back to the chart only after the sheet has closed and the
    // chart is active again.
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemTin"));
}

// One element button and one command button, each with the window its press opens.
void WindowHostTest::aReaderPressesAndFocusesTheButtonsOfAnActiveWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opens");
    QTest::newRow("an element") << QStringLiteral("ElemIron") << QStringLiteral("Iron");
    QTest::newRow("How to Use") << QStringLiteral("Command1") << QStringLiteral("Example");
}

// A reader can focus and press a button of the active chart, and the Back to Table button of the
// sheet it opens.
void WindowHostTest::aReaderPressesAndFocusesTheButtonsOfAnActiveWindow() {
    QFETCH(QString, button);
    QFETCH(QString, opens);
    RunningProgram program;
    QVERIFY(program.start());
    QPushButton *target = program.chartButton(button.toLatin1().constData());
    QAccessibleActionInterface *actions = actionsOf(target);
    QVERIFY(actions);
    // An unblocked chart button offers exactly Press and SetFocus, in that order.
    QCOMPARE(actions->actionNames(),
             (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
    // SetFocus moves the focus at once, with no wait needed.
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(QApplication::focusWidget(), target);
    bool backToTable = false;
    // The reader's press opens the sheet; for Command1 that sheet is named Example.
    QVERIFY(whileModal([&] { actions->doAction(QAccessibleActionInterface::pressAction()); },
                       [&](QWidget *sheet) {
                           QCOMPARE(sheet->objectName(), opens);
                           // The sheet's own button answers a reader, and closes the sheet.
                           auto *back = sheet->findChild<QPushButton *>(QStringLiteral("Command1"));
                           QAccessibleActionInterface *backActions = actionsOf(back);
                           QVERIFY(backActions);
                           QVERIFY(backActions->actionNames().contains(QAccessibleActionInterface::pressAction()));
                           backActions->doAction(QAccessibleActionInterface::pressAction());
                           // Retries, because the sheet unloads after the reader's press returns.
                           VANTRIC_TRY_VERIFY(!program.host.find(opens.toStdString())->isLoaded());
                           backToTable = true;
                       }));
    QVERIFY(backToTable);
    QCOMPARE(program.host.loadedCount(), 1);
    // Once the sheet is closed, the focus comes back to the button the reader pressed.
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), target);
}

// Each of Return, Enter and Space opens the focused element's sheet. On the sheet, Escape is
// ignored and the same key closes it.
void WindowHostTest::enterAndSpacePressTheFocusedButtonEscapeDoesNothing() {
    RunningProgram program;
    QVERIFY(program.start());
    // Each key gets a whole round: focus Hydrogen, press the key, then handle the sheet that
    // opens.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        bool closedByKey = false;
        QVERIFY(whileModal(
            [&] {
                program.chartButton("ElemHyd")->setFocus();
                // The key goes straight to the button, not through the windowing system.
                QTest::keyClick(program.chartButton("ElemHyd"), key);
            },
            [&](QWidget *sheet) {
                QCOMPARE(sheet->windowTitle(), QStringLiteral("Hydrogen - H"));
                // Escape goes to the sheet's focused button and leaves the sheet loaded.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QVERIFY(program.host.find("Hydrogen")->isLoaded());
                // The same key on the focused Back to Table closes the sheet.
                QTest::keyClick(QApplication::focusWidget(), key);
                closedByKey = !program.host.find("Hydrogen")->isLoaded();
            }));
        QVERIFY(closedByKey);
        // Back on the chart, the focus is where it was.
        VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    }
    // Escape on the chart opens or closes nothing, so only the chart is loaded.
    QTest::keyClick(program.chart(), Qt::Key_Escape);
    QCOMPARE(program.host.loadedCount(), 1);
}

// Alt+U through the windowing system is the access key of the "How to &Use" button.
void WindowHostTest::altUOpensTheSampleSheet() {
    RunningProgram program;
    QVERIFY(program.start());
    QVERIFY(whileModal([&] { systemKey(program.chart(), Qt::Key_U, Qt::AltModifier); },
                       [&](QWidget *sheet) {
                           QCOMPARE(sheet->objectName(), QStringLiteral("Example"));
                           QCOMPARE(sheet->windowTitle(), QStringLiteral("How to Use"));
                           // The sample sheet has the same size as an element sheet.
                           QCOMPARE(sheet->size(), QSize(257, 217));
                       }));
}

// Enter, Space and an access key put their button down as the key goes down and press it as the key comes up, so
// that what it opens opens after a screen reader, which reads the keyboard apart from the program, has taken the
// key in.
void WindowHostTest::aKeyPressesItsButtonAsItComesUp_data() {
    // Each row is a key with its modifiers, the button it must put down, and the sheet that must
    // open once the key comes up.
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("button"); // the button the key presses
    QTest::addColumn<QString>("sheet");  // and the sheet it opens
    // Tin has the focus in every row, so Enter and Space press Tin.
    QTest::newRow("Enter on Tin") << Qt::Key_Return << Qt::KeyboardModifiers() << "ElemTin"
                                  << "Tin";
    // The keypad's Enter arrives as Key_Enter with the Keypad modifier.
    QTest::newRow("the keypad's Enter on Tin")
        << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << "ElemTin"
        << "Tin";
    QTest::newRow("Space on Tin") << Qt::Key_Space << Qt::KeyboardModifiers() << "ElemTin"
                                  << "Tin";
    // The focus stays on Tin here too, so this is the row where the pressed button is not the
    // focused one.
    QTest::newRow("Alt+U, How to Use") << Qt::Key_U << Qt::KeyboardModifiers(Qt::AltModifier) << "Command1"
                                       << "Example";
}

// Splits the key into its press and its release, and checks between the two.
void WindowHostTest::aKeyPressesItsButtonAsItComesUp() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, button);
    QFETCH(QString, sheet);
    RunningProgram program;
    QVERIFY(program.start());
    // qPrintable gives the Latin-1 object name that findChild needs.
    QPushButton *pressed = program.chartButton(qPrintable(button));
    program.chartButton("ElemTin")->setFocus();
    QString opened;
    QVERIFY(whileModal(
        [&] {
            // After the press alone, the button is down and nothing is open. A failing QVERIFY
            // here leaves only this lambda, and without the release no sheet opens, so whileModal
            // returns false.
            QTest::keyPress(program.chart()->windowHandle(), key, modifiers);
            QVERIFY2(pressed->isDown(), "the key did not put its button down");
            QVERIFY2(opened.isEmpty() && program.host.loadedCount() == 1, "the key opened a sheet as it went down");
            // The release presses the button, which opens the sheet.
            QTest::keyRelease(program.chart()->windowHandle(), key, modifiers);
        },
        [&](QWidget *window) { opened = window->objectName(); }));
    QCOMPARE(opened, sheet);
    // The button came back up after its press.
    QVERIFY(!pressed->isDown());
}

// An access key whose window loses the activation before the key comes up presses nothing.
void WindowHostTest::anAccessKeyLeftWithItsWindowPressesNothing() {
    RunningProgram program;
    QVERIFY(program.start());
    QPushButton *howToUse = program.chartButton("Command1");
    // Alt+U held down puts How to Use down without opening anything.
    QTest::keyPress(program.chart()->windowHandle(), Qt::Key_U, Qt::AltModifier);
    QVERIFY(howToUse->isDown());
    // Another window takes the activation while the key is down: the button comes up unpressed.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!howToUse->isDown());
    elsewhere.close();
    // The chart is made active again before the release, so the release reaches it.
    program.chart()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program.chart()));
    // A sheet the key's coming up opened would hold the release until closed: the driver closes it and says so.
    bool opened = false;
    // The driver is set up before the release, so a sheet opened by mistake would be closed
    // instead of blocking the release.
    ModalDriver driver;
    driver.then([&](QWidget *window) {
        opened = true;
        window->close();
    });
    // The release arrives at the chart only after the activation has left it and come back.
    QTest::keyRelease(program.chart()->windowHandle(), Qt::Key_U, Qt::AltModifier);
    QVERIFY2(!opened, "the access key pressed its button after its window was left");
    // Nothing was opened or built by the release.
    QCOMPARE(program.host.loadedCount(), 1);
}

// Alt let go before the letter presses nothing: the button is pressed as its own key comes up, so the window it
// opens takes the focus only once both keys are up where they went down. A program that moved the focus between
// the two would have the letter come up in the sheet, and a client that sends each key to the window it went down
// in (an on-screen keyboard, a remote desktop) then leaves it down in the X server.
void WindowHostTest::altLetGoFirstLeavesTheAccessKeyToPress() {
    // The order is Alt down, U down, Alt up, then U up; only U coming up may press the button.
    RunningProgram program;
    QVERIFY(program.start());
    QPushButton *howToUse = program.chartButton("Command1");
    QString opened;
    QVERIFY(whileModal(
        [&] {
            QTest::keyPress(program.chart()->windowHandle(), Qt::Key_Alt);
            QTest::keyPress(program.chart()->windowHandle(), Qt::Key_U, Qt::AltModifier);
            // Alt's own release still carries the Alt modifier, as a key event for a modifier
            // going up does.
            QTest::keyRelease(program.chart()->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
            QVERIFY2(howToUse->isDown(), "Alt coming up let How to Use come up");
            QVERIFY2(opened.isEmpty() && program.host.loadedCount() == 1, "Alt coming up opened a sheet");
            // U comes up with no modifiers left, and its release presses How to Use.
            QTest::keyRelease(program.chart()->windowHandle(), Qt::Key_U);
        },
        [&](QWidget *window) { opened = window->objectName(); }));
    QCOMPARE(opened, QStringLiteral("Example"));
    QVERIFY(!howToUse->isDown());
}

// Each row is a list of strokes and the element expected to have the focus after each one.
void WindowHostTest::typingFindsAnElement_data() {
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QStringList>("focus"); // after each stroke
    // The interval the program compares gaps with. Pause rows use the interval or the interval + 1
    // to sit on either side of it.
    const quint64 interval = static_cast<quint64>(QApplication::keyboardInputInterval());
    // A zero interval would make the pause rows meaningless.
    QVERIFY(interval > 0);
    // Sets the gap before the first stroke of a list, which builds a pause between two typed runs.
    const auto after = [](quint64 ms, QList<Stroke> strokes) {
        strokes.front().after = ms;
        return strokes;
    };
    QTest::newRow("s: Sulphur") << typed("s") << QStringList{"ElemSulp"};
    QTest::newRow("sn: Tin") << typed("sn") << QStringList{"ElemSulp", "ElemTin"};
    QTest::newRow("si: Silicon") << typed("si") << QStringList{"ElemSulp", "ElemSili"};
    QTest::newRow("silv: Silver") << typed("silv") << QStringList{"ElemSulp", "ElemSili", "ElemSili", "ElemSilv"};
    QTest::newRow("u: Uranium") << typed("u") << QStringList{"ElemUran"};
    QTest::newRow("unq: Unnilquadrium") << typed("unq") << QStringList{"ElemUran", "ElemUnnilq", "ElemUnnilq"};
    // Digits find elements by atomic number: 5 is Boron and 50 is Tin.
    QTest::newRow("5 then 50: Boron, then Tin") << typed("50") << QStringList{"ElemBoro", "ElemTin"};
    QTest::newRow("t, ti, tin: Titanium, Titanium, Tin")
        << typed("tin") << QStringList{"ElemTitan", "ElemTitan", "ElemTin"};
    // 1 is Hydrogen, 11 Sodium and 112 Ununbium.
    QTest::newRow("1, 11, 112: Hydrogen, Sodium, Ununbium")
        << typed("112") << QStringList{"ElemHyd", "ElemSod", "ElemUnbi"};
    QTest::newRow("SN in capitals, with Shift") << typed("SN") << QStringList{"ElemSulp", "ElemTin"};
    QTest::newRow("Sn in mixed case") << typed("Sn") << QStringList{"ElemSulp", "ElemTin"};
    // Nothing matches q, so the focus stays on Hydrogen, where start-up put it.
    QTest::newRow("q: nothing, the focus stays") << typed("q") << QStringList{"ElemHyd"};
    // Once x matches nothing, Sulphur keeps the focus, and so does the x after it.
    QTest::newRow("sx: nothing after Sulphur, the focus stays")
        << typed("sxx") << QStringList{"ElemSulp", "ElemSulp", "ElemSulp"};
    // A gap of interval + 1 ends the run, so n on its own finds Nitrogen.
    QTest::newRow("a pause longer than the interval starts again: n is Nitrogen")
        << typed("s") + after(interval + 1, typed("n")) << QStringList{"ElemSulp", "ElemNit"};
    // A gap equal to the interval still continues the run: the limit counts as inside.
    QTest::newRow("a pause of the interval itself goes on: sn")
        << typed("s") + after(interval, typed("n")) << QStringList{"ElemSulp", "ElemTin"};
    QTest::newRow("after a pause, a new text: s, then 50")
        << typed("s") + after(interval + 1, typed("50")) << QStringList{"ElemSulp", "ElemBoro", "ElemTin"};
    // A gap of 0 makes typingFindsAnElement move the clock back 1000 ms, and the run starts over.
    QTest::newRow("a clock that went back starts again")
        << typed("s") + after(0, typed("n")) << QStringList{"ElemSulp", "ElemNit"};
    // The period changes nothing, and the n after it continues "s" into "sn".
    QTest::newRow("punctuation is no part of the text")
        << typed("s") + QList<Stroke>{{Qt::Key_Period, ".", Qt::NoModifier}} + typed("n")
        << QStringList{"ElemSulp", "ElemSulp", "ElemTin"};
    QTest::newRow("a letter of another script is no part of the text")
        << typed("s") + QList<Stroke>{{Qt::Key_Eacute, QStringLiteral("\u00e9")}} + typed("n")
        << QStringList{"ElemSulp", "ElemSulp", "ElemTin"};
    // A Greek letter at the start adds nothing, so the focus stays on Hydrogen until s.
    QTest::newRow("a Greek letter is no part of the text")
        << QList<Stroke>{{Qt::Key_unknown, QStringLiteral("\u03b1")}} + typed("sn")
        << QStringList{"ElemHyd", "ElemSulp", "ElemTin"};
    // A dead key has an empty text and adds nothing to the run.
    QTest::newRow("a dead key types nothing")
        << typed("s") + QList<Stroke>{{Qt::Key_Dead_Acute, QString()}} + typed("n")
        << QStringList{"ElemSulp", "ElemSulp", "ElemTin"};
    // Ctrl+N types control character 0x0E; it is left out, like the Alt and Meta rows.
    QTest::newRow("Ctrl+N is no part of the text")
        << typed("s") + QList<Stroke>{{Qt::Key_N, "\x0e", Qt::ControlModifier}} + typed("n")
        << QStringList{"ElemSulp", "ElemSulp", "ElemTin"};
    QTest::newRow("Alt+N is no part of the text")
        << typed("s") + QList<Stroke>{{Qt::Key_N, "n", Qt::AltModifier}} + typed("n")
        << QStringList{"ElemSulp", "ElemSulp", "ElemTin"};
    QTest::newRow("Meta+N is no part of the text")
        << typed("s") + QList<Stroke>{{Qt::Key_N, "n", Qt::MetaModifier}} + typed("n")
        << QStringList{"ElemSulp", "ElemSulp", "ElemTin"};
    // Keypad digits count the same as the digits on the main row.
    QTest::newRow("digits on the keypad")
        << QList<Stroke>{{Qt::Key_5, "5", Qt::KeypadModifier}, {Qt::Key_0, "0", Qt::KeypadModifier}}
        << QStringList{"ElemBoro", "ElemTin"};
    // "u" is Uranium's symbol, "un" to "unnilquadrium" start Unnilquadrium's name, and nothing longer names any.
    const QStringList longRun = QStringList{"ElemUran"} + QStringList(25, QStringLiteral("ElemUnnilq"));
    // There are 26 strokes. u finds Uranium, and all 25 that follow stay on Unnilquadrium, whether
    // they extend its name or run past it.
    QTest::newRow("a long run finds nothing past the longest name") << typed("unnilquadriumunnilquadrium") << longRun;
    // A pause after the long run starts a new text: sn finds Sulphur, then Tin.
    QTest::newRow("after a long run and a pause, a new text")
        << typed("unnilquadriumunnilquadrium") + after(interval + 1, typed("sn"))
        << longRun + QStringList{"ElemSulp", "ElemTin"};
}

// Letters and digits typed on the chart move the focus to the element they name, as an arrow would, and a reader
// is told of it; they never press a button.
void WindowHostTest::typingFindsAnElement() {
    // Sends the strokes one by one with chosen stamps and reads both the Qt focus and the reader's
    // focus after each.
    QFETCH(QList<Stroke>, strokes);
    QFETCH(QStringList, focus);
    // One expected focus for each stroke, or the row is malformed.
    QCOMPARE(focus.size(), strokes.size());
    RunningProgram program;
    QVERIFY(program.start());
    // Starts from Hydrogen, the focus start-up gives.
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    // Starting at 100000 ms leaves room for the clock to go back 1000 ms without wrapping below
    // zero.
    quint64 time = 100000;
    QStringList seen;
    QStringList heard;
    for (const Stroke &stroke : strokes) {
        // A stroke "after 0" stands for a clock that went back.
        time = stroke.after == 0 ? time - 1000 : time + stroke.after;
        typeAt(time, stroke);
        // An empty name records a moment with no focus widget at all.
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        // The reader must be told the same focus Qt has.
        heard << readerFocus(program.chart());
    }
    QCOMPARE(seen, focus);
    QCOMPARE(heard, focus);
    // Where the focus moved, it shows, as after Tab or an arrow.
    if (focus.last() != QLatin1String("ElemHyd"))
        QVERIFY(program.chart()->testAttribute(Qt::WA_KeyboardFocusChange));
    // Typing built no sheet, opened no modal window and did not end the program.
    QCOMPARE(program.host.instanceCount(), 1);
    QCOMPARE(program.host.loadedCount(), 1);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!program.host.hasEnded());
}

// Space still presses the button that has the focus: the one typing found.
void WindowHostTest::spaceOpensTheElementFoundByTyping() {
    // Typing moves the focus to Tin, and Space then opens Tin's sheet.
    RunningProgram program;
    QVERIFY(program.start());
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    QVERIFY(whileModal(
        [&] {
            // The strokes are stamped 100010 and 100020, so s and n form one run.
            quint64 time = 100000;
            for (const Stroke &stroke : typed("sn"))
                typeAt(time += stroke.after, stroke);
            QCOMPARE(QApplication::focusWidget(), program.chartButton("ElemTin"));
            QCOMPARE(program.host.loadedCount(), 1);
            // Space goes through the windowing system to the button that typing focused.
            systemKey(program.chart(), Qt::Key_Space);
        },
        [&](QWidget *sheet) {
            QCOMPARE(sheet->objectName(), QStringLiteral("Tin"));
            VANTRIC_TRY_COMPARE(QApplication::focusWidget(), sheet->findChild<QWidget *>("Command1"));
        }));
    // Once the sheet closes, the focus returns to Tin, where typing left it.
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemTin"));
}

// Alt+U is How to Use's access key, not the U of Uranium, also while a text is being typed.
void WindowHostTest::altUOpensTheSampleSheetAfterTyping() {
    // Typed through the windowing system, u takes the focus to Uranium, and Alt+U then opens How
    // to Use.
    RunningProgram program;
    QVERIFY(program.start());
    QVERIFY(whileModal(
        [&] {
            systemType(program.chart(), "u");
            QCOMPARE(QApplication::focusWidget(), program.chartButton("ElemUran"));
            // Alt+U opens How to Use instead of adding a u to the text.
            systemKey(program.chart(), Qt::Key_U, Qt::AltModifier);
        },
        [&](QWidget *sheet) { QCOMPARE(sheet->objectName(), QStringLiteral("Example")); }));
    QCOMPARE(program.host.loadedCount(), 1);
    // No Uranium sheet entry was ever made.
    QVERIFY(!program.host.find("Uranium"));
}

// The same letters are tried both through the chart's window and sent straight to its focused
// button.
void WindowHostTest::aBlockedChartFindsNothing_data() {
    QTest::addColumn<bool>("throughTheWindow"); // else sent to the chart's button itself
    QTest::newRow("typed at the chart's window") << true;
    QTest::newRow("sent to the chart's focused button") << false;
}

// While a sheet is open, the chart takes no keys: typed letters move none of its focus.
void WindowHostTest::aBlockedChartFindsNothing() {
    // Opens Iron's sheet and types on the chart behind it.
    QFETCH(bool, throughTheWindow);
    RunningProgram program;
    QVERIFY(program.start());
    // Iron gets the focus first, so the test can see that the chart's own focus widget stays
    // unchanged.
    program.chartButton("ElemIron")->setFocus();
    QVERIFY(whileModal([&] { program.chartButton("ElemIron")->click(); },
                       [&](QWidget *sheet) {
                           QWidget *sheetFocus = QApplication::focusWidget();
                           QCOMPARE(sheetFocus, sheet->findChild<QWidget *>("Command1"));
                           QPushButton *chartFocus = program.chartButton("ElemIron");
                           // On an unblocked chart, these texts would find Tin, Tin and Uranium.
                           for (const char *text : {"sn", "50", "u"}) {
                               if (throughTheWindow)
                                   systemType(program.chart(), text);
                               else
                                   QTest::keyClicks(chartFocus, QString::fromLatin1(text));
                           }
                           // Typed on the sheet itself, letters find nothing either: the sheet has no elements.
                           systemType(sheet, "sn");
                           // The chart's remembered focus is still Iron, and the application's
                           // focus is still the sheet's.
                           QCOMPARE(program.chart()->focusWidget(), chartFocus);
                           QCOMPARE(QApplication::focusWidget(), sheetFocus);
                           QCOMPARE(modalWindow(), sheet);
                           QCOMPARE(program.host.loadedCount(), 2);
                       }));
    // Once the sheet closes, the focus returns to Iron, unmoved by the blocked typing.
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemIron"));
}

// An input method's text is no key: it finds nothing.
void WindowHostTest::inputMethodTextFindsNothing() {
    // Both a preedit and a commit are sent, and the focus must not move for either.
    RunningProgram program;
    QVERIFY(program.start());
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    // The preedit "s" comes with no attributes.
    QInputMethodEvent composing(QStringLiteral("s"), {});
    QApplication::sendEvent(QApplication::focusWidget(), &composing);
    QInputMethodEvent committed;
    // The commit "sn" would find Tin if it counted as typed keys.
    committed.setCommitString(QStringLiteral("sn"));
    QApplication::sendEvent(QApplication::focusWidget(), &committed);
    QCOMPARE(QApplication::focusWidget(), program.chartButton("ElemHyd"));
    QCOMPARE(program.host.loadedCount(), 1);
}

// Each row is the button that opens a sheet, the copy key and its modifiers, and the single line
// expected on the clipboard.
void WindowHostTest::copyPutsTheSheetsFactsOnTheClipboard_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("copied");
    // The line format is name (symbol), atomic number, atomic weight, discoverers, country and
    // year, with the parts separated by commas.
    const QString tin = QStringLiteral(
        "Tin (Sn), atomic number 50, atomic weight 118.71, discovered by Unknown, country Unknown, year Ancient");
    // Every key the platform takes for copying.
    for (const QKeySequence &copy : QKeySequence::keyBindings(QKeySequence::Copy))
        QTest::addRow("Tin, %s", qPrintable(copy.toString()))
            << "ElemTin" << copy[0].key() << copy[0].keyboardModifiers() << tin;
    // A footnote follows the year after a period.
    QTest::newRow("Unnilquadrium, with its footnote")
        << "ElemUnnilq" << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringLiteral("Unnilquadrium (Unq), atomic number 104, atomic weight 261, discovered by Georgy Flerov, "
                          "Albert Ghiorso, country Russia, USA, year 1969/70. * Also known as: -Dubnium (Db)");
    QTest::newRow("Unnilennium, its footnote's runs of spaces made one")
        << "ElemUnnile" << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringLiteral("Unnilennium (Une), atomic number 109, atomic weight 268, discovered by Heavy Ion Research "
                          "Centre, country Germany, year 1982. * Also known as: -Meitnerium (Mt)");
    QTest::newRow("Einsteinium, its discoverers' run of spaces made one")
        << "ElemEinst" << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringLiteral("Einsteinium (Es), atomic number 99, atomic weight 252, discovered by Argonne, Berkeley, "
                          "Los Alamos, country USA, year 1952");
    QTest::newRow("Palladium, under its sheet's name")
        << "ElemPall" << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringLiteral("Palladium (Pd), atomic number 46, atomic weight "
                          "106.42, discovered by William Hyde Wollaston, "
                          "country Great Britain, year 1803");
}

// The copy key on a sheet puts its facts on the clipboard as one line; the focus stays on "Back to Table", and
// nothing on the sheet changes.
void WindowHostTest::copyPutsTheSheetsFactsOnTheClipboard() {
    // Opens a sheet, copies twice, and checks that the clipboard, the focus and the picture of the
    // sheet all behave.
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, copied);
    RunningProgram program;
    QVERIFY(program.start());
    // A known text goes on the clipboard first, so a copy that did nothing would leave
    // kClipboardBefore.
    QGuiApplication::clipboard()->setText(kClipboardBefore);
    QVERIFY(whileModal([&] { program.chartButton(button.toLatin1().constData())->click(); },
                       [&](QWidget *sheet) {
                           QWidget *back = sheet->findChild<QWidget *>("Command1");
                           VANTRIC_TRY_COMPARE(QApplication::focusWidget(), back);
                           // The sheet's picture from before the copy, to show that the copy
                           // changes nothing that can be seen.
                           const QImage before = sheet->grab().toImage();
                           systemKey(sheet, key, modifiers);
                           // The copy key goes through the windowing system to the sheet.
                           QCOMPARE(QGuiApplication::clipboard()->text(), copied);
                           QCOMPARE(QApplication::focusWidget(), back);
                           QCOMPARE(modalWindow(), sheet);
                           QCOMPARE(sheet->grab().toImage(), before);
                           // Copied again, the same line.
                           systemKey(sheet, key, modifiers);
                           // A second copy gives the same line, not a line added to the first.
                           QCOMPARE(QGuiApplication::clipboard()->text(), copied);
                       }));
    // After whileModal closed the sheet, only the chart is loaded.
    QCOMPARE(program.host.loadedCount(), 1);
    QVERIFY(!program.host.hasEnded());
}

// The two windows with no facts to copy.
void WindowHostTest::copyOnTheSampleSheetAndTheChartDoesNothing_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("How to Use") << "Example";
    QTest::newRow("the chart") << "Vantric";
}

// Ctrl+C on a window with no facts leaves the clipboard, the focus and the window's picture as
// they were.
void WindowHostTest::copyOnTheSampleSheetAndTheChartDoesNothing() {
    QFETCH(QString, window);
    RunningProgram program;
    QVERIFY(program.start());
    QGuiApplication::clipboard()->setText(kClipboardBefore);
    // Checks a single Ctrl+C on top against the values saved just before it.
    const auto copyIn = [&](QWidget *top) {
        QWidget *focus = QApplication::focusWidget();
        const QImage before = top->grab().toImage();
        systemKey(top, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kClipboardBefore);
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(top->grab().toImage(), before);
    };
    // The chart needs no sheet, so its row returns here.
    if (window == QLatin1String("Vantric")) {
        copyIn(program.chart());
        QCOMPARE(program.host.loadedCount(), 1);
        return;
    }
    // Command1 on the chart opens How to Use, named Example.
    QVERIFY(whileModal([&] { program.chartButton("Command1")->click(); },
                       [&](QWidget *sheet) {
                           QCOMPARE(sheet->objectName(), window);
                           VANTRIC_TRY_COMPARE(QApplication::focusWidget(), sheet->findChild<QWidget *>("Command1"));
                           copyIn(sheet);
                           QCOMPARE(modalWindow(), sheet);
                       }));
}

// The clipboard is set with the platform's own warnings silenced; what heard the program's messages before hears
// them after.
void WindowHostTest::copyingLeavesWhatHearsTheProgramsMessagesInPlace() {
    // Recording starts and the record is cleared, so only warnings from this point on count.
    startRecordingWarnings();
    recordedWarnings().clear();
    // The program's own clipboard call, the one the copy key uses.
    putOnClipboard(QStringLiteral("Tin"));
    qWarning("said after the copy");
    // Read before recording stops, so the warning logged after the copy is included.
    const QStringList heard = recordedWarnings();
    stopRecordingWarnings();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Tin"));
    // Exactly one warning: the copy logged nothing through the handler, and the handler still
    // heard the line that came after.
    QCOMPARE(heard, QStringList{QStringLiteral("said after the copy")});
}

// Run brings the chart up itself, and Alt+X ends the program.
void WindowHostTest::exitEndsTheProgram() {
    RunningProgram program;
    // A zero-delay timer runs only once Run has entered its event loop and shown the chart.
    QTimer::singleShot(0, [&] { systemKey(program.chart(), Qt::Key_X, Qt::AltModifier); });
    // Run returns 0 after a normal end.
    QCOMPARE(program.host.Run(), 0);
    QVERIFY(program.host.hasEnded());
    // Nothing is left loaded after an exit.
    QCOMPARE(program.host.loadedCount(), 0);
    QVERIFY(program.reports.empty());
}

void WindowHostTest::closingTheChartEndsTheProgram() {
    RunningProgram program;
    // A close on the chart itself, queued the same way once Run is looping.
    QTimer::singleShot(0, [&] { program.chart()->close(); });
    QCOMPARE(program.host.Run(), 0);
    QCOMPARE(program.host.loadedCount(), 0);
}

// Each row names the operation and window that fail, and the button that leads there; Back to
// Table is then pressed on whatever opens.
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
    // Pressing Exit leads to unloading the chart, named Vantric.
    QTest::newRow("unloading the chart") << WindowingOperation::Unload << "Vantric"
                                         << "Command112";
}

// One injected failure ends Run with 1 and exactly one report, and no windowing operation follows
// the failing one.
void WindowHostTest::aPlatformFailureIsReportedOnceAndEndsTheProgram() {
    QFETCH(WindowingOperation, operation);
    QFETCH(QString, window);
    QFETCH(QString, press);
    RunningProgram program;
    std::vector<std::string> operations;
    // Records the window name of every operation asked for, and fails only the one the row names,
    // with code 7.
    program.host.setFaultInjector([&](WindowingOperation asked, std::string_view name) -> std::optional<Failure> {
        operations.emplace_back(name);
        if (asked == operation && name == window.toStdString())
            return Failure{7, "Out of memory"};
        return std::nullopt;
    });
    // "Back to Table" in whatever opens; no base window, so the driver acts in modal windows alone.
    ModalDriver driver;
    // Presses Command1 in each modal window that opens, so an opened sheet is closed and its
    // unload is reached.
    driver.then(ModalDriver::press(QStringLiteral("Command1")));
    // The button is clicked in code once Run is in its loop.
    QTimer::singleShot(0, [&] { program.chartButton(press.toLatin1().constData())->click(); });
    // Run returns 1 when a failure ends it.
    QCOMPARE(program.host.Run(), 1);
    QCOMPARE(program.reports.size(), std::size_t{1});
    QCOMPARE(program.reports[0], (Failure{7, "Out of memory"}));
    QCOMPARE(program.host.loadedCount(), 0);
    // Nothing runs after the failing call: no windowing operation follows it.
    QVERIFY(!operations.empty());
    // The last operation recorded is on the failing window, so nothing was asked for after it.
    QCOMPARE(QString::fromStdString(operations.back()), window);
}

// A failure while Run is still bringing up the program ends Run the same way.
void WindowHostTest::aFailureAtStartUpEndsRun() {
    RunningProgram program;
    // Every Build fails, so the first window Run tries to build fails.
    program.host.setFaultInjector([](WindowingOperation operation, std::string_view) -> std::optional<Failure> {
        if (operation == WindowingOperation::Build)
            return Failure{7, "Out of memory"};
        return std::nullopt;
    });
    // Run returns 1, with one report and nothing loaded.
    QCOMPARE(program.host.Run(), 1);
    QCOMPARE(program.reports.size(), std::size_t{1});
    QCOMPARE(program.host.loadedCount(), 0);
}

void WindowHostTest::theReportIsAMessageBoxUnderTheProgramTitle() {
    // No failure reporter is set here, so the failure goes to the host's own report, which appears
    // as a message box.
    WindowHost host(programWindows());
    host.setFaultInjector([](WindowingOperation operation, std::string_view name) -> std::optional<Failure> {
        if (operation == WindowingOperation::Show && name == "Tin")
            return Failure{480, "The window could not be drawn"};
        return std::nullopt;
    });
    // The driver is in place before Run, so the box is already watched for when it appears.
    const ModalDriver driver; // reads and accepts the report
    // The chart is reached through the host itself, since there is no RunningProgram.
    QTimer::singleShot(0, [&] { host.find("Vantric")->window()->findChild<QPushButton *>("ElemTin")->click(); });
    QCOMPARE(host.Run(), 1);
    // Exactly one box, the report.
    QCOMPARE(driver.boxes().size(), std::size_t{1});
    const ModalDriver::Box &report = driver.boxes().front();
    // The report's title is the program's title.
    QCOMPARE(report.title, QStringLiteral("The Vantric Table"));
    QVERIFY2(report.text.contains(QStringLiteral("480")) &&
                 report.text.contains(QStringLiteral("The window could not be drawn")),
             qPrintable(report.text));
}

// A full QApplication, unlike the Wayland test's GUI-less main, since these tests show widgets.
QTEST_MAIN(WindowHostTest)
#include "window_host_test.moc"
