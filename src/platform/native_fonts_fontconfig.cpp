#include "platform/native_fonts.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>

namespace vantric {

void keepToCarriedFaces() {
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
}

} // namespace vantric
