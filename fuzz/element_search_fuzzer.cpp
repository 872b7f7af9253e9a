// Feeds the search over typed text any run of key texts, each added to the text typed so far as the chart adds a
// letter or digit, and the whole run at once. An element found must be one the text names: its symbol, its
// number, or the start of its name; a text that names one of these must find one; and a symbol typed whole finds
// its own element.

#include "catalogue/element_catalogue.h"
#include "catalogue/element_search.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using namespace vantric;

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) { return lowered(x) == lowered(y); });
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && same(text.substr(0, start.size()), start);
}

bool lettersAndDigits(std::string_view text) {
    return std::ranges::all_of(
        text, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

enum class Naming { None, Start, Number, Symbol };

Naming howNamed(const Element &element, std::string_view typed) {
    if (same(element.symbol, typed))
        return Naming::Symbol;
    if (std::to_string(element.number) == typed)
        return Naming::Number;
    if (startsWith(ElementCatalogue::bareName(element), typed) ||
        startsWith(ElementCatalogue::buttonCaption(element), typed))
        return Naming::Start;
    return Naming::None;
}

void check(std::string_view typed) {
    const std::optional<int> found = findElement(typed);
    const bool readable = !typed.empty() && typed.size() <= longestElementName() && lettersAndDigits(typed);
    Naming best = Naming::None;
    for (const Element &element : ElementCatalogue::all())
        best = std::max(best, howNamed(element, typed));
    if (!readable || best == Naming::None) {
        FUZZ_REQUIRE(!found);
        return;
    }
    FUZZ_REQUIRE(found.has_value());
    const Element *element = ElementCatalogue::byNumber(*found);
    FUZZ_REQUIRE(element != nullptr);
    // The element found is named in the strongest way any element is: a symbol before a number before a name.
    FUZZ_REQUIRE(howNamed(*element, typed) == best);
    // Of those named alike by the start of their names, the first in number order.
    for (const Element &earlier : ElementCatalogue::all().first(static_cast<std::size_t>(*found - 1)))
        FUZZ_REQUIRE(howNamed(earlier, typed) != best);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string run;
    while (input.remaining_bytes() > 0) {
        // A key's text: mostly one character, as a key gives, but any bytes an input method may send at once.
        const std::string key = input.ConsumeRandomLengthString(8);
        run += key;
        check(run);
        check(key);
    }
    return 0;
}
