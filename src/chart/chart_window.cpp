/*
 * Describes the chart window as data: its size, place and icon, the two commands, the decoration,
 * one button per element and the click bindings. A constant table fixes each element button's
 * stacking place, name and tab index, and compile-time assertions reject a table that misses or
 * repeats an atomic number or shares a name or tab index. A reverse index built from the table
 * finds a button by atomic number, which elementButtonName, and through it the arrow targets,
 * relies on. Each button's caption, place, arrows and screen-reader text come from the catalogue,
 * ChartLayout and chartMoves.
 */
#include "chart/chart_window.h"

#include "catalogue/element_catalogue.h"
#include "chart/chart_decoration.h"
#include "chart/chart_layout.h"
#include "chart/chart_navigation.h"
#include "description/program_identity.h"
#include "description/window_names.h"

#include <array>
#include <string>
#include <string_view>

namespace vantric {
namespace {

// One entry of the table below; name is the control name by which bindings and arrow targets find
// the button.
struct ElementButton {
    int number;
    std::string_view name;
    int tabIndex;
};

// Each element's button from the top of the stacking order down, where neighbours overlapping by a pixel
// decides which edge shows: its atomic number, name and tab index.
constexpr std::array<ElementButton, 112> kElementButtons{{
    {112, "ElemUnbi", 140}, {103, "ElemLaw", 110},   {71, "ElemLute", 82},    {102, "ElemNobe", 109},
    {70, "ElemYtter", 108}, {101, "Elemmend", 107},  {69, "ElemThul", 106},   {100, "Ferm", 105},
    {68, "ElemErb", 104},   {99, "ElemEinst", 103},  {67, "ElemHolm", 102},   {98, "ElemCali", 101},
    {66, "ElemDysp", 100},  {97, "ElemBerk", 99},    {65, "ElemTerb", 98},    {96, "ElemCuri", 97},
    {95, "ElemAmer", 96},   {94, "ElemPlut", 95},    {93, "ElemNept", 94},    {64, "ElemGado", 93},
    {63, "ElemEuro", 92},   {62, "ElemSama", 91},    {61, "ElemProm", 90},    {92, "ElemUran", 89},
    {60, "ElemNeo", 88},    {91, "ElemProct", 87},   {59, "ElemPras", 86},    {90, "ElemThor", 85},
    {89, "ElemActi", 84},   {58, "ElemCeri", 83},    {57, "ElemLanth", 81},   {86, "ElemRado", 33},
    {85, "ElemAsta", 32},   {84, "ElemPolo", 31},    {83, "ElemBis", 30},     {82, "ElemLead", 29},
    {81, "ElemThall", 28},  {54, "ElemXeno", 46},    {53, "ElemIodi", 59},    {52, "ElemTell", 60},
    {51, "ElemAnti", 61},   {50, "ElemTin", 62},     {49, "ElemIndi", 58},    {36, "ElemKrypt", 47},
    {35, "ElemBrom", 56},   {34, "ElemSele", 55},    {33, "ElemArse", 54},    {32, "ElemGerm", 53},
    {31, "ElemGall", 52},   {80, "ElemMerc", 78},    {48, "ElemCad", 79},     {30, "ElemZinc", 80},
    {111, "ElemUnun", 77},  {79, "ElemGold", 76},    {47, "ElemSilv", 75},    {110, "ElemUnnili", 74},
    {29, "ElemCopp", 73},   {78, "ElemPlat", 27},    {46, "ElemPall", 57},    {18, "ElemArg", 48},
    {17, "ElemChlor", 69},  {16, "ElemSulp", 71},    {15, "ElemPhos", 72},    {14, "ElemSili", 70},
    {13, "ElemAlum", 63},   {10, "ElemNeon", 49},    {2, "ElemHeli", 50},     {9, "ElemFluo", 64},
    {8, "ElemOxy", 65},     {7, "ElemNit", 66},      {6, "ElemCarb", 67},     {5, "ElemBoro", 68},
    {28, "ElemNick", 51},   {109, "ElemUnnile", 23}, {77, "ElemIrid", 37},    {108, "ElemUnnilo", 22},
    {76, "ElemOsmi", 36},   {107, "ElemUnnils", 21}, {75, "ElemRhen", 35},    {45, "ElemRhode", 42},
    {44, "Elemruth", 41},   {43, "ElemTech", 40},    {106, "ElemUnnilh", 20}, {74, "ElemTung", 34},
    {27, "ElemCobal", 45},  {26, "ElemIron", 44},    {25, "ElemManga", 43},   {42, "ElemMolyb", 39},
    {24, "ElemChrom", 38},  {105, "ElemUnnilp", 19}, {73, "ElemTanta", 26},   {41, "ElemNiob", 25},
    {23, "ElemVana", 24},   {104, "ElemUnnilq", 18}, {72, "ElemHaf", 17},     {40, "ElemZirc", 16},
    {22, "ElemTitan", 15},  {39, "ElemYttr", 14},    {21, "ElemScand", 13},   {88, "ElemRadi", 12},
    {56, "ElemBari", 11},   {38, "ElemStront", 10},  {20, "ElemCalc", 9},     {12, "ElemMagn", 8},
    {4, "ElemBery", 7},     {87, "ElemFranc", 6},    {55, "ElemCaes", 5},     {37, "ElemRubi", 4},
    {19, "ElemPota", 3},    {11, "ElemSod", 2},      {3, "ElemLith", 1},      {1, "ElemHyd", 0},
}};

// Where each element's button stands in kElementButtons, by atomic number less one.
constexpr std::array<std::size_t, 112> stackingPlaces() {
    // Unfilled slots keep 112, past the last place, so a number with no button fails the check
    // below.
    std::array<std::size_t, 112> places{};
    places.fill(kElementButtons.size());
    for (std::size_t place = 0; place < kElementButtons.size(); ++place) {
        const int number = kElementButtons[place].number;
        // An out-of-range number yields a zeroed table that sends number 1 to the first button,
        // numbered 112, so the check fails.
        if (number < ElementCatalogue::kFirstNumber || number > ElementCatalogue::kLastNumber)
            return {};
        // A repeated number overwrites its slot and leaves another slot unfilled.
        places[static_cast<std::size_t>(number - 1)] = place;
    }
    return places;
}
constexpr std::array<std::size_t, 112> kStackingPlaces = stackingPlaces();

// Named functions, not lambdas called inside the assertions: cppcheck cannot parse those.
constexpr bool everyElementHasOneButton() {
    // Slot n - 1 must point inside the table at a button numbered n, which proves the index an
    // exact inverse of the table.
    for (std::size_t number = 0; number < kStackingPlaces.size(); ++number)
        if (kStackingPlaces[number] >= kElementButtons.size() ||
            kElementButtons[kStackingPlaces[number]].number != static_cast<int>(number) + 1)
            return false;
    return true;
}
static_assert(everyElementHasOneButton(), "each atomic number from 1 to 112 needs exactly one button");

constexpr bool namesAndTabIndicesAreUnique() {
    // Pairwise at compile time; names must differ because bindings and arrow targets find buttons
    // by name.
    for (std::size_t i = 0; i < kElementButtons.size(); ++i)
        for (std::size_t j = i + 1; j < kElementButtons.size(); ++j)
            if (kElementButtons[i].name == kElementButtons[j].name ||
                kElementButtons[i].tabIndex == kElementButtons[j].tabIndex)
                return false;
    return true;
}
static_assert(namesAndTabIndicesAreUnique(), "two element buttons share a name or a tab index");

Control elementButton(const ElementButton &button) {
    // Dereferenced without a check; the assertions above keep every table number within the
    // catalogue's range.
    const Element &element = *ElementCatalogue::byNumber(button.number);
    PushButton push{ElementCatalogue::buttonCaption(element),
                    ChartLayout::buttonRect(element.chartRow, element.chartColumn), button.tabIndex,
                    FontSpec{"MS Serif", 8.25}, std::nullopt};
    // Only helium takes a fixed fill, the noble-gas colour; the rest keep the look's button face.
    if (element.number == 2)
        push.backColour = categoryColour(ElementCategory::NobleGas);
    // For number 50 this is its symbol, then ", atomic number 50, " and its category name.
    push.description = std::string(element.symbol) + ", atomic number " + std::to_string(element.number) + ", " +
                       std::string(categoryName(element.category));
    const ChartMoves moves = chartMoves(element);
    // A 0 move becomes an empty name, which ArrowTargets reads as a key leading nowhere.
    const auto buttonOf = [](int number) { return number ? std::string(elementButtonName(number)) : std::string(); };
    push.arrows = ArrowTargets{buttonOf(moves.left), buttonOf(moves.right), buttonOf(moves.up), buttonOf(moves.down)};
    push.element = element.number;
    return {std::string(button.name), push};
}

} // namespace

std::string_view elementButtonName(int number) {
    // at() throws std::out_of_range outside 1 to 112; 0 wraps to a huge index and throws too.
    return kElementButtons.at(kStackingPlaces.at(static_cast<std::size_t>(number - 1))).name;
}

WindowDescription describeChartWindow() {
    WindowDescription window;
    window.name = kChartWindowName;
    window.accessibleName = kProgramTitle;
    // 17160 by 6795 twips is 1144 by 453 logical pixels.
    window.clientWidthTwips = 17160;
    window.clientHeightTwips = 6795;
    window.placement = ClientAreaAt{60, 450};
    window.icon = {kChartIcon, kChartIconLarge};
    window.frame = FrameStyle::Sizable;
    window.findsElementsByTyping = true;

    // Controls are added top of the stacking order first: the commands, the decoration, the
    // element buttons, then the backdrop beneath all.
    window.controls.push_back({"Command112", PushButton{"E&xit", {15840, 6360, 1095, 375}, 138, {}, {}}});
    window.controls.push_back({"Command1", PushButton{"How to &Use", {14520, 6360, 1215, 375}, 139, {}, {}}});
    for (Control &control : chartWindowChildDecoration())
        window.controls.push_back(std::move(control));
    for (const ElementButton &button : kElementButtons)
        window.controls.push_back(elementButton(button));
    for (Control &control : chartBackdrop())
        window.controls.push_back(std::move(control));

    // Command1 opens How to Use; Command112, captioned Exit, closes this window.
    window.bindings.push_back(ClickBinding{"Command1", OpenWindow{kExampleWindowName}});
    window.bindings.push_back(ClickBinding{"Command112", UnloadOwnWindow{}});
    // Bindings for the elements follow atomic-number order, not stacking order; each opens the
    // element's sheet window by name.
    for (const std::size_t place : kStackingPlaces) {
        const ElementButton &button = kElementButtons[place];
        const Element &element = *ElementCatalogue::byNumber(button.number);
        window.bindings.push_back(ClickBinding{std::string(button.name), OpenWindow{sheetWindowName(element)}});
    }
    return window;
}

} // namespace vantric
