#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantric {

// The text of the setting `name` in an XSETTINGS property (_XSETTINGS_SETTINGS), as its owner wrote it; none where
// the property does not hold it as a text, or is cut short or malformed anywhere before it.
std::optional<std::string> xsettingsText(std::span<const std::uint8_t> property, std::string_view name);

} // namespace vantric
