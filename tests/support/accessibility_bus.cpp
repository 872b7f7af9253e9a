/*
 * Gives a test its own session bus and accessibility bus. The constructor builds the environment,
 * then start runs dbus-daemon, reads the bus address it prints, and passes that address to
 * at-spi-bus-launcher. It then polls until org.a11y.Bus answers on the new session bus.
 * m_environment gains DBUS_SESSION_BUS_ADDRESS during start, so programSettings reflects it only
 * afterwards. stop, which the destructor also calls, ends the process tree and unmounts whatever
 * is left in the runtime folder.
 */
#include "accessibility_bus.h"

#include "end_process.h"
#include "event_wait.h"

#include <QTest>

#include <sys/prctl.h>

namespace {

constexpr int kTimeoutMs = vantric::waitLimit(20000);

// Inherited variables that would point children at the caller's own accessibility bus, Wayland, or
// another platform plugin are removed, so everything runs on the given X display.
QProcessEnvironment busEnvironment(const QString &display, const QString &runtimeDirectory) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory);
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.remove(QStringLiteral("NO_AT_BRIDGE"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return environment;
}

} // namespace

// This relies on the header's declaration order: m_runtime exists before its path is read, and
// m_running is set last, once start has run with every other member ready.
AccessibilityBus::AccessibilityBus(const QString &display)
    : m_environment(busEnvironment(display, m_runtime.path())), m_running(start()) {
}

AccessibilityBus::~AccessibilityBus() {
    stop();
}

QStringList AccessibilityBus::programSettings() const {
    QStringList settings;
    // DBUS_SESSION_BUS_ADDRESS is empty here if start failed before reading the daemon's address.
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
        settings << QString::fromLatin1(name) + QLatin1Char('=') + m_environment.value(QString::fromLatin1(name));
    return settings;
}

bool AccessibilityBus::start() {
    // The registry and the accessibility bus's daemon are grandchildren: once orphaned they come back here.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    m_sessionBus = std::make_unique<QProcess>();
    m_sessionBus->setProcessEnvironment(m_environment);
    endWithTest(*m_sessionBus, 0);
    m_sessionBus->start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_sessionBus->waitForStarted(kTimeoutMs)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_sessionBus->errorString();
        return false;
    }
    // A nonzero m_group is what tells stop there is something to end; it stays zero if dbus-daemon
    // never started.
    m_group = m_sessionBus->processId();
    QByteArray address;
    // With --print-address=1 the address arrives on standard output, ended by a newline, possibly
    // split across several reads.
    while (!address.contains('\n') && m_sessionBus->waitForReadyRead(kTimeoutMs))
        address += m_sessionBus->readAllStandardOutput();
    if (!address.contains('\n')) {
        m_problem = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address).trimmed());

    m_launcher = std::make_unique<QProcess>();
    m_launcher->setProcessEnvironment(m_environment);
    m_launcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTest(*m_launcher, m_group);
    m_launcher->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    if (!m_launcher->waitForStarted(kTimeoutMs)) {
        m_problem = QStringLiteral("at-spi-bus-launcher did not start: ") + m_launcher->errorString();
        return false;
    }
    // Each poll runs a fresh dbus-send; the launcher may start before the bus has claimed its
    // name.
    if (!QTest::qWaitFor([this] { return accessibilityBusNamed(); }, kTimeoutMs)) {
        m_problem = QStringLiteral("the accessibility bus never took its name on the session bus");
        return false;
    }
    return true;
}

bool AccessibilityBus::accessibilityBusNamed() const {
    QProcess ask;
    ask.setProcessEnvironment(m_environment);
    ask.start(QStringLiteral("dbus-send"),
              {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
               QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")});
    ask.waitForFinished(kTimeoutMs);
    // A successful GetAddress reply holding a unix: address means the accessibility bus is up.
    return ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0 &&
           ask.readAllStandardOutput().contains("unix:");
}

bool AccessibilityBus::stop() {
    // Zero means nothing was started or stop already ran, so the destructor's call after an
    // explicit stop does nothing.
    if (m_group == 0)
        return true;
    // The launcher ends its bus and the registry, and the session bus whatever it started on request: the document
    // portal among them, whose file system is mounted in the runtime folder.
    const std::set<pid_t> tree =
        processTree({m_sessionBus->processId(), m_launcher ? m_launcher->processId() : 0}, m_group);
    std::vector<QProcess *> started{m_sessionBus.get()};
    if (m_launcher)
        started.push_back(m_launcher.get());
    const bool ended = endProcessTree(tree, m_group, started, kTimeoutMs);
    m_group = 0;
    // Unmounting runs even if some process would not end, and stop returns true only when both
    // steps succeed.
    return unmountUnder(m_runtime.path(), {}, kTimeoutMs) && ended;
}
