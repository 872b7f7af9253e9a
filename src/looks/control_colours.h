#pragma once

#include "description/window_description.h"
#include "looks/look.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantric {

// The one rule for the colours a control is drawn in. In the classic look every control keeps the colours its
// description gives, and the desktop's roles fill in the rest. In every other look the roles take the look's
// colours, fixed fills stay, and a text on a fixed fill is black or white, whichever stands out more on it.
Rgb labelFill(const Label &label, const LookColours &colours);
Rgb labelText(const Label &label, const LookColours &colours);
Rgb buttonFace(const PushButton &button, const LookColours &colours);
Rgb buttonText(const PushButton &button, const LookColours &colours);
// The focus mark drawn on a button's face.
Rgb buttonFocusMark(const PushButton &button, const LookColours &colours);

// A line's colour, with an edge of another drawn along both its sides where no one colour shows on all it crosses.
struct LineInk {
    Rgb colour;
    std::optional<Rgb> edge;

    friend constexpr bool operator==(const LineInk &, const LineInk &) = default;
};

// What shows right behind a line of `container` (its controls top of the stacking order first), in any look: the
// fixed fills of what lies beneath it, and whether a face of the look's shows there. Where something lies over the
// line, it does not show.
struct LineBacking {
    std::vector<Rgb> fills;
    bool face = false;
    bool buttonFace = false;
};
LineBacking behindLine(std::span<const Control> container, std::size_t line);
// The colours behind the line in one look.
std::vector<Rgb> coloursBehind(const LineBacking &backing, const LookColours &colours);

// In the classic look the line's own colour; in the others that colour moved as little as it takes to show 3:1 on
// all that lies behind it, or, where none does, a colour and an edge that show together on each.
LineInk lineInk(const Line &line, std::span<const Rgb> behind, const LookColours &colours);

// Whether a line in that ink shows on every one of those colours: itself, or where it has an edge, its edge or
// itself, with the two telling apart from each other.
bool lineShows(const LineInk &ink, std::span<const Rgb> behind);

// Each text a window draws, with the colour it is drawn in and the colour right behind it.
struct ShownText {
    std::string control;
    std::string text;
    Rgb colour;
    Rgb behind;
    bool onFace = false; // behind it is a colour of the desktop's, not one of the chart's fixed fills
};
std::vector<ShownText> shownTexts(const WindowDescription &window, const LookColours &colours);

// Each line a window draws, with its ink and what shows behind it.
struct ShownLine {
    std::string control;
    LineInk ink;
    std::vector<Rgb> behind;
};
std::vector<ShownLine> shownLines(const WindowDescription &window, const LookColours &colours);

} // namespace vantric
