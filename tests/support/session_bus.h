#pragma once

#include <QProcess>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A private session bus for one test, and the services the test starts on it or the bus starts for it, all in one
// process group of the bus's own, so that everything on it ends with it, and with the test's process at the latest.
class SessionBus {
public:
    // The bus and whatever it activates run with `environment`.
    explicit SessionBus(const QProcessEnvironment &environment);
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString problem() const { return m_problem; }
    QString address() const { return m_address; }
    // The bus's environment with its address: what a service or a client on it needs.
    QProcessEnvironment environment() const;

    // Starts a service on the bus, in its group; it ends with the bus.
    QProcess *startService(const QString &program, const QStringList &arguments,
                           QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);
    // The processes the bus has started for a client that asked for a service by name.
    QList<qint64> startedOnRequest() const;
    // Whether dbus-send's call of `method` (INTERFACE.MEMBER) on `service` and `path` succeeds, with `arguments` in
    // dbus-send's form; its answer goes to `answer` if given.
    bool call(const QString &service, const QString &path, const QString &method, const QStringList &arguments,
              QString *answer = nullptr) const;
    // Ends every process of the group and every process its members started, and unmounts what they mounted in
    // the session's runtime folder; true once none is left.
    bool stop();

private:
    QString runtimeDirectory() const;

    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_daemon;
    std::vector<std::unique_ptr<QProcess>> m_services;
    QString m_address;
    QString m_problem;
    qint64 m_group = 0;
    QStringList m_mountsBefore;
};
