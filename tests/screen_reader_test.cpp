#include "catalogue/element_catalogue.h"
#include "sheets/example_sheet.h"

#include "accessibility_bus.h"
#include "end_process.h"
#include "event_wait.h"
#include "text_order.h"
#include "x_session.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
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

// Orca hears the program through the events it has asked AT-SPI's registry for, and the program's accessibility
// bridge sends an event only once the registry has told it that a reader listens for it. Orca 48 asks for the
// focus's events some tenths of a second after it has read the first window, so a key pressed before then moves the
// focus unheard. This waits until the registry lists a listener for them, then until the program has answered a
// call made after that: the bus hands the program its messages in order, so it has taken in the registry's news.
// An empty text once so; else what was missing.
QString waitUntilTheProgramIsListenedTo(const QProcessEnvironment &buses, qint64 program) {
    BusConnection session(buses.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
                          QStringLiteral("screen-reader-test-session"));
    const QDBusMessage address = session.call(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                              QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return QStringLiteral("the accessibility bus's address: ") + address.errorMessage();
    BusConnection accessibility(address.arguments().constFirst().toString(),
                                QStringLiteral("screen-reader-test-accessibility"));
    if (!accessibility.isConnected())
        return QStringLiteral("no connection to the accessibility bus");

    QString listenedBy;
    const auto focusIsListenedFor = [&] {
        const QDBusMessage reply =
            accessibility.call(QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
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
        accessibility.call(bus, QStringLiteral("/org/freedesktop/DBus"), bus, QStringLiteral("ListNames"));
    QString programName;
    for (const QString &name : names.arguments().value(0).toStringList()) {
        if (!name.startsWith(QLatin1Char(':')))
            continue;
        const QDBusMessage process = accessibility.call(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                                        QStringLiteral("GetConnectionUnixProcessID"), {name});
        if (process.type() == QDBusMessage::ReplyMessage && process.arguments().value(0).toLongLong() == program)
            programName = name;
    }
    if (programName.isEmpty())
        return QStringLiteral("the program has no connection to the accessibility bus");
    const QDBusMessage role =
        accessibility.call(programName, QStringLiteral("/org/a11y/atspi/accessible/root"),
                           QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"));
    if (role.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("the program did not answer over the accessibility bus: ") + role.errorMessage();
    return {};
}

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
// with the arrow keys or found by typing, a sheet opened with Space and How to Use with Alt+U. Orca runs in a private X
// server with a private session bus and accessibility bus, with its own settings and speech-dispatcher off, and writes
// every utterance to its debug log, which the test reads.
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
    void press(const QString &keys) const { m_x->key(keys); }
    // A push button as Orca says it: "Tin push button." (or "Tin button." where AT-SPI names the role so).
    QString heardAsButton(const QString &caption) const {
        return caption + QLatin1Char(' ') + m_pushButton + QLatin1Char('.');
    }

    QString m_pushButton; // AT-SPI's name for the role
    std::unique_ptr<QTemporaryDir> m_home;
    std::map<QByteArray, std::optional<QByteArray>> m_ownEnvironment;
    std::unique_ptr<XSession> m_x;
    std::unique_ptr<AccessibilityBus> m_bus;
    QProcess *m_program = nullptr;
    std::unique_ptr<LogTerminal> m_log;
    std::unique_ptr<QProcess> m_orca;
    qint64 m_orcaGroup = 0;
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
    m_orca->start(QString::fromLatin1(kOrca),
                  {QStringLiteral("--user-prefs=") + m_home->filePath(QStringLiteral("orca")),
                   QStringLiteral("--debug-file=") + m_log->path(), QStringLiteral("--disable=speech")});
    QVERIFY2(m_orca->waitForStarted(kTimeoutMs), qPrintable(m_orca->errorString()));
    m_orcaGroup = m_orca->processId();
    // Orca reads the active window as it starts: the chart, with the focus on Hydrogen.
    const bool started = waitToHear(heardAsButton(QStringLiteral("Hydrogen")), 0) >= 0;
    if (!started && m_orca->state() == QProcess::NotRunning) {
        const QString output = QString::fromLocal8Bit(m_orca->readAll());
        // Orca will not start beside another of the same user; that one is the user's, and is left alone.
        if (output.contains(QStringLiteral("--replace")))
            QSKIP(qPrintable(QStringLiteral("another Orca of this user is running: ") + output.trimmed()));
        QFAIL(qPrintable(QStringLiteral("Orca ended at start: ") + output));
    }
    QVERIFY2(started, qPrintable(QStringLiteral("Orca never read the chart; it said:\n") + said().join('\n')));
    const QString unheard = waitUntilTheProgramIsListenedTo(m_bus->environment(), m_program->processId());
    QVERIFY2(unheard.isEmpty(), qPrintable(unheard));
}

void ScreenReaderTest::cleanup() {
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

void ScreenReaderTest::aWindowIsHeardWholeAsItOpens_data() {
    QTest::addColumn<QStringList>("typed"); // letters typed on the chart in one run, before any arrow key
    QTest::addColumn<int>("found");         // the element they bring the focus to
    QTest::addColumn<QStringList>("walk");  // the arrow keys from Hydrogen, or from what typing found
    QTest::addColumn<QList<int>>("stops");  // the element each key comes to
    QTest::addColumn<QString>("open");      // the key that opens the window
    QTest::addColumn<int>("number");        // the element whose sheet opens, or 0 for How to Use
    QTest::newRow("Tin, by way of Helium and Xenon")
        << QStringList() << 0 << QStringList{"Right", "Down", "Down", "Down", "Down", "Left", "Left", "Left", "Left"}
        << QList<int>{2, 10, 18, 36, 54, 53, 52, 51, 50} << QStringLiteral("space") << 50;
    QTest::newRow("Unnilquadrium, with its footnote")
        << QStringList() << 0 << QStringList{"Down", "Down", "Down", "Down", "Down", "Down", "Right", "Right"}
        << QList<int>{3, 11, 19, 37, 55, 87, 88, 104} << QStringLiteral("space") << 104;
    QTest::newRow("Tin, found by typing sn")
        << QStringList{"s", "n"} << 50 << QStringList() << QList<int>() << QStringLiteral("space") << 50;
    QTest::newRow("How to Use") << QStringList() << 0 << QStringList() << QList<int>() << QStringLiteral("alt+u") << 0;
}

void ScreenReaderTest::aWindowIsHeardWholeAsItOpens() {
    QFETCH(QStringList, typed);
    QFETCH(int, found);
    QFETCH(QStringList, walk);
    QFETCH(QList<int>, stops);
    QFETCH(QString, open);
    QFETCH(int, number);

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
        press(walk[step]);
        heard = waitToHear(heardAsButton(button), heard);
        QVERIFY2(heard >= 0, qPrintable(walk[step] + QStringLiteral(" did not bring Orca to ") + button +
                                        QStringLiteral("; it said:\n") + said().join('\n')));
    }
    if (!walk.isEmpty())
        qInfo("Orca said on the walk:\n%s", qPrintable(saidAsLogged().join('\n')));

    const qsizetype before = said().size();
    press(open);
    const qsizetype opened = waitToHear(heardAsButton(QStringLiteral("Back to Table")), before);
    const QStringList atOpening = said().mid(before);
    qInfo("Orca said as the window opened:\n%s", qPrintable(saidAsLogged().mid(before).join('\n')));
    QVERIFY2(opened >= 0, "Orca never came to \"Back to Table\"");

    QStringList expected;
    if (number) {
        const Element &element = *ElementCatalogue::byNumber(number);
        expected << QString::fromStdString(ElementCatalogue::sheetTitle(element)) + QStringLiteral(" dialog")
                 << QString::fromLatin1(ElementCatalogue::bareName(element)) << words("symbol ", element.symbol)
                 << words("atomic number ", std::to_string(number)) << words("atomic weight ", element.weight)
                 << words("discovered by ", element.discoverer) << words("country ", element.country)
                 << words("year ", element.year);
        if (!element.alsoKnownAs.empty())
            expected << QString::fromLatin1(element.alsoKnownAs).simplified();
    } else {
        expected << QStringLiteral("How to Use dialog") << QString::fromStdString(describeExampleSheet().description);
    }
    expected << heardAsButton(QStringLiteral("Back to Table"));
    const QString missing = firstOutOfOrder(atOpening.join(QLatin1Char(' ')), expected);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Orca did not say, in its place: ") + missing));
}

QTEST_GUILESS_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
