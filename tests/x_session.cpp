/*
 * Runs a private Xvfb server and drives it by starting external X tools against it. The
 * constructor reads the display number chosen by Xvfb; if that fails, m_display stays empty and
 * isRunning() reports false. Every query and action goes through run(), which starts one tool on
 * this display, waits for it and returns its standard output as text. Window ids pass between
 * methods as these strings. Programs started with launch() are kept in m_programs and stopped in
 * the destructor before the server.
 */
#include "x_session.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kToolTimeoutMs = 10000;

// Starts from the test's own environment but points DISPLAY at this session, and drops the
// platform and Wayland variables so child programs don't inherit a platform choice other than this
// X display.
QProcessEnvironment displayEnvironment(const QString &display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

} // namespace

XSession::XSession() : m_server(std::make_unique<QProcess>()) {
    // The server picks a free display number and writes it to its standard output.
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                     QStringLiteral("-dpi"), QStringLiteral("96")});
    // If Xvfb cannot start, m_display is left empty.
    if (!m_server->waitForStarted(kToolTimeoutMs))
        return;
    QByteArray output;
    // Reads until a whole line has arrived, because the number may come in pieces; for example,
    // output "99\n" gives the display ":99". On timeout, whatever was read is used.
    while (!output.contains('\n') && m_server->waitForReadyRead(kToolTimeoutMs))
        output += m_server->readAllStandardOutput();
    const QString number = QString::fromLatin1(output).trimmed();
    if (!number.isEmpty())
        m_display = QLatin1Char(':') + number;
}

XSession::~XSession() {
    // Programs are killed before the server is stopped.
    for (auto &program : m_programs)
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(kToolTimeoutMs);
        }
    if (m_server->state() != QProcess::NotRunning) {
        // The server gets a polite terminate first and is killed only if it hasn't exited within
        // the timeout.
        m_server->terminate();
        if (!m_server->waitForFinished(kToolTimeoutMs)) {
            m_server->kill();
            m_server->waitForFinished(kToolTimeoutMs);
        }
    }
}

QProcess *XSession::launch(const QString &program, const QStringList &arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(displayEnvironment(m_display));
    // The program's output goes straight to the test's own output instead of being buffered here.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    // The pointer is stored and returned whether or not the start succeeded, and the session keeps
    // owning it.
    process->waitForStarted(kToolTimeoutMs);
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

QString XSession::run(const QString &tool, const QStringList &arguments) const {
    QProcess process;
    process.setProcessEnvironment(displayEnvironment(m_display));
    process.start(tool, arguments);
    // On failure or timeout, whatever output was read, possibly none, is returned, so callers see
    // an empty string.
    process.waitForFinished(kToolTimeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList XSession::visibleWindowsOf(qint64 pid) const {
    // xdotool prints one window id per line, and SkipEmptyParts drops the trailing empty piece.
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<QString> XSession::visibleWindowTitled(const QString &title) const {
    // xdotool matches names by pattern; the exact comparison is made here.
    const QStringList windows =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first window in xdotool's order whose title matches wins.
    for (const QString &window : windows)
        if (this->title(window) == title)
            return window;
    return std::nullopt;
}

QRect XSession::clientGeometry(const QString &window) const {
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    // Each pattern finds a line such as "Width:    640" and gives 640; a missing field yields an
    // empty capture, which toInt turns into 0.
    const auto field = [&info](const char *name) {
        const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

QString XSession::title(const QString &window) const {
    const QString properties =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME")});
    // A line such as WM_NAME(STRING) = "Editor" captures "Editor", and its quotes are then
    // stripped. A property reported as not found has no parentheses and doesn't match.
    for (const char *property : {"_NET_WM_NAME", "WM_NAME"}) {
        const QRegularExpression pattern(QString::fromLatin1(property) + QStringLiteral("\\([^)]*\\) = (.*)"));
        const QRegularExpressionMatch match = pattern.match(properties);
        if (!match.hasMatch())
            continue;
        QString value = match.captured(1).trimmed();
        // The size check keeps a lone quote character from being cut to a negative length.
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

void XSession::click(QPoint screenPosition) const {
    // Moves the pointer and presses button 1 in a single xdotool call.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPosition.x()),
                                    QString::number(screenPosition.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::key(const QString &keys) const {
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

QImage XSession::screenshot() const {
    // The temporary directory is deleted when the function returns, after the image has been
    // loaded; if import fails, the QImage is null.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("screen.png"));
    run(QStringLiteral("import"),
        {QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path);
}

bool XSession::saveScreenshot(const QString &path) const {
    // The parent directory is created first; a null screenshot makes save() return false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return screenshot().save(path);
}
