/*
 * Checks layoutCaption, which splits a UTF-32 caption into lines that fit a pixel width and gives
 * each line a start, a length and an x offset for left or centred alignment. The fixed advance
 * function below sets every character's width, so each expected line can be worked out by hand.
 * laidOut turns the result into "x|text" strings, which are compared with one data row per
 * breaking rule.
 */
#include "shell/caption_layout.h"

#include <QTest>

#include <string>

using namespace vantric;

// Lets Alignment values travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(vantric::Alignment)

namespace {

// A small stand-in for a font: spaces are 3 pixels, "I" and "l" 2, everything else 6.
int advance(char32_t c) {
    switch (c) {
    case U' ':
        return 3;
    case U'I':
    case U'l':
        return 2;
    default:
        return 6;
    }
}

std::string spaces(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Lines as "x|text" so a failure shows exactly what was laid out.
QStringList laidOut(const std::string &caption, int width, Alignment alignment) {
    // Each byte of the ASCII caption becomes one code point, so a line's start and length count
    // the same characters here as in the caption.
    const std::u32string text(caption.begin(), caption.end());
    QStringList lines;
    // Each line's text is cut from the same UTF-32 string by its start and length, so a wrong
    // start shows as shifted text rather than only a wrong count.
    for (const CaptionLine &line : layoutCaption(text, width, alignment, advance))
        lines << QStringLiteral("%1|%2").arg(line.x).arg(
            QString::fromStdU32String(text.substr(line.start, line.length)));
    return lines;
}

} // namespace

class CaptionLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void breaksLikeTheClassicRules_data();
    void breaksLikeTheClassicRules();
};

void CaptionLayoutTest::breaksLikeTheClassicRules_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<Alignment>("alignment");
    QTest::addColumn<QStringList>("lines");

    const auto row = [](const char *name, const std::string &caption, int width, Alignment alignment,
                        const QStringList &lines) {
        QTest::newRow(name) << QString::fromStdString(caption) << width << alignment << lines;
    };

    row("fits on one line", "Tin", 65, Alignment::Left, {"0|Tin"});
    row("empty caption has no line", "", 65, Alignment::Left, {});
    // Five 6-pixel letters make exactly 30, so a character fits when its right edge is at or
    // inside the box's width.
    row("a character fits when the line is exactly as wide as the box", "abcde", 30, Alignment::Left, {"0|abcde"});
    row("one pixel less and the word stands alone, clipped", "abcde", 29, Alignment::Left, {"0|abcde"});
    // ab, a space, cd and a space come to 12 + 3 + 12 + 3 = 30 pixels; ef would end at 42, past
    // 40, so it starts the second line and the space that fitted stays on the first.
    row("breaks at the last space before the overflowing word", "ab cd ef", 40, Alignment::Left, {"0|ab cd ", "0|ef"});
    // "ab-cdef" is 42 pixels, wider than 30, yet it moves whole to the next line instead of
    // splitting at the hyphen.
    row("never breaks after a hyphen", "x ab-cdef", 30, Alignment::Left, {"0|x ", "0|ab-cdef"});
    // abcdefgh is 48 pixels in a 30-pixel line, so it gets a line of its own, and the space after
    // it is the one dropped.
    row("a word wider than the line stands alone", "ab abcdefgh cd", 30, Alignment::Left,
        {"0|ab ", "0|abcdefgh", "0|cd"});
    row("leading spaces indent the first line", spaces(4) + "ab", 65, Alignment::Left,
        {"0|" + QString::fromStdString(spaces(4)) + "ab"});
    // 10 spaces, "8", 18, "9", 18, "10", 40, "VIIIb" in a 193-pixel header: the first line holds ten of
    // the forty spaces, one is dropped and the other 29 put "VIIIb" at 87 pixels.
    row("an overflowing run of spaces is the break and indents the next line",
        spaces(10) + "8" + spaces(18) + "9" + spaces(18) + "10" + spaces(40) + "VIIIb", 193, Alignment::Left,
        {"0|" + QString::fromStdString(spaces(10) + "8" + spaces(18) + "9" + spaces(18) + "10" + spaces(10)),
         "0|" + QString::fromStdString(spaces(29)) + "VIIIb"});
    // Ten spaces and "5" reach 36 pixels; nine more spaces reach 63, and the tenth would reach 66,
    // so it is dropped; the other nine open the second line and put "Vb" at 27 pixels.
    row("left-aligned: spaces that fit stay on the line, the next one is dropped", spaces(10) + "5" + spaces(19) + "Vb",
        65, Alignment::Left,
        {"0|" + QString::fromStdString(spaces(10) + "5" + spaces(9)), "0|" + QString::fromStdString(spaces(9)) + "Vb"});
    // The break point is the space before the word; centred, it leaves the line, and the line's other
    // spaces count in its width: (65 - 42) / 2 = 11.
    row("centred: the breaking space leaves the line, kept spaces are centred too",
        spaces(6) + "1" + spaces(7) + "Alkali", 65, Alignment::Centre,
        {"11|" + QString::fromStdString(spaces(6) + "1" + spaces(6)), "18|Alkali"});
    row("centred with an odd remainder truncates", "ab", 13, Alignment::Centre, {"0|ab"});
    // 48 pixels centred in 40 gives x = (40 - 48) / 2 = -4, so both ends lie outside the box.
    row("centred word wider than the box is clipped on both sides", "abcdefgh", 40, Alignment::Centre, {"-4|abcdefgh"});
    // ab and one space fill the 15 pixels exactly, the second space is dropped and the third leads
    // the next line.
    row("exactly one space is dropped at a break", "ab   cd", 15, Alignment::Left, {"0|ab ", "0| cd"});
};

void CaptionLayoutTest::breaksLikeTheClassicRules() {
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(Alignment, alignment);
    QFETCH(QStringList, lines);
    QCOMPARE(laidOut(caption.toStdString(), width, alignment), lines);
}

QTEST_APPLESS_MAIN(CaptionLayoutTest)
#include "caption_layout_test.moc"
