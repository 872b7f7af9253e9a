#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"
#include "sheets/example_sheet.h"
#include "shell/qt_geometry.h"

#include "accessibility_bus.h"
#include "chart_geometry.h"
#include "end_process.h"
#include "event_wait.h"
#include "text_order.h"
#include "x_session.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace vantric;

namespace {

// Orca takes a few seconds to start and to follow each event on a machine shared with other builds.
constexpr int kTimeoutMs = vantric::waitLimit(60000);
constexpr char kOrca[] = "/usr/bin/orca";
// Where the buses, the program and Orca keep settings: never the user's own.
constexpr const char *kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                          "GSETTINGS_BACKEND"};

bool groupIsGone(qint64 group) {
    while (::waitpid(static_cast<pid_t>(-group), nullptr, WNOHANG) > 0) {
    }
    return ::kill(static_cast<pid_t>(-group), 0) == -1 && errno == ESRCH;
}

// The words Orca says for a push button's role: AT-SPI's own name for it, which Orca says translated, and here
// untranslated since Orca runs in the C locale. Debian 12's at-spi2-core (2.46) names it "push button", 2.56
// (Debian 13) and later "button"; the role itself, which the program gives its buttons, is the same on each.
QString pushButtonRoleName() {
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral(VANTRIC_PYTHON),
                 {QStringLiteral("-c"), QStringLiteral("import gi, pyatspi\n"
                                                       "gi.require_version('Atspi', '2.0')\n"
                                                       "from gi.repository import Atspi\n"
                                                       "print(Atspi.role_get_name("
                                                       "Atspi.Role(int(pyatspi.ROLE_PUSH_BUTTON))))")});
    if (!python.waitForFinished(kTimeoutMs) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return {};
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// A private connection to a bus, closed when it goes.
class BusConnection {
public:
    BusConnection(const QString &address, const QString &name)
        : m_name(name), m_connection(QDBusConnection::connectToBus(address, name)) {}
    ~BusConnection() { QDBusConnection::disconnectFromBus(m_name); }
    BusConnection(const BusConnection &) = delete;
    BusConnection &operator=(const BusConnection &) = delete;

    // The reply to a method call, or an error message where there was none in time.
    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return m_connection.call(message, QDBus::Block, kTimeoutMs);
    }
    bool isConnected() const { return m_connection.isConnected(); }

private:
    QString m_name;
    QDBusConnection m_connection;
};

// Whether an event that AT-SPI's registry lists a listener for takes in the focus's moves, as the program's
// accessibility bridge reads the names (in AT-SPI's words or in D-Bus's, "object:state-changed:focused" or
// "Object:StateChanged:Focused"): the whole of the object events, of their state changes, or of "focused".
bool coversFocus(QString event) {
    event = event.toLower().remove(QLatin1Char('-'));
    if (event.endsWith(QLatin1Char(':')))
        event.chop(1);
    return event == QStringLiteral("object") || event == QStringLiteral("object:statechanged") ||
           event == QStringLiteral("object:statechanged:focused");
}

// AT-SPI's numbers for what the test reads of the program's windows (atspi-constants.h): the same on every release,
// though at-spi2-core 2.56 renamed the push button's role.
constexpr uint kDialogRole = 16;
constexpr uint kPushButtonRole = 43;
constexpr uint kActiveState = 1;
constexpr uint kFocusedState = 12;

// The program as AT-SPI shows it, read over the accessibility bus as a reader reads it.
class ProgramOverAtSpi {
public:
    ProgramOverAtSpi(const QProcessEnvironment &buses, qint64 program) : m_program(program) {
        BusConnection session(buses.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
                              QStringLiteral("screen-reader-test-session"));
        const QDBusMessage address = session.call(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                  QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
            m_problem = QStringLiteral("the accessibility bus's address: ") + address.errorMessage();
            return;
        }
        m_bus = std::make_unique<BusConnection>(address.arguments().constFirst().toString(),
                                                QStringLiteral("screen-reader-test-accessibility"));
        if (!m_bus->isConnected())
            m_problem = QStringLiteral("no connection to the accessibility bus");
    }

    QString problem() const { return m_problem; }

    // Orca hears the program through the events it has asked AT-SPI's registry for, and the program's
    // accessibility bridge sends an event only once the registry has told it that a reader listens for it. Orca 48
    // asks for the focus's events some tenths of a second after it has read the first window, so a key pressed
    // before then moves the focus unheard. This waits until the registry lists a listener for them, then until the
    // program has answered a call made after that: the bus hands the program its messages in order, so it has taken
    // in the registry's news. An empty text once so; else what was missing.
    QString waitUntilListenedTo() {
        if (!m_problem.isEmpty())
            return m_problem;
        QString listenedBy;
        const auto focusIsListenedFor = [&] {
            const QDBusMessage reply =
                m_bus->call(QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("GetRegisteredEvents"));
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return false;
            const auto listeners = qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
            bool found = false;
            listeners.beginArray();
            while (!listeners.atEnd()) {
                QString listener;
                QString event;
                listeners.beginStructure();
                listeners >> listener >> event;
                listeners.endStructure();
                if (!found && coversFocus(event)) {
                    found = true;
                    listenedBy = listener + QLatin1Char(' ') + event;
                }
            }
            listeners.endArray();
            return found;
        };
        if (!QTest::qWaitFor(focusIsListenedFor, kTimeoutMs))
            return QStringLiteral("AT-SPI's registry never listed a listener for the focus's events");
        qInfo("AT-SPI's registry lists a listener for the focus's events: %s", qPrintable(listenedBy));

        // The program's own connection to the accessibility bus, found by its process.
        const QString bus = QStringLiteral("org.freedesktop.DBus");
        const QDBusMessage names =
            m_bus->call(bus, QStringLiteral("/org/freedesktop/DBus"), bus, QStringLiteral("ListNames"));
        for (const QString &name : names.arguments().value(0).toStringList()) {
            if (!name.startsWith(QLatin1Char(':')))
                continue;
            const QDBusMessage process = m_bus->call(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                                     QStringLiteral("GetConnectionUnixProcessID"), {name});
            if (process.type() == QDBusMessage::ReplyMessage && process.arguments().value(0).toLongLong() == m_program)
                m_name = name;
        }
        if (m_name.isEmpty())
            return QStringLiteral("the program has no connection to the accessibility bus");
        const QDBusMessage role = accessible(QStringLiteral("/org/a11y/atspi/accessible/root"), "GetRole");
        if (role.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("the program did not answer over the accessibility bus: ") + role.errorMessage();
        return {};
    }

    // Whether a dialog of the program is active with `button` focused in it, as the program says when asked: it
    // has then sent every event of the dialog's opening, since it sends each as it happens and answers in order.
    bool dialogHasFocusOn(const QString &button) {
        const auto children = childrenOf(QStringLiteral("/org/a11y/atspi/accessible/root"));
        return std::any_of(children.begin(), children.end(), [&](const QString &window) {
            return role(window) == kDialogRole && states(window).contains(kActiveState) &&
                   holdsFocusedButton(window, button);
        });
    }

private:
    QDBusMessage accessible(const QString &path, const char *method, const QVariantList &arguments = {}) {
        return m_bus->call(m_name, path, QStringLiteral("org.a11y.atspi.Accessible"), QString::fromLatin1(method),
                           arguments);
    }
    QStringList childrenOf(const QString &path) {
        const QDBusMessage reply = accessible(path, "GetChildren");
        QStringList paths;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return paths;
        const auto children = qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
        children.beginArray();
        while (!children.atEnd()) {
            QString service;
            QDBusObjectPath child;
            children.beginStructure();
            children >> service >> child;
            children.endStructure();
            paths << child.path();
        }
        children.endArray();
        return paths;
    }
    uint role(const QString &path) { return accessible(path, "GetRole").arguments().value(0).toUInt(); }
    QList<uint> states(const QString &path) {
        const QDBusMessage reply = accessible(path, "GetState");
        QList<uint> set;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return set;
        const auto words = qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
        words.beginArray();
        for (uint word = 0; !words.atEnd(); ++word) {
            uint bits = 0;
            words >> bits;
            for (uint bit = 0; bit < 32; ++bit)
                if (bits & (1U << bit))
                    set << word * 32 + bit;
        }
        words.endArray();
        return set;
    }
    QString name(const QString &path) {
        const QDBusMessage reply =
            m_bus->call(m_name, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                        {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString();
    }
    bool holdsFocusedButton(const QString &path, const QString &button) {
        const auto children = childrenOf(path);
        return std::any_of(children.begin(), children.end(), [&](const QString &child) {
            if (role(child) == kPushButtonRole)
                return name(child) == button && states(child).contains(kFocusedState);
            return holdsFocusedButton(child, button);
        });
    }

    qint64 m_program;
    std::unique_ptr<BusConnection> m_bus;
    QString m_name; // the program's connection on the accessibility bus
    QString m_problem;
};

QString words(std::string_view caption, std::string_view value) {
    return QString::fromLatin1(caption) + QString::fromLatin1(value);
}

// A terminal of the test's own that Orca writes its log to. Python writes a file line by line only when it is a
// terminal, and in blocks of 8 KiB otherwise, which would hold back the last things Orca said.
class LogTerminal {
public:
    LogTerminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)) {
        std::array<char, 128> name{};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
            ::ptsname_r(m_master, name.data(), name.size()) != 0)
            return;
        m_path = QString::fromLocal8Bit(name.data());
        // Held open, so that the terminal outlives Orca's closing of it; raw, so that lines arrive as written.
        m_follower = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios mode{};
        if (m_follower >= 0 && ::tcgetattr(m_follower, &mode) == 0) {
            ::cfmakeraw(&mode);
            ::tcsetattr(m_follower, TCSANOW, &mode);
        }
    }
    ~LogTerminal() {
        for (const int fd : {m_follower, m_master})
            if (fd >= 0)
                ::close(fd);
    }
    LogTerminal(const LogTerminal &) = delete;
    LogTerminal &operator=(const LogTerminal &) = delete;

    bool isOpen() const { return m_follower >= 0; }
    QString path() const { return m_path; }

    // Everything written so far; reading it also makes room for Orca to write on.
    const QByteArray &text() {
        std::array<char, 65536> chunk{};
        for (ssize_t got = 0; (got = ::read(m_master, chunk.data(), chunk.size())) > 0;)
            m_text.append(chunk.data(), got);
        return m_text;
    }

private:
    int m_master = -1;
    int m_follower = -1;
    QString m_path;
    QByteArray m_text;
};

} // namespace

// The built program heard through Orca, the screen reader of Debian's desktops, as a blind user hears it: walked
// with the arrow keys or found by typing, a sheet opened with Space, Enter or a click and How to Use with Alt+U, then
// closed from the keyboard. Orca runs in a private X server with a private session bus and accessibility bus, with its
// own settings and speech-dispatcher off, and writes every utterance to its debug log, which the test reads.
class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aWindowIsHeardWholeAsItOpens_data();
    void aWindowIsHeardWholeAsItOpens();

private:
    // Every utterance Orca has made so far.
    QStringList said() const;
    // Orca's own lines of the same, as its log has them.
    QStringList saidAsLogged() const;
    // Waits until Orca has said `utterance` as its `after`th utterance or later; the index after it, or -1.
    qsizetype waitToHear(const QString &utterance, qsizetype after) const;
    // Strikes a key, or a chord such as "alt+u", as a person does: each key goes down, and stays down until Orca has
    // taken it in, then all come up. xdotool's key command brings a key up within the millisecond it went down, which
    // no keyboard does, and races Orca, which reads the keyboard apart from the program, to the program's reaction.
    // With `orcaBehind`, Orca is held up once it has taken the keys in and lets the program's events wait for it,
    // as a busy machine makes it, until the program has opened the window the keys open (see holdOrca).
    void strike(const QString &keys, bool orcaBehind = false) const;
    // How many key presses Orca has taken in so far.
    qsizetype keysTakenIn() const { return m_log ? m_log->text().count("^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT") : 0; }
    // How many presses of the mouse's first button Orca has taken in so far: "^^^^^ PROCESS OBJECT EVENT
    // mouse:button:1p ^^^^^" in Orca 43's log, "^^^^^ FINISHED PRIORITY-4 OBJECT EVENT MOUSE:BUTTON:1P ^^^^^" in 48's,
    // "^^^^^ FINISHED NORMAL -PRIORITY OBJECT EVENT MOUSE:BUTTON:1P ^^^^^" in 51's.
    qsizetype clicksTakenIn() const {
        static const QRegularExpression taken(
            QStringLiteral("\\^{5} (PROCESS|FINISHED (PRIORITY-\\d+|[A-Z_]+ ?-PRIORITY)) OBJECT EVENT mouse:button:1p "
                           "\\^{5}"),
            QRegularExpression::CaseInsensitiveOption);
        return m_log ? QString::fromUtf8(m_log->text()).count(taken) : 0;
    }
    // Whether Orca reads the keyboard itself, as Orca 46 and later do (AT-SPI's keyboard device), rather than taking
    // each key from the program, which passes it on before it acts on it and so cannot act before Orca hears it.
    bool orcaReadsTheKeyboard() const { return m_log && m_log->text().contains("Starting key watcher"); }
    // Waits until Orca's focus is on the push button with `caption`, said or not: Orca 43 takes a button that a
    // mouse press brings the focus to in silently. True once so.
    bool waitForOrcaOn(const QString &caption) const;
    // Holds Orca up until the program has shown a window with the focus on "Back to Table", as a machine busy with
    // other work does: Orca then takes every event of the opening at once, in the order of its own priorities
    // rather than as they came. True once the window was shown.
    bool holdOrcaWhileAWindowOpens(const std::function<void()> &open) const;
    // A push button as Orca says it: "Tin push button" (or "Tin button" where AT-SPI names the role so). Orca 43 and
    // 48 end the utterance with a full stop, Orca 51 (Debian unstable) does not; the words are what matter.
    QString heardAsButton(const QString &caption) const { return caption + QLatin1Char(' ') + m_pushButton; }

    QString m_pushButton; // AT-SPI's name for the role
    std::unique_ptr<QTemporaryDir> m_home;
    std::map<QByteArray, std::optional<QByteArray>> m_ownEnvironment;
    std::unique_ptr<XSession> m_x;
    std::unique_ptr<AccessibilityBus> m_bus;
    QProcess *m_program = nullptr;
    std::unique_ptr<LogTerminal> m_log;
    std::unique_ptr<QProcess> m_orca;
    qint64 m_orcaGroup = 0;
    std::unique_ptr<ProgramOverAtSpi> m_atspi;
};

void ScreenReaderTest::init() {
    if (!QFile::exists(QString::fromLatin1(kOrca)))
        QFAIL("Orca is not installed: scripts/install-deps long installs it");
    m_pushButton = pushButtonRoleName();
    QVERIFY2(
        !m_pushButton.isEmpty(),
        "AT-SPI's name for a push button's role cannot be read: scripts/install-deps test installs python3-pyatspi");
    for (const char *variable : kHomeVariables)
        m_ownEnvironment[variable] =
            qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt;
    // The buses, the program and Orca keep what they write in this test's own folders, and GSettings in memory.
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(m_home->path()));
    for (const auto &[variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
                                           std::pair{"XDG_CACHE_HOME", "cache"}})
        qputenv(variable, QFile::encodeName(m_home->filePath(QString::fromLatin1(folder))));
    qputenv("GSETTINGS_BACKEND", "memory");

    m_x = std::make_unique<XSession>();
    QVERIFY2(m_x->isRunning(), qPrintable(m_x->diagnostics()));
    // A key held until Orca has taken it in (strike) may stay down past the keyboard's repeat delay on a busy
    // machine; a person's keystroke does not repeat.
    m_x->run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")});
    m_bus = std::make_unique<AccessibilityBus>(m_x->display());
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->problem()));
    m_program = m_x->launch(QStringLiteral(VANTRIC_PROGRAM), {}, m_bus->programSettings());
    QVERIFY(m_program->state() == QProcess::Running);
    QVERIFY(!m_x->waitForWindowsOf(m_program->processId(), 1, kTimeoutMs).isEmpty());

    m_log = std::make_unique<LogTerminal>();
    QVERIFY2(m_log->isOpen(), "no terminal for Orca's log");
    m_orca = std::make_unique<QProcess>();
    // The buses' environment names the display too.
    QProcessEnvironment orcaEnvironment = m_bus->environment();
    // What Orca says, roles and messages included, in the words the test looks for, whatever the user's language.
    orcaEnvironment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    orcaEnvironment.remove(QStringLiteral("LANGUAGE"));
    m_orca->setProcessEnvironment(orcaEnvironment);
    m_orca->setProcessChannelMode(QProcess::MergedChannels);
    // Orca and whatever it starts share a process group of their own, ended with the test.
    endWithTest(*m_orca, 0);
    // Braille is on in Orca's own settings, display or none; a user without a display may turn it off, and then
    // Orca builds no braille line for what it presents.
    QFETCH(bool, braille);
    QStringList options{QStringLiteral("--user-prefs=") + m_home->filePath(QStringLiteral("orca")),
                        QStringLiteral("--debug-file=") + m_log->path(), QStringLiteral("--disable=speech")};
    if (!braille)
        options << QStringLiteral("--disable=braille");
    m_orca->start(QString::fromLatin1(kOrca), options);
    QVERIFY2(m_orca->waitForStarted(kTimeoutMs), qPrintable(m_orca->errorString()));
    m_orcaGroup = m_orca->processId();
    // Orca reads the active window as it starts: the chart by its name, then the focus on Hydrogen.
    const bool started = waitToHear(heardAsButton(QStringLiteral("Hydrogen")), 0) >= 0;
    if (!started && m_orca->state() == QProcess::NotRunning) {
        const QString output = QString::fromLocal8Bit(m_orca->readAll());
        // Orca will not start beside another of the same user; that one is the user's, and is left alone.
        if (output.contains(QStringLiteral("--replace")))
            QSKIP(qPrintable(QStringLiteral("another Orca of this user is running: ") + output.trimmed()));
        QFAIL(qPrintable(QStringLiteral("Orca ended at start: ") + output));
    }
    QVERIFY2(started, qPrintable(QStringLiteral("Orca never read the chart; it said:\n") + said().join('\n')));
    const QString outOfOrder =
        firstOutOfOrder(said().join(QLatin1Char(' ')),
                        {QStringLiteral("The Vantric Table"), heardAsButton(QStringLiteral("Hydrogen"))});
    QVERIFY2(outOfOrder.isEmpty(),
             qPrintable(QStringLiteral("Orca did not say the chart's name, then its focus: ") + outOfOrder +
                        QStringLiteral(" is missing; it said:\n") + said().join('\n')));
    // Orca says the chart as it starts, before it runs its main loop; from Orca 51 on, its key grabs are in place by
    // then, and a key struck in between is grabbed and never handled, so that no window gets it, a plain Qt or GTK
    // window alike. Orca writes a line just before it starts the loop: "ORCA: Starting Atspi main event loop" in
    // Orca 48 and 51 (Debian 13, unstable), "ORCA: Starting registry" in Orca 43 (Debian 12).
    QVERIFY2(QTest::qWaitFor(
                 [this] {
                     const QByteArray &log = m_log->text();
                     return log.contains("ORCA: Starting Atspi main event loop") ||
                            log.contains("ORCA: Starting registry");
                 },
                 kTimeoutMs),
             "Orca never started its main loop");
    m_atspi = std::make_unique<ProgramOverAtSpi>(m_bus->environment(), m_program->processId());
    const QString unheard = m_atspi->waitUntilListenedTo();
    QVERIFY2(unheard.isEmpty(), qPrintable(unheard));
}

void ScreenReaderTest::cleanup() {
    // Orca's whole log of a failed row, which says in what order it took the program's events and what it made of
    // each, beside the pictures of the other tests' failed steps; of every row with VANTRIC_KEEP_ORCA_LOGS set.
    if ((QTest::currentTestFailed() || qEnvironmentVariableIsSet("VANTRIC_KEEP_ORCA_LOGS")) && m_log) {
        const QString folder = QStringLiteral(VANTRIC_SCREENSHOT_DIR);
        QString row = QString::fromLatin1(QTest::currentDataTag());
        row.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        QFile kept(folder + QStringLiteral("/screen_reader_test-") + row + QStringLiteral(".orca.log"));
        if (QDir().mkpath(folder) && kept.open(QIODevice::WriteOnly)) {
            kept.write(m_log->text());
            qInfo("Orca's log is in %s", qPrintable(kept.fileName()));
        }
    }
    bool orcaEnded = true;
    if (m_orcaGroup) {
        // Orca heeds a request to end only once some event of the desktop wakes it, and it holds nothing worth
        // keeping here: it is killed, with whatever it started, and its own QProcess reaps it first.
        ::kill(static_cast<pid_t>(-m_orcaGroup), SIGKILL);
        orcaEnded = QTest::qWaitFor([this] { return m_orca->state() == QProcess::NotRunning; }, kTimeoutMs) &&
                    QTest::qWaitFor([this] { return groupIsGone(m_orcaGroup); }, kTimeoutMs);
        m_orcaGroup = 0;
    }
    m_orca.reset();
    m_log.reset();
    m_atspi.reset();
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(kTimeoutMs);
    }
    m_program = nullptr;
    const bool busesEnded = !m_bus || m_bus->stop();
    m_bus.reset();
    m_x.reset();
    for (const auto &[variable, value] : m_ownEnvironment)
        value ? qputenv(variable.constData(), *value) : qunsetenv(variable.constData());
    m_ownEnvironment.clear();
    m_home.reset();
    QVERIFY2(orcaEnded, "a process of Orca's was still running at the end");
    QVERIFY2(busesEnded, "a process of the buses was still running at the end");
}

QStringList ScreenReaderTest::said() const {
    if (!m_log)
        return {};
    // The utterance in quotes, then the voice it is said in: "SPEECH OUTPUT: 'Tin push button.'{...}".
    static const QRegularExpression utterance(QStringLiteral("SPEECH OUTPUT: '(.*)'(?: voice=\\S+)? ?\\{.*\\}$"));
    QStringList lines;
    for (const QString &line : saidAsLogged())
        lines << utterance.match(line).captured(1);
    return lines;
}

QStringList ScreenReaderTest::saidAsLogged() const {
    QStringList lines;
    if (!m_log)
        return lines;
    for (const QByteArray &line : m_log->text().split('\n'))
        if (line.contains("SPEECH OUTPUT: '"))
            lines << QString::fromUtf8(line).trimmed();
    return lines;
}

qsizetype ScreenReaderTest::waitToHear(const QString &utterance, qsizetype after) const {
    qsizetype found = -1;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList lines = said();
            for (qsizetype i = after; i < lines.size() && found < 0; ++i)
                if (lines[i].startsWith(utterance))
                    found = i + 1;
            return found >= 0 || m_orca->state() == QProcess::NotRunning;
        },
        kTimeoutMs);
    return found;
}

void ScreenReaderTest::strike(const QString &keys, bool orcaBehind) const {
    const QStringList chord = keys.split(QLatin1Char('+'));
    const bool readsTheKeyboard = orcaReadsTheKeyboard();
    for (const QString &key : chord) {
        const qsizetype taken = keysTakenIn();
        m_x->run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), key});
        if (readsTheKeyboard && !QTest::qWaitFor([&] { return keysTakenIn() > taken; }, kTimeoutMs))
            qWarning("Orca did not take in the key %s", qPrintable(key));
    }
    // The last key down comes up first.
    const auto release = [&] {
        m_x->run(QStringLiteral("xdotool"),
                 QStringList{QStringLiteral("keyup")} + QStringList(chord.crbegin(), chord.crend()));
    };
    if (orcaBehind)
        (void)holdOrcaWhileAWindowOpens(release);
    else
        release();
}

bool ScreenReaderTest::waitForOrcaOn(const QString &caption) const {
    // "Changing locus of focus from [button: 'Hydrogen'] to [button: 'Tin']" (Orca 48), the same with each object's
    // address, "[button: 'Tin' (0x7f2c1d3e8a40)]" (Orca 51), "Changing locusOfFocus from [push button | Hydrogen] to
    // [push button | Tin]" (Orca 43).
    const QRegularExpression locus(QStringLiteral("Changing locus ?of ?focus from .* to \\[(push )?button(: '| \\| )") +
                                       QRegularExpression::escape(caption) +
                                       QStringLiteral("'?( \\(0x[0-9a-f]+\\))?\\]"),
                                   QRegularExpression::CaseInsensitiveOption);
    return QTest::qWaitFor([&] { return QString::fromUtf8(m_log->text()).contains(locus); }, kTimeoutMs);
}

bool ScreenReaderTest::holdOrcaWhileAWindowOpens(const std::function<void()> &open) const {
    ::kill(static_cast<pid_t>(-m_orcaGroup), SIGSTOP);
    open();
    const bool shown =
        QTest::qWaitFor([this] { return m_atspi->dialogHasFocusOn(QStringLiteral("Back to Table")); }, kTimeoutMs);
    ::kill(static_cast<pid_t>(-m_orcaGroup), SIGCONT);
    return shown;
}

void ScreenReaderTest::aWindowIsHeardWholeAsItOpens_data() {
    QTest::addColumn<QStringList>("typed"); // letters typed on the chart in one run, before any arrow key
    QTest::addColumn<int>("found");         // the element they bring the focus to
    QTest::addColumn<QStringList>("walk");  // the arrow keys from Hydrogen, or from what typing found
    QTest::addColumn<QList<int>>("stops");  // the element each key comes to
    QTest::addColumn<QString>("open");      // the key that opens the window, or "click" for the mouse
    QTest::addColumn<int>("number");        // the element whose sheet opens, or 0 for How to Use
    QTest::addColumn<bool>("behind");       // Orca held up while the window opens (holdOrcaWhileAWindowOpens)
    QTest::addColumn<bool>("braille");      // Orca's braille on, as its settings have it, or turned off
    const QStringList toTin{"Right", "Down", "Down", "Down", "Down", "Left", "Left", "Left", "Left"};
    const QList<int> toTinStops{2, 10, 18, 36, 54, 53, 52, 51, 50};
    const QStringList sn{"s", "n"};
    const QStringList unq{"u", "n", "q"};
    const QStringList none;
    const QList<int> noStops;
    QTest::newRow("Tin, by way of Helium and Xenon")
        << none << 0 << toTin << toTinStops << QStringLiteral("space") << 50 << false << true;
    QTest::newRow("Unnilquadrium, found by typing unq, opened by Enter")
        << unq << 104 << none << noStops << QStringLiteral("Return") << 104 << false << true;
    QTest::newRow("Tin, clicked") << none << 0 << none << noStops << QStringLiteral("click") << 50 << false << true;
    QTest::newRow("How to Use") << none << 0 << none << noStops << QStringLiteral("alt+u") << 0 << false << true;
    QTest::newRow("Tin, found by typing sn, Orca behind")
        << sn << 50 << none << noStops << QStringLiteral("space") << 50 << true << true;
    QTest::newRow("Unnilquadrium, found by typing unq, opened by Enter, Orca behind")
        << unq << 104 << none << noStops << QStringLiteral("Return") << 104 << true << true;
    QTest::newRow("Tin, clicked, Orca behind")
        << none << 0 << none << noStops << QStringLiteral("click") << 50 << true << true;
    QTest::newRow("How to Use, Orca behind")
        << none << 0 << none << noStops << QStringLiteral("alt+u") << 0 << true << true;
    // Orca 48 and later say of a dialog that opens before its focus is known, after its name, its description only
    // where its braille line has shown it within the last two seconds (the generator's cache of what it found),
    // otherwise its labels that no relation ties to anything; with braille off, only those labels.
    QTest::newRow("Tin, found by typing sn, braille off")
        << sn << 50 << none << noStops << QStringLiteral("space") << 50 << false << false;
    QTest::newRow("Unnilquadrium, found by typing unq, opened by Enter, braille off")
        << unq << 104 << none << noStops << QStringLiteral("Return") << 104 << false << false;
    QTest::newRow("Tin, clicked, braille off")
        << none << 0 << none << noStops << QStringLiteral("click") << 50 << false << false;
    QTest::newRow("How to Use, braille off")
        << none << 0 << none << noStops << QStringLiteral("alt+u") << 0 << false << false;
}

void ScreenReaderTest::aWindowIsHeardWholeAsItOpens() {
    QFETCH(QStringList, typed);
    QFETCH(int, found);
    QFETCH(QStringList, walk);
    QFETCH(QList<int>, stops);
    QFETCH(QString, open);
    QFETCH(int, number);
    QFETCH(bool, behind);

    qsizetype heard = said().size();
    if (!typed.isEmpty()) {
        // One run of keys, as a person types a word.
        m_x->run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + typed);
        const QString button =
            QString::fromStdString(ElementCatalogue::buttonCaption(*ElementCatalogue::byNumber(found)));
        heard = waitToHear(heardAsButton(button), heard);
        QVERIFY2(heard >= 0, qPrintable(QStringLiteral("typing ") + typed.join(QString()) +
                                        QStringLiteral(" did not bring Orca to ") + button +
                                        QStringLiteral("; it said:\n") + said().join('\n')));
        qInfo("Orca said as %s was typed:\n%s", qPrintable(typed.join(QString())),
              qPrintable(saidAsLogged().join('\n')));
    }
    for (qsizetype step = 0; step < walk.size(); ++step) {
        const QString button =
            QString::fromStdString(ElementCatalogue::buttonCaption(*ElementCatalogue::byNumber(stops[step])));
        strike(walk[step]);
        heard = waitToHear(heardAsButton(button), heard);
        QVERIFY2(heard >= 0, qPrintable(walk[step] + QStringLiteral(" did not bring Orca to ") + button +
                                        QStringLiteral("; it said:\n") + said().join('\n')));
    }
    if (!walk.isEmpty())
        qInfo("Orca said on the walk:\n%s", qPrintable(saidAsLogged().join('\n')));

    // What the window's opening must be heard as, in this order: its name, its whole record, then its focus. (Orca 43
    // and 48 add the window's role, "dialog", to its name; Orca 51 says the role of no object that it takes in with
    // nothing before it, as here, the focus having left the chart with the chart's deactivation.)
    // Alt+U leaves the focus where it was: on Hydrogen, where the chart starts.
    QString opener = QStringLiteral("Hydrogen");
    QStringList record;
    QStringList expected;
    if (number) {
        const Element &element = *ElementCatalogue::byNumber(number);
        opener = QString::fromStdString(ElementCatalogue::buttonCaption(element));
        record << words("symbol ", element.symbol) << words("atomic number ", std::to_string(number))
               << words("atomic weight ", element.weight) << words("discovered by ", element.discoverer)
               << words("country ", element.country) << words("year ", element.year);
        if (!element.alsoKnownAs.empty())
            record << QString::fromLatin1(element.alsoKnownAs).simplified();
        expected << QString::fromStdString(ElementCatalogue::sheetTitle(element))
                 << QString::fromLatin1(ElementCatalogue::bareName(element)) << record;
    } else {
        record << QString::fromStdString(describeExampleSheet().description);
        expected << QStringLiteral("How to Use") << record;
    }
    const QString focus = heardAsButton(QStringLiteral("Back to Table"));
    expected << focus;

    const qsizetype before = said().size();
    if (open == QStringLiteral("click")) {
        // A click as a person makes it: the button goes down and takes the focus, which Orca takes in, then it comes
        // up and opens the sheet.
        const Element &element = *ElementCatalogue::byNumber(number);
        const QPoint centre = kChartClientArea.topLeft() +
                              toPixels(ChartLayout::buttonRect(element.chartRow, element.chartColumn)).center();
        const qsizetype taken = clicksTakenIn();
        m_x->run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                  QStringLiteral("mousedown"), QStringLiteral("1")});
        QVERIFY2(waitForOrcaOn(opener), qPrintable(QStringLiteral("the mouse did not bring Orca to ") + opener +
                                                   QStringLiteral("; it said:\n") + said().join('\n')));
        QVERIFY2(QTest::qWaitFor([&] { return clicksTakenIn() > taken; }, kTimeoutMs),
                 "Orca did not take the press of the mouse in");
        const auto release = [this] {
            m_x->run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
        };
        if (behind)
            QVERIFY2(holdOrcaWhileAWindowOpens(release), "the click opened no window with the focus on its button");
        else
            release();
    } else {
        strike(open, behind);
    }
    const qsizetype opened = waitToHear(focus, before);
    qInfo("Orca said as the window opened:\n%s", qPrintable(saidAsLogged().mid(before).join('\n')));
    QVERIFY2(opened >= 0, "Orca never came to \"Back to Table\"");

    // Closed from the keyboard, the window gives the focus back to the button that had it, and Orca says so.
    strike(QStringLiteral("space"));
    const qsizetype closed = waitToHear(heardAsButton(opener), opened);
    QVERIFY2(closed >= 0,
             qPrintable(QStringLiteral("Orca never came back to ") + opener +
                        QStringLiteral(" as the window closed; it said:\n") + said().mid(before).join('\n')));
    // Everything Orca said of the window, from its name until Orca came back to the chart. (What it said before of
    // the chart's button, the button's own description among it, is not the window's.)
    const QStringList heardSince = said().mid(before, closed - 1 - before);
    const auto named = std::find_if(heardSince.begin(), heardSince.end(),
                                    [&](const QString &utterance) { return utterance.contains(expected.first()); });
    const QString whole = QStringList(named, heardSince.end()).join(QLatin1Char(' '));
    qInfo("Orca said as the window opened and closed:\n%s",
          qPrintable(saidAsLogged().mid(before, closed - before).join('\n')));
    const QString missing = firstOutOfOrder(whole, expected);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Orca did not say, in its place: ") + missing));
    for (const QString &fact : record)
        QVERIFY2(whole.count(fact) == 1,
                 qPrintable(QStringLiteral("Orca said \"") + fact + QStringLiteral("\" ") +
                            QString::number(whole.count(fact)) + QStringLiteral(" times, not once")));
    // Nothing of the record comes after the focus: a reader would take it for the button's own words.
    const qsizetype focusAt = whole.indexOf(focus);
    for (const QString &fact : record)
        QVERIFY2(whole.indexOf(fact, focusAt) < 0,
                 qPrintable(QStringLiteral("Orca said \"") + fact + QStringLiteral("\" after the focus")));
}

QTEST_GUILESS_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
