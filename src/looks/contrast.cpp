/*
 * Computes WCAG 2.1 luminance and contrast, and the least change to a colour that reaches a
 * required ratio: nearestWithContrast mixes it towards black and white in 64 even steps and keeps
 * the first mix that passes on every background.
 */
#include "looks/contrast.h"

#include <algorithm>
#include <cmath>

namespace vantric {
namespace {

// The steps by which a colour is moved towards black or white: fine enough that no step overshoots much.
constexpr int kMixSteps = 64;

double linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    // sRGB channel to linear light, as the luminance weights require.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

bool standsOutOnAll(Rgb colour, std::span<const Rgb> behind, double ratio) {
    return std::ranges::all_of(behind, [&](Rgb back) { return contrastRatio(colour, back) >= ratio; });
}

} // namespace

double relativeLuminance(Rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrastRatio(Rgb first, Rgb second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // Black on white: (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb blackOrWhiteOn(Rgb fill) {
    // Ties go to black.
    return contrastRatio(kBlack, fill) >= contrastRatio(kWhite, fill) ? kBlack : kWhite;
}

Rgb mixed(Rgb colour, Rgb towards, double fraction) {
    const auto channel = [fraction](std::uint8_t from, std::uint8_t to) {
        // Rounded per channel: 200 moved halfway to 0 gives 100.
        return static_cast<std::uint8_t>(std::lround(from + (to - from) * std::clamp(fraction, 0.0, 1.0)));
    };
    return {channel(colour.red, towards.red), channel(colour.green, towards.green), channel(colour.blue, towards.blue)};
}

std::optional<Rgb> nearestWithContrast(Rgb colour, std::span<const Rgb> behind, double ratio) {
    for (int step = 0; step <= kMixSteps; ++step) {
        const double fraction = static_cast<double>(step) / kMixSteps;
        // Black is tried first at each step, so it wins ties; step 0 returns the colour itself if
        // it already passes.
        for (const Rgb towards : {kBlack, kWhite}) {
            const Rgb candidate = mixed(colour, towards, fraction);
            if (standsOutOnAll(candidate, behind, ratio))
                return candidate;
        }
    }
    return std::nullopt;
}

Rgb shownOn(Rgb colour, Rgb face, double ratio) {
    const Rgb behind[] = {face};
    return nearestWithContrast(colour, behind, ratio).value_or(blackOrWhiteOn(face));
}

} // namespace vantric
