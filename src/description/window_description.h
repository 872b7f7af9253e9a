#pragma once

#include "catalogue/element_category.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantric {

// All geometry is in twips: 1440 to the inch, 15 to one logical pixel.
inline constexpr int kTwipsPerPixel = 15;

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const TwipRect &, const TwipRect &) = default;
};

struct TwipPoint {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const TwipPoint &, const TwipPoint &) = default;
};

// A face as the program names it; the shell maps it onto a face this platform has.
struct FontSpec {
    std::string face;
    double points = 0;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

enum class Alignment { Left, Centre };

// The controls the arrow keys move the focus to from a button, by name; empty where a key leads nowhere.
struct ArrowTargets {
    std::string left;
    std::string right;
    std::string up;
    std::string down;
};

struct PushButton {
    std::string caption; // "&" marks the access key
    TwipRect rect;
    int tabIndex = 0;
    std::optional<FontSpec> font; // the window's default font when unset
    std::optional<Rgb> backColour;
    std::string description = {};            // what a screen reader says of the button after its caption
    std::optional<ArrowTargets> arrows = {}; // unset: the arrow keys move along the tab order
    int element = 0;                         // the atomic number of the element the button stands for; 0 for none
};

// An opaque box whose caption is laid out from its top edge and clipped at its edges.
struct Label {
    std::string caption;
    TwipRect rect;
    int tabIndex = 0;
    std::optional<Rgb> fill;       // the dialog face colour when unset
    std::optional<Rgb> textColour; // the standard text colour when unset
    Alignment alignment = Alignment::Left;
    std::optional<FontSpec> font;
    std::string labelledBy = {};     // the control whose caption names this one's: a label beside it, or its frame
    std::string accessibleName = {}; // what a screen reader calls the label, when that is not its caption
};

struct Line {
    TwipPoint from;
    TwipPoint to;
    std::optional<Rgb> colour; // the window-text colour when unset
    int widthPixels = 1;
};

struct PictureBox {
    TwipRect rect;
    int tabIndex = 0;
    Rgb backColour;
    std::string picture; // name of a carried picture (banner.jpg), shown at its own size from the top-left corner
    std::string accessibleName = {}; // what a screen reader calls the picture
};

struct StatusBar {
    int heightTwips = 0;
    int panelWidthTwips = 0;
    std::string panelText;
    int tabIndex = 0;
};

struct Control;

struct GroupFrame {
    std::string caption;
    TwipRect rect;
    int tabIndex = 0;
    FontSpec font;
    std::vector<Control> controls; // relative to the frame, top of the stacking order first
};

struct Control {
    std::string name;
    std::variant<PushButton, Label, Line, PictureBox, StatusBar, GroupFrame> kind;
};

// The two things a click handler ever does.
struct OpenWindow {
    std::string target; // shown modally, owned by the handler's own window
};
struct UnloadOwnWindow {};

struct ClickBinding {
    std::string control;
    std::variant<OpenWindow, UnloadOwnWindow> action;
};

struct CentredOnScreen {};
struct ClientAreaAt {
    int leftTwips = 0;
    int topTwips = 0;
};

enum class FrameStyle { Sizable, FixedDialog };

struct WindowDescription {
    std::string name;
    std::string title;
    std::string accessibleName; // what a screen reader calls the window, when that is not its title
    std::string description;    // what a screen reader says of the window after its name, as it opens
    int clientWidthTwips = 0;
    int clientHeightTwips = 0;
    std::variant<CentredOnScreen, ClientAreaAt> placement;
    std::vector<std::string> icon; // names of carried pictures, one at each size it is drawn in; empty for none
    FrameStyle frame = FrameStyle::FixedDialog;
    std::vector<Control> controls; // top of the stacking order first
    std::vector<ClickBinding> bindings;
    // Letters and digits typed in quick succession name an element (catalogue/element_search.h), and each key moves
    // the focus to the button that stands for it, as an arrow key would; no key of them presses a button.
    bool findsElementsByTyping = false;
    std::string copyText; // what the platform's copy key puts on the clipboard, as plain text; empty: it does nothing
};

} // namespace vantric
