/*
 * Describes the How to Use window: an ordinary data sheet filled in for a made-up element, with
 * boxed captions and drawn lines laid over its frame to name the fields. describeExampleSheet
 * builds the sample SheetContent and passes the callout controls to describeSheet as the frame
 * overlay. It then replaces the spoken description with the one explanation builds. The four
 * Callout constants feed both the controls and those sentences, so a caption changed in one place
 * changes in both.
 */
#include "sheets/example_sheet.h"

#include "catalogue/element_category.h"
#include "description/window_names.h"
#include "sheets/element_sheet.h"

namespace vantric {
namespace {

// A boxed label that names a field of the sheet, and what a reader is told it points at.
struct Callout {
    const char *name = "";
    TwipRect rect;
    const char *caption = "";
    int tabIndex = 0;
    const char *pointsAt = "";
};

constexpr Callout kElementName{"Label5", {120, 360, 1095, 255}, "Element Name", 13, "the element's name on the frame"};
constexpr Callout kSymbol{"Label10", {2400, 720, 615, 255}, "Symbol", 14, "the chemical symbol"};
constexpr Callout kAtomicNumber{"Label2", {2880, 960, 615, 495}, "Atomic Number", 11, "the atomic number on the badge"};
constexpr Callout kAtomicMass{"Label4", {120, 1200, 975, 255}, "Atomic Mass", 12, "the atomic weight"};

// Each callout is a left-aligned label with no colours or font of its own.
Control callout(const Callout &callout) {
    return {callout.name, Label{callout.caption, callout.rect, callout.tabIndex, std::nullopt, std::nullopt,
                                Alignment::Left, std::nullopt}};
}

Control pointer(std::string name, TwipPoint from, TwipPoint to) {
    return {std::move(name), Line{from, to, std::nullopt, 1}};
}

// The boxes and pointers that name each field, top of the stacking order first.
std::vector<Control> callouts() {
    // describeSheet puts this overlay ahead of the sheet's own controls in the frame, so the first
    // entries here stack above everything else.
    return {
        pointer("Line37", {2400, 600}, {2520, 600}),   pointer("Line36", {2520, 720}, {2520, 600}),
        pointer("Line35", {3000, 960}, {3000, 720}),   pointer("Line34", {2400, 720}, {3000, 720}),
        pointer("Line33", {3000, 960}, {2400, 960}),   pointer("Line32", {1320, 360}, {2400, 360}),
        pointer("Line31", {2400, 960}, {2400, 360}),   pointer("Line30", {1320, 360}, {1320, 960}),
        pointer("Line29", {2400, 960}, {1320, 960}),   callout(kSymbol),
        pointer("Line28", {120, 600}, {1200, 600}),    pointer("Line27", {1200, 360}, {1200, 600}),
        pointer("Line26", {120, 360}, {120, 600}),     pointer("Line25", {1320, 360}, {1320, 0}),
        pointer("Line24", {0, 360}, {0, 0}),           pointer("Line23", {0, 0}, {1320, 0}),
        pointer("Line22", {1320, 360}, {0, 360}),      callout(kElementName),
        pointer("Line21", {1080, 1320}, {1320, 1320}), pointer("Line20", {0, 1440}, {0, 1200}),
        pointer("Line19", {1080, 1200}, {1080, 1440}), pointer("Line18", {1080, 1440}, {0, 1440}),
        pointer("Line17", {0, 1200}, {1080, 1200}),    pointer("Line16", {1320, 1080}, {2280, 1080}),
        pointer("Line15", {1320, 1440}, {2280, 1440}), pointer("Line14", {2280, 1080}, {2280, 1440}),
        pointer("Line13", {1320, 1080}, {1320, 1440}), callout(kAtomicMass),
        pointer("Line12", {3000, 240}, {3480, 240}),   pointer("Line11", {3480, 600}, {3480, 240}),
        pointer("Line10", {3000, 600}, {3000, 240}),   pointer("Line9", {3480, 1320}, {3480, 960}),
        pointer("Line8", {2760, 1320}, {2760, 960}),   pointer("Line7", {3480, 1320}, {2760, 1320}),
        pointer("Line6", {3480, 960}, {2760, 960}),    pointer("Line5", {3000, 600}, {3480, 600}),
        pointer("Line2", {3120, 960}, {3240, 600}),    callout(kAtomicNumber),
    };
}

// What the window explains, said as it opens: each callout in a sentence of its own, since on the screen
// some of them overlap the fields and each other.
std::string explanation(const SheetContent &sample) {
    // The pairs hold references to the constant callouts and to the sample's strings, all of which
    // outlive the loop.
    const std::pair<const Callout &, const std::string &> pointers[] = {{kElementName, sample.frameCaption},
                                                                        {kSymbol, sample.symbol},
                                                                        {kAtomicNumber, sample.numberText},
                                                                        {kAtomicMass, sample.weight}};
    std::string text = "This window explains an element's data sheet, filled in for a made-up element.";
    for (const auto &[callout, value] : pointers)
        text += std::string(" The callout ") + callout.caption + " points at " + callout.pointsAt + ": " + value + ".";
    text += " The three rows below the weight say who discovered the element, in which country and in which year: "
            "Discovered By, Country and Year.";
    return text;
}

} // namespace

WindowDescription describeExampleSheet() {
    // The values follow SheetContent's field order. The empty footnote is passed to sheetLayout as
    // having none, and layoutNumber 112 makes the sheet take the sizes of element 112's box.
    const SheetContent sample{kExampleWindowName,
                              "How to Use",
                              "Oxhimium",
                              "Oh",
                              "112",
                              categoryColour(ElementCategory::TransitionMetal),
                              Rgb{0, 0, 0},
                              "342.67",
                              "Name(s)",
                              "Country",
                              "Year",
                              "",
                              112};
    WindowDescription window = describeSheet(sample, callouts());
    // The sheet's description is replaced by the explanation; no copyText is set here, unlike on
    // an element sheet.
    window.description = explanation(sample);
    return window;
}

} // namespace vantric
