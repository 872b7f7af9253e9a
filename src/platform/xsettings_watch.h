#pragma once

#include <QObject>

#include <memory>
#include <string>

class QSocketNotifier;
struct xcb_connection_t;

namespace vantric {

// The GTK theme the X display's settings manager names (XSETTINGS Net/ThemeName), read on a connection of its own
// and read again whenever the manager changes its settings or another manager takes over.
class XSettingsWatch : public QObject {
    Q_OBJECT

public:
    explicit XSettingsWatch(QObject *parent);
    ~XSettingsWatch() override;
    XSettingsWatch(const XSettingsWatch &) = delete;
    XSettingsWatch &operator=(const XSettingsWatch &) = delete;
    XSettingsWatch(XSettingsWatch &&) = delete;
    XSettingsWatch &operator=(XSettingsWatch &&) = delete;

    const std::string &themeName() const { return m_themeName; }

Q_SIGNALS:
    void changed();

private:
    void readSettings();
    void takeEvents();

    struct Connection;
    std::unique_ptr<Connection> m_connection;
    QSocketNotifier *m_notifier = nullptr;
    std::string m_themeName;
};

} // namespace vantric
