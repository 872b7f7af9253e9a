// make_icon OUT.ico
//
// Writes the chart window's icon: a 32 x 32, 16-colour miniature element tile
// for gold. The picture is drawn pixel by pixel from small glyph tables, so
// the file comes out the same, byte for byte, on every run.
//
// File layout (766 bytes):
//   icon directory (6) + one directory entry (16)
//   BITMAPINFOHEADER (40, height 64 for colour bitmap plus mask, 4 bpp)
//   16-entry palette (64)
//   colour bitmap, 32 rows of 16 bytes, bottom row first (512)
//   AND mask, 32 rows of 4 bytes, all zero: no transparent pixels (128)

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr int iconSize = 32;

// Indices into the standard 16-colour palette.
enum Colour : std::uint8_t {
    Black = 0,
    Maroon = 1,
    Green = 2,
    Olive = 3,
    Navy = 4,
    Purple = 5,
    Teal = 6,
    Silver = 7,
    Grey = 8,
    Red = 9,
    Lime = 10,
    Yellow = 11,
    Blue = 12,
    Fuchsia = 13,
    Aqua = 14,
    White = 15,
};

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

constexpr std::array<Rgb, 16> palette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// A glyph is a list of equally long rows; '#' is an ink pixel.
using Glyph = std::span<const std::string_view>;

constexpr std::array<std::string_view, 5> smallG{".##.", "#...", "#.##", "#..#", ".##."};
constexpr std::array<std::string_view, 5> smallO{"...", ".#.", "#.#", "#.#", ".#."};
constexpr std::array<std::string_view, 5> smallL{"#", "#", "#", "#", "#"};
constexpr std::array<std::string_view, 5> smallD{"..#", "..#", ".##", "#.#", ".##"};

constexpr std::array<std::string_view, 5> digitOne{".#.", "##.", ".#.", ".#.", "###"};
constexpr std::array<std::string_view, 5> digitNine{"###", "#.#", "###", "..#", "###"};
constexpr std::array<std::string_view, 5> digitSix{"###", "#..", "###", "#.#", "###"};
constexpr std::array<std::string_view, 5> decimalPoint{".", ".", ".", ".", "#"};

constexpr std::array<std::string_view, 12> largeA{
    "...####...", "..######..", ".###..###.", ".##....##.", "##......##", "##......##",
    "##......##", "##########", "##########", "##......##", "##......##", "##......##",
};
constexpr std::array<std::string_view, 12> largeU{
    "##......##", "##......##", "##......##", "##......##", "##......##", "##......##",
    "##......##", "##......##", "##......##", "###....###", ".########.", "..######..",
};

class Picture {
public:
    explicit Picture(Colour ground) { pixels_.fill(ground); }

    void set(int x, int y, Colour colour) {
        if (x >= 0 && x < iconSize && y >= 0 && y < iconSize)
            pixels_[static_cast<std::size_t>(y * iconSize + x)] = colour;
    }

    Colour at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * iconSize + x)]; }

    void fillRect(int left, int top, int width, int height, Colour colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                set(x, y, colour);
    }

    // Draws a glyph with its top-left corner at (left, top); returns the x
    // just past it.
    int drawGlyph(int left, int top, Glyph glyph, Colour ink) {
        int width = 0;
        for (std::size_t row = 0; row < glyph.size(); ++row) {
            const std::string_view line = glyph[row];
            width = static_cast<int>(line.size());
            for (std::size_t column = 0; column < line.size(); ++column)
                if (line[column] == '#')
                    set(left + static_cast<int>(column), top + static_cast<int>(row), ink);
        }
        return left + width;
    }

    // Draws glyphs one after another with a one-pixel gap; returns the x just
    // past the last one.
    int drawRun(int left, int top, std::span<const Glyph> glyphs, Colour ink) {
        int x = left;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (i > 0)
                ++x;
            x = drawGlyph(x, top, glyphs[i], ink);
        }
        return x;
    }

private:
    std::array<Colour, iconSize * iconSize> pixels_{};
};

// Rows of the tile, from the top.
constexpr int nameTop = 1;    // the word "Gold"
constexpr int nameRule = 3;   // rule from the word to the right edge
constexpr int symbolTop = 9;  // the letters "AU"
constexpr int fullRule = 23;  // rule across the full width
constexpr int bandTop = 24;   // olive band down to the bottom edge
constexpr int weightTop = 26; // the number "196.96"

Picture drawGoldTile() {
    Picture picture(Yellow);

    // Weight band below the full-width rule.
    picture.fillRect(0, bandTop, iconSize, iconSize - bandTop, Olive);
    picture.fillRect(0, fullRule, iconSize, 1, Black);

    // Name in the top left corner, with its rule running to the right edge
    // and the left-edge rule running down to the full-width rule.
    const std::array<Glyph, 4> name{smallG, smallO, smallL, smallD};
    const int nameEnd = picture.drawRun(2, nameTop, name, Black);
    picture.fillRect(nameEnd + 1, nameRule, iconSize - nameEnd - 1, 1, Black);
    picture.fillRect(0, nameRule, 1, fullRule - nameRule, Black);

    // Symbol in the middle.
    picture.drawGlyph(5, symbolTop, largeA, Black);
    picture.drawGlyph(17, symbolTop, largeU, Black);

    // Atomic weight centred in the band.
    const std::array<Glyph, 6> weight{digitOne, digitNine, digitSix, decimalPoint, digitNine, digitSix};
    int weightWidth = -1;
    for (const Glyph glyph : weight)
        weightWidth += static_cast<int>(glyph.front().size()) + 1;
    picture.drawRun((iconSize - weightWidth) / 2, weightTop, weight, Black);

    return picture;
}

void putU8(std::vector<std::uint8_t> &out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xffu));
}

void putU16(std::vector<std::uint8_t> &out, unsigned value) {
    putU8(out, value);
    putU8(out, value >> 8);
}

void putU32(std::vector<std::uint8_t> &out, unsigned value) {
    putU16(out, value & 0xffffu);
    putU16(out, value >> 16);
}

std::vector<std::uint8_t> encodeIcon(const Picture &picture) {
    constexpr unsigned headerSize = 40;
    constexpr unsigned paletteSize = 16 * 4;
    constexpr unsigned colourRowBytes = iconSize / 2;
    constexpr unsigned maskRowBytes = iconSize / 8;
    constexpr unsigned colourBytes = colourRowBytes * iconSize;
    constexpr unsigned maskBytes = maskRowBytes * iconSize;
    constexpr unsigned imageBytes = headerSize + paletteSize + colourBytes + maskBytes;
    constexpr unsigned imageOffset = 6 + 16;

    std::vector<std::uint8_t> out;
    out.reserve(imageOffset + imageBytes);

    // Icon directory: reserved, type 1 (icon), one image.
    putU16(out, 0);
    putU16(out, 1);
    putU16(out, 1);

    // Directory entry.
    putU8(out, iconSize);
    putU8(out, iconSize);
    putU8(out, 16); // colours
    putU8(out, 0);  // reserved
    putU16(out, 1); // planes
    putU16(out, 4); // bits per pixel
    putU32(out, imageBytes);
    putU32(out, imageOffset);

    // BITMAPINFOHEADER; the height counts the colour bitmap and the mask.
    putU32(out, headerSize);
    putU32(out, iconSize);
    putU32(out, iconSize * 2);
    putU16(out, 1);
    putU16(out, 4);
    putU32(out, 0); // no compression
    putU32(out, colourBytes + maskBytes);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);

    for (const Rgb &entry : palette) {
        putU8(out, entry.blue);
        putU8(out, entry.green);
        putU8(out, entry.red);
        putU8(out, 0);
    }

    // Colour bitmap, bottom row first, two pixels a byte, left pixel in the
    // high nibble.
    for (int y = iconSize - 1; y >= 0; --y)
        for (int x = 0; x < iconSize; x += 2)
            putU8(out, (static_cast<unsigned>(picture.at(x, y)) << 4) | static_cast<unsigned>(picture.at(x + 1, y)));

    // AND mask: every pixel opaque.
    out.insert(out.end(), maskBytes, 0);
    return out;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUT.ico\n");
        return 2;
    }

    const std::vector<std::uint8_t> bytes = encodeIcon(drawGoldTile());

    std::FILE *file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
