#pragma once

#include "looks/look.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantric {

// A KDE colour scheme's own colours, as kdeglobals gives them.
struct KdeScheme {
    Rgb window;
    Rgb windowText;
    Rgb button;
    Rgb buttonText;
    Rgb selection;
    Rgb selectionText;
    Rgb view;

    friend constexpr bool operator==(const KdeScheme &, const KdeScheme &) = default;
};

// What the desktop says of its colours, each where it says anything at all.
struct DesktopSignals {
    std::optional<std::uint32_t> colorScheme;       // the portal's appearance: 1 prefers dark, 2 prefers light
    std::optional<std::uint32_t> contrast;          // the portal's appearance: 1 is high
    std::optional<bool> gnomeHighContrast;          // GNOME's accessibility switch, through the portal
    std::string gtkThemeName;                       // XSETTINGS Net/ThemeName
    std::optional<KdeScheme> kdeScheme;             // under KDE, the scheme in kdeglobals
    std::optional<std::uint32_t> appsUseLightTheme; // Windows' app mode: 0 asks for dark
    std::optional<bool> windowsHighContrast;        // Windows' high-contrast setting

    friend bool operator==(const DesktopSignals &, const DesktopSignals &) = default;
};

// The look the signals ask for, and its colours: high contrast wins over dark, and dark over light. A KDE scheme
// gives its own colours, made readable where it falls short; every other signal gives the program's own.
LookColours chooseLook(const DesktopSignals &said);

// What a GTK theme's name says: high contrast, dark or nothing.
std::optional<Look> lookOfThemeName(std::string_view themeName);

} // namespace vantric
