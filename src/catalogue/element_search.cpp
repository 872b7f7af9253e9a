/*
 * Turns typed text into an atomic number by scanning the catalogue three times: by symbol, then by
 * decimal number, then by name prefix. The first hit of the earliest pass wins. longestElementName
 * computes, once, the cap findElement uses to reject text before scanning.
 */
#include "catalogue/element_search.h"

#include "catalogue/element_catalogue.h"

#include <algorithm>
#include <string>

namespace vantric {
namespace {

constexpr bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) { return lowered(a) == lowered(b); });
}

bool startsIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && sameIgnoringCase(text.substr(0, start.size()), start);
}

// Checks both texts, so "Unnilquadi" matches 104 only through its caption "Unnilquadium".
bool namedBy(const Element &element, std::string_view start) {
    return startsIgnoringCase(ElementCatalogue::bareName(element), start) ||
           startsIgnoringCase(ElementCatalogue::buttonCaption(element), start);
}

} // namespace

std::size_t longestElementName() {
    // Filled on the first call and reused afterwards.
    static const std::size_t longest = [] {
        std::size_t found = 0;
        for (const Element &element : ElementCatalogue::all())
            found = std::max(
                {found, ElementCatalogue::bareName(element).size(), ElementCatalogue::buttonCaption(element).size()});
        return found;
    }();
    return longest;
}

std::optional<int> findElement(std::string_view typed) {
    if (typed.empty() || typed.size() > longestElementName() ||
        !std::all_of(typed.begin(), typed.end(), [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); }))
        return std::nullopt;
    // Pass order decides ties: "B" is Boron's symbol and returns 5, although the name pass would
    // find Beryllium, 4, first.
    const auto all = ElementCatalogue::all();
    for (const Element &element : all)
        if (sameIgnoringCase(element.symbol, typed))
            return element.number;
    // Compares exact decimal text, so "05" misses here and, since no name holds a digit, finds
    // nothing at all.
    for (const Element &element : all)
        if (std::to_string(element.number) == typed)
            return element.number;
    for (const Element &element : all)
        if (namedBy(element, typed))
            return element.number;
    return std::nullopt;
}

} // namespace vantric
