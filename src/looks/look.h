#pragma once

#include "catalogue/element_category.h"

#include <array>
#include <string_view>

namespace vantric {

// How the program draws what it leaves to the desktop: the classic grey faces, or the colours a person has chosen.
enum class Look {
    Classic,
    Dark,
    HighContrastLight, // dark text on light faces
    HighContrastDark,  // light text on dark faces
};

inline constexpr std::array<Look, 4> kLooks{Look::Classic, Look::Dark, Look::HighContrastLight, Look::HighContrastDark};

// "classic", "dark", "high-contrast" and "high-contrast-inverse".
std::string_view lookName(Look look);

// The colours of the roles a window takes from the desktop, in one look. The fixed colours of the chart and the
// badges are not among them: they stay what they are in every look.
struct LookColours {
    Look look = Look::Classic;
    Rgb face; // the dialog face: windows, labels without a fill, frames, the status bar
    Rgb text; // the standard and window-text colour: captions, frames, lines without a colour
    Rgb buttonFace;
    Rgb buttonText;
    Rgb light; // the lit edge of a bevel or a frame
    Rgb mid;
    Rgb dark; // the shaded edge
    Rgb shadow;
    Rgb base;       // the face of anything that takes typing
    Rgb focus;      // the focus mark and the highlight
    Rgb focusText;  // text on the highlight
    Rgb buttonEdge; // the outline of a button

    friend constexpr bool operator==(const LookColours &, const LookColours &) = default;
};

// The program's own colours for a look, as drawn on every desktop that names the look but not its colours.
LookColours ownColours(Look look);

} // namespace vantric
