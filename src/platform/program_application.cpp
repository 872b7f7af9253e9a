#include "platform/program_application.h"

#include "description/program_identity.h"

#include <QLoggingCategory>

#include <array>

#include <xcb/xcb.h>

namespace vantric {
namespace {

// QApplication keeps the count and the array it is given, by reference, for as long as it lives, and may take
// the options it knows out of them, so they are writable and outlive it. They cannot be members of
// ProgramApplication: they are filled in before its QApplication base is built, when no member exists yet. One
// application is made in a process, so one static set serves it.
int g_argumentCount = 1;
std::array<char, sizeof kInternalName> g_programName = std::to_array(kInternalName);
char g_platformOption[] = "-platform";
char g_x11[] = "xcb";
char *g_arguments[] = {g_programName.data(), nullptr, nullptr, nullptr};

bool xDisplayReachable() {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// Qt's X11 platform reads the display's XSETTINGS too, for its own use, and says on the error output when a settings
// manager has written them wrongly. The program reads what it follows of them itself and, where it cannot, keeps its
// classic look without a word: Qt's words on the same property are dropped, and every other message goes on as
// before.
QtMessageHandler g_earlierHandler = nullptr;

bool isQtXSettingsComplaint(const QString &message) {
    return (message.startsWith(QLatin1String("ByteOrder byte ")) && message.endsWith(QLatin1String(" not 0 or 1"))) ||
           (message.startsWith(QLatin1String("Length ")) && message.endsWith(QLatin1String(" runs past end of data")));
}

void quietOnXSettings(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && isQtXSettingsComplaint(message))
        return;
    g_earlierHandler(type, context, message);
}

// Whether the windows go on X11. With no Wayland display and no platform named, X11 is Qt's only choice too,
// and asking the X server first would only cost a connection; otherwise, whether an X display answers.
bool onX11() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    return xDisplayReachable();
}

// The arguments the program gives Qt, never those it was started with. Where an X display answers, also in a
// Wayland session through XWayland, the windows go on X11: only there do they keep their places and titles.
int &programArguments() {
    // The program draws in its own style, faces and colours, and reads what it follows of the desktop itself:
    // no platform theme is loaded for it, whichever desktop would have Qt load its own.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QGuiApplication::setDesktopSettingsAware(false);
    // The program starts no service on the session bus: Qt 6.8 and later would ask the desktop portal for its
    // version, and so start one that is installed but not running. The portal's colours are read without that.
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
    // Qt's accessibility bridge tells on the error output of calls it does not handle and of objects a reader asked
    // for after they were gone, both ordinary for a reader: a person can turn its words on with QT_LOGGING_RULES.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
    if (!g_earlierHandler)
        g_earlierHandler = qInstallMessageHandler(quietOnXSettings);
    g_argumentCount = 1;
    g_arguments[1] = nullptr;
    if (onX11()) {
        g_arguments[1] = g_platformOption;
        g_arguments[2] = g_x11;
        g_argumentCount = 3;
    }
    return g_argumentCount;
}

} // namespace

ProgramApplication::ProgramApplication() : QApplication(programArguments(), g_arguments) {
    setApplicationName(QString::fromUtf8(kInternalName));
    setApplicationVersion(QString::fromUtf8(kVersion));
    setDesktopFileName(QString::fromUtf8(kDesktopFileName));
}

} // namespace vantric
