#include "shell/program_setup.h"

#include "platform/platform_fonts.h"
#include "shell/accessible_controls.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>

namespace vantric {
namespace {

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

void setUpProgram() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(classicPalette());
    installPlatformFonts();
    QApplication::setFont(platformFont(defaultFont()));
    installAccessibleControls();
}

} // namespace vantric
