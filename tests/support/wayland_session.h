#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A private Wayland desktop for one test: weston on no screen at all, with XWayland as its X server for the
// programs that choose X11. Everything it starts ends with it.
class WaylandSession {
public:
    WaylandSession();
    ~WaylandSession();
    WaylandSession(const WaylandSession &) = delete;
    WaylandSession &operator=(const WaylandSession &) = delete;

    // weston is up, has said on which display its X server listens, and its window manager manages windows there.
    bool isRunning() const { return !m_xDisplay.isEmpty(); }
    QString xDisplay() const { return m_xDisplay; }
    // weston's log so far.
    QString diagnostics() const;

    // Starts a program as a Wayland desktop would: with the session's Wayland socket, its X display and the
    // session type set; it ends with the session if still running.
    QProcess *launch(const QString &program);
    // An X tool run against the session's X server.
    QString run(const QString &tool, const QStringList &arguments) const;

private:
    QProcessEnvironment sessionEnvironment() const;

    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR: weston's socket and its log
    std::unique_ptr<QProcess> m_weston;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QString m_xDisplay;
    QString m_problem; // why the session is not running, where weston's log does not say
};
