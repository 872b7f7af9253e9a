#pragma once

#include "looks/desktop_signals.h"

#include <QObject>

class QFileSystemWatcher;

namespace vantric {

class PortalAppearance;
class WindowsSettings;
class XSettingsWatch;

// Everything the desktop says of its colours, read by the program itself: the portal's settings, the X display's
// settings manager, and under KDE the scheme in kdeglobals; on Windows, its app mode and high-contrast setting. No
// platform theme is loaded for it.
class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    // Starts reading what the desktop says; the portal answers while the program goes on setting itself up.
    explicit DesktopAppearance(QObject *parent);

    // Waits the little while the portal's first answer may still take: `current` then tells what the first window
    // is drawn in, and every later word comes with `changed`.
    void settle();

    DesktopSignals current() const;

Q_SIGNALS:
    // Something the desktop says has changed; `current` tells what it says now.
    void changed();

private:
    void readKdeScheme();

    PortalAppearance *m_portal = nullptr;
    XSettingsWatch *m_xsettings = nullptr;
    QFileSystemWatcher *m_kdeWatch = nullptr;
    QString m_kdeglobals;
    std::optional<KdeScheme> m_kdeScheme;
    WindowsSettings *m_windows = nullptr;
};

} // namespace vantric
