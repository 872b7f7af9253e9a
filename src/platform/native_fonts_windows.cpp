#include "platform/native_fonts.h"

#include "platform/carried_faces.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace vantric {

// On Windows the program draws through Qt's FreeType font engine (see program_application_windows.cpp), which
// applies no system rules of hinting or substitution. Qt reads a system family's faces only when it is first
// asked for, and the face registered last under a family and style is the one drawn: so each family the program
// carries is read from the system now, before the carried faces are registered over it. Families the windows name
// that the program does not carry are asked for by the carried family drawn for them (platformFont).
void keepToCarriedFaces() {
    for (const CarriedFace &face : kCarriedFaces)
        QFontDatabase::styles(QString::fromUtf8(face.family));
}

} // namespace vantric
