#include "chart/chart_window.h"

#include "catalogue/element_catalogue.h"
#include "chart/chart_decoration.h"
#include "chart/chart_layout.h"
#include "sheets/example_sheet.h"
#include "shell/program_identity.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantric {
namespace {

struct ElementButton {
    int number;
    std::string_view name;
    int tabIndex;
};

// Each element's button: its name and tab index, by atomic number.
constexpr std::array<ElementButton, 112> kElementButtons{{
    {1, "ElemHyd", 0},       {2, "ElemHeli", 50},     {3, "ElemLith", 1},      {4, "ElemBery", 7},
    {5, "ElemBoro", 68},     {6, "ElemCarb", 67},     {7, "ElemNit", 66},      {8, "ElemOxy", 65},
    {9, "ElemFluo", 64},     {10, "ElemNeon", 49},    {11, "ElemSod", 2},      {12, "ElemMagn", 8},
    {13, "ElemAlum", 63},    {14, "ElemSili", 70},    {15, "ElemPhos", 72},    {16, "ElemSulp", 71},
    {17, "ElemChlor", 69},   {18, "ElemArg", 48},     {19, "ElemPota", 3},     {20, "ElemCalc", 9},
    {21, "ElemScand", 13},   {22, "ElemTitan", 15},   {23, "ElemVana", 24},    {24, "ElemChrom", 38},
    {25, "ElemManga", 43},   {26, "ElemIron", 44},    {27, "ElemCobal", 45},   {28, "ElemNick", 51},
    {29, "ElemCopp", 73},    {30, "ElemZinc", 80},    {31, "ElemGall", 52},    {32, "ElemGerm", 53},
    {33, "ElemArse", 54},    {34, "ElemSele", 55},    {35, "ElemBrom", 56},    {36, "ElemKrypt", 47},
    {37, "ElemRubi", 4},     {38, "ElemStront", 10},  {39, "ElemYttr", 14},    {40, "ElemZirc", 16},
    {41, "ElemNiob", 25},    {42, "ElemMolyb", 39},   {43, "ElemTech", 40},    {44, "Elemruth", 41},
    {45, "ElemRhode", 42},   {46, "ElemPall", 57},    {47, "ElemSilv", 75},    {48, "ElemCad", 79},
    {49, "ElemIndi", 58},    {50, "ElemTin", 62},     {51, "ElemAnti", 61},    {52, "ElemTell", 60},
    {53, "ElemIodi", 59},    {54, "ElemXeno", 46},    {55, "ElemCaes", 5},     {56, "ElemBari", 11},
    {57, "ElemLanth", 81},   {58, "ElemCeri", 83},    {59, "ElemPras", 86},    {60, "ElemNeo", 88},
    {61, "ElemProm", 90},    {62, "ElemSama", 91},    {63, "ElemEuro", 92},    {64, "ElemGado", 93},
    {65, "ElemTerb", 98},    {66, "ElemDysp", 100},   {67, "ElemHolm", 102},   {68, "ElemErb", 104},
    {69, "ElemThul", 106},   {70, "ElemYtter", 108},  {71, "ElemLute", 82},    {72, "ElemHaf", 17},
    {73, "ElemTanta", 26},   {74, "ElemTung", 34},    {75, "ElemRhen", 35},    {76, "ElemOsmi", 36},
    {77, "ElemIrid", 37},    {78, "ElemPlat", 27},    {79, "ElemGold", 76},    {80, "ElemMerc", 78},
    {81, "ElemThall", 28},   {82, "ElemLead", 29},    {83, "ElemBis", 30},     {84, "ElemPolo", 31},
    {85, "ElemAsta", 32},    {86, "ElemRado", 33},    {87, "ElemFranc", 6},    {88, "ElemRadi", 12},
    {89, "ElemActi", 84},    {90, "ElemThor", 85},    {91, "ElemProct", 87},   {92, "ElemUran", 89},
    {93, "ElemNept", 94},    {94, "ElemPlut", 95},    {95, "ElemAmer", 96},    {96, "ElemCuri", 97},
    {97, "ElemBerk", 99},    {98, "ElemCali", 101},   {99, "ElemEinst", 103},  {100, "Ferm", 105},
    {101, "Elemmend", 107},  {102, "ElemNobe", 109},  {103, "ElemLaw", 110},   {104, "ElemUnnilq", 18},
    {105, "ElemUnnilp", 19}, {106, "ElemUnnilh", 20}, {107, "ElemUnnils", 21}, {108, "ElemUnnilo", 22},
    {109, "ElemUnnile", 23}, {110, "ElemUnnili", 74}, {111, "ElemUnun", 77},   {112, "ElemUnbi", 140},
}};

// The element buttons from the top of the stacking order down: where neighbours overlap by a pixel,
// this decides which edge shows.
constexpr std::array<std::string_view, 112> kButtonStacking{
    "ElemUnbi",  "ElemLaw",    "ElemLute",   "ElemNobe",   "ElemYtter", "Elemmend",   "ElemThul",  "Ferm",
    "ElemErb",   "ElemEinst",  "ElemHolm",   "ElemCali",   "ElemDysp",  "ElemBerk",   "ElemTerb",  "ElemCuri",
    "ElemAmer",  "ElemPlut",   "ElemNept",   "ElemGado",   "ElemEuro",  "ElemSama",   "ElemProm",  "ElemUran",
    "ElemNeo",   "ElemProct",  "ElemPras",   "ElemThor",   "ElemActi",  "ElemCeri",   "ElemLanth", "ElemRado",
    "ElemAsta",  "ElemPolo",   "ElemBis",    "ElemLead",   "ElemThall", "ElemXeno",   "ElemIodi",  "ElemTell",
    "ElemAnti",  "ElemTin",    "ElemIndi",   "ElemKrypt",  "ElemBrom",  "ElemSele",   "ElemArse",  "ElemGerm",
    "ElemGall",  "ElemMerc",   "ElemCad",    "ElemZinc",   "ElemUnun",  "ElemGold",   "ElemSilv",  "ElemUnnili",
    "ElemCopp",  "ElemPlat",   "ElemPall",   "ElemArg",    "ElemChlor", "ElemSulp",   "ElemPhos",  "ElemSili",
    "ElemAlum",  "ElemNeon",   "ElemHeli",   "ElemFluo",   "ElemOxy",   "ElemNit",    "ElemCarb",  "ElemBoro",
    "ElemNick",  "ElemUnnile", "ElemIrid",   "ElemUnnilo", "ElemOsmi",  "ElemUnnils", "ElemRhen",  "ElemRhode",
    "Elemruth",  "ElemTech",   "ElemUnnilh", "ElemTung",   "ElemCobal", "ElemIron",   "ElemManga", "ElemMolyb",
    "ElemChrom", "ElemUnnilp", "ElemTanta",  "ElemNiob",   "ElemVana",  "ElemUnnilq", "ElemHaf",   "ElemZirc",
    "ElemTitan", "ElemYttr",   "ElemScand",  "ElemRadi",   "ElemBari",  "ElemStront", "ElemCalc",  "ElemMagn",
    "ElemBery",  "ElemFranc",  "ElemCaes",   "ElemRubi",   "ElemPota",  "ElemSod",    "ElemLith",  "ElemHyd",
};

// A named function, not a lambda called inside the assertion: cppcheck cannot parse that.
constexpr bool buttonsInNumberOrder() {
    for (std::size_t i = 0; i < kElementButtons.size(); ++i)
        if (kElementButtons[i].number != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(buttonsInNumberOrder());

const ElementButton &buttonNamed(std::string_view name) {
    for (const ElementButton &button : kElementButtons)
        if (button.name == name)
            return button;
    throw std::logic_error("no element button is named " + std::string(name));
}

Control elementButton(const ElementButton &button) {
    const Element &element = *ElementCatalogue::byNumber(button.number);
    PushButton push{ElementCatalogue::buttonCaption(element),
                    ChartLayout::buttonRect(element.chartRow, element.chartColumn), button.tabIndex,
                    FontSpec{"MS Serif", 8.25}, std::nullopt};
    if (element.number == 2)
        push.backColour = categoryColour(ElementCategory::NobleGas);
    push.description = std::string(element.symbol) + ", atomic number " + std::to_string(element.number) + ", " +
                       std::string(categoryName(element.category));
    return {std::string(button.name), push};
}

} // namespace

std::string_view elementButtonName(int number) {
    return kElementButtons.at(static_cast<std::size_t>(number - 1)).name;
}

WindowDescription describeChartWindow() {
    WindowDescription window;
    window.name = kChartWindowName;
    window.accessibleName = kProgramTitle;
    window.clientWidthTwips = 17160;
    window.clientHeightTwips = 6795;
    window.placement = ClientAreaAt{60, 450};
    window.icon = {kChartIcon, kChartIconLarge};
    window.frame = FrameStyle::Sizable;

    window.controls.push_back({"Command112", PushButton{"E&xit", {15840, 6360, 1095, 375}, 138, {}, {}}});
    window.controls.push_back({"Command1", PushButton{"How to &Use", {14520, 6360, 1215, 375}, 139, {}, {}}});
    for (Control &control : chartWindowChildDecoration())
        window.controls.push_back(std::move(control));
    for (std::string_view name : kButtonStacking)
        window.controls.push_back(elementButton(buttonNamed(name)));
    for (Control &control : chartBackdrop())
        window.controls.push_back(std::move(control));

    window.bindings.push_back(clickBinding("Command1", OpenWindow{kExampleWindowName}));
    window.bindings.push_back(clickBinding("Command112", UnloadOwnWindow{}));
    for (const ElementButton &button : kElementButtons) {
        const Element &element = *ElementCatalogue::byNumber(button.number);
        window.bindings.push_back(
            clickBinding(std::string(button.name), OpenWindow{std::string(ElementCatalogue::bareName(element))}));
    }
    return window;
}

} // namespace vantric
