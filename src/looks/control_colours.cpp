/*
 * Resolves the colours in which texts, focus marks and lines are drawn under a look, and lists
 * each text and line of a window with what lies behind it. The Classic look draws the wanted
 * colours unchanged; the others draw text on a fixed fill in black or white and move lines and
 * focus marks towards black or white until they reach the 3:1 non-text ratio. A line's background
 * comes from sampling it pixel by pixel against the opaque controls stacked beneath it. collect
 * walks the controls, into group frames, for shownTexts and shownLines.
 */
#include "looks/control_colours.h"

#include "looks/contrast.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace vantric {
namespace {

// Half-open: a point on the right or bottom edge lies outside.
bool contains(const TwipRect &rect, double x, double y) {
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top && y < rect.top + rect.height;
}

// The box of a control that hides what lies beneath it, and what it shows there: a fixed fill, or a face of the
// look's. None for a line.
struct Opaque {
    TwipRect rect;
    std::optional<Rgb> fill;
    // Read only when fill is unset, to tell a button's face from the window face.
    bool button = false;
};

std::optional<Opaque> opaqueOf(const Control &control) {
    return std::visit(
        [](const auto &kind) -> std::optional<Opaque> {
            using Kind = std::decay_t<decltype(kind)>;
            // Lines and status bars hide nothing; a group frame hides what lies under it and shows
            // the look's face.
            if constexpr (std::is_same_v<Kind, Label>)
                return Opaque{kind.rect, kind.fill, false};
            else if constexpr (std::is_same_v<Kind, PushButton>)
                return Opaque{kind.rect, kind.backColour, true};
            else if constexpr (std::is_same_v<Kind, PictureBox>)
                return Opaque{kind.rect, kind.backColour, false};
            else if constexpr (std::is_same_v<Kind, GroupFrame>)
                return Opaque{kind.rect, std::nullopt, false};
            else
                return std::nullopt;
        },
        control.kind);
}

void addOnce(std::vector<Rgb> &colours, Rgb colour) {
    if (std::ranges::find(colours, colour) == colours.end())
        colours.push_back(colour);
}

// Where the line has to carry an edge: the colour nearest its own that shows on the edge and on each colour the
// edge does not show on.
std::optional<LineInk> edged(Rgb wanted, std::span<const Rgb> behind) {
    // Tries a black edge, then white; the ink must stand out from the edge and from each
    // background that edge fails on, and the result nearest wanted by summed channel difference
    // wins, black on a tie.
    std::optional<LineInk> best;
    for (const Rgb edge : {kBlack, kWhite}) {
        std::vector<Rgb> against{edge};
        for (const Rgb back : behind)
            if (contrastRatio(edge, back) < kNonTextContrast)
                against.push_back(back);
        if (const std::optional<Rgb> colour = nearestWithContrast(wanted, against, kNonTextContrast)) {
            const auto distance = [&wanted](Rgb c) {
                return std::abs(c.red - wanted.red) + std::abs(c.green - wanted.green) + std::abs(c.blue - wanted.blue);
            };
            if (!best || distance(*colour) < distance(best->colour))
                best = LineInk{*colour, edge};
        }
    }
    return best;
}

void addText(std::vector<ShownText> *texts, const std::string &control, const std::string &text, Rgb colour, Rgb behind,
             bool onFace) {
    // Empty texts are skipped; a null list means the caller gathers only lines.
    if (texts && !text.empty())
        texts->push_back({control, text, colour, behind, onFace});
}

// The texts and the lines of `controls`, each into its list where one is given.
void collect(std::span<const Control> controls, const LookColours &colours, std::vector<ShownText> *texts,
             std::vector<ShownLine> *lines) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control &control = controls[i];
        if (const auto *label = std::get_if<Label>(&control.kind)) {
            addText(texts, control.name, label->caption, labelText(*label, colours), labelFill(*label, colours),
                    !label->fill);
        } else if (const auto *button = std::get_if<PushButton>(&control.kind)) {
            addText(texts, control.name, button->caption, buttonText(*button, colours), buttonFace(*button, colours),
                    !button->backColour);
        } else if (const auto *bar = std::get_if<StatusBar>(&control.kind)) {
            addText(texts, control.name, bar->panelText, colours.text, colours.face, true);
        } else if (const auto *frame = std::get_if<GroupFrame>(&control.kind)) {
            addText(texts, control.name, frame->caption, colours.text, colours.face, true);
            // A frame's children are sampled only against each other, since behindLine sees just
            // the span it is given.
            collect(frame->controls, colours, texts, lines);
        } else if (const auto *line = std::get_if<Line>(&control.kind); line && lines) {
            std::vector<Rgb> behind = coloursBehind(behindLine(controls, i), colours);
            lines->push_back({control.name, lineInk(*line, behind, colours), std::move(behind)});
        }
    }
}

} // namespace

Rgb labelFill(const Label &label, const LookColours &colours) {
    return label.fill.value_or(colours.face);
}

Rgb labelText(const Label &label, const LookColours &colours) {
    if (colours.look == Look::Classic)
        return label.textColour.value_or(colours.text);
    // Outside Classic a label's own text colour is ignored.
    return label.fill ? blackOrWhiteOn(*label.fill) : colours.text;
}

Rgb buttonFace(const PushButton &button, const LookColours &colours) {
    return button.backColour.value_or(colours.buttonFace);
}

Rgb buttonText(const PushButton &button, const LookColours &colours) {
    if (colours.look == Look::Classic || !button.backColour)
        return colours.buttonText;
    return blackOrWhiteOn(*button.backColour);
}

Rgb buttonFocusMark(const PushButton &button, const LookColours &colours) {
    if (colours.look == Look::Classic)
        return colours.focus;
    // Outside Classic the focus colour is moved until it shows at 3:1 on the button's face.
    return shownOn(colours.focus, buttonFace(button, colours), kNonTextContrast);
}

LineBacking behindLine(std::span<const Control> container, std::size_t line) {
    const auto &drawn = std::get<Line>(container[line].kind);
    const double length = std::hypot(drawn.to.x - drawn.from.x, drawn.to.y - drawn.from.y);
    // One step per pixel of length, plus the end point: a 300-twip line gives 20 steps and 21
    // samples.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kTwipsPerPixel)));
    const auto over = container.begin() + static_cast<std::ptrdiff_t>(line);
    LineBacking backing;
    for (int step = 0; step <= steps; ++step) {
        // The middle of each pixel the line covers.
        const double along = static_cast<double>(step) / steps;
        const double x = drawn.from.x + (drawn.to.x - drawn.from.x) * along + kTwipsPerPixel / 2.0;
        const double y = drawn.from.y + (drawn.to.y - drawn.from.y) * along + kTwipsPerPixel / 2.0;
        const auto covers = [x, y](const Control &control) {
            const std::optional<Opaque> opaque = opaqueOf(control);
            return opaque && contains(opaque->rect, x, y);
        };
        // Controls before the line are above it; where one covers the sample, the line is hidden
        // there and the sample is dropped.
        if (std::any_of(container.begin(), over, covers))
            continue;
        // The first opaque control after the line is what shows beneath it at this sample.
        const auto beneath = std::find_if(over + 1, container.end(), covers);
        const std::optional<Opaque> opaque = beneath == container.end() ? std::nullopt : opaqueOf(*beneath);
        // A fixed fill counts as itself, a button without one as the button face, anything else or
        // nothing as the window face.
        if (opaque && opaque->fill)
            addOnce(backing.fills, *opaque->fill);
        else if (opaque && opaque->button)
            backing.buttonFace = true;
        else
            backing.face = true;
    }
    return backing;
}

std::vector<Rgb> coloursBehind(const LineBacking &backing, const LookColours &colours) {
    std::vector<Rgb> behind = backing.fills;
    if (backing.face)
        addOnce(behind, colours.face);
    if (backing.buttonFace)
        addOnce(behind, colours.buttonFace);
    return behind;
}

LineInk lineInk(const Line &line, std::span<const Rgb> behind, const LookColours &colours) {
    const Rgb wanted = line.colour.value_or(colours.text);
    // Classic draws the wanted colour unchanged and without an edge.
    if (colours.look == Look::Classic)
        return {wanted, std::nullopt};
    // A plain colour meeting 3:1 on every background is preferred to an edged line.
    if (const std::optional<Rgb> plain = nearestWithContrast(wanted, behind, kNonTextContrast))
        return {*plain, std::nullopt};
    // Where no edge works either: black or white, whichever shows more on the window face.
    return edged(wanted, behind).value_or(LineInk{blackOrWhiteOn(colours.face), std::nullopt});
}

bool lineShows(const LineInk &ink, std::span<const Rgb> behind) {
    // An edge helps only if it stands out from the ink itself.
    if (ink.edge && contrastRatio(ink.colour, *ink.edge) < kNonTextContrast)
        return false;
    return std::ranges::all_of(behind, [&](Rgb back) {
        // Each background must see the ink or, failing that, the edge.
        return contrastRatio(ink.colour, back) >= kNonTextContrast ||
               (ink.edge && contrastRatio(*ink.edge, back) >= kNonTextContrast);
    });
}

std::vector<ShownText> shownTexts(const WindowDescription &window, const LookColours &colours) {
    std::vector<ShownText> texts;
    collect(window.controls, colours, &texts, nullptr);
    return texts;
}

std::vector<ShownLine> shownLines(const WindowDescription &window, const LookColours &colours) {
    std::vector<ShownLine> lines;
    collect(window.controls, colours, nullptr, &lines);
    return lines;
}

} // namespace vantric
