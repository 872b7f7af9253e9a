// Feeds the kdeglobals reader whole files. A scheme it reads must be one that the file's groups and keys hold: each
// of its seven colours written back under its group and key, alone in a file, reads as the same scheme; and the
// file is read alike whatever line ends it uses. Whatever the file holds, a colour written after it is the one read
// (the last value of a key counts), and one that is not a colour leaves no scheme.

#include "fuzz_check.h"
#include "looks/kde_globals.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using vantric::KdeScheme;
using vantric::Rgb;

std::string line(const char *key, Rgb colour) {
    return std::string(key) + '=' + std::to_string(colour.red) + ',' + std::to_string(colour.green) + ',' +
           std::to_string(colour.blue) + '\n';
}

std::string written(const KdeScheme &scheme) {
    return "[Colors:Window]\n" + line("BackgroundNormal", scheme.window) + line("ForegroundNormal", scheme.windowText) +
           "[Colors:Button]\n" + line("BackgroundNormal", scheme.button) + line("ForegroundNormal", scheme.buttonText) +
           "[Colors:Selection]\n" + line("BackgroundNormal", scheme.selection) +
           line("ForegroundNormal", scheme.selectionText) + "[Colors:View]\n" + line("BackgroundNormal", scheme.view);
}

std::string withWindowsLineEnds(std::string_view text) {
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

} // namespace

// Values of the window's colour that are not colours: out of range, too few or too many channels, not numbers.
constexpr std::string_view kNotColours[] = {"256,0,0", "0,0,-1", "0,0", "1,2,3,4,5", "a,b,c", "0x10,0,0", "1,,2", ""};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    const std::optional<KdeScheme> scheme = vantric::kdeSchemeOf(file);
    FUZZ_REQUIRE(vantric::kdeSchemeOf(withWindowsLineEnds(file)) == scheme);
    const KdeScheme known{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}, {19, 20, 21}};
    const std::string after = std::string(file) + '\n';
    FUZZ_REQUIRE(vantric::kdeSchemeOf(after + written(known)) == known);
    for (const std::string_view notColour : kNotColours)
        FUZZ_REQUIRE(!vantric::kdeSchemeOf(after + written(known) +
                                           "[Colors:Window]\nBackgroundNormal=" + std::string(notColour) + '\n'));
    if (!scheme)
        return 0;
    for (const std::string_view group : {"[Colors:Window]", "[Colors:Button]", "[Colors:Selection]", "[Colors:View]"})
        FUZZ_REQUIRE(file.find(group) != std::string_view::npos);
    FUZZ_REQUIRE(vantric::kdeSchemeOf(written(*scheme)) == scheme);
    return 0;
}
