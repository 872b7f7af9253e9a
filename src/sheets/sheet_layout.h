#pragma once

#include "description/window_description.h"

#include <optional>

namespace vantric {

// The geometry of a data sheet that changes from element to element; everything else is the template.
struct SheetLayout {
    int clientHeight = 0;
    TwipRect backButton;
    std::optional<TwipRect> footnote;
    // Inside the frame:
    TwipRect badge;
    TwipRect symbol;
    Alignment symbolAlignment = Alignment::Centre;
    TwipRect weight;
    Alignment weightAlignment = Alignment::Centre;
    TwipRect discoverer;
    TwipRect country;
};

inline constexpr int kSheetClientWidth = 3855;

// The badge width by the number of digits, the footnote, then the per-number box sizes.
SheetLayout sheetLayout(int number, bool hasFootnote);

} // namespace vantric
