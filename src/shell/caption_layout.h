#pragma once

#include "description/window_description.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vantric {

struct CaptionLine {
    int start = 0;  // index of the line's first character in the caption
    int length = 0; // characters on the line, kept spaces included
    int x = 0;      // offset of the line's left end from the box's left edge, in pixels

    friend bool operator==(const CaptionLine &, const CaptionLine &) = default;
};

using CharacterAdvance = std::function<int(char32_t)>;

// Breaks a caption into lines the way the captions were written for: lines break only at spaces, exactly
// one space is dropped at each break, and every other space is drawn, so runs of spaces position words.
std::vector<CaptionLine> layoutCaption(std::u32string_view caption, int boxWidth, Alignment alignment,
                                       const CharacterAdvance &advance);

} // namespace vantric
