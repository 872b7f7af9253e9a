#include "session_bus.h"

#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 20000;

// Reaps the group's processes that were left to this one, then asks whether any is left.
bool groupIsGone(qint64 group) {
    while (::waitpid(static_cast<pid_t>(-group), nullptr, WNOHANG) > 0) {
    }
    return ::kill(static_cast<pid_t>(-group), 0) == -1 && errno == ESRCH;
}

} // namespace

SessionBus::SessionBus(const QProcessEnvironment &environment)
    : m_environment(environment), m_daemon(std::make_unique<QProcess>()) {
    // What the bus activates is its child; once orphaned it comes back here, to be reaped.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    m_daemon->setProcessEnvironment(m_environment);
    m_daemon->setChildProcessModifier([] { ::setpgid(0, 0); });
    m_daemon->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon->waitForStarted(kTimeoutMs)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon->errorString();
        return;
    }
    m_group = m_daemon->processId();
    QByteArray address;
    while (!address.contains('\n') && m_daemon->waitForReadyRead(kTimeoutMs))
        address += m_daemon->readAllStandardOutput();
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
    const auto group = static_cast<pid_t>(m_group);
    service->setChildProcessModifier([group] { ::setpgid(0, group); });
    service->start(program, arguments);
    if (!service->waitForStarted(kTimeoutMs))
        qWarning("%s could not be started: %s", qPrintable(program), qPrintable(service->errorString()));
    m_services.push_back(std::move(service));
    return m_services.back().get();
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
    return send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
}

bool SessionBus::stop() {
    if (m_group == 0)
        return true;
    ::kill(static_cast<pid_t>(-m_group), SIGTERM);
    for (const auto &service : m_services)
        service->waitForFinished(kTimeoutMs);
    m_daemon->waitForFinished(kTimeoutMs);
    const qint64 group = m_group;
    m_group = 0;
    if (QTest::qWaitFor([group] { return groupIsGone(group); }, kTimeoutMs))
        return true;
    ::kill(static_cast<pid_t>(-group), SIGKILL);
    (void)QTest::qWaitFor([group] { return groupIsGone(group); }, kTimeoutMs);
    return false;
}
