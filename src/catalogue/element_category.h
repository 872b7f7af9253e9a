#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vantric {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

enum class ElementCategory {
    AlkaliMetal,
    AlkalineEarthMetal,
    TransitionMetal,
    OtherMetal,
    NonMetal,
    NobleGas,
    Lanthanide,
    Actinide,
};

inline constexpr int kCategoryCount = 8;

// The fill colour of the category's chart bands and of its sheet badge.
Rgb categoryColour(ElementCategory category);

// The colour of the atomic number on a badge of this category, unless the element overrides it.
Rgb categoryBadgeTextColour(ElementCategory category);

// The category as the chart's legends name it, in the plural: "Other Metals".
std::string_view categoryName(ElementCategory category);

} // namespace vantric
