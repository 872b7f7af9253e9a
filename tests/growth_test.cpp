#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "program/program_windows.h"
#include "sheets/example_sheet.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_host.h"

#include "modal_driver.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <set>
#include <unistd.h>

using namespace vantric;

namespace {

constexpr int kRounds = 100;
constexpr qint64 kMiB = qint64{1024} * 1024;
// Before the figures are taken, one round loads what Qt keeps once used: the fonts' glyph caches, the sheets'
// pictures, a backing store of the largest sheet's size, malloc's free lists at their working size, and the
// style's cached bevels, one for each look of button, which every window shares (ClassicPushButton).
constexpr int kWarmUpRounds = 1;

struct Census {
    int objects = 0;
    int widgets = 0;
    int windows = 0;
    qint64 residentBytes = 0;
};

int objectsUnder(const QObject *object) {
    int count = 1;
    for (const QObject *child : object->children())
        count += objectsUnder(child);
    return count;
}

// Every object reachable from the application, its top-level widgets, its windows and its style.
int liveObjects() {
    std::set<const QObject *> roots{qApp, QApplication::style()};
    for (const QWidget *widget : QApplication::topLevelWidgets())
        roots.insert(widget);
    for (const QWindow *window : QGuiApplication::allWindows())
        roots.insert(window);
    int count = 0;
    for (const QObject *root : roots)
        if (!root->parent() || root == qApp)
            count += objectsUnder(root);
    return count;
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

Census takeCensus() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {liveObjects(), static_cast<int>(QApplication::allWidgets().size()),
            static_cast<int>(QGuiApplication::allWindows().size()), residentBytes()};
}

// The chart's button that opens each sheet, and "How to Use" for the sample sheet.
std::vector<QString> openingButtons() {
    std::vector<QString> buttons;
    for (const Element &element : ElementCatalogue::all())
        buttons.push_back(QString::fromUtf8(elementButtonName(element.number).data(),
                                            static_cast<qsizetype>(elementButtonName(element.number).size())));
    buttons.push_back(QStringLiteral("Command1"));
    return buttons;
}

// Opens and closes every sheet and the sample sheet, round after round, from inside the running program.
class Rounds {
public:
    Rounds(WindowHost &host, int rounds) : m_driver(host), m_rounds(rounds), m_buttons(openingButtons()) {}

    Census afterStartUp;
    Census afterWarmUp;
    Census atEnd;
    int openings = 0;
    int unclosed = 0;

    void start() {
        afterStartUp = takeCensus();
        m_driver.then([this](QWidget *chart) { pressNext(chart); });
    }

private:
    void pressNext(QWidget *chart) {
        if (m_next == m_buttons.size()) {
            m_next = 0;
            ++m_round;
            if (m_round == kWarmUpRounds)
                afterWarmUp = takeCensus();
            if (m_round == kWarmUpRounds + m_rounds) {
                atEnd = takeCensus();
                ModalDriver::press(QStringLiteral("Command112"))(chart);
                return;
            }
        }
        const QString &button = m_buttons[m_next];
        ++m_next;
        // The sheet is closed inside its modal loop; the press below returns once it is closed.
        m_driver.then([this](QWidget *sheet) { closeSheet(sheet); });
        m_driver.then([this](QWidget *next) { pressNext(next); });
        ModalDriver::press(button)(chart);
    }

    void closeSheet(QWidget *sheet) {
        // The press opened nothing: the chart is still on top.
        if (sheet != QApplication::activeModalWidget()) {
            ++unclosed;
            return;
        }
        sheet->repaint();
        ++openings;
        // Half the time "Back to Table", half the time the title bar's close.
        if (openings % 2 == 0)
            ModalDriver::press(QStringLiteral("Command1"))(sheet);
        else
            ModalDriver::closeByTitleBar()(sheet);
    }

    ModalDriver m_driver;
    int m_rounds;
    std::vector<QString> m_buttons;
    size_t m_next = 0;
    int m_round = 0;
};

} // namespace

class GrowthTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }

    void openingAndClosingEveryWindowLeavesNothingBehind();
};

void GrowthTest::openingAndClosingEveryWindowLeavesNothingBehind() {
    WindowHost host(programWindows());
    std::vector<Failure> reports;
    host.setFailureReporter([&](const Failure &failure) { reports.push_back(failure); });
    Rounds rounds(host, kRounds);
    QTimer::singleShot(0, [&] { rounds.start(); });
    QCOMPARE(host.Run(), 0);
    QVERIFY(reports.empty());
    QCOMPARE(rounds.unclosed, 0);
    QCOMPARE(rounds.openings, (kWarmUpRounds + kRounds) * static_cast<int>(openingButtons().size()));

    const auto show = [](const char *when, const Census &census) {
        qInfo("%-16s %6d objects, %5d widgets, %3d windows, %7.2f MiB resident", when, census.objects, census.widgets,
              census.windows, static_cast<double>(census.residentBytes) / kMiB);
    };
    show("after start-up", rounds.afterStartUp);
    show("after warm-up", rounds.afterWarmUp);
    show("at the end", rounds.atEnd);
    QCOMPARE(rounds.afterWarmUp.objects, rounds.afterStartUp.objects);
    QCOMPARE(rounds.afterWarmUp.widgets, rounds.afterStartUp.widgets);
    QCOMPARE(rounds.atEnd.objects, rounds.afterStartUp.objects);
    QCOMPARE(rounds.atEnd.widgets, rounds.afterStartUp.widgets);
    QCOMPARE(rounds.atEnd.windows, rounds.afterStartUp.windows);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back on purpose, so resident memory says nothing here; its leak
    // checker stands in for this check in that build.
    return;
#endif
    QVERIFY2(
        rounds.atEnd.residentBytes - rounds.afterWarmUp.residentBytes < kMiB,
        qPrintable(
            QStringLiteral("grew by %1 bytes").arg(rounds.atEnd.residentBytes - rounds.afterWarmUp.residentBytes)));
}

QTEST_MAIN(GrowthTest)
#include "growth_test.moc"
