#pragma once

#include "catalogue/element.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantric {

// The fixed, read-only table of the 112 elements, in order of atomic number.
class ElementCatalogue {
public:
    static constexpr int kFirstNumber = 1;
    static constexpr int kLastNumber = 112;

    static std::span<const Element> all();
    static const Element *byNumber(int number);
    static const Element *byPlace(int chartRow, int chartColumn);

    // The chart button's caption: the name without a trailing " *", save two historical spellings.
    static std::string buttonCaption(const Element &element);
    // The name without a trailing " *": also the name of the element's sheet window.
    static std::string_view bareName(const Element &element);
    // "Tin - Sn"; number 46 keeps its old misspelling.
    static std::string sheetTitle(const Element &element);
    static Rgb badgeTextColour(const Element &element);
};

} // namespace vantric
