#include "chart/chart_decoration.h"

#include "catalogue/element_category.h"

#include <string>

namespace vantric {
namespace {

constexpr Rgb kConnectorColour{128, 0, 0};

std::string spaces(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// The labels hold tab indices after the element buttons' (111 to 137), though they never take the focus.
Control band(std::string name, int tabIndex, TwipRect rect, ElementCategory category, std::optional<Rgb> textColour,
             Alignment alignment, std::string caption) {
    return {std::move(name),
            Label{std::move(caption), rect, tabIndex, categoryColour(category), textColour, alignment, std::nullopt}};
}

Control line(std::string name, TwipPoint from, TwipPoint to, std::optional<Rgb> colour, int widthPixels) {
    return {std::move(name), Line{from, to, colour, widthPixels}};
}

} // namespace

std::vector<Control> chartWindowChildDecoration() {
    return {
        {"StatusBar1", StatusBar{255, 1440, "Press an element.", 142}},
        {"Picture1", PictureBox{{2280, 360, 8775, 1455}, 141, Rgb{192, 192, 192}, kBannerPicture, "Vantric Table"}},
    };
}

std::vector<Control> chartBackdrop() {
    return {
        // other metals legend
        band("Label27", 137, {12960, 4440, 975, 255}, ElementCategory::OtherMetal, std::nullopt, Alignment::Left,
             std::string("Other Metals")),
        // non-metals legend strip
        band("Label26", 136, {11520, 1200, 4815, 255}, ElementCategory::NonMetal, std::nullopt, Alignment::Left,
             spaces(47) + "Non-Metals"),
        // other metals block, group 16
        band("Label25", 135, {14400, 3720, 975, 975}, ElementCategory::OtherMetal, std::nullopt, Alignment::Left, ""),
        // other metals block, group 15
        band("Label24", 134, {13440, 3120, 975, 1575}, ElementCategory::OtherMetal, std::nullopt, Alignment::Left, ""),
        // other metals block, group 14
        band("Label23", 133, {12480, 2520, 975, 2175}, ElementCategory::OtherMetal, std::nullopt, Alignment::Left, ""),
        // other metals block, group 13
        band("Label22", 132, {11520, 1920, 975, 2775}, ElementCategory::OtherMetal, std::nullopt, Alignment::Left, ""),
        // group 13 band and header
        band("Label21", 131, {11520, 720, 975, 1215}, ElementCategory::NonMetal, std::nullopt, Alignment::Left,
             spaces(8) + "13" + spaces(18) + "IIIa"),
        // group 14 band and header
        band("Label20", 130, {12480, 720, 975, 1815}, ElementCategory::NonMetal, std::nullopt, Alignment::Left,
             spaces(8) + "14" + spaces(18) + "IVa"),
        // group 15 band and header
        band("Label19", 129, {13440, 720, 975, 2415}, ElementCategory::NonMetal, std::nullopt, Alignment::Left,
             spaces(7) + "15" + spaces(18) + "Va"),
        // group 16 band and header
        band("Label18", 128, {14400, 720, 975, 3015}, ElementCategory::NonMetal, std::nullopt, Alignment::Left,
             spaces(8) + "16" + spaces(18) + "VIa"),
        // right end tick of the bracket
        line("Line10", {9600, 2520}, {9600, 2760}, std::nullopt, 1),
        // left end tick of the bracket
        line("Line9", {6720, 2520}, {6720, 2760}, std::nullopt, 1),
        // right half of the bracket
        line("Line8", {8400, 2640}, {9600, 2640}, std::nullopt, 1),
        // left half of the bracket over groups 8 to 10
        line("Line7", {7920, 2640}, {6720, 2640}, std::nullopt, 1),
        // transition metals legend strip
        band("Label17", 127, {1920, 2040, 9615, 375}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Left,
             spaces(94) + "Transition Metals"),
        // group 17 band and header
        band("Label16", 126, {15360, 720, 975, 3975}, ElementCategory::NonMetal, std::nullopt, Alignment::Left,
             spaces(8) + "17" + spaces(17) + "VIIa"),
        // group 18 band and header
        band("Label15", 125, {16320, 0, 855, 4695}, ElementCategory::NobleGas, std::nullopt, Alignment::Left,
             spaces(4) + "Noble" + spaces(10) + "Gases" + spaces(13) + "18" + spaces(17) + "O"),
        // actinide connector: into the left edge of Actinium's button
        line("Line6", {2640, 6000}, {2280, 6000}, kConnectorColour, 2),
        // actinide connector: down to the middle of the actinide row
        line("Line5", {2280, 6000}, {2280, 4560}, kConnectorColour, 2),
        // lanthanide connector: down to the middle of the lanthanide row
        line("Line3", {2520, 4080}, {2520, 5520}, kConnectorColour, 2),
        // lanthanide connector: into the left edge of Lanthanum's button
        line("Line2", {2640, 5520}, {2520, 5520}, kConnectorColour, 2),
        // lanthanide row title
        band("Label13", 123, {960, 5400, 1575, 255}, ElementCategory::Lanthanide, std::nullopt, Alignment::Left,
             std::string("Lanthanide Series")),
        // actinide row title
        band("Label14", 124, {960, 5880, 1575, 255}, ElementCategory::Actinide, std::nullopt, Alignment::Left,
             std::string("Actinide Series")),
        // actinide connector: from the group 3 place of period 7 to the right
        line("Line4", {1920, 4560}, {2280, 4560}, kConnectorColour, 2),
        // lanthanide connector: from the group 3 place of period 6 to the right
        line("Line1", {1920, 4080}, {2520, 4080}, kConnectorColour, 2),
        // group 12 band and header
        band("Label10", 120, {10560, 2400, 975, 2775}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Left,
             spaces(8) + "12" + spaces(18) + "IIb"),
        // group 11 band and header
        band("Label9", 119, {9600, 2400, 975, 2775}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Left,
             spaces(9) + "11" + spaces(18) + "Ib"),
        // groups 8 to 10 band and header
        band("Label8", 118, {6720, 2400, 2895, 2775}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Left,
             spaces(10) + "8" + spaces(18) + "9" + spaces(18) + "10" + spaces(40) + "VIIIb"),
        // group 3 band and header
        band("Label3", 113, {1920, 2400, 975, 1815}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Centre,
             spaces(10) + "3" + spaces(11) + "IIIb"),
        // group 2 band and header
        band("Label2", 112, {960, 1080, 975, 4095}, ElementCategory::AlkalineEarthMetal, Rgb{255, 255, 255},
             Alignment::Centre,
             spaces(6) + "2" + spaces(7) + "Alkaline Earth" + spaces(5) + "Metals" + spaces(7) + "IIa"),
        // group 1 band and header
        band("Label1", 111, {0, 840, 975, 4335}, ElementCategory::AlkaliMetal, std::nullopt, Alignment::Centre,
             spaces(6) + "1" + spaces(7) + "Alkali Metals Ia"),
        // actinide row band
        band("Label12", 122, {840, 5760, 16335, 495}, ElementCategory::Actinide, std::nullopt, Alignment::Left, ""),
        // lanthanide row band
        band("Label11", 121, {840, 5280, 16335, 615}, ElementCategory::Lanthanide, std::nullopt, Alignment::Left, ""),
        // group 6 band and header
        band("Label6", 116, {4800, 2400, 975, 2775}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Left,
             spaces(10) + "6" + spaces(18) + "VIb"),
        // group 5 band and header
        band("Label5", 115, {3840, 2400, 975, 2775}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Left,
             spaces(10) + "5" + spaces(19) + "Vb"),
        // group 4 band and header
        band("Label4", 114, {2880, 2400, 975, 2775}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Centre,
             spaces(10) + "4" + spaces(11) + "IVb"),
        // group 7 band and header
        band("Label7", 117, {5760, 2400, 975, 2775}, ElementCategory::TransitionMetal, std::nullopt, Alignment::Left,
             spaces(10) + "7" + spaces(18) + "VIIb"),
    };
}

} // namespace vantric
