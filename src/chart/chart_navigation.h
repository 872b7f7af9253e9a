#pragma once

#include "catalogue/element.h"

namespace vantric {

// Where each arrow key takes the focus from an element's button, as atomic numbers; 0 where a key leads nowhere.
struct ChartMoves {
    int left = 0;
    int right = 0;
    int up = 0;
    int down = 0;

    friend constexpr bool operator==(const ChartMoves &, const ChartMoves &) = default;
};

// The chart walked as it looks: left and right along the period (or series row), up and down the group, and down
// from the bottom of a group into the lanthanide row, then the actinide row, at the button nearest below.
ChartMoves chartMoves(const Element &element);

} // namespace vantric
