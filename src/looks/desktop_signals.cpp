#include "looks/desktop_signals.h"

#include "looks/contrast.h"

#include <algorithm>
#include <cctype>

namespace vantric {
namespace {

// A KDE scheme of near pure black and white, such as its own high-contrast ones.
constexpr double kKdeHighContrast = 19.0;

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

Look lookOfKdeScheme(const KdeScheme &scheme) {
    const bool lightOnDark = relativeLuminance(scheme.windowText) > relativeLuminance(scheme.window);
    if (contrastRatio(scheme.window, scheme.windowText) >= kKdeHighContrast)
        return lightOnDark ? Look::HighContrastDark : Look::HighContrastLight;
    return lightOnDark ? Look::Dark : Look::Classic;
}

// The texts moved as little as it takes to be read on their faces at `ratio`, and the edges and the selection as
// little as it takes to show on the window face.
void makeReadable(LookColours &colours, double ratio) {
    colours.text = shownOn(colours.text, colours.face, ratio);
    colours.buttonText = shownOn(colours.buttonText, colours.buttonFace, ratio);
    colours.focus = shownOn(colours.focus, colours.face, kNonTextContrast);
    colours.focusText = shownOn(colours.focusText, colours.focus, ratio);
    for (Rgb *edge : {&colours.light, &colours.mid, &colours.dark, &colours.shadow, &colours.buttonEdge})
        *edge = shownOn(*edge, colours.face, kNonTextContrast);
}

// The scheme's own faces, texts and selection, with the look's own edges, made readable.
LookColours kdeColours(const KdeScheme &scheme, Look look) {
    LookColours colours = ownColours(look);
    colours.face = scheme.window;
    colours.text = scheme.windowText;
    colours.buttonFace = scheme.button;
    colours.buttonText = scheme.buttonText;
    colours.base = scheme.view;
    colours.focus = scheme.selection;
    colours.focusText = scheme.selectionText;
    makeReadable(colours, look == Look::Dark ? kTextContrast : kHighContrastText);
    return colours;
}

// A look's colours in Windows' system colours: exactly as Windows gives them in the classic look, as its own dialogs
// show them; in a high-contrast look, each text moved as little as it takes to keep the look's bar on its face.
LookColours windowsColoursOf(const WindowsColours &system, Look look) {
    LookColours colours = ownColours(look);
    colours.face = system.face;
    colours.buttonFace = system.face;
    colours.text = system.windowText;
    colours.buttonText = system.buttonText;
    colours.light = system.light;
    colours.dark = system.shadow;
    colours.shadow = system.darkShadow;
    colours.buttonEdge = system.shadow;
    colours.base = system.window;
    colours.focus = system.highlight;
    colours.focusText = system.highlightText;
    if (look != Look::Classic)
        makeReadable(colours, kHighContrastText);
    return colours;
}

} // namespace

std::optional<Look> lookOfThemeName(std::string_view themeName) {
    const std::string name = lowered(themeName);
    if (name == "highcontrastinverse" || name.starts_with("contrasthighinverse"))
        return Look::HighContrastDark;
    if (name == "highcontrast" || name.starts_with("contrasthigh"))
        return Look::HighContrastLight;
    if (name.ends_with("-dark") || name.ends_with(":dark") || name.find("-dark-") != std::string::npos)
        return Look::Dark;
    return std::nullopt;
}

LookColours chooseLook(const DesktopSignals &said) {
    const std::optional<Look> themed = lookOfThemeName(said.gtkThemeName);
    const bool underKde = said.kdeScheme.has_value();
    const Look kde = underKde ? lookOfKdeScheme(*said.kdeScheme) : Look::Classic;
    const auto says = [&](Look look) { return themed == look || (underKde && kde == look); };
    const bool high = says(Look::HighContrastLight) || says(Look::HighContrastDark) || said.contrast == 1U ||
                      said.gnomeHighContrast == true || said.windowsHighContrast == true;
    const bool dark =
        says(Look::Dark) || says(Look::HighContrastDark) || said.colorScheme == 1U || said.appsUseLightTheme == 0U;
    Look look = high ? (dark ? Look::HighContrastDark : Look::HighContrastLight) : (dark ? Look::Dark : Look::Classic);
    if (said.windowsColours) {
        // Windows' high-contrast schemes are light or dark in themselves, whatever the app mode says.
        const WindowsColours &system = *said.windowsColours;
        if (said.windowsHighContrast == true)
            look = relativeLuminance(system.windowText) > relativeLuminance(system.face) ? Look::HighContrastDark
                                                                                         : Look::HighContrastLight;
        if (look != Look::Dark)
            return windowsColoursOf(system, look);
    }
    // The scheme's own colours where it asks for this very look; a light scheme keeps the classic pixels.
    if (underKde && kde == look && look != Look::Classic)
        return kdeColours(*said.kdeScheme, look);
    return ownColours(look);
}

} // namespace vantric
