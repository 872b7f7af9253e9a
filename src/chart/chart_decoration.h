#pragma once

#include "description/window_description.h"

#include <vector>

namespace vantric {

inline constexpr char kChartIcon[] = "gold_tile.ico";
// The same tile drawn at twice the size, for screens that show the window icon at 64 pixels or more.
inline constexpr char kChartIconLarge[] = "gold_tile_64.png";
inline constexpr char kBannerPicture[] = "banner.jpg";

// The status bar and the banner box: child controls that lie under the two commands and over the buttons.
std::vector<Control> chartWindowChildDecoration();

// The category bands with their headers and legends, and the connector lines: beneath every button,
// top of the stacking order first.
std::vector<Control> chartBackdrop();

} // namespace vantric
