#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

using namespace vantric;

namespace {

constexpr int kLastPeriod = 7;
constexpr int kLanthanides = 8;
constexpr int kActinides = 9;

// The chart as the program builds it, shown and active, counting the clicks its buttons make.
struct Chart {
    int clicks = 0;
    std::unique_ptr<TopLevelWindow> window;

    Chart() {
        WindowCallbacks callbacks;
        callbacks.click = [this](const ClickBinding &) { ++clicks; };
        window = buildWindow(describeChartWindow(), callbacks);
        window->show();
    }

    QPushButton *button(const QString &name) const { return window->findChild<QPushButton *>(name); }
    QPushButton *button(int number) const { return button(QString::fromLatin1(elementButtonName(number))); }

    // The control that has the focus after the key is pressed on `from`, as a reader is told of it.
    QObject *afterKey(QWidget *from, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(from, key, modifiers);
        QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(window.get())->focusChild();
        return focused ? focused->object() : nullptr;
    }
};

int numberOf(const QObject *button) {
    for (int number = ElementCatalogue::kFirstNumber; number <= ElementCatalogue::kLastNumber; ++number)
        if (button && button->objectName() == QLatin1String(elementButtonName(number)))
            return number;
    return 0;
}

const Element &element(int number) {
    return *ElementCatalogue::byNumber(number);
}

int centreOf(const Chart &chart, int number) {
    return chart.button(number)->geometry().center().x();
}

// Whether `number` is, of the elements that `candidate` accepts, the one whose button stands nearest across to
// `from`'s; the distances are those of the buttons on the screen.
template <typename Candidate> bool nearestAcross(const Chart &chart, int from, int number, Candidate candidate) {
    if (number == 0 || !candidate(element(number)))
        return false;
    const int distance = std::abs(centreOf(chart, number) - centreOf(chart, from));
    return std::ranges::none_of(ElementCatalogue::all(), [&](const Element &other) {
        return candidate(other) && std::abs(centreOf(chart, other.number) - centreOf(chart, from)) < distance;
    });
}

// The elements of a chart row in the main body or a series row strictly between two columns.
bool anyBetween(int row, int firstColumn, int lastColumn) {
    return std::ranges::any_of(ElementCatalogue::all(), [&](const Element &other) {
        return other.chartRow == row && other.chartColumn > std::min(firstColumn, lastColumn) &&
               other.chartColumn < std::max(firstColumn, lastColumn);
    });
}

// The nearest element of the same row (period, or series) on the key's side; 0 for none.
int expectedAcross(const Element &from, int step) {
    int found = 0;
    for (const Element &other : ElementCatalogue::all())
        if (other.chartRow == from.chartRow && (other.chartColumn - from.chartColumn) * step > 0 &&
            !anyBetween(from.chartRow, from.chartColumn, other.chartColumn))
            found = other.number;
    return found;
}

// The nearest element of the same group in the main body on the key's side; 0 for none.
int expectedAlongGroup(const Element &from, int step) {
    for (int row = from.chartRow + step; row >= 1 && row <= kLastPeriod; row += step)
        if (const Element *other = ElementCatalogue::byPlace(row, from.chartColumn))
            return other->number;
    return 0;
}

bool isBottomOfItsGroup(const Element &element) {
    return element.chartRow <= kLastPeriod && expectedAlongGroup(element, 1) == 0;
}

bool inRow(const Element &element, int row) {
    return element.chartRow == row;
}

// Why the move is right by the chart's rules, or what it should have been.
QString judgeMove(const Chart &chart, const Element &from, Qt::Key key, int to) {
    const auto stays = [to] { return to == 0 ? QString() : QStringLiteral("moved where nothing lies that way"); };
    const auto goesTo = [to](int expected) {
        return to == expected ? QString() : QStringLiteral("went to %1 instead of %2").arg(to).arg(expected);
    };
    const auto nearestIn = [&](int row) {
        return nearestAcross(chart, from.number, to, [row](const Element &e) { return inRow(e, row); })
                   ? QString()
                   : QStringLiteral("went to %1, not the nearest button of row %2").arg(to).arg(row);
    };
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int expected = expectedAcross(from, key == Qt::Key_Right ? 1 : -1);
        return expected ? goesTo(expected) : stays();
    }
    case Qt::Key_Up:
        if (from.chartRow == kActinides)
            return nearestIn(kLanthanides);
        if (from.chartRow == kLanthanides)
            return nearestAcross(chart, from.number, to, isBottomOfItsGroup)
                       ? QString()
                       : QStringLiteral("went to %1, not the nearest button at the bottom of a group").arg(to);
        return expectedAlongGroup(from, -1) ? goesTo(expectedAlongGroup(from, -1)) : stays();
    default:
        if (from.chartRow == kActinides)
            return stays();
        if (from.chartRow == kLanthanides)
            return nearestIn(kActinides);
        return expectedAlongGroup(from, 1) ? goesTo(expectedAlongGroup(from, 1)) : nearestIn(kLanthanides);
    }
}

using Moves = std::map<int, std::map<Qt::Key, int>>;

constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};

Moves everyMove(const Chart &chart) {
    Moves moves;
    for (const Element &from : ElementCatalogue::all())
        for (const Qt::Key key : kArrows)
            moves[from.number][key] = numberOf(chart.afterKey(chart.button(from.number), key));
    return moves;
}

std::set<int> reachableFrom(const Moves &moves, int start, bool backwards) {
    std::set<int> reached{start};
    std::vector<int> frontier{start};
    while (!frontier.empty()) {
        const int at = frontier.back();
        frontier.pop_back();
        for (const auto &[from, keys] : moves)
            for (const auto &[key, to] : keys) {
                const int next = backwards ? (to == at ? from : 0) : (from == at ? to : 0);
                if (next && reached.insert(next).second)
                    frontier.push_back(next);
            }
    }
    return reached;
}

} // namespace

// The arrow keys walk the chart's element buttons as the chart looks; Tab keeps its order.
class ArrowKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    void init();
    void worked_data();
    void worked();
    void everyMoveFollowsTheChart_data();
    void everyMoveFollowsTheChart();
    void everyButtonReachesEveryOther();
    void commandsAndBannerKeepMovingAlongTheTabOrder_data();
    void commandsAndBannerKeepMovingAlongTheTabOrder();
    void tabAndShiftTabKeepTheirOrder();
};

void ArrowKeysTest::init() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void ArrowKeysTest::worked_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Right from Tin is Antimony") << "ElemTin" << Qt::Key_Right << "ElemAnti";
    QTest::newRow("Left from Tin is Indium") << "ElemTin" << Qt::Key_Left << "ElemIndi";
    QTest::newRow("Up from Tin is Germanium") << "ElemTin" << Qt::Key_Up << "ElemGerm";
    QTest::newRow("Down from Tin is Lead") << "ElemTin" << Qt::Key_Down << "ElemLead";
    QTest::newRow("Right from Hydrogen is Helium") << "ElemHyd" << Qt::Key_Right << "ElemHeli";
    QTest::newRow("Left from Hydrogen goes nowhere") << "ElemHyd" << Qt::Key_Left << "ElemHyd";
    QTest::newRow("Right from Barium skips the gap to Hafnium") << "ElemBari" << Qt::Key_Right << "ElemHaf";
    QTest::newRow("Down from Actinium goes nowhere") << "ElemActi" << Qt::Key_Down << "ElemActi";
}

void ArrowKeysTest::worked() {
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, to);
    const Chart chart;
    QVERIFY(QTest::qWaitForWindowActive(chart.window.get()));
    QObject *focused = chart.afterKey(chart.button(from), key);
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), to);
    QCOMPARE(QApplication::focusWidget(), chart.button(to));
    QCOMPARE(chart.clicks, 0);
}

void ArrowKeysTest::everyMoveFollowsTheChart_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("keypad");
    QTest::newRow("Left") << Qt::Key_Left << false;
    QTest::newRow("Right") << Qt::Key_Right << false;
    QTest::newRow("Up") << Qt::Key_Up << false;
    QTest::newRow("Down") << Qt::Key_Down << false;
    QTest::newRow("Left on the keypad") << Qt::Key_Left << true;
    QTest::newRow("Down on the keypad") << Qt::Key_Down << true;
}

// From every element button: along the period or series row, along the group, and down through the two series
// rows at the nearest button, by the catalogue's places and the buttons' places on the screen.
void ArrowKeysTest::everyMoveFollowsTheChart() {
    QFETCH(Qt::Key, key);
    QFETCH(bool, keypad);
    const Chart chart;
    QVERIFY(QTest::qWaitForWindowActive(chart.window.get()));
    QStringList faults;
    int judged = 0;
    for (const Element &from : ElementCatalogue::all()) {
        QObject *focused = chart.afterKey(chart.button(from.number), key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        const int to = numberOf(focused);
        QVERIFY2(to != 0, qPrintable(QStringLiteral("from %1 the focus left the element buttons").arg(from.number)));
        const QString fault = judgeMove(chart, from, key, to == from.number ? 0 : to);
        if (!fault.isEmpty())
            faults << QStringLiteral("from %1 (%2): %3").arg(from.number).arg(QLatin1String(from.name), fault);
        ++judged;
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("the moves come from chartMoves in chart/chart_navigation:\n") +
                        faults.join(QLatin1Char('\n'))));
    QCOMPARE(judged, 112);
    QCOMPARE(chart.clicks, 0);
}

// Each key may lead nowhere at an edge, but from any button some road of arrows leads to any other.
void ArrowKeysTest::everyButtonReachesEveryOther() {
    const Chart chart;
    QVERIFY(QTest::qWaitForWindowActive(chart.window.get()));
    const Moves moves = everyMove(chart);
    QCOMPARE(moves.size(), std::size_t(112));
    // Every button reached from Hydrogen, and Hydrogen from every button: so each reaches each.
    QCOMPARE(reachableFrom(moves, 1, false).size(), std::size_t(112));
    QCOMPARE(reachableFrom(moves, 1, true).size(), std::size_t(112));
    QCOMPARE(chart.clicks, 0);
}

void ArrowKeysTest::commandsAndBannerKeepMovingAlongTheTabOrder_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("to");
    // The arrows move as Tab (Right, Down) and Shift+Tab (Left, Up) do on these.
    QTest::newRow("Right from Exit") << "Command112" << Qt::Key_Right << "Command1";
    QTest::newRow("Down from Exit") << "Command112" << Qt::Key_Down << "Command1";
    QTest::newRow("Left from Exit") << "Command112" << Qt::Key_Left << "ElemLaw";
    QTest::newRow("Up from Exit") << "Command112" << Qt::Key_Up << "ElemLaw";
    QTest::newRow("Right from How to Use") << "Command1" << Qt::Key_Right << "ElemUnbi";
    QTest::newRow("Left from How to Use") << "Command1" << Qt::Key_Left << "Command112";
    // The banner takes the focus but no key: the arrows leave it where it is.
    QTest::newRow("Right from the banner") << "Picture1" << Qt::Key_Right << "Picture1";
    QTest::newRow("Up from the banner") << "Picture1" << Qt::Key_Up << "Picture1";
}

void ArrowKeysTest::commandsAndBannerKeepMovingAlongTheTabOrder() {
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, to);
    const Chart chart;
    QVERIFY(QTest::qWaitForWindowActive(chart.window.get()));
    QObject *focused = chart.afterKey(chart.window->findChild<QWidget *>(from), key);
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), to);
    QCOMPARE(chart.clicks, 0);
}

// Tab goes round every focusable control in ascending tab index, and Shift+Tab the other way.
void ArrowKeysTest::tabAndShiftTabKeepTheirOrder() {
    const Chart chart;
    QVERIFY(QTest::qWaitForWindowActive(chart.window.get()));
    std::map<int, QString> byTabIndex;
    for (const Control &control : describeChartWindow().controls) {
        if (const auto *button = std::get_if<PushButton>(&control.kind))
            byTabIndex[button->tabIndex] = QString::fromStdString(control.name);
        if (const auto *picture = std::get_if<PictureBox>(&control.kind))
            byTabIndex[picture->tabIndex] = QString::fromStdString(control.name);
    }
    QStringList expected;
    for (const auto &[index, name] : byTabIndex)
        expected << name;
    QCOMPARE(expected.size(), 115);

    const auto walk = [&](Qt::KeyboardModifiers modifiers) {
        QStringList met;
        QWidget *at = chart.window->findChild<QWidget *>(expected.first());
        at->setFocus(Qt::OtherFocusReason);
        for (qsizetype step = 0; step < expected.size(); ++step) {
            met << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        }
        met << QApplication::focusWidget()->objectName();
        return met;
    };
    QStringList forwards = expected;
    forwards << expected.first();
    QCOMPARE(walk(Qt::NoModifier), forwards);
    QStringList backwards = expected;
    std::reverse(backwards.begin(), backwards.end());
    backwards.prepend(expected.first());
    QCOMPARE(walk(Qt::ShiftModifier), backwards);
    QCOMPARE(chart.clicks, 0);
}

QTEST_MAIN(ArrowKeysTest)
#include "arrow_keys_test.moc"
