/*
 * Names an element's sheet window by the catalogue's bare name, which click bindings open.
 */
#include "description/window_names.h"

#include "catalogue/element_catalogue.h"

namespace vantric {

std::string sheetWindowName(const Element &element) {
    return std::string(ElementCatalogue::bareName(element));
}

} // namespace vantric
