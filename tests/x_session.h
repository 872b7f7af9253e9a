#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A private X server for one test, with the tools a person's hands and eyes stand in for:
// xdotool to click and type, xwininfo and xprop to read what the server shows.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }
    QSize screenSize() const { return {1280, 1024}; }

    // Starts a program on this display; it ends with the session if still running.
    QProcess *launch(const QString &program, const QStringList &arguments = {});

    // Visible top-level windows of a process, as X window ids.
    QStringList visibleWindowsOf(qint64 pid) const;
    // A visible window whose title is exactly `title`, if there is one.
    std::optional<QString> visibleWindowTitled(const QString &title) const;
    QRect clientGeometry(const QString &window) const;
    // The title as the window manager reads it (_NET_WM_NAME, else WM_NAME).
    QString title(const QString &window) const;

    void click(QPoint screenPosition) const;
    void key(const QString &keys) const;
    QImage screenshot() const;
    bool saveScreenshot(const QString &path) const;

    QString run(const QString &tool, const QStringList &arguments) const;

private:
    std::unique_ptr<QProcess> m_server;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QString m_display;
};
