#pragma once

#include "catalogue/element_category.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vantric {

// The registry's type of a 32-bit number stored least significant byte first.
inline constexpr std::uint32_t kRegistryDword = 4;

// The number a registry value holds, from its type and its bytes as the registry hands them over: none unless it is
// a 32-bit number of exactly four bytes. A value of another type, cut short or too long is not the setting.
std::optional<std::uint32_t> registryNumber(std::uint32_t type, std::span<const std::uint8_t> bytes);

// A colour as Windows gives it (0x00bbggrr); the top byte, which Windows leaves 0, says nothing.
Rgb colourOfColorRef(std::uint32_t colorRef);

} // namespace vantric
