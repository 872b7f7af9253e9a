#include "platform/platform_fonts.h"

#include "platform/carried_faces.h"
#include "platform/native_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vantric {
namespace {

constexpr double kLogicalDpi = 96.0;

// The carried face drawn for a family the windows name, or the named family itself where none is drawn for it.
constexpr std::string_view drawnFor(std::string_view named) {
    for (const CarriedFace &face : kCarriedFaces)
        if (face.drawnFor && face.drawnFor == named)
            return face.family;
    return named;
}

constexpr bool isCarried(std::string_view family) {
    return std::ranges::any_of(kCarriedFaces, [&](const CarriedFace &face) { return face.family == family; });
}

// The carried family that draws a family the windows name: itself where it is carried, else the one drawn for it.
// Asked for by its own name, so that a system face of the named family, where the system has one, never draws it.
constexpr std::string_view carriedFamilyFor(std::string_view named) {
    return isCarried(named) ? named : drawnFor(named);
}

constexpr std::string_view kBitmapStandIn = drawnFor(kBitmapFamily);
static_assert(kBitmapStandIn != kBitmapFamily, "the bitmap face needs a face drawn for it at its other sizes");

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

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
    keepToCarriedFaces();
    QDirIterator fonts(QStringLiteral(":/fonts"), QDir::Files);
    while (fonts.hasNext()) {
        const QResource face(fonts.next());
        // Read in place: the font database keeps what it is given for as long as the program runs.
        QFontDatabase::addApplicationFontFromData(
            face.compressionAlgorithm() == QResource::NoCompression
                // The face lies in the program's own memory, so its size fits a qsizetype on a 32-bit machine too.
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(face.data()),
                                          static_cast<qsizetype>(face.size()))
                : face.uncompressedData());
    }
    // A family the program carries is found by its own name, so a face drawn for one (the bitmap face's stand-in)
    // is chosen by size in platformFont instead.
    for (const CarriedFace &face : kCarriedFaces)
        if (face.drawnFor && !isCarried(face.drawnFor))
            QFont::insertSubstitution(QString::fromUtf8(face.drawnFor), QString::fromUtf8(face.family));
}

QFont platformFont(const FontSpec &requested) {
    const int pixels = pixelSize(requested.points);
    QFont font(text(carriedFamilyFor(requested.face)));
    if (requested.face == kBitmapFamily && pixels != kBitmapStrikeEm)
        font.setFamily(text(kBitmapStandIn)); // no strike at this size: the closest outline face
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
    return font.family() == QLatin1String(kBitmapFamily) && font.pixelSize() == kBitmapStrikeEm;
}

} // namespace vantric
