#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private session bus and accessibility bus for one test, as a desktop starts them for a screen reader:
// dbus-daemon, then at-spi-bus-launcher, which brings up the accessibility bus and its registry.
// Everything they start shares one process group, so that all of it ends with the test, and with the test's process
// at the latest.
class AccessibilityBus {
public:
    explicit AccessibilityBus(const QString &display);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // The buses are up and the accessibility bus is known by name on the session bus.
    bool isRunning() const { return m_running; }
    QString problem() const { return m_problem; }
    // What a program or a reader needs to find the buses, and to read and be read through them.
    QProcessEnvironment environment() const { return m_environment; }
    // The part of it the program needs, as NAME=VALUE settings for XSession::launch.
    QStringList programSettings() const;
    // Ends every process of the buses and every process they started, and unmounts what they mounted in the runtime
    // folder; true once none is left.
    bool stop();

private:
    bool start();
    bool accessibilityBusNamed() const;

    QTemporaryDir m_runtime; // the buses' sockets, away from the user's
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_sessionBus;
    std::unique_ptr<QProcess> m_launcher;
    qint64 m_group = 0;
    QString m_problem;
    bool m_running = false;
};
