/*
 * Breaks a caption greedily into lines. Each code point is measured through the supplied advance,
 * and each line's start, length and left offset are returned.
 */
#include "shell/caption_layout.h"

namespace vantric {
namespace {

int widthOf(std::u32string_view text, const CharacterAdvance &advance) {
    int width = 0;
    for (char32_t c : text)
        width += advance(c);
    return width;
}

} // namespace

std::vector<CaptionLine> layoutCaption(std::u32string_view caption, int boxWidth, Alignment alignment,
                                       const CharacterAdvance &advance) {
    const int size = static_cast<int>(caption.size());
    std::vector<CaptionLine> lines;
    int start = 0;
    while (start < size) {
        int running = 0;
        int overflow = start;
        // Overflow ends on the first character that no longer fits. With width 10 per character
        // and a box of 50, "ab cd ef" stops at the space at index 5, so the line is "ab cd" and
        // that space is skipped below.
        while (overflow < size && running + advance(caption[overflow]) <= boxWidth)
            running += advance(caption[overflow++]);

        int end = size;
        if (overflow < size) {
            int breakAt = -1; // the break point: the last character a line may keep
            if (caption[overflow] == U' ') {
                breakAt = overflow - 1;
            } else {
                for (int i = overflow - 1; i >= start; --i)
                    if (caption[i] == U' ') {
                        breakAt = i;
                        break;
                    }
            }
            // With no space to break at, the line runs on to the next space. In that box,
            // "abcdefgh ij" gives "abcdefgh", clipped and, if centred, at x -15. The start + 1
            // floor still advances when even a space cannot fit.
            if (breakAt < start) {
                // Nothing fits before the overflow: the word (or a lone space) stands alone, clipped.
                end = overflow;
                while (end < size && caption[end] != U' ')
                    ++end;
                end = std::max(end, start + 1);
            } else {
                // Centring a trailing space would shift the line, so the space is left to be
                // skipped at the next line's start.
                const bool spaceLeavesLine = alignment == Alignment::Centre && caption[breakAt] == U' ';
                end = spaceLeavesLine ? breakAt : breakAt + 1;
            }
        }

        const std::u32string_view text = caption.substr(start, end - start);
        const int x = alignment == Alignment::Centre ? (boxWidth - widthOf(text, advance)) / 2 : 0;
        lines.push_back({start, end - start, x});

        start = end;
        if (start < size && caption[start] == U' ')
            ++start;
    }
    return lines;
}

} // namespace vantric
