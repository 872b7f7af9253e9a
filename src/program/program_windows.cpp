#include "program/program_windows.h"

#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "sheets/element_sheet.h"
#include "sheets/example_sheet.h"

namespace vantric {
namespace {

std::optional<WindowDescription> describeWindow(std::string_view name) {
    if (name == kChartWindowName)
        return describeChartWindow();
    if (name == kExampleWindowName)
        return describeExampleSheet();
    for (const Element &element : ElementCatalogue::all())
        if (ElementCatalogue::bareName(element) == name)
            return describeElementSheet(element);
    return std::nullopt;
}

} // namespace

WindowRegistry programWindows() {
    return {kChartWindowName, describeWindow};
}

std::vector<std::string> programWindowNames() {
    std::vector<std::string> names{kChartWindowName};
    for (const Element &element : ElementCatalogue::all())
        names.emplace_back(ElementCatalogue::bareName(element));
    names.emplace_back(kExampleWindowName);
    return names;
}

} // namespace vantric
