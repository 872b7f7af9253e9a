/*
 * Computes the per-element geometry of a data sheet. Template rectangles are filled in first. A
 * footnote then enlarges the client area and moves the back button down. Finally the per-number
 * table sets the discoverer, country and symbol boxes. Only sheetLayout is exported, and it keeps
 * no state between calls.
 */
#include "sheets/sheet_layout.h"

#include <algorithm>
#include <array>

namespace vantric {
namespace {

// The lookup reads only last, so rows must stay in ascending order of last; a number in a gap
// would take the next row.
struct BoxSizes {
    int first;
    int last;
    int discovererWidth;
    int discovererHeight;
    int countryWidth;
    int symbolHeight; // 0 where the element has its own symbol box
};

// Every number from 1 to 112 falls in exactly one row.
constexpr std::array<BoxSizes, 14> kBoxSizes{{
    {1, 1, 2055, 255, 1335, 0},
    {2, 2, 2175, 375, 2175, 0},
    {3, 7, 2175, 375, 2175, 615},
    {8, 10, 2055, 375, 2175, 615},
    {11, 11, 2055, 255, 1335, 615},
    {12, 17, 2055, 255, 1335, 735},
    {18, 65, 2055, 375, 1335, 735},
    {66, 71, 2175, 375, 2175, 615},
    {72, 73, 2055, 375, 1335, 735},
    {74, 74, 2175, 375, 1335, 735},
    {75, 88, 2175, 375, 2175, 735},
    {89, 90, 2055, 375, 1335, 735},
    {91, 103, 2055, 375, 2175, 735},
    {104, 112, 2175, 375, 2175, 735},
}};

struct FootnoteSize {
    int number;
    int width;
    int height;
};

constexpr std::array<FootnoteSize, 7> kFootnoteSizes{{
    {104, 1215, 495},
    {105, 1215, 495},
    {106, 1455, 615},
    {107, 1335, 615},
    {108, 1335, 615},
    {109, 1455, 615},
    {110, 1455, 495},
}};

constexpr int kClientHeight = 3255;
constexpr int kFootnoteExtraHeight = 510;
constexpr TwipRect kBackButton{1200, 2760, 1335, 495};
constexpr int kFootnoteButtonDrop = 480;

// Takes the first row whose last is at least the number. For example, 20 passes rows ending at 1,
// 2, 7, 10, 11 and 17 and lands in the row for 18 to 65. Numbers above 112 get the final row, and
// numbers below 1 get the first.
const BoxSizes &boxSizesFor(int number) {
    const auto row = std::find_if(kBoxSizes.begin(), kBoxSizes.end(),
                                  [number](const BoxSizes &sizes) { return number <= sizes.last; });
    return row == kBoxSizes.end() ? kBoxSizes.back() : *row;
}

TwipRect footnoteBox(int number) {
    const auto size = std::find_if(kFootnoteSizes.begin(), kFootnoteSizes.end(),
                                   [number](const FootnoteSize &footnote) { return footnote.number == number; });
    // A footnote on any other sheet gets the largest box.
    if (size == kFootnoteSizes.end())
        return {120, 2760, 1455, 615};
    return {120, 2760, size->width, size->height};
}

} // namespace

SheetLayout sheetLayout(int number, bool hasFootnote) {
    SheetLayout layout;
    layout.clientHeight = kClientHeight;
    layout.backButton = kBackButton;
    // Both badges end at x 3495: a three-digit number gets a box 120 wider, placed 120 further
    // left.
    layout.badge = number >= 100 ? TwipRect{3000, 240, 495, 375} : TwipRect{3120, 240, 375, 375};
    layout.symbol = {120, 360, 3375, 735};
    layout.weight = {120, 1080, 3375, 375};
    layout.discoverer = {1320, 1560, 2055, 375};
    layout.country = {1320, 1920, 1335, 255};

    // The footnote takes the back button's usual top of 2760, so the button drops 480 to 3240 and
    // the client area grows 510 to 3765.
    if (hasFootnote) {
        layout.footnote = footnoteBox(number);
        layout.clientHeight += kFootnoteExtraHeight;
        layout.backButton.top += kFootnoteButtonDrop;
    }

    const BoxSizes &sizes = boxSizesFor(number);
    layout.discoverer.width = sizes.discovererWidth;
    layout.discoverer.height = sizes.discovererHeight;
    layout.country.width = sizes.countryWidth;
    layout.symbol.height = sizes.symbolHeight;
    // This runs after the table, so for 1 and 2 these boxes replace the zero symbol height set
    // from their rows.
    if (number == 1 || number == 2) {
        layout.symbol = number == 1 ? TwipRect{1560, 360, 375, 615} : TwipRect{1320, 360, 735, 615};
        layout.symbolAlignment = Alignment::Left;
        layout.weight = {1200, 1080, 1095, 375};
        layout.weightAlignment = Alignment::Left;
    }
    return layout;
}

} // namespace vantric
