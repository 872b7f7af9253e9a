#include "chart/chart_decoration.h"

#include "catalogue/element_category.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <variant>

namespace vantric {
namespace {

using enum Alignment;
using enum ElementCategory;

// A category band with its caption. The labels hold tab indices after the element buttons' (111 to 137), though
// they never take the focus. Runs of spaces set each word of a caption on its own line of the narrow band: in a
// caption, "{8}" stands for eight spaces.
enum class Ink { Text, White };

struct Band {
    std::string_view name;
    int tabIndex = 0;
    TwipRect rect;
    ElementCategory category = NonMetal;
    Alignment alignment = Left;
    Ink ink = Ink::Text;
    std::string_view caption;
};

// The bracket over groups 8 to 10 is drawn thin in the text colour; the connectors from the places of the
// lanthanides and actinides to their rows, wide and dark red.
enum class Stroke { Bracket, Connector };

struct Rule {
    std::string_view name;
    Stroke stroke = Stroke::Bracket;
    TwipPoint from;
    TwipPoint to;
};

using BackdropRow = std::variant<Band, Rule>;
using enum Ink;

// The bands with their headers and legends, and the lines, top of the stacking order first.
// clang-format off
constexpr std::array<BackdropRow, 37> kBackdrop{{
    //   name       tab   left   top  width height   category            align   ink    caption
    Band{"Label27", 137, {12960, 4440,   975,  255}, OtherMetal,         Left,   Text,  "Other Metals"},
    Band{"Label26", 136, {11520, 1200,  4815,  255}, NonMetal,           Left,   Text,  "{47}Non-Metals"},
    Band{"Label25", 135, {14400, 3720,   975,  975}, OtherMetal,         Left,   Text,  ""}, // other metals, group 16
    Band{"Label24", 134, {13440, 3120,   975, 1575}, OtherMetal,         Left,   Text,  ""}, // group 15
    Band{"Label23", 133, {12480, 2520,   975, 2175}, OtherMetal,         Left,   Text,  ""}, // group 14
    Band{"Label22", 132, {11520, 1920,   975, 2775}, OtherMetal,         Left,   Text,  ""}, // group 13
    Band{"Label21", 131, {11520,  720,   975, 1215}, NonMetal,           Left,   Text,  "{8}13{18}IIIa"},
    Band{"Label20", 130, {12480,  720,   975, 1815}, NonMetal,           Left,   Text,  "{8}14{18}IVa"},
    Band{"Label19", 129, {13440,  720,   975, 2415}, NonMetal,           Left,   Text,  "{7}15{18}Va"},
    Band{"Label18", 128, {14400,  720,   975, 3015}, NonMetal,           Left,   Text,  "{8}16{18}VIa"},
    Rule{"Line10",  Stroke::Bracket,    { 9600, 2520}, { 9600, 2760}}, // right end tick
    Rule{"Line9",   Stroke::Bracket,    { 6720, 2520}, { 6720, 2760}}, // left end tick
    Rule{"Line8",   Stroke::Bracket,    { 8400, 2640}, { 9600, 2640}}, // right half
    Rule{"Line7",   Stroke::Bracket,    { 7920, 2640}, { 6720, 2640}}, // left half
    Band{"Label17", 127, { 1920, 2040,  9615,  375}, TransitionMetal,    Left,   Text,  "{94}Transition Metals"},
    Band{"Label16", 126, {15360,  720,   975, 3975}, NonMetal,           Left,   Text,  "{8}17{17}VIIa"},
    Band{"Label15", 125, {16320,    0,   855, 4695}, NobleGas,           Left,   Text,  "{4}Noble{10}Gases{13}18{17}O"},
    Rule{"Line6",   Stroke::Connector,  { 2640, 6000}, { 2280, 6000}}, // into Actinium's button
    Rule{"Line5",   Stroke::Connector,  { 2280, 6000}, { 2280, 4560}}, // down to the actinide row
    Rule{"Line3",   Stroke::Connector,  { 2520, 4080}, { 2520, 5520}}, // down to the lanthanide row
    Rule{"Line2",   Stroke::Connector,  { 2640, 5520}, { 2520, 5520}}, // into Lanthanum's button
    Band{"Label13", 123, {  960, 5400,  1575,  255}, Lanthanide,         Left,   Text,  "Lanthanide Series"},
    Band{"Label14", 124, {  960, 5880,  1575,  255}, Actinide,           Left,   Text,  "Actinide Series"},
    Rule{"Line4",   Stroke::Connector,  { 1920, 4560}, { 2280, 4560}}, // from group 3 of period 7
    Rule{"Line1",   Stroke::Connector,  { 1920, 4080}, { 2520, 4080}}, // from group 3 of period 6
    Band{"Label10", 120, {10560, 2400,   975, 2775}, TransitionMetal,    Left,   Text,  "{8}12{18}IIb"},
    Band{"Label9",  119, { 9600, 2400,   975, 2775}, TransitionMetal,    Left,   Text,  "{9}11{18}Ib"},
    Band{"Label8",  118, { 6720, 2400,  2895, 2775}, TransitionMetal,    Left,   Text,  "{10}8{18}9{18}10{40}VIIIb"},
    Band{"Label3",  113, { 1920, 2400,   975, 1815}, TransitionMetal,    Centre, Text,  "{10}3{11}IIIb"},
    Band{"Label2",  112, {  960, 1080,   975, 4095}, AlkalineEarthMetal, Centre, White,
         "{6}2{7}Alkaline Earth{5}Metals{7}IIa"},
    Band{"Label1",  111, {    0,  840,   975, 4335}, AlkaliMetal,        Centre, Text,  "{6}1{7}Alkali Metals Ia"},
    Band{"Label12", 122, {  840, 5760, 16335,  495}, Actinide,           Left,   Text,  ""}, // the actinide row
    Band{"Label11", 121, {  840, 5280, 16335,  615}, Lanthanide,         Left,   Text,  ""}, // the lanthanide row
    Band{"Label6",  116, { 4800, 2400,   975, 2775}, TransitionMetal,    Left,   Text,  "{10}6{18}VIb"},
    Band{"Label5",  115, { 3840, 2400,   975, 2775}, TransitionMetal,    Left,   Text,  "{10}5{19}Vb"},
    Band{"Label4",  114, { 2880, 2400,   975, 2775}, TransitionMetal,    Centre, Text,  "{10}4{11}IVb"},
    Band{"Label7",  117, { 5760, 2400,   975, 2775}, TransitionMetal,    Left,   Text,  "{10}7{18}VIIb"},
}};
// clang-format on

// The caption with each "{N}" written out as N spaces.
std::string spacedOut(std::string_view caption) {
    std::string text;
    for (std::size_t open = caption.find('{'); open != std::string_view::npos; open = caption.find('{')) {
        const std::size_t close = caption.find('}', open);
        int count = 0;
        std::from_chars(caption.data() + open + 1, caption.data() + close, count);
        text.append(caption.substr(0, open)).append(static_cast<std::size_t>(count), ' ');
        caption.remove_prefix(close + 1);
    }
    return text.append(caption);
}

Control control(const Band &band) {
    const std::optional<Rgb> textColour = band.ink == White ? std::optional<Rgb>(Rgb{255, 255, 255}) : std::nullopt;
    return {std::string(band.name), Label{spacedOut(band.caption), band.rect, band.tabIndex,
                                          categoryColour(band.category), textColour, band.alignment, std::nullopt}};
}

Control control(const Rule &rule) {
    constexpr Rgb kConnectorColour{128, 0, 0};
    if (rule.stroke == Stroke::Connector)
        return {std::string(rule.name), Line{rule.from, rule.to, kConnectorColour, 2}};
    return {std::string(rule.name), Line{rule.from, rule.to, std::nullopt, 1}};
}

} // namespace

std::vector<Control> chartWindowChildDecoration() {
    return {
        {"StatusBar1", StatusBar{255, 1440, "Press an element.", 142}},
        {"Picture1", PictureBox{{2280, 360, 8775, 1455}, 141, Rgb{192, 192, 192}, kBannerPicture, "Vantric Table"}},
    };
}

std::vector<Control> chartBackdrop() {
    std::vector<Control> controls;
    controls.reserve(kBackdrop.size());
    for (const BackdropRow &row : kBackdrop)
        controls.push_back(std::visit([](const auto &part) { return control(part); }, row));
    return controls;
}

} // namespace vantric
