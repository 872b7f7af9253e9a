#include "platform/native_fonts.h"

namespace vantric {

// On Windows the program draws through Qt's FreeType font engine (see program_application_windows.cpp), which
// applies no system rules of hinting or substitution: there are none to keep out. Nor are there system faces to
// keep out of a carried family: registering a carried face marks its family as read, and Qt then never asks
// Windows for that family's own faces. They must not be asked for first. Windows' own MS Sans Serif is a raster
// font (sserife.fon) of the regular weight, which would then stand beside the carried face, of medium weight, and
// win the match for the weight the windows ask for, and FreeType cannot draw it: Qt would draw every caption in
// MS Sans Serif with a fallback face of the system's instead.
void keepToCarriedFaces() {
}

} // namespace vantric
