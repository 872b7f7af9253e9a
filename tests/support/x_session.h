#pragma once

#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

// A private X server for one test, with the tools a person's hands and eyes stand in for:
// xdotool to click and type, xwininfo and xprop to read what the server shows, and, when asked for,
// a window manager that draws title bars and keeps the stacking.
class XSession {
public:
    // FramesOnly is the tests' own manager (frames_only_window_manager, beside the test): it tells each window's
    // frame once it has mapped it, and never before.
    enum class WindowManager { None, Openbox, FramesOnly };

    explicit XSession(WindowManager manager = WindowManager::None, QSize screen = {1280, 1024});
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // The server, and the window manager if one was asked for, are up.
    bool isRunning() const { return !m_display.isEmpty() && m_managerReady; }
    QString display() const { return m_display; }
    // What the server and the window manager have said on their error output so far.
    QString diagnostics() const;
    QSize screenSize() const { return m_screenSize; }

    // Starts a program on this display, with `environment` (NAME=VALUE) added; it ends with the session if still
    // running. Its output goes to the test's unless `channels` says to keep it for the test to read.
    QProcess *launch(const QString &program, const QStringList &arguments = {}, const QStringList &environment = {},
                     QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);

    // Visible top-level windows of a process, as X window ids.
    QStringList visibleWindowsOf(qint64 pid) const;
    // Waits until the process shows `count` visible windows besides those in `besides`, and returns those it
    // last saw besides them: `count` of them unless the time ran out.
    QStringList waitForWindowsOf(qint64 pid, qsizetype count, int timeoutMs, const QStringList &besides = {}) const;
    // A visible window whose title is exactly `title`, if there is one.
    std::optional<QString> visibleWindowTitled(const QString &title) const;
    QRect clientGeometry(const QString &window) const;
    // The frame the window manager says it draws round a window (_NET_FRAME_EXTENTS); null while it says none.
    QMargins frameExtents(const QString &window) const;
    // The title as the window manager reads it (_NET_WM_NAME, else WM_NAME).
    QString title(const QString &window) const;
    // The window that has the keyboard.
    QString focusedWindow() const;
    // The keycodes the server holds down now, on every keyboard: what a key's press left without its release.
    QList<int> keysDown() const;
    // The managed windows from the bottom of the stack to the top, as the window manager keeps them.
    QStringList stackingOrder() const;

    void click(QPoint screenPosition) const;
    void key(const QString &keys) const;
    // Sends the key events to `window` itself, wherever the keyboard focus is; `keys` are one or more, such as
    // "s n alt+u", struck one after the other.
    void keyTo(const QString &window, const QString &keys) const;
    // The title bar's close: the window manager is asked to close the window, and asks the program.
    void closeWindow(const QString &window) const;

    QImage screenshot() const;
    // What the screen showed when it last read it.
    struct PictureWait {
        QImage screen;
        QImage area;       // the area asked for, as 32-bit RGB
        int differing = 0; // pixels of the area that differ from the picture; 0 once it matched
    };
    // Reads the screen until `area` of it shows `picture` (32-bit RGB), or the time is up: a window is mapped
    // before it is painted.
    PictureWait waitForPicture(const QRect &area, const QImage &picture, int timeoutMs) const;
    bool saveScreenshot(const QString &path) const;

    QString run(const QString &tool, const QStringList &arguments) const;

private:
    void startWindowManager(const QString &program, const QStringList &arguments);

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QTemporaryDir m_home; // the window manager's settings and log, away from the user's
    QString m_display;
    QSize m_screenSize;
    bool m_managerReady = true;
};
