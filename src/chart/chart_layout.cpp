#include "chart/chart_layout.h"

namespace vantric {

TwipRect ChartLayout::buttonRect(int chartRow, int chartColumn) {
    const int c = chartColumn;
    if (chartRow >= 8) {
        const int top = chartRow == 8 ? 5280 : 5760;
        // From the fourth place on, the series rows are shifted 120 twips to the right.
        const int left = (c <= 3 ? 2640 : 2760) + 960 * (c - 1);
        const int width = c == 3 ? 1095 : 975;
        return {left, top, width, kButtonHeight};
    }
    const int r = chartRow;
    // Groups 13 to 18 start higher and stand on a taller pitch than groups 1 to 12.
    const int top = c <= 12 ? 960 + 480 * r : 1440 + 600 * (r - 2);
    const int width = c == 18 ? 855 : 975;
    return {960 * (c - 1), top, width, kButtonHeight};
}

} // namespace vantric
