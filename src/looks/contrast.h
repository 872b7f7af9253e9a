#pragma once

#include "catalogue/element_category.h"

#include <optional>
#include <span>

namespace vantric {

// The WCAG 2.1 contrast ratios a look keeps.
inline constexpr double kTextContrast = 4.5;     // a text on what is right behind it
inline constexpr double kHighContrastText = 7.0; // a text on a platform face, in the high-contrast looks
inline constexpr double kNonTextContrast = 3.0;  // lines, edges and the focus mark

// The two ends every colour is moved towards, and the two a text on a fixed fill is drawn in.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// The WCAG 2.1 relative luminance of a colour, from 0 (black) to 1 (white).
double relativeLuminance(Rgb colour);

// The WCAG 2.1 contrast ratio of two colours, from 1 to 21, the same either way round.
double contrastRatio(Rgb first, Rgb second);

// Black or white, whichever stands out more on `fill`.
Rgb blackOrWhiteOn(Rgb fill);

// `colour` moved `fraction` (0 to 1) of the way to `towards`.
Rgb mixed(Rgb colour, Rgb towards, double fraction);

// `colour` moved the least of the way to black or to white that gives it `ratio` against every colour of
// `behind`; itself where it has that already, none where no such colour exists.
std::optional<Rgb> nearestWithContrast(Rgb colour, std::span<const Rgb> behind, double ratio);

// `colour` moved as little as it takes to show `ratio` on `face`; black or white, whichever shows more, where no
// move does.
Rgb shownOn(Rgb colour, Rgb face, double ratio);

} // namespace vantric
