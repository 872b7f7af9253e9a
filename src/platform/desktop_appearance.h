#pragma once

#include "looks/desktop_signals.h"

#include <QObject>

class QFileSystemWatcher;

namespace vantric {

class PortalAppearance;
class XSettingsWatch;

// Everything the desktop says of its colours, read by the program itself: the portal's settings, the X display's
// settings manager, and under KDE the scheme in kdeglobals. No platform theme is loaded for it.
class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    explicit DesktopAppearance(QObject *parent);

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
};

} // namespace vantric
