// make_icon OUT.ico
// make_icon --size SIZE OUT.png
// make_icon --svg OUT.svg
//
// Draws the gold tile: the chart window's icon and the program's icon on the
// desktop. The first form writes the chart window's 32 x 32, 16-colour icon
// file; the second writes the tile at SIZE pixels as a PNG in the same 16
// colours. The tile is pixel art drawn pixel by pixel from small glyph tables
// at 16, 22, 24, 32 and 64 pixels; 48, 128 and 256 are the 24 and 64 pixel
// tiles with each pixel made a square of 2 or 4, so no size is blurred and
// every file comes out the same, byte for byte, on every run. The third form
// writes the 64 pixel tile as an SVG of squares, for desktops that draw the
// icon at a size of their own.
//
// Icon file layout (766 bytes):
//   icon directory (6) + one directory entry (16)
//   BITMAPINFOHEADER (40, height 64 for colour bitmap plus mask, 4 bpp)
//   16-entry palette (64)
//   colour bitmap, 32 rows of 16 bytes, bottom row first (512)
//   AND mask, 32 rows of 4 bytes, all zero: no transparent pixels (128)

#include <QtGui/QImage>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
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

// The 32 pixel tile's letters.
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

// The 64 pixel tile's letters: the same shapes, drawn again at twice the detail.
constexpr std::array<std::string_view, 10> fineG{
    "..#####.", ".######.", "##......", "##......", "##..####",
    "##..####", "##....##", "##....##", ".######.", "..####..",
};
constexpr std::array<std::string_view, 10> fineO{
    "......", "......", ".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####.",
};
constexpr std::array<std::string_view, 10> fineL{"##", "##", "##", "##", "##", "##", "##", "##", "##", "##"};
constexpr std::array<std::string_view, 10> fineD{
    "....##", "....##", "....##", "....##", ".#####", "##..##", "##..##", "##..##", "##..##", ".#####",
};

constexpr std::array<std::string_view, 10> fineOne{
    "..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "######", "######",
};
constexpr std::array<std::string_view, 10> fineNine{
    ".####.", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "....##", "##..##", ".####.",
};
constexpr std::array<std::string_view, 10> fineSix{
    ".####.", "##..##", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####.",
};
constexpr std::array<std::string_view, 10> finePoint{"..", "..", "..", "..", "..", "..", "..", "..", "##", "##"};

constexpr std::array<std::string_view, 24> fineA{
    "......########......", ".....##########.....", "....############....", "...##############...",
    "..######....######..", "..#####......#####..", ".#####........#####.", ".####..........####.",
    "#####..........#####", "####............####", "####............####", "####............####",
    "####............####", "####............####", "####################", "####################",
    "####################", "####################", "####............####", "####............####",
    "####............####", "####............####", "####............####", "####............####",
};
constexpr std::array<std::string_view, 24> fineU{
    "####............####", "####............####", "####............####", "####............####",
    "####............####", "####............####", "####............####", "####............####",
    "####............####", "####............####", "####............####", "####............####",
    "####............####", "####............####", "####............####", "####............####",
    "####............####", "####............####", "####............####", "#####..........#####",
    ".#####........#####.", ".##################.", "..################..", "....############....",
};

// The small tiles' letters; below 32 pixels the word and the weight no longer fit, and only the rules,
// the symbol and the band remain.
constexpr std::array<std::string_view, 9> mediumA{
    "..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "##...##", "##...##", "##...##",
};
constexpr std::array<std::string_view, 9> mediumU{
    "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####.",
};
constexpr std::array<std::string_view, 7> tinyA{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
constexpr std::array<std::string_view, 7> tinyU{"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};

class Picture {
public:
    Picture(int size, Colour ground)
        : m_size(size), m_pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), ground) {}

    int size() const { return m_size; }

    void set(int x, int y, Colour colour) {
        if (x >= 0 && x < m_size && y >= 0 && y < m_size)
            m_pixels[index(x, y)] = colour;
    }

    Colour at(int x, int y) const { return m_pixels[index(x, y)]; }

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

    // Draws glyphs one after another, gap pixels apart; returns the x just
    // past the last one.
    int drawRun(int left, int top, std::span<const Glyph> glyphs, int gap, Colour ink) {
        int x = left;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (i > 0)
                x += gap;
            x = drawGlyph(x, top, glyphs[i], ink);
        }
        return x;
    }

    // The same picture with every pixel made a square of factor by factor.
    Picture enlarged(int factor) const {
        Picture larger(m_size * factor, Yellow);
        for (int y = 0; y < larger.m_size; ++y)
            for (int x = 0; x < larger.m_size; ++x)
                larger.set(x, y, at(x / factor, y / factor));
        return larger;
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size) + static_cast<std::size_t>(x);
    }

    int m_size;
    std::vector<Colour> m_pixels;
};

// Where a tile of one drawn size puts its parts; every rule is `stroke` pixels thick and the glyphs of a
// word stand `stroke` pixels apart.
struct TileDesign {
    int size;
    int stroke;
    std::span<const Glyph> name; // the word "Gold" at the top left, or none
    int nameLeft;
    int nameTop;
    int nameRule; // top row of the rule from the word to the right edge, and of the left-edge rule
    Glyph symbolA;
    Glyph symbolU;
    int aLeft;
    int uLeft;
    int symbolTop;
    int fullRule;                  // top row of the rule across the full width; the olive band lies below it
    std::span<const Glyph> weight; // the number "196.96" centred in the band, or none
    int weightTop;
};

constexpr std::array<Glyph, 4> smallName{smallG, smallO, smallL, smallD};
constexpr std::array<Glyph, 6> smallWeight{digitOne, digitNine, digitSix, decimalPoint, digitNine, digitSix};
constexpr std::array<Glyph, 4> fineName{fineG, fineO, fineL, fineD};
constexpr std::array<Glyph, 6> fineWeight{fineOne, fineNine, fineSix, finePoint, fineNine, fineSix};

constexpr std::array<TileDesign, 5> tileDesigns{{
    {16, 1, {}, 0, 0, 1, tinyA, tinyU, 2, 9, 3, 11, {}, 0},
    {22, 1, {}, 0, 0, 2, mediumA, mediumU, 3, 12, 4, 15, {}, 0},
    {24, 1, {}, 0, 0, 2, mediumA, mediumU, 4, 13, 6, 17, {}, 0},
    {32, 1, smallName, 2, 1, 3, largeA, largeU, 5, 17, 9, 23, smallWeight, 26},
    {64, 2, fineName, 4, 2, 6, fineA, fineU, 10, 34, 18, 46, fineWeight, 52},
}};

Picture drawTile(const TileDesign &design) {
    const int size = design.size;
    const int stroke = design.stroke;
    Picture picture(size, Yellow);

    // Weight band below the full-width rule.
    const int bandTop = design.fullRule + stroke;
    picture.fillRect(0, bandTop, size, size - bandTop, Olive);
    picture.fillRect(0, design.fullRule, size, stroke, Black);

    // Name in the top left corner, with its rule running to the right edge
    // and the left-edge rule running down to the full-width rule.
    const int ruleLeft =
        design.name.empty() ? 0 : picture.drawRun(design.nameLeft, design.nameTop, design.name, stroke, Black) + stroke;
    picture.fillRect(ruleLeft, design.nameRule, size - ruleLeft, stroke, Black);
    picture.fillRect(0, design.nameRule, stroke, design.fullRule - design.nameRule, Black);

    // Symbol in the middle.
    picture.drawGlyph(design.aLeft, design.symbolTop, design.symbolA, Black);
    picture.drawGlyph(design.uLeft, design.symbolTop, design.symbolU, Black);

    // Atomic weight centred in the band.
    if (!design.weight.empty()) {
        int weightWidth = -stroke;
        for (const Glyph glyph : design.weight)
            weightWidth += static_cast<int>(glyph.front().size()) + stroke;
        picture.drawRun((size - weightWidth) / 2, design.weightTop, design.weight, stroke, Black);
    }
    return picture;
}

// The tile at any of the sizes a desktop asks for: drawn where there is a design for that size, else a drawn
// tile enlarged by a whole factor. Returns false for a size that is neither.
bool tileOfSize(int size, Picture &tile) {
    for (const TileDesign &design : tileDesigns)
        if (design.size == size) {
            tile = drawTile(design);
            return true;
        }
    // The largest drawn tile that divides the size gives the most detail.
    for (std::size_t i = tileDesigns.size(); i-- > 0;)
        if (size % tileDesigns[i].size == 0) {
            tile = drawTile(tileDesigns[i]).enlarged(size / tileDesigns[i].size);
            return true;
        }
    return false;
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

int writeIcon(const char *path) {
    Picture tile(iconSize, Yellow);
    tileOfSize(iconSize, tile);
    const std::vector<std::uint8_t> bytes = encodeIcon(tile);

    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        return 1;
    }
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int writePng(const std::string &sizeText, const char *path) {
    const int size = std::atoi(sizeText.c_str());
    Picture tile(1, Yellow);
    if (size <= 0 || size > 1024 || !tileOfSize(size, tile)) {
        std::fprintf(stderr, "make_icon: no tile of %s pixels: give 16, 22, 24, 32 or 64, or a whole multiple\n",
                     sizeText.c_str());
        return 2;
    }
    QImage image(size, size, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const Rgb &entry : palette)
        colours.append(qRgb(entry.red, entry.green, entry.blue));
    image.setColorTable(colours);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, tile.at(x, y));
    if (!image.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The tile's pixels as runs of squares of one colour along each row, over the yellow field.
int writeSvg(const char *path) {
    Picture tile(1, Yellow);
    constexpr int size = 64;
    tileOfSize(size, tile);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) + "\" height=\"" +
                      std::to_string(size) + "\" viewBox=\"0 0 " + std::to_string(size) + " " + std::to_string(size) +
                      "\" shape-rendering=\"crispEdges\">\n";
    const auto colourText = [](Colour colour) {
        const Rgb &rgb = palette[colour];
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
        return std::string(text);
    };
    svg += "<rect width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) + "\" fill=\"" +
           colourText(Yellow) + "\"/>\n";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size;) {
            const Colour colour = tile.at(x, y);
            int end = x + 1;
            while (end < size && tile.at(end, y) == colour)
                ++end;
            if (colour != Yellow)
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                       std::to_string(end - x) + "\" height=\"1\" fill=\"" + colourText(colour) + "\"/>\n";
            x = end;
        }
    svg += "</svg>\n";

    std::FILE *file = std::fopen(path, "wb");
    const bool written = file != nullptr && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2)
        return writeIcon(argv[1]);
    if (argc == 4 && std::string_view(argv[1]) == "--size")
        return writePng(argv[2], argv[3]);
    if (argc == 3 && std::string_view(argv[1]) == "--svg")
        return writeSvg(argv[2]);
    std::fprintf(stderr,
                 "usage: make_icon OUT.ico\n       make_icon --size SIZE OUT.png\n       make_icon --svg OUT.svg\n");
    return 2;
}
