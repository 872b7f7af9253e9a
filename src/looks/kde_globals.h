#pragma once

#include "looks/desktop_signals.h"

#include <optional>
#include <string_view>

namespace vantric {

// The colour scheme in the text of a kdeglobals file: the window's, the buttons', the selection's and the views'
// colours. None where any of them is missing or not a colour.
std::optional<KdeScheme> kdeSchemeOf(std::string_view kdeglobals);

} // namespace vantric
