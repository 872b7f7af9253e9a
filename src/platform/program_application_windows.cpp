#include "platform/program_application.h"

#include "description/program_identity.h"

#include <array>

namespace vantric {
namespace {

// QApplication keeps the count and the array it is given, by reference, for as long as it lives, so they are
// writable and outlive it; one application is made in a process, so one static set serves it.
int g_argumentCount = 3;
std::array<char, sizeof kInternalName> g_programName = std::to_array(kInternalName);
char g_platformOption[] = "-platform";
// Windows' platform, drawing text with FreeType from the faces the program carries, as on the other desktops:
// the same outlines give the same pixels.
char g_windows[] = "windows:fontengine=freetype";
char *g_arguments[] = {g_programName.data(), g_platformOption, g_windows, nullptr};

int &programArguments() {
    // The program draws in its own style, faces and colours, and reads what it follows of Windows' settings itself.
    QGuiApplication::setDesktopSettingsAware(false);
    g_argumentCount = 3;
    // The offscreen platform, asked for by name, draws the windows without a screen (the snapshot tests).
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
        g_arguments[1] = nullptr;
        g_argumentCount = 1;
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
