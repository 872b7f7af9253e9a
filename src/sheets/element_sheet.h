#pragma once

#include "catalogue/element.h"
#include "description/window_description.h"

#include <string>
#include <vector>

namespace vantric {

// What one data sheet shows; the window itself is the same template for every element.
struct SheetContent {
    std::string windowName;
    std::string title;
    std::string frameCaption;
    std::string symbol;
    std::string numberText;
    Rgb badgeFill;
    Rgb badgeText;
    std::string weight;
    std::string discoverer;
    std::string country;
    std::string year;
    std::string footnote; // empty for none
    int layoutNumber = 0; // the atomic number whose box sizes the sheet takes
};

SheetContent sheetContentOf(const Element &element);

// The data sheet: a frame captioned with the name holding the symbol, badge, weight and discovery table,
// and "Back to Table" below it. Overlay controls go inside the frame, above the sheet's own.
WindowDescription describeSheet(const SheetContent &content, std::vector<Control> frameOverlay = {});

// The element's record after its name and symbol, each value with what it is, as a reader says it and the
// clipboard takes it: "atomic number 50, atomic weight 118.71, discovered by Unknown, country Unknown, year Ancient".
std::string factsInWords(const Element &element);

// The sheet's facts as one line of plain text, for the clipboard: "Tin (Sn), atomic number 50, ...", and the
// footnote after them where the sheet has one; the runs of spaces that place words on the sheet made single.
std::string copiedFacts(const Element &element);

// The data sheet of one element; its facts are said to a reader as it opens, and the copy key copies them.
WindowDescription describeElementSheet(const Element &element);

} // namespace vantric
