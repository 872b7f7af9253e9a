#include "shell/platform_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include <fontconfig/fontconfig.h>

#include <cmath>

namespace vantric {
namespace {

constexpr double kLogicalDpi = 96.0;
// The bitmap face has one strike, 13 pixels high, which is what 8.25 pt asks for at 96 dpi.
constexpr int kBitmapStrikeEm = 11;
// The serif stand-in is a little wider than the face the captions were written for: narrowing it
// keeps "Unnilquadium" inside its 65-pixel button.
constexpr int kSerifStretch = 92;

int pixelSize(double points) {
    return static_cast<int>(std::lround(points * kLogicalDpi / 72.0));
}

} // namespace

FontSpec defaultFont() {
    return {"MS Sans Serif", 8.25};
}

void installPlatformFonts() {
    // A font configuration of the program's own, with no font folders and no rules, made current before
    // anything asks for a font: fontconfig then reads neither the system's configuration nor its lists of
    // fonts, and no desktop's rules (hinting, emboldening, substitutes) change how the program's text is drawn.
    // The library holds the configuration from here on; one is made for the life of the process.
    static const bool ownConfiguration = [] {
        FcConfig *own = FcConfigCreate();
        if (!own)
            return false;
        if (FcConfigSetCurrent(own))
            return true;
        FcConfigDestroy(own);
        return false;
    }();
    Q_UNUSED(ownConfiguration);
    QDirIterator fonts(QStringLiteral(":/fonts"), QDir::Files);
    while (fonts.hasNext()) {
        const QResource face(fonts.next());
        // Read in place: the font database keeps what it is given for as long as the program runs.
        QFontDatabase::addApplicationFontFromData(
            face.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(face.data()), face.size())
                : face.uncompressedData());
    }
    QFont::insertSubstitution(QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Lucida Sans Unicode"), QStringLiteral("DejaVu Sans"));
}

QFont platformFont(const FontSpec &requested) {
    const int pixels = pixelSize(requested.points);
    QFont font(QString::fromStdString(requested.face));
    if (requested.face == "MS Sans Serif" && pixels != kBitmapStrikeEm)
        font.setFamily(QStringLiteral("Liberation Sans")); // no strike at this size: the closest outline face
    // Set for every face: a control in a serif frame would otherwise take the frame's narrowing, and with it
    // a condensed face of the system's instead of the one the program carries.
    font.setStretch(requested.face == "MS Serif" ? kSerifStretch : int(QFont::Unstretched));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Every text of the program is drawn from the faces it carries, which hold all its characters: no font is
    // merged in for a missing one, so none is looked for.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    return font;
}

bool isPixelFace(const QFont &font) {
    return font.family() == QLatin1String("MS Sans Serif") && font.pixelSize() == kBitmapStrikeEm;
}

} // namespace vantric
