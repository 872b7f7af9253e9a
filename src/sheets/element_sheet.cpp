#include "sheets/element_sheet.h"

#include "catalogue/element_catalogue.h"
#include "description/window_names.h"
#include "sheets/sheet_layout.h"

namespace vantric {
namespace {

const FontSpec kLargeSans{"MS Sans Serif", 13.5};
const FontSpec kFrameSerif{"MS Serif", 13.5};

Control label(std::string name, std::string caption, TwipRect rect, int tabIndex,
              Alignment alignment = Alignment::Left) {
    return {std::move(name), Label{std::move(caption), rect, tabIndex, std::nullopt, std::nullopt, alignment, {}}};
}

// A value that a screen reader reads with the caption beside it.
Control value(std::string name, std::string text, TwipRect rect, int tabIndex, std::string captionName) {
    Control control = label(std::move(name), std::move(text), rect, tabIndex);
    std::get<Label>(control.kind).labelledBy = std::move(captionName);
    return control;
}

// The frame's caption, the element's name, is the one caption of the facts that stand without their own.
constexpr char kFrame[] = "ElementName";

// The badge and the weight stand without a caption on the sheet: a reader says what the number is before it.
Control namedNumber(std::string name, const std::string &what, Label number) {
    number.accessibleName = what + " " + number.caption;
    number.labelledBy = kFrame;
    return {std::move(name), std::move(number)};
}

// The runs of spaces that place a text's words on the sheet, said (or copied) as single spaces.
std::string spokenOnce(std::string_view text) {
    std::string spoken;
    for (const char c : text)
        if (c != ' ' || (!spoken.empty() && spoken.back() != ' '))
            spoken += c;
    return spoken;
}

Control rule(std::string name, TwipPoint from, TwipPoint to) {
    return {std::move(name), Line{from, to, std::nullopt, 1}};
}

} // namespace

SheetContent sheetContentOf(const Element &element) {
    return {sheetWindowName(element),
            ElementCatalogue::sheetTitle(element),
            std::string(element.name),
            std::string(element.symbol),
            std::to_string(element.number),
            categoryColour(element.category),
            ElementCatalogue::badgeTextColour(element),
            std::string(element.weight),
            std::string(element.discoverer),
            std::string(element.country),
            std::string(element.year),
            std::string(element.alsoKnownAs),
            element.number};
}

WindowDescription describeSheet(const SheetContent &content, std::vector<Control> frameOverlay) {
    const SheetLayout layout = sheetLayout(content.layoutNumber, !content.footnote.empty());

    std::vector<Control> inFrame = std::move(frameOverlay);
    inFrame.push_back(rule("Line4", {0, 2400}, {3600, 2400}));
    inFrame.push_back(rule("Line3", {0, 1560}, {3600, 1560}));
    inFrame.push_back(rule("Line1", {1200, 1560}, {1200, 2400}));
    inFrame.push_back(value("Label9", content.year, {1320, 2160, 975, 255}, 9, "Label6"));
    inFrame.push_back(value("Label8", content.country, layout.country, 8, "Label3"));
    inFrame.push_back(value("Label7", content.discoverer, layout.discoverer, 7, "Label1"));
    inFrame.push_back(label("Label6", "Year", {120, 2160, 975, 255}, 6));
    inFrame.push_back(label("Label3", "Country", {120, 1920, 1095, 255}, 5));
    inFrame.push_back(label("Label1", "Discovered By", {120, 1560, 1095, 255}, 4));
    inFrame.push_back(namedNumber("AtomicNumber", "atomic number",
                                  Label{content.numberText, layout.badge, 3, content.badgeFill, content.badgeText,
                                        Alignment::Centre, kLargeSans}));
    inFrame.push_back(namedNumber(
        "AtomicWeight", "atomic weight",
        Label{content.weight, layout.weight, 2, std::nullopt, std::nullopt, layout.weightAlignment, kLargeSans}));
    inFrame.push_back({"ElemSymbol", Label{content.symbol, layout.symbol, 1, std::nullopt, std::nullopt,
                                           layout.symbolAlignment, FontSpec{"Lucida Sans Unicode", 26.25}, kFrame}});

    WindowDescription window;
    window.name = content.windowName;
    window.title = content.title;
    window.clientWidthTwips = kSheetClientWidth;
    window.clientHeightTwips = layout.clientHeight;
    window.placement = CentredOnScreen{};
    window.frame = FrameStyle::FixedDialog;
    window.controls.push_back({"Command1", PushButton{"Back to Table", layout.backButton, 10, {}, {}}});
    GroupFrame frame{content.frameCaption, {120, 120, 3615, 2535}, 0, kFrameSerif, std::move(inFrame)};
    window.controls.push_back({kFrame, std::move(frame)});
    // The footnote tells of the name marked with its star.
    if (layout.footnote)
        window.controls.push_back(value("Label2", content.footnote, *layout.footnote, 11, kFrame));
    window.bindings.push_back(ClickBinding{"Command1", UnloadOwnWindow{}});
    return window;
}

std::string factsInWords(const Element &element) {
    return "atomic number " + std::to_string(element.number) + ", atomic weight " + std::string(element.weight) +
           ", discovered by " + std::string(element.discoverer) + ", country " + std::string(element.country) +
           ", year " + std::string(element.year);
}

std::string copiedFacts(const Element &element) {
    std::string line = std::string(ElementCatalogue::bareName(element)) + " (" + std::string(element.symbol) + "), " +
                       factsInWords(element);
    if (!element.alsoKnownAs.empty())
        line.append(". ").append(element.alsoKnownAs);
    // The runs of spaces that place words on the sheet's lines mean nothing on one line.
    return spokenOnce(line);
}

WindowDescription describeElementSheet(const Element &element) {
    WindowDescription window = describeSheet(sheetContentOf(element));
    // Said as the sheet opens, so that a reader hears the whole record without being asked.
    window.description = std::string(ElementCatalogue::bareName(element)) + ", symbol " + std::string(element.symbol) +
                         ", " + factsInWords(element) + ".";
    if (!element.alsoKnownAs.empty())
        window.description.append(" ").append(spokenOnce(element.alsoKnownAs));
    window.copyText = copiedFacts(element);
    return window;
}

} // namespace vantric
