#include "wayland_session.h"

#include "end_process.h"
#include "event_wait.h"
#include "window_manager_probe.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

namespace {

constexpr int kTimeoutMs = vantric::waitLimit(10000);
const QString kSocket = QStringLiteral("vantric-test");
const char *const kX11Sockets = "/tmp/.X11-unix";

} // namespace

WaylandSession::WaylandSession() : m_weston(std::make_unique<QProcess>()) {
    if (!m_runtime.isValid())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_weston->setProcessEnvironment(environment);
    m_weston->setStandardOutputFile(QProcess::nullDevice());
    m_weston->setStandardErrorFile(QProcess::nullDevice());
    // weston's XWayland listens in the X servers' shared folder of sockets but, unlike Xvfb, does not make it: the
    // system makes it as it boots, and a fresh container or chroot has none. Made as the system makes it, open to
    // all with the sticky bit.
    if (::mkdir(kX11Sockets, 01777) == 0)
        ::chmod(kX11Sockets, 01777); // past the umask
    endWithTest(*m_weston);
    m_weston->start(QStringLiteral("weston"),
                    {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
                     QStringLiteral("--socket=") + kSocket, QStringLiteral("--width=1280"),
                     QStringLiteral("--height=1024"), QStringLiteral("--idle-time=0"),
                     QStringLiteral("--log=") + m_runtime.filePath(QStringLiteral("weston.log"))});
    if (!m_weston->waitForStarted(kTimeoutMs))
        return;
    // weston takes the first free X display and names it in its log once it listens there.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    QString display;
    (void)QTest::qWaitFor(
        [&] {
            display = listening.match(diagnostics()).captured(1);
            return !display.isEmpty() && QFile::exists(m_runtime.filePath(kSocket));
        },
        kTimeoutMs);
    if (!QFile::exists(m_runtime.filePath(kSocket)))
        return;
    // weston starts XWayland, and its window manager with it, for the first X client: the probe is that client.
    m_problem = waitUntilWindowsAreManaged(display, kTimeoutMs);
    if (m_problem.isEmpty())
        m_xDisplay = display;
}

WaylandSession::~WaylandSession() {
    for (auto &program : m_programs)
        endProcess(*program, kTimeoutMs);
    // weston ends its X server and its own helpers as it goes.
    endProcess(*m_weston, kTimeoutMs);
}

QString WaylandSession::diagnostics() const {
    QFile log(m_runtime.filePath(QStringLiteral("weston.log")));
    const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    return m_problem.isEmpty() ? logged : m_problem + QLatin1Char('\n') + logged;
}

QProcessEnvironment WaylandSession::sessionEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A desktop whose name would make Qt keep to X11 on its own.
    for (const char *name : {"QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    environment.insert(QStringLiteral("DISPLAY"), m_xDisplay);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    return environment;
}

QProcess *WaylandSession::launch(const QString &program) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(sessionEnvironment());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    endWithTest(*process);
    process->start(program, QStringList());
    process->waitForStarted(kTimeoutMs);
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

QString WaylandSession::run(const QString &tool, const QStringList &arguments) const {
    QProcess process;
    process.setProcessEnvironment(sessionEnvironment());
    process.start(tool, arguments);
    process.waitForFinished(kTimeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}
