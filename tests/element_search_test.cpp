/*
 * Tests findElement, which turns typed text into an atomic number by trying the symbol first, then
 * the decimal number, then the first name in number order that starts with the text, all without
 * regard to case. Each _data slot builds rows, either by hand or from every element of
 * ElementCatalogue::all() and the prefix table, and its twin slot fetches one row and compares
 * found() with the expected number. The QString rows reach findElement as UTF-8 through toStd.
 * nothingMatches instead feeds raw bytes, so bytes above ASCII and embedded NULs arrive unchanged.
 */
#include "catalogue/element_catalogue.h"
#include "catalogue/element_search.h"

#include <QString>
#include <QTest>

#include <optional>
#include <string>
#include <string_view>

using vantric::Element;
using vantric::ElementCatalogue;
using vantric::findElement;

namespace {

// What findElement gives, as the atomic number, or 0 for none; 0 is no atomic number.
int found(std::string_view typed) {
    return findElement(typed).value_or(0);
}

QString lowerCase(std::string_view text) {
    // Reads each byte as one Latin-1 character before lowering it, so catalogue text can be
    // compared with the typed text without regard to case.
    return QString::fromLatin1(text.data(), qsizetype(text.size())).toLower();
}

std::string toStd(const QString &text) {
    return text.toStdString();
}

// For each element, the shortest start of its name that finds it by the name rule: no symbol and no atomic number,
// and no element before it has a name that starts so.
struct NamePrefix {
    // Lower-case letters; the capital form of the same letters is added as a row of its own.
    const char *typed;
    int number;
};
// Worked example: "sil" finds Silicon (14), so Silver (47) needs "silv". "t" finds Titanium (22)
// because no symbol is "T" and Titanium comes before Tin.
constexpr NamePrefix kShortestNamePrefixes[] = {
    {"hy", 1},       {"hel", 2},      {"l", 3},        {"ber", 4},      {"bo", 5},     {"car", 6},     {"nit", 7},
    {"ox", 8},       {"fl", 9},       {"neo", 10},     {"so", 11},      {"m", 12},     {"a", 13},      {"sil", 14},
    {"ph", 15},      {"su", 16},      {"ch", 17},      {"arg", 18},     {"pot", 19},   {"cal", 20},    {"sca", 21},
    {"t", 22},       {"va", 23},      {"chr", 24},     {"man", 25},     {"iro", 26},   {"cob", 27},    {"nic", 28},
    {"cop", 29},     {"z", 30},       {"g", 31},       {"ger", 32},     {"ars", 33},   {"sel", 34},    {"bro", 35},
    {"kry", 36},     {"r", 37},       {"st", 38},      {"yt", 39},      {"zir", 40},   {"nio", 41},    {"mol", 42},
    {"tec", 43},     {"rut", 44},     {"rho", 45},     {"pal", 46},     {"silv", 47},  {"cad", 48},    {"ind", 49},
    {"tin", 50},     {"an", 51},      {"tel", 52},     {"io", 53},      {"x", 54},     {"cae", 55},    {"bar", 56},
    {"lan", 57},     {"cer", 58},     {"pra", 59},     {"neod", 60},    {"pro", 61},   {"sa", 62},     {"e", 63},
    {"gad", 64},     {"ter", 65},     {"d", 66},       {"hol", 67},     {"erb", 68},   {"thu", 69},    {"ytte", 70},
    {"lut", 71},     {"ha", 72},      {"tan", 73},     {"tu", 74},      {"rhe", 75},   {"osm", 76},    {"iri", 77},
    {"pl", 78},      {"go", 79},      {"me", 80},      {"tha", 81},     {"le", 82},    {"bis", 83},    {"pol", 84},
    {"ast", 85},     {"rad", 86},     {"fra", 87},     {"radi", 88},    {"act", 89},   {"tho", 90},    {"prot", 91},
    {"ur", 92},      {"nep", 93},     {"plu", 94},     {"ame", 95},     {"cur", 96},   {"berk", 97},   {"cali", 98},
    {"ei", 99},      {"fer", 100},    {"men", 101},    {"nob", 102},    {"law", 103},  {"un", 104},    {"unnilp", 105},
    {"unnilh", 106}, {"unnils", 107}, {"unnilo", 108}, {"unnile", 109}, {"unnu", 110}, {"ununu", 111}, {"ununb", 112},
};

} // namespace

// The element a typed text names: its symbol, else its atomic number, else the first name in number order that
// starts with it, all ignoring case; nothing for any other text.
class ElementSearchTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first, then calls its twin once per row that slot added.
    void typed_data();
    void typed();
    void everySymbolFindsItsElement_data();
    void everySymbolFindsItsElement();
    void everyNumberFindsItsElement_data();
    void everyNumberFindsItsElement();
    void aStartOfEveryNameFindsItsElement_data();
    void aStartOfEveryNameFindsItsElement();
    void everyWholeNameFindsItsElement_data();
    void everyWholeNameFindsItsElement();
    void nothingMatches_data();
    void nothingMatches();
    void theLongestNameIsStillFound();
};

// Hand-picked rows showing that the symbol rule wins over the name rule, that the number rule
// applies, and that case is ignored.
void ElementSearchTest::typed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    QTest::newRow("s: Sulphur's symbol") << "s" << 16;
    QTest::newRow("sn: Tin's symbol") << "sn" << 50;
    QTest::newRow("si: Silicon's symbol") << "si" << 14;
    QTest::newRow("silv: Silver's name") << "silv" << 47;
    QTest::newRow("u: Uranium's symbol") << "u" << 92;
    QTest::newRow("unq: Unnilquadrium's symbol") << "unq" << 104;
    QTest::newRow("5: Boron's number") << "5" << 5;
    QTest::newRow("50: Tin's number") << "50" << 50;
    // No element has the symbol "t", so the name rule runs: Titanium (22) is the first name
    // starting with "t", well before Tin (50).
    QTest::newRow("t: no symbol T, Titanium is the first name") << "t" << 22;
    QTest::newRow("ti: Titanium's symbol") << "ti" << 22;
    QTest::newRow("tin: Tin's name") << "tin" << 50;
    QTest::newRow("sil: Silicon's name, before Silver's") << "sil" << 14;
    QTest::newRow("SN in capitals") << "SN" << 50;
    QTest::newRow("sN in mixed case") << "sN" << 50;
    QTest::newRow("TiN in mixed case") << "TiN" << 50;
    QTest::newRow("SilV in mixed case") << "SilV" << 47;
    QTest::newRow("UNQ in capitals") << "UNQ" << 104;
    QTest::newRow("he: Helium's symbol, not Hydrogen") << "he" << 2;
    QTest::newRow("c: Carbon's symbol, not Calcium") << "c" << 6;
    // "ca" is a whole symbol, so it stops at Calcium even though Cadmium's name also starts with
    // "ca".
    QTest::newRow("ca: Calcium's symbol, not Cadmium's name") << "ca" << 20;
    QTest::newRow("1: Hydrogen, not a name") << "1" << 1;
    QTest::newRow("10: Neon") << "10" << 10;
    QTest::newRow("104: Unnilquadrium") << "104" << 104;
    QTest::newRow("112: the last number") << "112" << 112;
    // Elements 104 and 110 have two spellings, one from bareName and one from buttonCaption; both
    // must find the element.
    QTest::newRow("the sheet's spelling of 104") << "unnilquadr" << 104;
    QTest::newRow("the chart's spelling of 104") << "unnilquadi" << 104;
    QTest::newRow("the sheet's spelling of 110") << "unnun" << 110;
    QTest::newRow("the chart's spelling of 110") << "ununn" << 110;
    QTest::newRow("Palladium by the sheet's name, not the title's misspelling") << "palladium" << 46;
    QTest::newRow("phosphorous as the catalogue spells it") << "phosphorous" << 15;
}

void ElementSearchTest::typed() {
    QFETCH(QString, typed);
    QFETCH(int, number);
    QCOMPARE(found(toStd(typed)), number);
}

void ElementSearchTest::everySymbolFindsItsElement_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    for (const Element &element : ElementCatalogue::all()) {
        // Takes an explicit length, so the symbol's text needs no terminating NUL.
        const QString symbol = QString::fromLatin1(element.symbol.data(), qsizetype(element.symbol.size()));
        // Three rows per element with distinct tags: the symbol as stored, in small letters and in
        // capitals.
        QTest::addRow("%s", qPrintable(symbol)) << symbol << element.number;
        QTest::addRow("%s in small letters", qPrintable(symbol)) << symbol.toLower() << element.number;
        QTest::addRow("%s in capitals", qPrintable(symbol)) << symbol.toUpper() << element.number;
    }
}

void ElementSearchTest::everySymbolFindsItsElement() {
    QFETCH(QString, typed);
    QFETCH(int, number);
    QCOMPARE(found(toStd(typed)), number);
}

void ElementSearchTest::everyNumberFindsItsElement_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    // Plain decimal with no leading zero; "050" and "0" are rows in nothingMatches.
    for (int number = 1; number <= 112; ++number)
        QTest::addRow("%d", number) << QString::number(number) << number;
}

void ElementSearchTest::everyNumberFindsItsElement() {
    QFETCH(QString, typed);
    QFETCH(int, number);
    QCOMPARE(found(toStd(typed)), number);
}

void ElementSearchTest::aStartOfEveryNameFindsItsElement_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    // Starting at 0 makes the first row 1, and each step must add exactly one.
    int previous = 0;
    for (const auto &[typed, number] : kShortestNamePrefixes) {
        // The table holds each element once, in number order.
        QCOMPARE(number, previous + 1);
        previous = number;
        QTest::addRow("%s", typed) << QString::fromLatin1(typed) << number;
        QTest::addRow("%s in capitals", typed) << QString::fromLatin1(typed).toUpper() << number;
    }
    // Together with the step check, this proves the table lists 1 through kLastNumber once each,
    // so every element is covered.
    QCOMPARE(previous, ElementCatalogue::kLastNumber);
}

void ElementSearchTest::aStartOfEveryNameFindsItsElement() {
    QFETCH(QString, typed);
    QFETCH(int, number);
    // The number comes from the table, which the _data slot checked runs 1 to kLastNumber.
    const Element &element = *ElementCatalogue::byNumber(number);
    // A start of the name as the sheet or the chart gives it, and none of the element's symbol.
    QVERIFY(lowerCase(ElementCatalogue::bareName(element)).startsWith(typed.toLower()) ||
            lowerCase(ElementCatalogue::buttonCaption(element)).startsWith(typed.toLower()));
    // Rules out the symbol rule, so the match below can only come from the name rule or a digit,
    // and the table holds only letters.
    QVERIFY(typed.toLower() != lowerCase(element.symbol));
    QCOMPARE(found(toStd(typed)), number);
    // One letter less finds another element, or none, or this one by its symbol: the name rule needs every letter.
    const QString shorter = typed.chopped(1).toLower();
    // Example: "hel" shortened to "he" still finds Helium (2), but only because "he" is Helium's
    // symbol, which the second clause allows. "silv" shortened to "sil" finds Silicon, which is
    // not 47.
    QVERIFY(found(toStd(shorter)) != number || shorter == lowerCase(element.symbol));
}

void ElementSearchTest::everyWholeNameFindsItsElement_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    for (const Element &element : ElementCatalogue::all()) {
        const std::string_view name = ElementCatalogue::bareName(element);
        const QString whole = QString::fromLatin1(name.data(), qsizetype(name.size()));
        QTest::addRow("%s", qPrintable(whole)) << whole << element.number;
        QTest::addRow("%s in small letters", qPrintable(whole)) << whole.toLower() << element.number;
        // buttonCaption yields a std::string, not a view like bareName.
        const QString caption = QString::fromStdString(ElementCatalogue::buttonCaption(element));
        // The chart's spelling gets a row only when it differs, so no two rows test the same text
        // under one element.
        if (caption != whole)
            QTest::addRow("%s, as the chart spells it", qPrintable(caption)) << caption << element.number;
    }
}

void ElementSearchTest::everyWholeNameFindsItsElement() {
    QFETCH(QString, typed);
    QFETCH(int, number);
    QCOMPARE(found(toStd(typed)), number);
}

void ElementSearchTest::nothingMatches_data() {
    // Uses QByteArray rather than QString, so bytes above ASCII and the NUL below reach
    // findElement as written, with no UTF-8 conversion.
    QTest::addColumn<QByteArray>("typed");
    // An empty view: zero length, no characters.
    QTest::newRow("nothing typed") << QByteArray();
    QTest::newRow("no name starts with q") << QByteArray("q");
    QTest::newRow("no name starts with j") << QByteArray("j");
    QTest::newRow("tinx: past a whole name") << QByteArray("tinx");
    QTest::newRow("sx") << QByteArray("sx");
    QTest::newRow("0: no element") << QByteArray("0");
    QTest::newRow("113: past the last number") << QByteArray("113");
    // Its value would be 50, but a leading zero is not accepted.
    QTest::newRow("050: a leading zero") << QByteArray("050");
    QTest::newRow("5a: a number and a letter") << QByteArray("5a");
    QTest::newRow("a5: a letter and a number") << QByteArray("a5");
    QTest::newRow("a space") << QByteArray(" ");
    // Spaces are not trimmed on either side; the text must match exactly.
    QTest::newRow("tin with a space after") << QByteArray("tin ");
    QTest::newRow("a space before sn") << QByteArray(" sn");
    QTest::newRow("punctuation") << QByteArray("s.");
    QTest::newRow("a hyphen") << QByteArray("-");
    QTest::newRow("a star, as a footnote's name ends") << QByteArray("Unnilquadrium *");
    QTest::newRow("the title's separator") << QByteArray("Tin - Sn");
    QTest::newRow("a letter of another script (UTF-8)") << QByteArray("\xc3\xa9"); // é
    QTest::newRow("a Greek letter (UTF-8)") << QByteArray("\xce\xb1");             // α
    QTest::newRow("a byte past ASCII before sn") << QByteArray("\xffsn");
    // The explicit length 3 keeps the NUL and the "n" after it.
    QTest::newRow("a NUL byte") << QByteArray("s\0n", 3);
    QTest::newRow("one letter past the longest name") << QByteArray("unnilquadriumx");
    // 100000 characters, far longer than longestElementName, must still give none.
    QTest::newRow("a long run of one letter") << QByteArray(100000, 's');
    // 100000 digits are beyond any integer type; the row expects none, not a wrapped value.
    QTest::newRow("a long run of digits") << QByteArray(100000, '5');
}

void ElementSearchTest::nothingMatches() {
    QFETCH(QByteArray, typed);
    // Built from the pointer and the size, so an embedded NUL does not cut the text short.
    QCOMPARE(found(std::string_view(typed.constData(), std::size_t(typed.size()))), 0);
}

// The longest name, "Unnilquadrium", is still found whole; one letter more finds nothing.
void ElementSearchTest::theLongestNameIsStillFound() {
    // The length of "Unnilquadrium", 13 letters; "unnilquadriumx" in nothingMatches is one letter
    // past it.
    QCOMPARE(vantric::longestElementName(), std::size_t(13));
    QCOMPARE(found("UNNILQUADRIUM"), 104);
}

// Provides main without a QApplication, since the lookup needs no GUI; the .moc include supplies
// the meta-object for the Q_OBJECT class declared in this file.
QTEST_APPLESS_MAIN(ElementSearchTest)
#include "element_search_test.moc"
