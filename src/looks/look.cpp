#include "looks/look.h"

#include <cstddef>

namespace vantric {
namespace {

// clang-format off
// Indexed by the look. Every text colour keeps 7:1 or more on its faces, every edge and the focus mark 3:1 or more
// on the face around them, except in the classic look, which is drawn as it always was.
constexpr std::array<LookColours, kLooks.size()> kOwnColours{{
    //                       face             text             button face      button text
    //                       light            mid              dark             shadow
    //                       base             focus            focus text       button edge
    {Look::Classic,           {192, 192, 192}, {0, 0, 0},       {192, 192, 192}, {0, 0, 0},
                              {255, 255, 255}, {160, 160, 160}, {128, 128, 128}, {0, 0, 0},
                              {255, 255, 255}, {0, 0, 128},     {255, 255, 255}, {128, 128, 128}},
    {Look::Dark,              {45, 45, 45},    {232, 232, 232}, {62, 62, 62},    {232, 232, 232},
                              {185, 185, 185}, {160, 160, 160}, {140, 140, 140}, {150, 150, 150},
                              {30, 30, 30},    {110, 175, 255}, {0, 0, 0},       {150, 150, 150}},
    {Look::HighContrastLight, {255, 255, 255}, {0, 0, 0},       {255, 255, 255}, {0, 0, 0},
                              {90, 90, 90},    {64, 64, 64},    {0, 0, 0},       {0, 0, 0},
                              {255, 255, 255}, {0, 0, 170},     {255, 255, 255}, {0, 0, 0}},
    {Look::HighContrastDark,  {0, 0, 0},       {255, 255, 255}, {0, 0, 0},       {255, 255, 255},
                              {255, 255, 255}, {200, 200, 200}, {170, 170, 170}, {255, 255, 255},
                              {0, 0, 0},       {255, 255, 0},   {0, 0, 0},       {255, 255, 255}},
}};
// clang-format on

constexpr bool coloursInLookOrder() {
    for (std::size_t i = 0; i < kOwnColours.size(); ++i)
        if (static_cast<std::size_t>(kOwnColours[i].look) != i)
            return false;
    return true;
}
static_assert(coloursInLookOrder(), "each look's colours stand at the look's own place");

constexpr std::array<std::string_view, kLooks.size()> kLookNames{"classic", "dark", "high-contrast",
                                                                 "high-contrast-inverse"};

} // namespace

std::string_view lookName(Look look) {
    return kLookNames.at(static_cast<std::size_t>(look));
}

LookColours ownColours(Look look) {
    return kOwnColours.at(static_cast<std::size_t>(look));
}

} // namespace vantric
