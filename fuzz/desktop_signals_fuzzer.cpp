// Feeds the choice of a look any combination of what the desktop's three sources can say: the portal's
// color-scheme, contrast and GNOME's high-contrast switch as numbers and switches of any value, a GTK theme name of
// any bytes, and a KDE scheme of any colours; then Windows' app mode of any value, its high-contrast switch and its
// system colours of any values on top. The look must be one of the four, the one the signals ask for (high contrast
// over dark, dark over light), drawn in the program's own colours or, for a KDE scheme, in colours that keep the
// look's contrast wherever a colour can; Windows' colours exactly in the classic look, and in a high-contrast one,
// light or dark as the scheme is, readable at its bar.

#include "fuzz_check.h"
#include "looks/contrast.h"
#include "looks/desktop_signals.h"

#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using namespace vantric;

template <typename T> std::optional<T> maybe(FuzzedDataProvider &input) {
    if (!input.ConsumeBool())
        return std::nullopt;
    if constexpr (std::is_same_v<T, bool>)
        return input.ConsumeBool();
    else
        return input.ConsumeIntegral<T>();
}

Rgb colour(FuzzedDataProvider &input) {
    return {input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>(),
            input.ConsumeIntegral<std::uint8_t>()};
}

bool isHigh(Look look) {
    return look == Look::HighContrastLight || look == Look::HighContrastDark;
}

bool isDark(Look look) {
    return look == Look::Dark || look == Look::HighContrastDark;
}

// `shown` stands out from `face` by `ratio`, or as much as black or white does where neither reaches it.
bool readable(Rgb shown, Rgb face, double ratio) {
    const double reachable = std::min(ratio, contrastRatio(blackOrWhiteOn(face), face));
    return contrastRatio(shown, face) >= reachable - 1e-9;
}

// Each text of a look readable on its face at `text`, and the focus mark and the edges at the bar for lines.
void checkReadable(const LookColours &colours, double text) {
    FUZZ_REQUIRE(readable(colours.text, colours.face, text));
    FUZZ_REQUIRE(readable(colours.buttonText, colours.buttonFace, text));
    FUZZ_REQUIRE(readable(colours.focus, colours.face, kNonTextContrast));
    FUZZ_REQUIRE(readable(colours.focusText, colours.focus, text));
    for (const Rgb edge : {colours.light, colours.mid, colours.dark, colours.shadow, colours.buttonEdge})
        FUZZ_REQUIRE(readable(edge, colours.face, kNonTextContrast));
}

void checkWindowsLook(const DesktopSignals &said, const LookColours &colours) {
    const WindowsColours &system = *said.windowsColours;
    const bool askedHigh = said.contrast == 1U || said.gnomeHighContrast == true || said.windowsHighContrast == true ||
                           (lookOfThemeName(said.gtkThemeName) && isHigh(*lookOfThemeName(said.gtkThemeName))) ||
                           (said.kdeScheme && isHigh(chooseLook(DesktopSignals{.kdeScheme = said.kdeScheme}).look));
    if (said.windowsHighContrast == true) {
        FUZZ_REQUIRE(isHigh(colours.look));
        const bool lightOnDark = relativeLuminance(system.windowText) > relativeLuminance(system.face);
        FUZZ_REQUIRE(isDark(colours.look) == lightOnDark);
    } else {
        FUZZ_REQUIRE(isHigh(colours.look) == askedHigh);
    }
    if (colours.look == Look::Dark) {
        // Windows has no dark system colours: the program's own, or a KDE scheme's where one speaks too.
        FUZZ_REQUIRE(said.kdeScheme || colours == ownColours(Look::Dark));
        return;
    }
    FUZZ_REQUIRE(colours.face == system.face && colours.buttonFace == system.face && colours.base == system.window);
    if (colours.look == Look::Classic) {
        // As Windows draws its own dialogs: every colour exactly as given.
        FUZZ_REQUIRE(colours.text == system.windowText && colours.buttonText == system.buttonText);
        FUZZ_REQUIRE(colours.light == system.light && colours.dark == system.shadow &&
                     colours.shadow == system.darkShadow);
        FUZZ_REQUIRE(colours.focus == system.highlight && colours.focusText == system.highlightText);
        return;
    }
    checkReadable(colours, kHighContrastText);
}

void checkLook(const DesktopSignals &said) {
    const LookColours colours = chooseLook(said);
    FUZZ_REQUIRE(std::ranges::find(kLooks, colours.look) != kLooks.end());
    FUZZ_REQUIRE(chooseLook(said) == colours);
    if (said.windowsColours) {
        checkWindowsLook(said, colours);
        return;
    }

    const std::optional<Look> themed = lookOfThemeName(said.gtkThemeName);
    FUZZ_REQUIRE(themed != Look::Classic);
    const bool askedHigh = said.contrast == 1U || said.gnomeHighContrast == true || said.windowsHighContrast == true ||
                           (themed && isHigh(*themed));
    const bool askedDark = said.colorScheme == 1U || said.appsUseLightTheme == 0U || (themed && isDark(*themed));
    if (askedHigh)
        FUZZ_REQUIRE(isHigh(colours.look));
    if (askedDark)
        FUZZ_REQUIRE(isDark(colours.look));

    if (!said.kdeScheme) {
        // Without KDE nothing else speaks: the look is exactly what was asked, in the program's own colours.
        FUZZ_REQUIRE(isHigh(colours.look) == askedHigh);
        FUZZ_REQUIRE(isDark(colours.look) == askedDark);
        FUZZ_REQUIRE(colours == ownColours(colours.look));
        return;
    }
    if (colours == ownColours(colours.look))
        return;
    // A KDE scheme's own colours, only for a look other than the classic one, and each readable on its face.
    const KdeScheme &scheme = *said.kdeScheme;
    FUZZ_REQUIRE(colours.look != Look::Classic);
    FUZZ_REQUIRE(colours.face == scheme.window && colours.buttonFace == scheme.button && colours.base == scheme.view);
    checkReadable(colours, colours.look == Look::Dark ? kTextContrast : kHighContrastText);
}

std::string upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    DesktopSignals said;
    said.colorScheme = maybe<std::uint32_t>(input);
    said.contrast = maybe<std::uint32_t>(input);
    said.gnomeHighContrast = maybe<bool>(input);
    if (input.ConsumeBool()) {
        said.kdeScheme = KdeScheme{colour(input), colour(input), colour(input), colour(input),
                                   colour(input), colour(input), colour(input)};
    }
    said.gtkThemeName = input.ConsumeRemainingBytesAsString();
    checkLook(said);

    // A theme's name is read whatever the case of its letters.
    FUZZ_REQUIRE(lookOfThemeName(upper(said.gtkThemeName)) == lookOfThemeName(said.gtkThemeName));
    // Windows' app mode of any value and its high-contrast switch, added to whatever else is said.
    DesktopSignals windows = said;
    windows.appsUseLightTheme = said.colorScheme;
    windows.windowsHighContrast = said.gnomeHighContrast;
    checkLook(windows);
    windows.appsUseLightTheme = 0;
    checkLook(windows);
    windows.windowsHighContrast = true;
    checkLook(windows);
    // Windows' system colours of any values, with and without its high contrast and dark app mode.
    // Their values are taken from the theme name's bytes, the input's rest.
    const std::string &bytes = said.gtkThemeName;
    const auto colourAt = [&](std::size_t index) {
        const auto byte = [&](std::size_t offset) {
            return bytes.empty() ? std::uint8_t{0}
                                 : static_cast<std::uint8_t>(bytes[(index * 3 + offset) % bytes.size()]);
        };
        return Rgb{byte(0), byte(1), byte(2)};
    };
    windows.windowsColours = WindowsColours{colourAt(0), colourAt(1), colourAt(2), colourAt(3), colourAt(4),
                                            colourAt(5), colourAt(6), colourAt(7), colourAt(8)};
    checkLook(windows);
    windows.windowsHighContrast = false;
    checkLook(windows);
    windows.appsUseLightTheme = 1;
    checkLook(windows);
    // The portal's high contrast and dark preference, added to whatever else is said, always show.
    DesktopSignals more = said;
    more.contrast = 1;
    checkLook(more);
    more.colorScheme = 1;
    checkLook(more);
    return 0;
}
