#pragma once

#include "description/window_description.h"

namespace vantric {

// Where an element's button stands on the chart, from its row and column alone.
class ChartLayout {
public:
    static constexpr int kButtonHeight = 495;

    // Rows 1 to 7 are the periods (columns are groups 1 to 18); rows 8 and 9 are the two series.
    static TwipRect buttonRect(int chartRow, int chartColumn);
};

} // namespace vantric
