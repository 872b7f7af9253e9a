#pragma once

#include "catalogue/element_category.h"

#include <string_view>

namespace vantric {

// One row of the catalogue. Every text is shown on screen exactly as it stands.
struct Element {
    int number = 0;
    std::string_view symbol;
    std::string_view name; // "Unnilquadrium *" for the seven elements with a footnote
    std::string_view weight;
    std::string_view discoverer;
    std::string_view country;
    std::string_view year;
    std::string_view alsoKnownAs; // footnote text, empty for most elements
    ElementCategory category = ElementCategory::AlkaliMetal;
    int chartRow = 0;
    int chartColumn = 0;
};

} // namespace vantric
