/*
 * Tests the element catalogue: finding records by number and by place on the chart, the texts
 * shown for each record (button caption, sheet title, name without its footnote mark, weight,
 * footnote, discoverer) and the colours of each badge. Table tests fetch a record through
 * element(), then compare a catalogue function's result with a literal. Sweeps over
 * ElementCatalogue::all() check rules that must hold for every record, for example that a lookup
 * by number or by place gives back the very record all() holds, and that only numbers 104 to 110
 * carry a footnote. The run starts no QApplication, so nothing tested here may need one.
 */
#include "catalogue/element_catalogue.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <set>
#include <string_view>
#include <utility>

namespace vantric {

// Lets QCOMPARE print a colour that does not match.
char *toString(const Rgb &rgb) {
    // QTest finds this overload by argument-dependent lookup, which is why it lives in namespace
    // vantric, and frees the returned buffer with delete[], which is why the text is copied with
    // qstrdup. Rgb{0, 192, 0} prints as "0,192,0".
    return qstrdup(QByteArray::number(rgb.red) + ',' + QByteArray::number(rgb.green) + ',' +
                   QByteArray::number(rgb.blue));
}

} // namespace vantric

// Without this, Rgb could not be a column type for QTest::addColumn or be read back with QFETCH.
Q_DECLARE_METATYPE(vantric::Rgb)

using vantric::Element;
using vantric::ElementCatalogue;
using vantric::ElementCategory;
using vantric::Rgb;

namespace {

// The two default badge text colours; every category's default is one of them.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// A string_view need not end in a null, so its length is passed explicitly rather than read up to
// a terminator.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// qFatal aborts the whole run. A data row with a number that has no record therefore stops here
// and never dereferences null.
const Element &element(int number) {
    const Element *found = ElementCatalogue::byNumber(number);
    if (found == nullptr) {
        qFatal("no record for number %d", number);
    }
    return *found;
}

// Categories whose default badge text is white. Every other category defaults to black, so
// NobleGas gives kWhite and NonMetal gives kBlack.
bool isDarkCategory(ElementCategory category) {
    return category == ElementCategory::AlkalineEarthMetal || category == ElementCategory::NobleGas ||
           category == ElementCategory::Lanthanide || category == ElementCategory::Actinide;
}

// Two runs of 15 numbers each, 30 in all, which is the count that innerSeriesStayOutOfTheMainBody
// expects.
bool isInnerSeries(int number) {
    return (number >= 57 && number <= 71) || (number >= 89 && number <= 103);
}

} // namespace

class ElementCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void buttonCaption_data();
    void buttonCaption();
    void sheetTitle_data();
    void sheetTitle();
    void bareName_data();
    void bareName();
    void bareNameDropsOnlyTheFootnoteMark();
    void byPlace_data();
    void byPlace();
    void byNumber_data();
    void byNumber();
    void lookupByNumberHandsOutTheSharedRecord();
    void everyPlaceRoundTrips();
    void weightsAreText_data();
    void weightsAreText();
    void badgeTextColour_data();
    void badgeTextColour();
    void otherMetalsHaveBlackBadgeTextSaveAntimony();
    void categoryDefaultsFollowTheirShade_data();
    void categoryDefaultsFollowTheirShade();
    void innerSeriesStayOutOfTheMainBody();
    void footnotes_data();
    void footnotes();
    void footnotesBelongExactlyToMarkedNames();
    void discoverersAreShownText();
};

void ElementCatalogueTest::buttonCaption_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");

    // The caption is not always the record's name: 104's caption has no "r" (Unnilquadium), while
    // its name in bareName_data is "Unnilquadrium *".
    QTest::newRow("104 keeps its old spelling") << 104 << "Unnilquadium";
    QTest::newRow("110 keeps its old spelling") << 110 << "Ununnilium";
    QTest::newRow("105 drops the footnote mark") << 105 << "Unnilpentium";
    QTest::newRow("1 is the plain name") << 1 << "Hydrogen";
    QTest::newRow("50 is the plain name") << 50 << "Tin";
    QTest::newRow("46 is spelt in full") << 46 << "Palladium";
}

void ElementCatalogueTest::buttonCaption() {
    QFETCH(int, number);
    QFETCH(QString, caption);
    QCOMPARE(QString::fromStdString(ElementCatalogue::buttonCaption(element(number))), caption);
}

void ElementCatalogueTest::sheetTitle_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("title");

    // A title is the frame name, then " - ", then the symbol. It can be spelt differently from the
    // caption, as 46 shows: the caption is "Palladium", the title "Paladium".
    QTest::newRow("46 keeps its misspelling") << 46 << "Paladium - Pd";
    QTest::newRow("50 plain") << 50 << "Tin - Sn";
    QTest::newRow("104 uses the frame name, not the caption") << 104 << "Unnilquadrium - Unq";
    QTest::newRow("110 uses the frame name, not the caption") << 110 << "Unnunilium - Uun";
    QTest::newRow("112 three-letter symbol") << 112 << "Ununbium - Uub";
    QTest::newRow("64 from its own symbol") << 64 << "Gadolinium - Gd";
}

void ElementCatalogueTest::sheetTitle() {
    QFETCH(int, number);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(ElementCatalogue::sheetTitle(element(number))), title);
}

void ElementCatalogueTest::bareName_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bare");

    // Marked names end in " *". bareName removes exactly those two characters, and unmarked names
    // pass through unchanged.
    QTest::newRow("104 marked") << 104 << "Unnilquadrium *"
                                << "Unnilquadrium";
    QTest::newRow("107 marked") << 107 << "Unnilseptium *"
                                << "Unnilseptium";
    QTest::newRow("110 marked") << 110 << "Unnunilium *"
                                << "Unnunilium";
    QTest::newRow("111 unmarked") << 111 << "Unununium"
                                  << "Unununium";
    QTest::newRow("15 unmarked") << 15 << "Phosphorous"
                                 << "Phosphorous";
}

void ElementCatalogueTest::bareName() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, bare);
    QCOMPARE(toQString(element(number).name), name);
    QCOMPARE(toQString(ElementCatalogue::bareName(element(number))), bare);
}

void ElementCatalogueTest::bareNameDropsOnlyTheFootnoteMark() {
    for (const Element &record : ElementCatalogue::all()) {
        const std::string_view bare = ElementCatalogue::bareName(record);
        // The bare name must be nonempty, must be a prefix of the name and must be shorter by
        // exactly two characters when the name ends in " *". "Unnilseptium *" has 14 characters,
        // so its bare name has 12.
        QVERIFY2(!bare.empty() && !bare.ends_with(' ') && !bare.ends_with('*'), qPrintable(toQString(record.name)));
        QVERIFY(record.name.starts_with(bare));
        QVERIFY(record.name.size() - bare.size() == (record.name.ends_with(" *") ? 2u : 0u));
    }
}

void ElementCatalogueTest::byPlace_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("number"); // 0 for an empty place

    // Rows 8 and 9 hold the two inner series. Lanthanum at (8,1) and Lawrencium at (9,15) show
    // that they fill columns 1 to 15.
    QTest::newRow("(1,1) Hydrogen") << 1 << 1 << 1;
    QTest::newRow("(1,18) Helium") << 1 << 18 << 2;
    QTest::newRow("(8,1) Lanthanum") << 8 << 1 << 57;
    QTest::newRow("(9,15) Lawrencium") << 9 << 15 << 103;
    QTest::newRow("(7,12) Ununbium") << 7 << 12 << 112;
    QTest::newRow("(6,2) Barium") << 6 << 2 << 56;
    QTest::newRow("(6,4) Hafnium") << 6 << 4 << 72;

    // Gaps in the main body: the hollow of rows 1 to 3, column 3 of rows 6 and 7 (where the inner
    // series were lifted out) and row 7 after Ununbium, the last record.
    QTest::newRow("(1,2) empty") << 1 << 2 << 0;
    for (int row = 1; row <= 3; ++row) {
        for (int column = 3; column <= 12; ++column) {
            QTest::addRow("(%d,%d) empty", row, column) << row << column << 0;
        }
    }
    QTest::newRow("(6,3) empty") << 6 << 3 << 0;
    QTest::newRow("(7,3) empty") << 7 << 3 << 0;
    for (int column = 13; column <= 18; ++column) {
        QTest::addRow("(7,%d) empty", column) << 7 << column << 0;
    }

    // Places outside rows 1 to 9 and columns 1 to 18 must give null.
    QTest::newRow("(0,1) off the chart") << 0 << 1 << 0;
    QTest::newRow("(10,1) off the chart") << 10 << 1 << 0;
    QTest::newRow("(1,0) off the chart") << 1 << 0 << 0;
    QTest::newRow("(1,19) off the chart") << 1 << 19 << 0;
    QTest::newRow("(8,16) past the lanthanides") << 8 << 16 << 0;
    QTest::newRow("(9,18) past the actinides") << 9 << 18 << 0;
}

void ElementCatalogueTest::byPlace() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, number);

    const Element *found = ElementCatalogue::byPlace(row, column);
    if (number == 0) {
        QCOMPARE(found, nullptr);
        return;
    }
    QVERIFY(found != nullptr);
    QCOMPARE(found->number, number);
    QCOMPARE(found->chartRow, row);
    QCOMPARE(found->chartColumn, column);
}

void ElementCatalogueTest::byNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("present");

    // Records exist for numbers 1 to 112. Numbers on either side of that range, including
    // negatives, give null.
    QTest::newRow("0 below the range") << 0 << false;
    QTest::newRow("-1 below the range") << -1 << false;
    QTest::newRow("113 above the range") << 113 << false;
    QTest::newRow("1 first") << 1 << true;
    QTest::newRow("112 last") << 112 << true;
}

void ElementCatalogueTest::byNumber() {
    QFETCH(int, number);
    QFETCH(bool, present);

    const Element *found = ElementCatalogue::byNumber(number);
    QCOMPARE(found != nullptr, present);
    if (found) {
        QCOMPARE(found->number, number);
    }
}

// The order and count of the records are checked when the catalogue is compiled.
void ElementCatalogueTest::lookupByNumberHandsOutTheSharedRecord() {
    // The comparison is by address, so byNumber must return a pointer into the same storage that
    // all() iterates over, not a copy.
    for (const Element &record : ElementCatalogue::all())
        QCOMPARE(ElementCatalogue::byNumber(record.number), &record);
}

// That each record has a place of its own on the chart is checked when the catalogue is compiled.
void ElementCatalogueTest::everyPlaceRoundTrips() {
    std::set<std::pair<int, int>> places;
    for (const Element &record : ElementCatalogue::all()) {
        places.emplace(record.chartRow, record.chartColumn);
        QCOMPARE(ElementCatalogue::byPlace(record.chartRow, record.chartColumn), &record);
    }

    // Every place not taken by a record must be empty.
    int occupied = 0;
    // The scan runs one place past every edge of the chart, so off-chart places are checked to be
    // empty too.
    for (int row = 0; row <= 10; ++row) {
        for (int column = 0; column <= 19; ++column) {
            const bool taken = places.contains({row, column});
            QCOMPARE(ElementCatalogue::byPlace(row, column) != nullptr, taken);
            occupied += taken ? 1 : 0;
        }
    }
    // Occupied counts distinct places inside the scanned grid. It reaches 112 only if all 112
    // records sit on different places within it.
    QCOMPARE(occupied, 112);
}

void ElementCatalogueTest::weightsAreText_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("weight");

    // Weights are stored as written text, so a trailing zero, a missing decimal point and five
    // decimals all survive unchanged.
    QTest::newRow("36 keeps its trailing zero") << 36 << "83.80";
    QTest::newRow("43 has no decimal point") << 43 << "98";
    QTest::newRow("2 keeps five decimals") << 2 << "4.00260";
    QTest::newRow("50 as written") << 50 << "118.71";
}

void ElementCatalogueTest::weightsAreText() {
    QFETCH(int, number);
    QFETCH(QString, weight);
    QCOMPARE(toQString(element(number).weight), weight);
}

void ElementCatalogueTest::badgeTextColour_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<Rgb>("fill");
    QTest::addColumn<Rgb>("text");

    // Fill comes from the category alone. Text can override the category's default, as 51 and 87
    // do: black and white are swapped for 51 and 50, both on the same green.
    QTest::newRow("51 white on green") << 51 << Rgb{0, 192, 0} << kWhite;
    QTest::newRow("50 black on green") << 50 << Rgb{0, 192, 0} << kBlack;
    QTest::newRow("87 dark red on cyan") << 87 << Rgb{0, 255, 255} << Rgb{64, 0, 0};
    QTest::newRow("55 black on cyan") << 55 << Rgb{0, 255, 255} << kBlack;
    QTest::newRow("56 white on purple") << 56 << Rgb{128, 0, 128} << kWhite;
    QTest::newRow("86 white on brown") << 86 << Rgb{128, 64, 0} << kWhite;
    QTest::newRow("64 white on red") << 64 << Rgb{192, 0, 0} << kWhite;
    QTest::newRow("92 white on dark red") << 92 << Rgb{128, 0, 0} << kWhite;
    QTest::newRow("112 black on pale cyan") << 112 << Rgb{192, 255, 255} << kBlack;
    QTest::newRow("16 black on yellow") << 16 << Rgb{255, 255, 0} << kBlack;
}

void ElementCatalogueTest::badgeTextColour() {
    QFETCH(int, number);
    QFETCH(Rgb, fill);
    QFETCH(Rgb, text);
    QCOMPARE(vantric::categoryColour(element(number).category), fill);
    QCOMPARE(ElementCatalogue::badgeTextColour(element(number)), text);
}

void ElementCatalogueTest::otherMetalsHaveBlackBadgeTextSaveAntimony() {
    int otherMetals = 0;
    for (const Element &record : ElementCatalogue::all()) {
        if (record.category != ElementCategory::OtherMetal) {
            continue;
        }
        ++otherMetals;
        QCOMPARE(ElementCatalogue::badgeTextColour(record), record.number == 51 ? kWhite : kBlack);
    }
    // Requiring more than one OtherMetal keeps the loop from passing on an empty category or on 51
    // alone.
    QVERIFY(otherMetals > 1);
}

void ElementCatalogueTest::categoryDefaultsFollowTheirShade_data() {
    QTest::addColumn<ElementCategory>("category");

    QTest::newRow("AlkaliMetal") << ElementCategory::AlkaliMetal;
    QTest::newRow("AlkalineEarthMetal") << ElementCategory::AlkalineEarthMetal;
    QTest::newRow("TransitionMetal") << ElementCategory::TransitionMetal;
    QTest::newRow("OtherMetal") << ElementCategory::OtherMetal;
    QTest::newRow("NonMetal") << ElementCategory::NonMetal;
    QTest::newRow("NobleGas") << ElementCategory::NobleGas;
    QTest::newRow("Lanthanide") << ElementCategory::Lanthanide;
    QTest::newRow("Actinide") << ElementCategory::Actinide;
}

void ElementCatalogueTest::categoryDefaultsFollowTheirShade() {
    QFETCH(ElementCategory, category);
    // Besides the default itself, the loop below checks that every record in the category uses it.
    const Rgb expected = isDarkCategory(category) ? kWhite : kBlack;
    QCOMPARE(vantric::categoryBadgeTextColour(category), expected);

    // Apart from 51 and 87, every element's badge text is its category's default.
    for (const Element &record : ElementCatalogue::all()) {
        // 51 and 87 are the only records allowed to differ from their category's default.
        if (record.category == category && record.number != 51 && record.number != 87) {
            QCOMPARE(ElementCatalogue::badgeTextColour(record), expected);
        }
    }
}

void ElementCatalogueTest::innerSeriesStayOutOfTheMainBody() {
    int seriesMembers = 0;
    for (const Element &record : ElementCatalogue::all()) {
        if (isInnerSeries(record.number)) {
            ++seriesMembers;
            // Each inner-series member sits below the main body: lanthanides in row 8 and
            // actinides in row 9, never in rows 6 or 7 where their numbers would fall.
            QVERIFY(record.chartRow != 6 && record.chartRow != 7);
            QCOMPARE(record.chartRow, record.number <= 71 ? 8 : 9);
            QCOMPARE(record.category, record.number <= 71 ? ElementCategory::Lanthanide : ElementCategory::Actinide);
        } else {
            QVERIFY(record.chartRow >= 1 && record.chartRow <= 7);
        }
    }
    QCOMPARE(seriesMembers, 30);
}

void ElementCatalogueTest::footnotes_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("footnote");

    QTest::newRow("104") << 104 << "* Also known as: -Dubnium (Db)";
    QTest::newRow("105") << 105 << "* Also known as: -Joliotium (Jl)";
    QTest::newRow("106") << 106 << "* Also known as: -Rutherfordium (Rf)";
    // The runs of spaces after the colon are part of the stored text and are compared exactly.
    QTest::newRow("107 three spaces") << 107 << "* Also known as:   -Bohrium (Bh)";
    QTest::newRow("108 three spaces") << 108 << "* Also known as:   -Hahnium (Hn)";
    QTest::newRow("109 six spaces") << 109 << "* Also known as:      -Meitnerium (Mt)";
    QTest::newRow("110 six spaces") << 110 << "* Also known as:      -Organessium (Og)";
}

void ElementCatalogueTest::footnotes() {
    QFETCH(int, number);
    QFETCH(QString, footnote);
    QCOMPARE(toQString(element(number).alsoKnownAs), footnote);
}

void ElementCatalogueTest::footnotesBelongExactlyToMarkedNames() {
    int withFootnote = 0;
    for (const Element &record : ElementCatalogue::all()) {
        // The name mark, a nonempty footnote and a number from 104 to 110 must all go together.
        // That range holds 7 records, the count checked below.
        const bool marked = record.name.ends_with(" *");
        QCOMPARE(!record.alsoKnownAs.empty(), marked);
        QCOMPARE(marked, record.number >= 104 && record.number <= 110);
        withFootnote += marked ? 1 : 0;
    }
    QCOMPARE(withFootnote, 7);
}

void ElementCatalogueTest::discoverersAreShownText() {
    // Only these numbers may have the literal discoverer "Unknown". Every other record must name
    // someone.
    const std::set<int> unknown{6, 16, 26, 29, 47, 50, 51, 79, 80, 82, 83};
    for (const Element &record : ElementCatalogue::all()) {
        QVERIFY2(!record.discoverer.empty(), qPrintable(toQString(record.name)));
        QCOMPARE(record.discoverer == "Unknown", unknown.contains(record.number));
    }
    // The run of spaces pushes the last laboratory onto the second line of the sheet's box.
    QCOMPARE(toQString(element(99).discoverer), QString("Argonne, Berkeley,           Los Alamos"));
}

QTEST_APPLESS_MAIN(ElementCatalogueTest)

#include "element_catalogue_test.moc"
