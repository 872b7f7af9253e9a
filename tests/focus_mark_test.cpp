// The focus mark, offscreen, in every look: it shows wherever the keyboard moves the focus (Tab, Shift+Tab, the
// arrows, typing, an access key, a sheet opened from the keyboard), on the face of every button of the chart and
// the sheets, with 3:1 or more against what it replaces and what lies around it, covering nothing of a caption;
// and after a click it shows or not as it does in the classic look.

#include "event_wait.h"
#include "focus_mark_pixels.h"
#include "look_rows.h"
#include "modal_driver.h"

#include "description/window_names.h"
#include "looks/contrast.h"
#include "looks/look.h"
#include "program/program_windows.h"
#include "shell/classic_push_button.h"
#include "shell/program_look.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_host.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace vantric;

namespace {

constexpr int kTimeoutMs = vantric::waitLimit(5000);

// The program's windows in one look, with the chart shown as at start-up.
struct RunningProgram {
    explicit RunningProgram(Look look) { showLook(ownColours(look)); }
    ~RunningProgram() { showLook(ownColours(Look::Classic)); }
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    bool start() {
        return host.Show(host.WindowFor(kChartWindowName), Modality::Modeless, nullptr).ok() &&
               QTest::qWaitForWindowActive(chart()) && QTest::qWaitFor([] { return QApplication::focusWidget(); });
    }
    TopLevelWindow *chart() const { return host.find(kChartWindowName)->window(); }
    QWidget *button(const char *name) const { return chart()->findChild<QWidget *>(QLatin1String(name)); }

    WindowHost host{programWindows()};
};

QImage pictureOf(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb faceOf(const QWidget *button) {
    return button->palette().color(QPalette::Button).rgb();
}

// The keys a person presses on the chart, as the windowing system delivers them.
using Gesture = std::function<void(QWindow *)>;

Gesture keys(const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> &strokes) {
    return [strokes](QWindow *window) {
        for (const auto &[key, modifiers] : strokes)
            QTest::keyClick(window, key, modifiers);
    };
}

Gesture typed(const char *text) {
    return [text](QWindow *window) {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window, *c);
    };
}

// Opens a window from the chart and, once it is up, runs `inside` in it and closes it with "Back to Table".
bool whileOpen(const std::function<void()> &open, const std::function<void(QWidget *)> &inside) {
    bool ran = false;
    ModalDriver driver;
    driver.then([&](QWidget *window) {
        ran = true;
        inside(window);
    });
    driver.then(ModalDriver::press(QStringLiteral("Command1")));
    open();
    return QTest::qWaitFor([&] { return ran && driver.isDone(); }, kTimeoutMs);
}

// Each button of `window` with the focus put on it by the keyboard, against the same button without it.
void checkEveryButton(QWidget *window, const QString &where) {
    const QList<ClassicPushButton *> buttons = window->findChildren<ClassicPushButton *>();
    QVERIFY(!buttons.isEmpty());
    for (ClassicPushButton *button : buttons) {
        // Away from the button, and back to it as typing brings it there.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        const QImage without = pictureOf(button);
        button->setFocus(Qt::ShortcutFocusReason);
        QVERIFY(button->hasFocus());
        const QImage with = pictureOf(button);
        const FocusMarkPixels mark = focusMarkPixels(without, with, faceOf(button));
        const QString what = QStringLiteral("%1 %2").arg(where, button->objectName());
        QVERIFY2(mark.changed > 0, qPrintable(what + QStringLiteral(": no mark")));
        QVERIFY2(mark.replacedOtherThanFace == 0,
                 qPrintable(QStringLiteral("%1: %2 pixels of the mark cover something other than the face")
                                .arg(what)
                                .arg(mark.replacedOtherThanFace)));
        QVERIFY2(mark.lowestAgainstWas >= kNonTextContrast,
                 qPrintable(QStringLiteral("%1: %2:1 against the face").arg(what).arg(mark.lowestAgainstWas)));
        QVERIFY2(
            mark.lowestAgainstAround >= kNonTextContrast,
            qPrintable(QStringLiteral("%1: %2:1 against what lies around it").arg(what).arg(mark.lowestAgainstAround)));
    }
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class FocusMarkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    void everyButtonShowsTheMarkOnItsFace_data();
    void everyButtonShowsTheMarkOnItsFace();
    void eachKeyMovesTheMark_data();
    void eachKeyMovesTheMark();
    void aSheetOpenedFromTheKeyboardShowsTheMarkOnBackToTable_data();
    void aSheetOpenedFromTheKeyboardShowsTheMarkOnBackToTable();
    void aClickShowsTheMarkAsInTheClassicLook_data();
    void aClickShowsTheMarkAsInTheClassicLook();
};

void FocusMarkTest::everyButtonShowsTheMarkOnItsFace_data() {
    addRowForEachLookButClassic();
}

// Every button the chart, a sheet and How to Use have, whatever band or fill it stands on.
void FocusMarkTest::everyButtonShowsTheMarkOnItsFace() {
    QFETCH(Look, look);
    RunningProgram program(look);
    QVERIFY(program.start());
    checkEveryButton(program.chart(), QStringLiteral("the chart:"));
    for (const char *button : {"ElemTin", "Command1"}) {
        QWidget *opener = program.button(button);
        QVERIFY(whileOpen([&] { QTest::mouseClick(opener, Qt::LeftButton); },
                          [&](QWidget *window) { checkEveryButton(window, window->objectName() + QLatin1Char(':')); }));
    }
}

void FocusMarkTest::eachKeyMovesTheMark_data() {
    QTest::addColumn<Look>("look");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("from"); // the button the focus leaves
    QTest::addColumn<QString>("to");
    const struct {
        const char *name;
        Gesture gesture;
        const char *from;
        const char *to;
    } moves[] = {
        {"Tab", keys({{Qt::Key_Tab, Qt::NoModifier}}), "ElemHyd", "ElemLith"},
        {"Tab and Shift+Tab", keys({{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::ShiftModifier}}), "ElemLith",
         "ElemHyd"},
        {"Down", keys({{Qt::Key_Down, Qt::NoModifier}}), "ElemHyd", "ElemLith"},
        {"Right", keys({{Qt::Key_Right, Qt::NoModifier}}), "ElemHyd", "ElemHeli"},
        {"Down and Right", keys({{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}}), "ElemLith",
         "ElemBery"},
        {"typing sn", typed("sn"), "ElemHyd", "ElemTin"},
    };
    for (const Look look : kLooks)
        for (const auto &move : moves)
            QTest::addRow("%s, %s", lookName(look).data(), move.name)
                << look << move.gesture << QString::fromLatin1(move.from) << QString::fromLatin1(move.to);
}

// The button the key brings the focus to shows the mark; the one it leaves is as it was.
void FocusMarkTest::eachKeyMovesTheMark() {
    QFETCH(Look, look);
    QFETCH(Gesture, gesture);
    QFETCH(QString, from);
    QFETCH(QString, to);
    RunningProgram program(look);
    QVERIFY(program.start());
    QWidget *left = program.button(qPrintable(from));
    QWidget *reached = program.button(qPrintable(to));
    QVERIFY(left && reached);
    const QImage leftBefore = pictureOf(left);
    const QImage reachedBefore = pictureOf(reached);
    gesture(program.chart()->windowHandle());
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), reached, kTimeoutMs);
    const FocusMarkPixels mark = focusMarkPixels(reachedBefore, pictureOf(reached), faceOf(reached));
    QVERIFY2(mark.changed > 0, "no mark where the focus went");
    if (look != Look::Classic)
        QVERIFY2(mark.lowestAgainstWas >= kNonTextContrast,
                 qPrintable(QStringLiteral("%1:1 against what it replaced").arg(mark.lowestAgainstWas)));
    QCOMPARE(pictureOf(left), leftBefore);
}

void FocusMarkTest::aSheetOpenedFromTheKeyboardShowsTheMarkOnBackToTable_data() {
    QTest::addColumn<Look>("look");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("opener"); // the button that opens the sheet
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("focusBack"); // the chart's button with the focus once the sheet has closed
    for (const Look look : kLooks) {
        QTest::addRow("%s, sn and Space", lookName(look).data()) << look << Gesture([](QWindow *window) {
            typed("sn")(window);
            QTest::keyClick(window, Qt::Key_Space);
        }) << "ElemTin"
                                                                 << "Tin"
                                                                 << "ElemTin";
        QTest::addRow("%s, Tab and Enter", lookName(look).data())
            << look << keys({{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}) << "ElemLith"
            << "Lithium"
            << "ElemLith";
        // An access key presses its button and leaves the focus where it was.
        QTest::addRow("%s, Alt+U", lookName(look).data()) << look << keys({{Qt::Key_U, Qt::AltModifier}}) << "Command1"
                                                          << QString::fromLatin1(kExampleWindowName) << "ElemHyd";
    }
}

// "Back to Table" shows the mark on a sheet opened from the keyboard, and not on one opened with the mouse; back on
// the chart the mark shows where the focus is.
void FocusMarkTest::aSheetOpenedFromTheKeyboardShowsTheMarkOnBackToTable() {
    QFETCH(Look, look);
    QFETCH(Gesture, gesture);
    QFETCH(QString, opener);
    QFETCH(QString, sheet);
    QFETCH(QString, focusBack);
    QImage clicked;
    QImage focusBackBefore;
    {
        RunningProgram program(look);
        QVERIFY(program.start());
        focusBackBefore = pictureOf(program.button(qPrintable(focusBack)));
        QVERIFY(whileOpen([&] { QTest::mouseClick(program.button(qPrintable(opener)), Qt::LeftButton); },
                          [&](QWidget *window) {
                              QCOMPARE(window->objectName(), sheet);
                              QWidget *back = window->findChild<QWidget *>(QStringLiteral("Command1"));
                              VANTRIC_TRY_COMPARE(QApplication::focusWidget(), back);
                              clicked = pictureOf(back);
                          }));
    }
    QVERIFY(!clicked.isNull());
    RunningProgram program(look);
    QVERIFY(program.start());
    QImage pressed;
    QRgb face = 0;
    QVERIFY(whileOpen([&] { gesture(program.chart()->windowHandle()); },
                      [&](QWidget *window) {
                          QCOMPARE(window->objectName(), sheet);
                          QWidget *back = window->findChild<QWidget *>(QStringLiteral("Command1"));
                          VANTRIC_TRY_COMPARE(QApplication::focusWidget(), back);
                          pressed = pictureOf(back);
                          face = faceOf(back);
                      }));
    const FocusMarkPixels mark = focusMarkPixels(clicked, pressed, face);
    QVERIFY2(mark.changed > 0, "no mark on \"Back to Table\"");
    if (look != Look::Classic)
        QVERIFY2(mark.lowestAgainstWas >= kNonTextContrast,
                 qPrintable(QStringLiteral("%1:1 against what it replaced").arg(mark.lowestAgainstWas)));
    QWidget *focused = program.button(qPrintable(focusBack));
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), focused, kTimeoutMs);
    QVERIFY(focusMarkPixels(focusBackBefore, pictureOf(focused), faceOf(focused)).changed > 0);
}

void FocusMarkTest::aClickShowsTheMarkAsInTheClassicLook_data() {
    QTest::addColumn<Look>("look");
    QTest::addColumn<bool>("tabbedFirst");
    QTest::addColumn<bool>("shown"); // as the classic look shows it
    for (const Look look : kLooks) {
        QTest::addRow("%s, a click", lookName(look).data()) << look << false << false;
        // Once the keyboard has moved the focus in a window, the focus shows there, whatever moves it next.
        QTest::addRow("%s, a click after Tab", lookName(look).data()) << look << true << true;
    }
}

void FocusMarkTest::aClickShowsTheMarkAsInTheClassicLook() {
    QFETCH(Look, look);
    QFETCH(bool, tabbedFirst);
    QFETCH(bool, shown);
    RunningProgram program(look);
    QVERIFY(program.start());
    QWidget *iron = program.button("ElemIron");
    const QImage before = pictureOf(iron);
    QWindow *window = program.chart()->windowHandle();
    if (tabbedFirst) {
        QTest::keyClick(window, Qt::Key_Tab);
        VANTRIC_TRY_COMPARE(QApplication::focusWidget(), program.button("ElemLith"));
    }
    // Pressed and let go beside it, so that the click opens nothing.
    QTest::mousePress(window, Qt::LeftButton, {}, iron->mapTo(program.chart(), iron->rect().center()));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(2, program.chart()->height() - 40));
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), iron);
    QCOMPARE(focusMarkPixels(before, pictureOf(iron), faceOf(iron)).changed > 0, shown);
}

QTEST_MAIN(FocusMarkTest)
#include "focus_mark_test.moc"
