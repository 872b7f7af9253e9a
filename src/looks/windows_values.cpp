/*
 * Reads two raw Windows forms. registryNumber takes four bytes least significant first, so {0x01,
 * 0x02, 0, 0} gives 513, and colourOfColorRef takes red from the lowest byte.
 */
#include "looks/windows_values.h"

namespace vantric {

std::optional<std::uint32_t> registryNumber(std::uint32_t type, std::span<const std::uint8_t> bytes) {
    if (type != kRegistryDword || bytes.size() != 4)
        return std::nullopt;
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        number |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return number;
}

Rgb colourOfColorRef(std::uint32_t colorRef) {
    return {static_cast<std::uint8_t>(colorRef & 0xff), static_cast<std::uint8_t>((colorRef >> 8) & 0xff),
            static_cast<std::uint8_t>((colorRef >> 16) & 0xff)};
}

} // namespace vantric
