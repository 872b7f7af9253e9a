#include "shell/program_application.h"

#include "shell/platform_fonts.h"
#include "shell/program_identity.h"

#include <QLocale>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleFactory>

namespace vantric {
namespace {

int g_argumentCount = 1;
char g_programName[] = "Vantric";
char *g_arguments[] = {g_programName, nullptr};

QPalette classicPalette() {
    const QColor face(192, 192, 192);
    QPalette colours(Qt::black, face, Qt::white, QColor(128, 128, 128), QColor(160, 160, 160), Qt::black, Qt::white,
                     Qt::white, face);
    colours.setColor(QPalette::Shadow, Qt::black);
    colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::ButtonText, Qt::black);
    return colours;
}

} // namespace

ProgramApplication::ProgramApplication() : QApplication(g_argumentCount, g_arguments) {
    setApplicationName(QString::fromUtf8(kInternalName));
    setApplicationVersion(QString::fromUtf8(kVersion));
    setDesktopFileName(QString::fromUtf8(kDesktopFileName));
    setProperty("programTitle", QString::fromUtf8(kProgramTitle));
    setProperty("productName", QString::fromUtf8(kProductName));
    setProperty("versionText", QString::fromUtf8(kVersionText));
    setProperty("comment", QString::fromUtf8(kComment));
    installProgramLook();
}

void installProgramLook() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Every opening builds new buttons whose palettes give the style's cached bevels new keys, so the pixmap
    // cache would only gather entries no later paint finds, and Qt keeps each key it was given until the end.
    QPixmapCache::setCacheLimit(0);
    QApplication::setPalette(classicPalette());
    installPlatformFonts();
    QApplication::setFont(platformFont(defaultFont()));
}

} // namespace vantric
