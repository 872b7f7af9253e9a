#include "platform/native_fonts.h"

namespace vantric {

// On Windows the program draws through Qt's FreeType font engine (see program_application_windows.cpp), which
// applies no system rules of hinting or substitution; the faces it carries are registered under their own names and
// are matched before the system's, so nothing more is kept out here.
void keepToCarriedFaces() {
}

} // namespace vantric
