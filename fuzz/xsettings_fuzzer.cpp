// Feeds the XSETTINGS reader whole properties: a byte order, a serial, a count, then settings of any type, name and
// length, every field of any value. What it finds must be a text value in the property, stored under the name asked
// for as a text setting, and found again in the property cut just after it.

#include "fuzz_check.h"
#include "looks/xsettings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

using Bytes = std::span<const std::uint8_t>;

std::size_t padded(std::size_t length) {
    return length + (4 - length % 4) % 4;
}

std::uint32_t numberAt(Bytes property, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = property[0] == 1 ? size - 1 - i : i;
        value |= static_cast<std::uint32_t>(property[at + i]) << (8 * shift);
    }
    return value;
}

// Whether a text setting `name` with the value `text` ends at `end` - the value and its padding - in the property,
// laid out as the format has it: type 1, a byte, the name's length and the name, padded; the serial of its last
// change, the value's length, then the value, padded.
bool textSettingEndsAt(Bytes property, std::size_t end, std::string_view name, std::string_view text) {
    const std::size_t value = end - padded(text.size());
    const std::size_t nameEnd = value - 8;
    const std::size_t nameStart = nameEnd - padded(name.size());
    return std::memcmp(property.data() + value, text.data(), text.size()) == 0 &&
           numberAt(property, value - 4, 4) == text.size() &&
           std::memcmp(property.data() + nameStart, name.data(), name.size()) == 0 &&
           numberAt(property, nameStart - 2, 2) == name.size() && property[nameStart - 4] == 1;
}

void check(Bytes property, std::string_view name) {
    const std::optional<std::string> found = vantric::xsettingsText(property, name);
    if (!found)
        return;
    // The header, the setting's own fields, its name and its value all lie inside the property.
    const std::size_t least = 12 + 4 + padded(name.size()) + 8;
    FUZZ_REQUIRE(property.size() >= least + padded(found->size()));
    FUZZ_REQUIRE(property[0] <= 1);
    // Settings are whole multiples of four bytes from the twelfth on, so the value ends on one.
    bool placed = false;
    for (std::size_t end = least + padded(found->size()); !placed && end <= property.size(); end += 4) {
        if (textSettingEndsAt(property, end, name, *found)) {
            // Nothing after a setting decides what is read of it.
            placed = vantric::xsettingsText(property.first(end), name) == found;
        }
    }
    FUZZ_REQUIRE(placed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const Bytes property(data, size);
    // The setting the program reads, and whichever the property names first, so that any name is tried.
    check(property, "Net/ThemeName");
    if (size >= 16) {
        const std::size_t length = std::min<std::size_t>(numberAt(property, 14, 2), size - 16);
        check(property, std::string_view(reinterpret_cast<const char *>(data + 16), length));
    }
    return 0;
}
