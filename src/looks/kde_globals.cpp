/*
 * Turns the text of a kdeglobals file into a KdeScheme. kdeSchemeOf splits the text into lines and
 * files each key=value under the latest [group] header, trimmed and read as a colour by colourOf.
 * The scheme exists only when all seven colours it needs are there and well formed.
 */
#include "looks/kde_globals.h"

#include <array>
#include <charconv>
#include <map>
#include <string>
#include <utility>

namespace vantric {
namespace {

// Strips spaces, tabs and carriage returns from both ends; a line of nothing but these comes back
// empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of cannot miss here, because a character that is not trimmed was already
    // found.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "r,g,b", or "r,g,b,a" with the alpha left aside, each a whole number from 0 to 255.
std::optional<Rgb> colourOf(std::string_view value) {
    // The fourth slot takes an alpha that is checked for range and then dropped.
    std::array<int, 4> channels{};
    std::size_t read = 0;
    for (;;) {
        const std::size_t comma = value.find(',');
        const std::string_view part = trimmed(value.substr(0, comma));
        // A fifth part or an empty part fails, so "1,2,3,4,5" and "1,2,3," give none.
        if (read == channels.size() || part.empty())
            return std::nullopt;
        int &channel = channels[read++];
        // from_chars takes no sign or trailing text: "+5" and "5x" fail, and "-1" parses but falls
        // outside 0 to 255.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), channel);
        if (error != std::errc() || end != part.data() + part.size() || channel < 0 || channel > 255)
            return std::nullopt;
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    // "10,20" has too few channels; "10, 20, 30" gives Rgb{10, 20, 30}.
    if (read < 3)
        return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
               static_cast<std::uint8_t>(channels[2])};
}

} // namespace

std::optional<KdeScheme> kdeSchemeOf(std::string_view kdeglobals) {
    // Holds views into the caller's text, so the text must outlive this call. A repeated key keeps
    // its last value, and keys before any header go under the empty group.
    std::map<std::pair<std::string, std::string>, std::string_view> values;
    std::string group;
    while (!kdeglobals.empty()) {
        const std::size_t end = kdeglobals.find('\n');
        const std::string_view line = trimmed(kdeglobals.substr(0, end));
        // With no newline left, the rest of the text is the last line and the loop ends.
        kdeglobals.remove_prefix(end == std::string_view::npos ? kdeglobals.size() : end + 1);
        if (line.starts_with('[') && line.ends_with(']')) {
            group = std::string(line.substr(1, line.size() - 2));
        } else if (const std::size_t equals = line.find('=');
                   equals != std::string_view::npos && !line.starts_with('#')) {
            // Only lines that start with '#' count as comments, so a '#' later in a line stays in
            // the value.
            values[{group, std::string(trimmed(line.substr(0, equals)))}] = trimmed(line.substr(equals + 1));
        }
    }
    const auto colour = [&values](const char *section, const char *key) -> std::optional<Rgb> {
        const auto found = values.find({section, key});
        return found == values.end() ? std::nullopt : colourOf(found->second);
    };
    const std::array<std::optional<Rgb>, 7> read{
        colour("Colors:Window", "BackgroundNormal"),    colour("Colors:Window", "ForegroundNormal"),
        colour("Colors:Button", "BackgroundNormal"),    colour("Colors:Button", "ForegroundNormal"),
        colour("Colors:Selection", "BackgroundNormal"), colour("Colors:Selection", "ForegroundNormal"),
        colour("Colors:View", "BackgroundNormal"),
    };
    // One missing or malformed colour drops the whole scheme.
    for (const std::optional<Rgb> &one : read)
        if (!one)
            return std::nullopt;
    return KdeScheme{*read[0], *read[1], *read[2], *read[3], *read[4], *read[5], *read[6]};
}

} // namespace vantric
