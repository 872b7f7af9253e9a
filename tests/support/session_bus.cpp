/*
 * Runs a dbus-daemon for one test in a process group of its own and reads its address. The test's
 * services start in the same group through startService, and methods are called through dbus-send
 * with the bus's environment. The test's process becomes a subreaper, so that a service the bus
 * activates comes back to it once orphaned. stop, which the destructor also calls, collects the
 * daemon, the services, the group and their descendants, ends them all, and then removes mounts
 * left in a private runtime folder. m_group holds the daemon's pid as the group id, and 0 means
 * there is nothing to end.
 */
#include "session_bus.h"

#include "end_process.h"
#include "event_wait.h"

#include <sys/prctl.h>

namespace {

constexpr int kTimeoutMs = vantric::waitLimit(20000);

} // namespace

SessionBus::SessionBus(const QProcessEnvironment &environment)
    : m_environment(environment), m_daemon(std::make_unique<QProcess>()) {
    // What the bus activates is its child; once orphaned it comes back here, to be reaped.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    m_daemon->setProcessEnvironment(m_environment);
    // Group 0: the daemon leads a new group whose id is its own pid, which is then stored in
    // m_group.
    endWithTest(*m_daemon, 0);
    // A service it starts may mount a file system in the session's runtime folder (the document portal does).
    m_mountsBefore = mountsUnder(runtimeDirectory());
    m_daemon->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon->waitForStarted(kTimeoutMs)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon->errorString();
        return;
    }
    m_group = m_daemon->processId();
    QByteArray address;
    // The output may come in pieces, so reading goes on until a newline arrives or a wait times
    // out.
    while (!address.contains('\n') && m_daemon->waitForReadyRead(kTimeoutMs))
        address += m_daemon->readAllStandardOutput();
    // m_group is already set here, so stop still ends a daemon that gave no address.
    if (!address.contains('\n')) {
        m_problem = QStringLiteral("dbus-daemon gave no address");
        return;
    }
    m_address = QString::fromUtf8(address).trimmed();
}

SessionBus::~SessionBus() {
    stop();
}

QProcessEnvironment SessionBus::environment() const {
    QProcessEnvironment environment = m_environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return environment;
}

QProcess *SessionBus::startService(const QString &program, const QStringList &arguments,
                                   QProcess::ProcessChannelMode channels) {
    auto service = std::make_unique<QProcess>();
    service->setProcessEnvironment(environment());
    service->setProcessChannelMode(channels);
    // If the bus failed to start, m_group is 0 and the service gets a group of its own.
    endWithTest(*service, m_group);
    service->start(program, arguments);
    if (!service->waitForStarted(kTimeoutMs))
        qWarning("%s could not be started: %s", qPrintable(program), qPrintable(service->errorString()));
    // Kept even when it failed to start, so the bus still owns the returned pointer.
    m_services.push_back(std::move(service));
    return m_services.back().get();
}

QList<qint64> SessionBus::startedOnRequest() const {
    // The group's members other than the daemon and the started services are the ones the daemon
    // activated. A group of 0 gives none.
    std::set<pid_t> started = processesInGroup(m_group);
    started.erase(static_cast<pid_t>(m_group));
    for (const auto &service : m_services)
        started.erase(static_cast<pid_t>(service->processId()));
    return {started.begin(), started.end()};
}

bool SessionBus::call(const QString &service, const QString &path, const QString &method, const QStringList &arguments,
                      QString *answer) const {
    QProcess send;
    send.setProcessEnvironment(environment());
    send.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                        QStringLiteral("--dest=") + service, path, method} +
                                                arguments);
    send.waitForFinished(kTimeoutMs);
    if (answer)
        *answer = QString::fromUtf8(send.readAllStandardOutput());
    // True only when dbus-send exited normally with code 0.
    return send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
}

QString SessionBus::runtimeDirectory() const {
    // Only a folder of the test's own: what is mounted in the user's is none of the test's business.
    const QString directory = m_environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // The same folder as the test's own environment counts as none, so the user's mounts are never
    // touched.
    return directory == qEnvironmentVariable("XDG_RUNTIME_DIR") ? QString() : directory;
}

bool SessionBus::stop() {
    // Never started or already stopped, so a destructor after an explicit stop does nothing.
    if (m_group == 0)
        return true;
    std::vector<qint64> roots{m_daemon->processId()};
    std::vector<QProcess *> started{m_daemon.get()};
    for (const auto &service : m_services) {
        roots.push_back(service->processId());
        started.push_back(service.get());
    }
    const std::set<pid_t> tree = processTree(roots, m_group);
    const bool ended = endProcessTree(tree, m_group, started, kTimeoutMs);
    // Cleared before unmounting, so a second stop returns true at once. The result needs both the
    // processes ended and the mounts gone.
    m_group = 0;
    return unmountUnder(runtimeDirectory(), m_mountsBefore, kTimeoutMs) && ended;
}
