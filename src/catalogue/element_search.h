#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantric {

// The element that a typed text names, as its atomic number: the element whose symbol is the text, ignoring case;
// else the one whose atomic number it is, written in decimal; else the first, in number order, whose name starts
// with it, ignoring case (the name as its sheet gives it, or as its button on the chart shows it). A text that is
// empty, holds anything but ASCII letters and digits, or is longer than the longest name names none.
std::optional<int> findElement(std::string_view typed);

// The length of the longest name that findElement reads: any longer text names no element.
std::size_t longestElementName();

} // namespace vantric
