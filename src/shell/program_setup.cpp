#include "shell/program_setup.h"

#include "platform/desktop_appearance.h"
#include "platform/platform_fonts.h"
#include "shell/accessible_controls.h"
#include "shell/look_style.h"
#include "shell/program_look.h"

#include <QApplication>
#include <QLocale>

namespace vantric {
namespace {

// Only windows on a desktop follow its colours: drawn offscreen, they keep the classic look until told otherwise.
bool onADesktop() {
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

} // namespace

void setUpProgram() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setStyle(new LookStyle);
    // The desktop is asked first, so that the portal's answer is on its way while the faces are installed.
    DesktopAppearance *desktop = onADesktop() ? new DesktopAppearance(qApp) : nullptr;
    installPlatformFonts();
    QApplication::setFont(platformFont(defaultFont()));
    installAccessibleControls();
    LookColours colours = ownColours(Look::Classic);
    if (desktop) {
        desktop->settle();
        colours = chooseLook(desktop->current());
        QObject::connect(desktop, &DesktopAppearance::changed, desktop,
                         [desktop] { showLook(chooseLook(desktop->current())); });
    }
    showLook(colours);
}

} // namespace vantric
