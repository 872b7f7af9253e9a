#include "program/program_windows.h"

#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "description/window_names.h"
#include "sheets/element_sheet.h"
#include "sheets/example_sheet.h"

#include <algorithm>

namespace vantric {
namespace {

struct ProgramWindow {
    std::string name;
    std::function<WindowDescription()> describe;
};

// The one list of the program's windows, in the order programWindowNames() gives them. A window added here is
// both found by the host and listed with the others.
const std::vector<ProgramWindow> &windowTable() {
    static const std::vector<ProgramWindow> table = [] {
        std::vector<ProgramWindow> windows{{kChartWindowName, describeChartWindow}};
        for (const Element &element : ElementCatalogue::all())
            windows.push_back({sheetWindowName(element), [&element] { return describeElementSheet(element); }});
        windows.push_back({kExampleWindowName, describeExampleSheet});
        return windows;
    }();
    return table;
}

std::optional<WindowDescription> describeWindow(std::string_view name) {
    const std::vector<ProgramWindow> &windows = windowTable();
    const auto found =
        std::find_if(windows.begin(), windows.end(), [&](const ProgramWindow &window) { return window.name == name; });
    if (found == windows.end())
        return std::nullopt;
    return found->describe();
}

} // namespace

WindowRegistry programWindows() {
    return {kChartWindowName, describeWindow};
}

std::vector<std::string> programWindowNames() {
    std::vector<std::string> names;
    for (const ProgramWindow &window : windowTable())
        names.push_back(window.name);
    return names;
}

} // namespace vantric
