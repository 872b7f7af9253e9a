#include "accessibility_bus.h"
#include "event_wait.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A whole run, on a machine shared with other builds: each of its thousands of questions crosses two buses.
constexpr int kRunTimeoutMs = vantric::waitLimit(20 * 60 * 1000);
constexpr int kTimeoutMs = vantric::waitLimit(30000);
constexpr int kDefaultSeed = 17;
constexpr int kDefaultActions = 400;

int setting(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The desktop's three sources of colour signals, for the monkey to change between its actions: xsettingsd with a
// configuration in a private folder, the stand-in portal on the session bus, and a KDE session's kdeglobals in the
// program's XDG_CONFIG_HOME, in that folder too.
class ChangingDesktop {
public:
    ChangingDesktop(const QString &display, const QProcessEnvironment &busEnvironment) {
        if (!m_folder.isValid() || !QDir(m_folder.path()).mkpath(QStringLiteral("config"))) {
            m_problem = QStringLiteral("no private folder for the desktop's files");
            return;
        }
        QFile conf(m_folder.filePath(QStringLiteral("xsettingsd.conf")));
        if (!conf.open(QIODevice::WriteOnly) || conf.write("Net/ThemeName \"Adwaita\"\n") < 0) {
            m_problem = QStringLiteral("no xsettingsd.conf");
            return;
        }
        conf.close();
        QProcessEnvironment environment = busEnvironment;
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_xsettings.setProcessEnvironment(environment);
        m_xsettings.start(QStringLiteral("xsettingsd"), {QStringLiteral("--config"), conf.fileName()});
        m_portal.setProcessEnvironment(environment);
        m_portal.start(QStringLiteral(VANTRIC_PYTHON), {QStringLiteral(VANTRIC_PORTAL_STANDIN)});
        QByteArray said;
        while (!said.contains('\n') && m_portal.waitForReadyRead(kTimeoutMs))
            said += m_portal.readAllStandardOutput();
        if (!m_xsettings.waitForStarted(kTimeoutMs) || said.trimmed() != "ready")
            m_problem = QStringLiteral("xsettingsd or the stand-in portal did not start: ") +
                        QString::fromLocal8Bit(m_xsettings.readAllStandardError() + m_portal.readAllStandardError());
    }

    ~ChangingDesktop() {
        for (QProcess *process : {&m_xsettings, &m_portal}) {
            process->terminate();
            process->waitForFinished(kTimeoutMs);
        }
    }

    ChangingDesktop(const ChangingDesktop &) = delete;
    ChangingDesktop &operator=(const ChangingDesktop &) = delete;

    QString problem() const { return m_problem; }
    // What the program is started with besides the buses: a KDE session, with its kdeglobals here.
    QStringList programSettings() const {
        return {QStringLiteral("XDG_CONFIG_HOME=") + m_folder.filePath(QStringLiteral("config")),
                QStringLiteral("KDE_SESSION_VERSION=5")};
    }
    QStringList monkeyOptions() const {
        return {QStringLiteral("--desktop"), m_folder.path(), QStringLiteral("--xsettingsd"),
                QString::number(m_xsettings.processId())};
    }

private:
    QTemporaryDir m_folder;
    QProcess m_xsettings;
    QProcess m_portal;
    QString m_problem;
};

} // namespace

Q_DECLARE_METATYPE(XSession::WindowManager)

// The real program, with every client a desktop has talking to it at once: a reader and a voice-control
// program over the accessibility bus (reading every object, pressing and focusing every button, the chart's
// under an open sheet included, and asking again after objects of closed windows), a person's mouse and
// keyboard, and the window manager closing, iconifying and restoring windows and taking the focus away; and the
// desktop's colour signals changing, the look with them (see atspi_monkey.py). The actions are drawn from a seed
// (VANTRIC_MONKEY_SEED, VANTRIC_ATSPI_MONKEY_ACTIONS choose others); whenever an action ends the program, it is started
// again and the sequence goes on.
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
    auto desktop = std::make_unique<ChangingDesktop>(x.display(), bus->environment());
    QVERIFY2(desktop->problem().isEmpty(), qPrintable(desktop->problem()));

    QStringList monkeyOptions{QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--actions"),
                              QString::number(actions)};
    monkeyOptions << desktop->monkeyOptions();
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
    int lookSwitches = 0;
    QStringList counts;
    while (first < actions) {
        ++starts;
        QProcess *program = x.launch(QStringLiteral(VANTRIC_PROGRAM), {},
                                     bus->programSettings() + desktop->programSettings(), QProcess::SeparateChannels);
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
        lookSwitches +=
            QRegularExpression(QStringLiteral("look-switches=(\\d+)")).match(counts.last()).captured(1).toInt();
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
    qInfo("seed %d, %d actions in %d runs of the program, %d switches of the look; per run: %s", seed, actions, starts,
          lookSwitches, qPrintable(counts.join(QStringLiteral("; "))));
    QVERIFY2(lookSwitches > 0, "the desktop's signals never changed the look");

    if (other) {
        other->kill();
        other->waitForFinished(kTimeoutMs);
    }
    desktop.reset();
    QVERIFY2(bus->stop(), "a process of the buses was still running at the end");
}

QTEST_GUILESS_MAIN(AccessibilityMonkeyTest)
#include "accessibility_monkey_test.moc"
