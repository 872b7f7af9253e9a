/*
 * Gathers what the desktop says of its colours. The portal always takes part, the XSETTINGS watch
 * only under xcb, and kdeglobals only in a KDE session. Each source's change is passed on as one
 * changed signal, and current() takes a snapshot of all of them. The Windows fields of
 * DesktopSignals are never filled here.
 */
#include "platform/desktop_appearance.h"

#include "looks/kde_globals.h"
#include "platform/portal_appearance.h"
#include "platform/xsettings_watch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>

namespace vantric {
namespace {

// More than any colour scheme holds; a longer file is not one.
constexpr qint64 kLargestKdeglobals = 1 << 20;

bool inKdeSession() {
    // Shows when a session counts as KDE: a non-empty KDE_SESSION_VERSION, or "KDE" as one entry
    // of the colon-separated XDG_CURRENT_DESKTOP, as in "KDE" or "X:KDE".
    return !qEnvironmentVariableIsEmpty("KDE_SESSION_VERSION") ||
           qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QStringLiteral("KDE"));
}

QString kdeglobalsPath() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or unset XDG_CONFIG_HOME falls back to ~/.config.
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/kdeglobals");
}

} // namespace

DesktopAppearance::DesktopAppearance(QObject *parent) : QObject(parent), m_portal(new PortalAppearance(this)) {
    connect(m_portal, &PortalAppearance::changed, this, &DesktopAppearance::changed);
    // Off xcb m_xsettings stays null, and current() then leaves the theme name empty.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        m_xsettings = new XSettingsWatch(this);
        connect(m_xsettings, &XSettingsWatch::changed, this, &DesktopAppearance::changed);
    }
    if (inKdeSession()) {
        m_kdeglobals = kdeglobalsPath();
        // Reads the scheme once up front, so current() has it before any change is seen.
        readKdeScheme();
        // The folder too: a scheme is saved by writing a new file in the old one's place.
        m_kdeWatch = new QFileSystemWatcher(this);
        m_kdeWatch->addPath(QFileInfo(m_kdeglobals).absolutePath());
        if (QFileInfo::exists(m_kdeglobals))
            m_kdeWatch->addPath(m_kdeglobals);
        const auto reread = [this] {
            // Adds the file back to the watch whenever it exists and is missing from the list, for
            // example after it was replaced.
            if (QFileInfo::exists(m_kdeglobals) && !m_kdeWatch->files().contains(m_kdeglobals))
                m_kdeWatch->addPath(m_kdeglobals);
            const std::optional<KdeScheme> before = m_kdeScheme;
            readKdeScheme();
            // Any edit in the config folder triggers a reread, but a signal goes out only when the
            // parsed scheme differs.
            if (m_kdeScheme != before)
                Q_EMIT changed();
        };
        connect(m_kdeWatch, &QFileSystemWatcher::fileChanged, this, reread);
        connect(m_kdeWatch, &QFileSystemWatcher::directoryChanged, this, reread);
    }
}

void DesktopAppearance::readKdeScheme() {
    QFile file(m_kdeglobals);
    // Clears the scheme first, so a file that is missing, too large or unreadable leaves no
    // scheme.
    m_kdeScheme.reset();
    if (file.size() > kLargestKdeglobals || !file.open(QIODevice::ReadOnly))
        return;
    // Reads no more than the limit, even if the file grew after its size was checked.
    const QByteArray text = file.read(kLargestKdeglobals);
    m_kdeScheme = kdeSchemeOf(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

void DesktopAppearance::settle() {
    m_portal->settle();
}

DesktopSignals DesktopAppearance::current() const {
    DesktopSignals said;
    said.colorScheme = m_portal->colorScheme();
    said.contrast = m_portal->contrast();
    said.gnomeHighContrast = m_portal->gnomeHighContrast();
    if (m_xsettings)
        said.gtkThemeName = m_xsettings->themeName();
    said.kdeScheme = m_kdeScheme;
    return said;
}

} // namespace vantric
