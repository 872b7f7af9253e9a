#include "accessibility_bus.h"
#include "x_session.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// A whole run, on a machine shared with other builds: each of its thousands of questions crosses two buses.
constexpr int kRunTimeoutMs = 20 * 60 * 1000;
constexpr int kTimeoutMs = 30000;
constexpr int kDefaultSeed = 17;
constexpr int kDefaultActions = 400;

int setting(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

Q_DECLARE_METATYPE(XSession::WindowManager)

// The real program, with every client a desktop has talking to it at once: a reader and a voice-control
// program over the accessibility bus (reading every object, pressing and focusing every button, the chart's
// under an open sheet included, and asking again after objects of closed windows), a person's mouse and
// keyboard, and the window manager closing, iconifying and restoring windows and taking the focus away. The
// actions are drawn from a seed (VANTRIC_MONKEY_SEED, VANTRIC_ATSPI_MONKEY_ACTIONS choose others); whenever an
// action ends the program, it is started again and the sequence goes on.
class AccessibilityMonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyClientAtOnceBreaksNothing_data();
    void everyClientAtOnceBreaksNothing();
};

void AccessibilityMonkeyTest::initTestCase() {
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_PROGRAM)), VANTRIC_PROGRAM);
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_ATSPI_MONKEY)), VANTRIC_ATSPI_MONKEY);
}

void AccessibilityMonkeyTest::everyClientAtOnceBreaksNothing_data() {
    QTest::addColumn<XSession::WindowManager>("manager");
    QTest::newRow("a bare X server") << XSession::WindowManager::None;
    QTest::newRow("openbox") << XSession::WindowManager::Openbox;
}

void AccessibilityMonkeyTest::everyClientAtOnceBreaksNothing() {
    QFETCH(XSession::WindowManager, manager);
    const int seed = setting("VANTRIC_MONKEY_SEED", kDefaultSeed);
    const int actions = setting("VANTRIC_ATSPI_MONKEY_ACTIONS", kDefaultActions);
    XSession x(manager);
    QVERIFY2(x.isRunning(), qPrintable(x.diagnostics()));
    auto bus = std::make_unique<AccessibilityBus>(x.display());
    QVERIFY2(bus->isRunning(), qPrintable(bus->problem()));

    QStringList monkeyOptions{QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--actions"),
                              QString::number(actions)};
    QProcess *other = nullptr;
    if (manager != XSession::WindowManager::None) {
        // Another program's window, for the manager to give the focus to and take it back from.
        other = x.launch(QStringLiteral("xmessage"),
                         {QStringLiteral("-geometry"), QStringLiteral("+1000+900"), QStringLiteral("another program")},
                         {}, QProcess::SeparateChannels);
        QStringList windows;
        // xmessage does not say its process id: it is found by its class.
        QVERIFY(QTest::qWaitFor(
            [&] {
                windows = x.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--class"), QStringLiteral("Xmessage")})
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                return !windows.isEmpty();
            },
            kTimeoutMs));
        monkeyOptions << QStringLiteral("--window-manager") << QStringLiteral("--other-window") << windows.first();
    }

    int first = 0;
    int starts = 0;
    QStringList counts;
    while (first < actions) {
        ++starts;
        QProcess *program =
            x.launch(QStringLiteral(VANTRIC_PROGRAM), {}, bus->programSettings(), QProcess::SeparateChannels);
        QVERIFY(program->state() == QProcess::Running);

        QProcess monkey;
        monkey.setProcessEnvironment(bus->environment());
        monkey.start(QStringLiteral(VANTRIC_PYTHON),
                     QStringList{QStringLiteral(VANTRIC_ATSPI_MONKEY), QStringLiteral("--pid"),
                                 QString::number(program->processId()), QStringLiteral("--first"),
                                 QString::number(first)} +
                         monkeyOptions);
        QVERIFY2(monkey.waitForFinished(kRunTimeoutMs), "the monkey did not finish in time");
        const QString said = QString::fromUtf8(monkey.readAllStandardOutput());
        const QString complained = QString::fromUtf8(monkey.readAllStandardError());
        const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString outcome = lines.size() >= 2 ? lines.at(lines.size() - 2) : QString();
        counts << lines.value(lines.size() - 1);
        QVERIFY2(monkey.exitCode() == 0, qPrintable(QStringLiteral("seed %1: %2\n%3").arg(seed).arg(said, complained)));

        // Whichever way it ended, the program ended by itself, at once, cleanly and without a word.
        QVERIFY2(program->waitForFinished(kTimeoutMs),
                 qPrintable(QStringLiteral("seed %1: the program still runs after \"%2\"").arg(seed).arg(outcome)));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        const QString printed =
            QString::fromLocal8Bit(program->readAllStandardError() + program->readAllStandardOutput());
        QVERIFY2(
            printed.isEmpty(),
            qPrintable(
                QStringLiteral("seed %1, up to \"%2\", the program printed:\n%3").arg(seed).arg(outcome, printed)));

        const QRegularExpressionMatch ended =
            QRegularExpression(QStringLiteral("^(done|ended) (\\d+)$")).match(outcome);
        QVERIFY2(ended.hasMatch(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(said)));
        first = ended.captured(1) == QLatin1String("done") ? actions : ended.captured(2).toInt() + 1;
    }
    qInfo("seed %d, %d actions in %d runs of the program; per run: %s", seed, actions, starts,
          qPrintable(counts.join(QStringLiteral("; "))));

    if (other) {
        other->kill();
        other->waitForFinished(kTimeoutMs);
    }
    QVERIFY2(bus->stop(), "a process of the buses was still running at the end");
}

QTEST_GUILESS_MAIN(AccessibilityMonkeyTest)
#include "accessibility_monkey_test.moc"
