/*
 * Runs a private Xvfb server for one test, optionally with a window manager, and drives it the way
 * a person would, mostly through command-line X tools. The constructor starts Xvfb, learns its
 * display number and, when asked, starts a manager and waits through waitUntilWindowsAreManaged
 * until it manages windows; isRunning needs both. Nearly every query and action goes through run,
 * which starts a tool with displayEnvironment and returns its standard output for the caller to
 * parse. keysDown instead opens its own xcb connection. Launched programs are owned by the session
 * and are ended in the destructor before the manager and the server.
 */
#include "x_session.h"

#include "chart_pixels.h"
#include "end_process.h"
#include "event_wait.h"
#include "window_manager_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <xcb/xcb.h>

namespace {

// Each wait for a helper or tool to start, print or finish is capped at this.
constexpr int kToolTimeoutMs = vantric::waitLimit(10000);

// Inherits the test's environment, but drops the platform and Wayland socket choices so that they
// cannot send a program anywhere but this display.
QProcessEnvironment displayEnvironment(const QString &display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

// xprop writes window ids in hexadecimal, xdotool in decimal: the tests use xdotool's form.
QString decimalId(const QString &id) {
    bool ok = false;
    // Base 0 lets a 0x prefix mean hexadecimal, so "0x1a00003" becomes "27262979" while a decimal
    // id stays as it is; text that does not parse yields an empty string.
    const qulonglong value = id.trimmed().toULongLong(&ok, 0);
    return ok ? QString::number(value) : QString();
}

} // namespace

XSession::XSession(WindowManager manager, QSize screen) : m_server(std::make_unique<QProcess>()), m_screenSize(screen) {
    // The server picks a free display number and writes it to its standard output. Without -noreset it
    // starts over each time its last client leaves, and refuses whoever connects meanwhile: the tools here
    // come and go all the time.
    endWithTest(*m_server);
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-dpi"), QStringLiteral("96")});
    // If the server does not start or prints no number, m_display stays empty, isRunning is false
    // and no manager is started; the destructor still ends the server.
    if (!m_server->waitForStarted(kToolTimeoutMs))
        return;
    QByteArray output;
    // The number may arrive in pieces, so output is gathered until its newline: "99\n" gives the
    // display ":99".
    while (!output.contains('\n') && m_server->waitForReadyRead(kToolTimeoutMs))
        output += m_server->readAllStandardOutput();
    const QString number = QString::fromLatin1(output).trimmed();
    if (number.isEmpty())
        return;
    m_display = QLatin1Char(':') + number;
    switch (manager) {
    case WindowManager::None:
        break;
    case WindowManager::Openbox:
        // Debian's own settings, not the user's.
        startWindowManager(QStringLiteral("openbox"),
                           {QStringLiteral("--config-file"), QStringLiteral("/etc/xdg/openbox/rc.xml"),
                            QStringLiteral("--sm-disable")});
        break;
    case WindowManager::FramesOnly:
        // The tests' own manager is looked up beside the running test executable.
        startWindowManager(QCoreApplication::applicationDirPath() + QStringLiteral("/frames_only_window_manager"), {});
        break;
    }
}

// Launched programs are killed first, then the manager, then the server, each waited for within
// the tool limit.
XSession::~XSession() {
    for (auto &program : m_programs)
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(kToolTimeoutMs);
        }
    if (m_windowManager)
        endProcess(*m_windowManager, kToolTimeoutMs);
    endProcess(*m_server, kToolTimeoutMs);
}

void XSession::startWindowManager(const QString &program, const QStringList &arguments) {
    // It is cleared before anything can fail, so a manager that does not start or never answers
    // leaves isRunning false.
    m_managerReady = false;
    QProcessEnvironment environment = displayEnvironment(m_display);
    // Separate config and cache homes under m_home keep the manager away from the user's files;
    // its error output goes to manager.err, which diagnostics reads.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment);
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(m_home.filePath(QStringLiteral("manager.err")));
    endWithTest(*m_windowManager);
    m_windowManager->start(program, arguments);
    if (!m_windowManager->waitForStarted(kToolTimeoutMs))
        return;
    const QString problem = waitUntilWindowsAreManaged(m_display, kToolTimeoutMs);
    m_managerReady = problem.isEmpty();
    if (!m_managerReady)
        qWarning("%s: %s", qPrintable(program), qPrintable(problem));
}

QString XSession::diagnostics() const {
    // Reading standard error consumes it, so the server's text appears in only one call, while the
    // manager's file is reread whole each time.
    QString said = QString::fromLocal8Bit(m_server->readAllStandardError());
    QFile managerErrors(m_home.filePath(QStringLiteral("manager.err")));
    if (managerErrors.open(QIODevice::ReadOnly))
        said += QString::fromLocal8Bit(managerErrors.readAll());
    return said;
}

QProcess *XSession::launch(const QString &program, const QStringList &arguments, const QStringList &environment,
                           QProcess::ProcessChannelMode channels) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment programEnvironment = displayEnvironment(m_display);
    for (const QString &setting : environment)
        programEnvironment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process->setProcessEnvironment(programEnvironment);
    process->setProcessChannelMode(channels);
    endWithTest(*process);
    process->start(program, arguments);
    // The process is kept and returned even if it did not start; its state tells the caller.
    process->waitForStarted(kToolTimeoutMs);
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

// Only standard output is returned; a tool that outlives the limit gives what it printed so far,
// and the QProcess destructor ends it.
QString XSession::run(const QString &tool, const QStringList &arguments) const {
    QProcess process;
    process.setProcessEnvironment(displayEnvironment(m_display));
    process.start(tool, arguments);
    // A tool that is not installed would otherwise read as one with nothing to say.
    if (!process.waitForStarted(kToolTimeoutMs)) {
        qWarning("%s could not be started: %s", qPrintable(tool), qPrintable(process.errorString()));
        return {};
    }
    process.waitForFinished(kToolTimeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList XSession::visibleWindowsOf(qint64 pid) const {
    // xdotool prints one decimal id per line; with no windows the list is empty.
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList XSession::waitForWindowsOf(qint64 pid, qsizetype count, int timeoutMs, const QStringList &besides) const {
    QStringList windows;
    (void)QTest::qWaitFor(
        [&] {
            windows = visibleWindowsOf(pid);
            for (const QString &window : besides)
                windows.removeAll(window);
            return windows.size() == count;
        },
        timeoutMs);
    return windows;
}

// The pattern "." leaves out windows whose name is empty; the first window in xdotool's order
// whose title matches exactly is returned.
std::optional<QString> XSession::visibleWindowTitled(const QString &title) const {
    // xdotool matches names by pattern; the exact comparison is made here.
    const QStringList windows =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &window : windows)
        if (this->title(window) == title)
            return window;
    return std::nullopt;
}

QRect XSession::clientGeometry(const QString &window) const {
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto field = [&info](const char *name) {
        // Reads lines such as "Absolute upper-left X:  120"; a field that is missing reads as 0,
        // because an empty capture converts to 0.
        const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

QMargins XSession::frameExtents(const QString &window) const {
    const QString property =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpression pattern(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch match = pattern.match(property);
    // An unset property leaves nothing to match and gives null margins. QMargins wants left, top,
    // right, bottom, so "= 1, 1, 24, 4" becomes QMargins(1, 24, 1, 4).
    if (!match.hasMatch())
        return {};
    // left, right, top, bottom
    return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt()};
}

QString XSession::title(const QString &window) const {
    const QString properties =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME")});
    for (const char *property : {"_NET_WM_NAME", "WM_NAME"}) {
        // It matches a line such as _NET_WM_NAME(UTF8_STRING) = "Chart", and '.' stops at the line
        // end. A property reported without a "(type) = " part does not match, so WM_NAME is tried
        // next.
        const QRegularExpression pattern(QString::fromLatin1(property) + QStringLiteral("\\([^)]*\\) = (.*)"));
        const QRegularExpressionMatch match = pattern.match(properties);
        if (!match.hasMatch())
            continue;
        QString value = match.captured(1).trimmed();
        // Quotes are stripped only when the value both starts and ends with one.
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString XSession::focusedWindow() const {
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
}

QList<int> XSession::keysDown() const {
    QList<int> down;
    // The keymap is read straight from the server. xcb_disconnect runs even after a failed
    // connect, because xcb_connect still returns an object that must be freed.
    xcb_connection_t *connection = xcb_connect(qPrintable(m_display), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
        for (int code = 0; keymap && code < 256; ++code)
            if (keymap->keys[code / 8] & (1U << (code % 8)))
                down.append(code);
        free(keymap); // NOLINT(cppcoreguidelines-no-malloc): xcb allocates its replies with malloc
    }
    xcb_disconnect(connection);
    return down;
}

QStringList XSession::stackingOrder() const {
    const QString property =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    // xprop prints "…: window id # 0x200003, 0x400005"; the ids after '#' are split at commas and
    // given in decimal. An unset property has no '#' and gives an empty list.
    const qsizetype ids = property.indexOf(QLatin1Char('#'));
    if (ids < 0)
        return {};
    QStringList windows;
    for (const QString &id : property.mid(ids + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        windows << decimalId(id);
    return windows;
}

void XSession::click(QPoint screenPosition) const {
    // Press and release, without the pause xdotool otherwise makes after the click.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(screenPosition.x()), QString::number(screenPosition.y()),
         QStringLiteral("click"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("1")});
}

void XSession::key(const QString &keys) const {
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void XSession::keyTo(const QString &window, const QString &keys) const {
    // Each space-separated key becomes its own argument, so "s n alt+u" strikes s, then n, then
    // alt+u.
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--window"), window} +
                                       keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

void XSession::closeWindow(const QString &window) const {
    // wmctrl sends _NET_CLOSE_WINDOW; the manager answers with the WM_DELETE_WINDOW message a close box sends.
    run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window});
}

QImage XSession::screenshot() const {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("screen.png"));
    // ImageMagick's import writes a PNG into a temporary directory that is removed once the image
    // is loaded; if no file was written, the image is null.
    run(QStringLiteral("import"),
        {QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path);
}

XSession::PictureWait XSession::waitForPicture(const QRect &area, const QImage &picture, int timeoutMs) const {
    PictureWait seen;
    (void)QTest::qWaitFor(
        [&] {
            seen.screen = screenshot();
            seen.area = seen.screen.copy(area).convertToFormat(QImage::Format_RGB32);
            seen.differing = differingPixels(seen.area, picture);
            return seen.differing == 0;
        },
        timeoutMs);
    return seen;
}

bool XSession::saveScreenshot(const QString &path) const {
    // The parent directories are created first; QImage::save picks the format from the path's
    // suffix.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return screenshot().save(path);
}
