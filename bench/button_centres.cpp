// Prints the centre of each element's button in the chart's client area, in pixels, one "x y" line per
// element in order of atomic number: where the benchmark clicks.
#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"
#include "description/window_description.h"

#include <cstdio>

int main() {
    for (const vantric::Element &element : vantric::ElementCatalogue::all()) {
        const vantric::TwipRect rect = vantric::ChartLayout::buttonRect(element.chartRow, element.chartColumn);
        std::printf("%d %d\n", (rect.left + rect.width / 2) / vantric::kTwipsPerPixel,
                    (rect.top + rect.height / 2) / vantric::kTwipsPerPixel);
    }
    return 0;
}
