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

// Windows' system colours, which Windows' own dialogs and buttons are drawn in: the classic scheme, a person's own,
// or a high-contrast scheme.
struct WindowsColours {
    Rgb face;          // the 3-D face of dialogs and buttons
    Rgb windowText;    // text on a window or dialog
    Rgb buttonText;    // text on a button
    Rgb light;         // the lit edge of a 3-D element
    Rgb shadow;        // its shaded edge
    Rgb darkShadow;    // its outer shaded edge
    Rgb window;        // the face of what takes typing
    Rgb highlight;     // the selection
    Rgb highlightText; // text on the selection

    friend constexpr bool operator==(const WindowsColours &, const WindowsColours &) = default;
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
    std::optional<WindowsColours> windowsColours;   // Windows' system colours

    friend bool operator==(const DesktopSignals &, const DesktopSignals &) = default;
};

// The look the signals ask for, and its colours: high contrast wins over dark, and dark over light. A KDE scheme
// gives its own colours, made readable where it falls short. Windows' system colours are the classic look's, as
// they are Windows' own dialogs'; under Windows' high contrast they are the high-contrast look's, light or dark as
// the scheme is, made readable where they fall short. Every other signal gives the program's own colours.
LookColours chooseLook(const DesktopSignals &said);

// What a GTK theme's name says: high contrast, dark or nothing.
std::optional<Look> lookOfThemeName(std::string_view themeName);

} // namespace vantric
