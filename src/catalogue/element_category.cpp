/*
 * Gives each element category its fill colour, badge text colour and legend name from two tables
 * indexed by the enumerator's value, so each lookup is a single array access. A compile-time check
 * ties the colour table's order to the enum.
 */
#include "catalogue/element_category.h"

#include <cstddef>

namespace vantric {

namespace {

struct CategoryColours {
    ElementCategory category{};
    Rgb fill;
    Rgb badgeText;
};

// Indexed by the enumerator's value; the first column keeps the order honest.
constexpr std::array<CategoryColours, kCategoryCount> kCategoryColours{{
    {ElementCategory::AlkaliMetal, {0, 255, 255}, {0, 0, 0}},
    {ElementCategory::AlkalineEarthMetal, {128, 0, 128}, {255, 255, 255}},
    {ElementCategory::TransitionMetal, {192, 255, 255}, {0, 0, 0}},
    {ElementCategory::OtherMetal, {0, 192, 0}, {0, 0, 0}},
    {ElementCategory::NonMetal, {255, 255, 0}, {0, 0, 0}},
    {ElementCategory::NobleGas, {128, 64, 0}, {255, 255, 255}},
    {ElementCategory::Lanthanide, {192, 0, 0}, {255, 255, 255}},
    {ElementCategory::Actinide, {128, 0, 0}, {255, 255, 255}},
}};

// A row out of place fails here. So does a row left out, which the array value-initialises with
// category 0, unless it is the first row.
constexpr bool coloursInEnumOrder() {
    for (std::size_t i = 0; i < kCategoryColours.size(); ++i) {
        if (static_cast<std::size_t>(kCategoryColours[i].category) != i) {
            return false;
        }
    }
    return true;
}
static_assert(coloursInEnumOrder());

constexpr const CategoryColours &coloursOf(ElementCategory category) {
    return kCategoryColours[static_cast<std::size_t>(category)];
}

// Indexed by the enumerator's value, worded as the chart's legends word them.
constexpr std::array<std::string_view, kCategoryCount> kCategoryNames{
    "Alkali Metals", "Alkaline Earth Metals", "Transition Metals", "Other Metals",
    "Non-Metals",    "Noble Gases",           "Lanthanides",       "Actinides",
};

} // namespace

Rgb categoryColour(ElementCategory category) {
    return coloursOf(category).fill;
}

Rgb categoryBadgeTextColour(ElementCategory category) {
    return coloursOf(category).badgeText;
}

// at() throws std::out_of_range for a value outside 0 to 7, whereas coloursOf indexes without a
// check.
std::string_view categoryName(ElementCategory category) {
    return kCategoryNames.at(static_cast<std::size_t>(category));
}

} // namespace vantric
