/*
 * Checks, with Qt Test, how element sheets are laid out. sheetLayout turns an element number into
 * box rectangles in twips, describeElementSheet turns a catalogue record into a WindowDescription,
 * and describeExampleSheet builds the annotated sample. The helpers in the anonymous namespace
 * look up controls by name, stopping the whole run if one is missing, and turn rectangles into
 * strings. Each `_data` slot fills the rows that its matching slot reads back with QFETCH.
 */
#include "catalogue/element_catalogue.h"
#include "sheets/element_sheet.h"
#include "sheets/example_sheet.h"
#include "sheets/sheet_layout.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace vantric;

// Registers TwipRect with Qt's metatype system, without which it could not be a QTest column type
// or be read with QFETCH.
Q_DECLARE_METATYPE(vantric::TwipRect)

namespace {

// Prints left, top, width and height in that order, so a failed QCOMPARE shows all four fields at
// once. The footnote column of addsTheFootnoteBelowTheFrame_data is written directly in this
// format.
QString show(const TwipRect &rect) {
    return QStringLiteral("%1, %2, %3, %4").arg(rect.left).arg(rect.top).arg(rect.width).arg(rect.height);
}

// Linear search that returns the first control with a matching name. A missing name ends the whole
// test run through qFatal rather than failing one row. The returned reference points into the
// vector, so the WindowDescription that owns it must outlive its use.
const Control &control(const std::vector<Control> &controls, std::string_view name) {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [name](const Control &candidate) { return candidate.name == name; });
    if (found == controls.end())
        qFatal("no control named %s", std::string(name).c_str());
    return *found;
}

// The frame is the top-level control named "ElementName". std::get throws if its kind is not a
// GroupFrame, so the lookup also checks the type.
const GroupFrame &frameOf(const WindowDescription &sheet) {
    return std::get<GroupFrame>(control(sheet.controls, "ElementName").kind);
}

// Searches only the frame's children, not the top-level controls, so a top-level label such as
// "Label2" cannot be reached this way.
const Label &frameLabel(const WindowDescription &sheet, std::string_view name) {
    return std::get<Label>(control(frameOf(sheet).controls, name).kind);
}

// Keeps the controls' order, so comparing the result against a literal vector checks stacking
// order as well as membership.
std::vector<std::string> namesOf(const std::vector<Control> &controls) {
    std::vector<std::string> names;
    names.reserve(controls.size());
    for (const Control &each : controls)
        names.push_back(each.name);
    return names;
}

} // namespace

// Each private slot runs as one test function. Qt Test runs every `_data` slot before its partner
// and runs the partner once per row.
class SheetLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void sizesBoxesByNumber_data();
    void sizesBoxesByNumber();
    void everySheetsBoxesKeepTheirPlaces();
    void widensTheBadgeForThreeDigits_data();
    void widensTheBadgeForThreeDigits();
    void addsTheFootnoteBelowTheFrame_data();
    void addsTheFootnoteBelowTheFrame();
    void givesHydrogenAndHeliumTheirOwnBoxes();
    void fillsTheTinSheetFromItsRecord();
    void titlesSheets_data();
    void titlesSheets();
    void stacksAndTabsTheTemplate();
    void describesTheExampleOverTheTemplate();
};

void SheetLayoutTest::sizesBoxesByNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<TwipRect>("discoverer");
    QTest::addColumn<int>("countryWidth");
    QTest::addColumn<int>("symbolHeight");
    // Worked values, as the sheets show them: one element for each size the boxes come in.
    QTest::newRow("Lithium") << 3 << TwipRect{1320, 1560, 2175, 375} << 2175 << 615;
    // Neon and Sodium are consecutive numbers but differ in discoverer height (375 vs 255) and in
    // country width (2175 vs 1335), so the box sizes change between neighbouring elements.
    QTest::newRow("Neon") << 10 << TwipRect{1320, 1560, 2055, 375} << 2175 << 615;
    QTest::newRow("Sodium") << 11 << TwipRect{1320, 1560, 2055, 255} << 1335 << 615;
    // Sodium and Chlorine differ only in the symbol height, 615 against 735.
    QTest::newRow("Chlorine") << 17 << TwipRect{1320, 1560, 2055, 255} << 1335 << 735;
    QTest::newRow("Tin") << 50 << TwipRect{1320, 1560, 2055, 375} << 1335 << 735;
    QTest::newRow("Dysprosium") << 66 << TwipRect{1320, 1560, 2175, 375} << 2175 << 615;
    QTest::newRow("Tungsten") << 74 << TwipRect{1320, 1560, 2175, 375} << 1335 << 735;
    QTest::newRow("Francium") << 87 << TwipRect{1320, 1560, 2175, 375} << 2175 << 735;
    QTest::newRow("Actinium") << 89 << TwipRect{1320, 1560, 2055, 375} << 1335 << 735;
    QTest::newRow("Einsteinium") << 99 << TwipRect{1320, 1560, 2055, 375} << 2175 << 735;
    QTest::newRow("Ununbium") << 112 << TwipRect{1320, 1560, 2175, 375} << 2175 << 735;
}

// Only the discoverer box, the country width and the symbol height vary between rows. The country
// top of 1920, the full-width symbol box at 120, 360 and the weight box are the same for every
// row. All rows are numbered 3 or more, where the symbol is centred.
void SheetLayoutTest::sizesBoxesByNumber() {
    QFETCH(int, number);
    QFETCH(TwipRect, discoverer);
    QFETCH(int, countryWidth);
    QFETCH(int, symbolHeight);
    const SheetLayout layout = sheetLayout(number, false);
    QCOMPARE(show(layout.discoverer), show(discoverer));
    QCOMPARE(show(layout.country), show({1320, 1920, countryWidth, 255}));
    QCOMPARE(show(layout.symbol), show({120, 360, 3375, symbolHeight}));
    QCOMPARE(show(layout.weight), show({120, 1080, 3375, 375}));
    QCOMPARE(layout.symbolAlignment, Alignment::Centre);
}

void SheetLayoutTest::everySheetsBoxesKeepTheirPlaces() {
    // Every box lies inside the frame; the two text boxes start under their captions' column and take one of
    // two widths and heights; the symbol box, above the weight's, is one of two heights.
    const TwipRect frame{0, 0, 3615, 2535};
    // Compares the right and bottom edges with the frame's width and height, which is correct only
    // because the frame here starts at 0, 0, so its width and height are also its right and bottom
    // edges.
    const auto inside = [&frame](const TwipRect &box) {
        return box.left >= frame.left && box.top >= frame.top && box.left + box.width <= frame.width &&
               box.top + box.height <= frame.height;
    };
    int checked = 0;
    for (int number = ElementCatalogue::kFirstNumber; number <= ElementCatalogue::kLastNumber; ++number) {
        const SheetLayout layout = sheetLayout(number, false);
        // Tags each failure message with the element number, since one test function covers the
        // whole catalogue.
        const QByteArray which = "number " + QByteArray::number(number);
        for (const TwipRect &box : {layout.badge, layout.symbol, layout.weight, layout.discoverer, layout.country})
            QVERIFY2(inside(box), which + ": a box leaves the frame");
        QVERIFY2(layout.symbol.top < layout.weight.top, which);
        QCOMPARE(layout.discoverer.left, 1320);
        QCOMPARE(layout.country.left, 1320);
        QCOMPARE(layout.country.height, 255);
        QVERIFY2(layout.discoverer.width == 2055 || layout.discoverer.width == 2175, which);
        QVERIFY2(layout.discoverer.height == 255 || layout.discoverer.height == 375, which);
        QVERIFY2(layout.country.width == 1335 || layout.country.width == 2175, which);
        // Numbers 1 and 2 are skipped here; their symbol boxes are checked in
        // givesHydrogenAndHeliumTheirOwnBoxes.
        if (number > 2)
            QVERIFY2(layout.symbol.height == 615 || layout.symbol.height == 735, which);
        ++checked;
    }
    // checked ends at kLastNumber − kFirstNumber + 1, so this equality holds only while
    // kFirstNumber is 1.
    QCOMPARE(checked, ElementCatalogue::kLastNumber);
}

void SheetLayoutTest::widensTheBadgeForThreeDigits_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<TwipRect>("badge");
    // The wide badge is 120 twips wider and starts 120 further left, so both badges end at the
    // same right edge: 3120 + 375 = 3000 + 495 = 3495.
    QTest::newRow("one digit") << 1 << TwipRect{3120, 240, 375, 375};
    QTest::newRow("99, the last narrow badge") << 99 << TwipRect{3120, 240, 375, 375};
    QTest::newRow("100, the first wide badge") << 100 << TwipRect{3000, 240, 495, 375};
    QTest::newRow("112") << 112 << TwipRect{3000, 240, 495, 375};
}

void SheetLayoutTest::widensTheBadgeForThreeDigits() {
    QFETCH(int, number);
    QFETCH(TwipRect, badge);
    QCOMPARE(show(sheetLayout(number, false).badge), show(badge));
}

void SheetLayoutTest::addsTheFootnoteBelowTheFrame_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<QString>("footnote");
    // Worked values, one for each size of footnote box.
    QTest::newRow("103 has none") << 103 << 3255 << 2760 << QString();
    QTest::newRow("104") << 104 << 3765 << 3240 << QStringLiteral("120, 2760, 1215, 495");
    QTest::newRow("106") << 106 << 3765 << 3240 << QStringLiteral("120, 2760, 1455, 615");
    QTest::newRow("107") << 107 << 3765 << 3240 << QStringLiteral("120, 2760, 1335, 615");
    QTest::newRow("110") << 110 << 3765 << 3240 << QStringLiteral("120, 2760, 1455, 495");
    QTest::newRow("111 has none") << 111 << 3255 << 2760 << QString();
    QTest::newRow("112 has none") << 112 << 3255 << 2760 << QString();
}

void SheetLayoutTest::addsTheFootnoteBelowTheFrame() {
    QFETCH(int, number);
    QFETCH(int, clientHeight);
    QFETCH(int, buttonTop);
    QFETCH(QString, footnote);
    // Dereferences the catalogue lookup directly, so each number in the rows must have a record.
    const WindowDescription sheet = describeElementSheet(*ElementCatalogue::byNumber(number));
    // The client width is 3855 whether or not a footnote is present; only the height changes.
    QCOMPARE(sheet.clientWidthTwips, 3855);
    QCOMPARE(sheet.clientHeightTwips, clientHeight);
    const auto &button = std::get<PushButton>(control(sheet.controls, "Command1").kind);
    QCOMPARE(show(button.rect), show({1200, buttonTop, 1335, 495}));
    // Looks for "Label2" among the top-level controls without stopping on a miss. Comparing
    // against the emptiness of the expected string checks both directions: no footnote where none
    // is given, and one wherever a rectangle is given.
    const auto hasFootnote = std::any_of(sheet.controls.begin(), sheet.controls.end(),
                                         [](const Control &each) { return each.name == "Label2"; });
    QCOMPARE(hasFootnote, !footnote.isEmpty());
    if (hasFootnote) {
        const auto &label = std::get<Label>(control(sheet.controls, "Label2").kind);
        QCOMPARE(show(label.rect), footnote);
        // The footnote's caption is the record's alsoKnownAs text.
        QCOMPARE(label.caption, std::string(ElementCatalogue::byNumber(number)->alsoKnownAs));
        QCOMPARE(label.alignment, Alignment::Left);
    }
    // Nothing inside the frame moves for a footnote.
    QCOMPARE(show(std::get<GroupFrame>(control(sheet.controls, "ElementName").kind).rect),
             QStringLiteral("120, 120, 3615, 2535"));
}

void SheetLayoutTest::givesHydrogenAndHeliumTheirOwnBoxes() {
    // Hydrogen's symbol box is narrow (375) and starts at 1560, while helium's is 735 wide from
    // 1320. Both weight boxes are 1095 wide at 1200, and both symbols are left-aligned instead of
    // using the 3375-wide centred boxes used from number 3 on.
    const SheetLayout hydrogen = sheetLayout(1, false);
    QCOMPARE(show(hydrogen.symbol), QStringLiteral("1560, 360, 375, 615"));
    QCOMPARE(show(hydrogen.weight), QStringLiteral("1200, 1080, 1095, 375"));
    QCOMPARE(hydrogen.symbolAlignment, Alignment::Left);
    QCOMPARE(hydrogen.weightAlignment, Alignment::Left);
    QCOMPARE(show(hydrogen.discoverer), QStringLiteral("1320, 1560, 2055, 255"));
    QCOMPARE(show(hydrogen.country), QStringLiteral("1320, 1920, 1335, 255"));

    const SheetLayout helium = sheetLayout(2, false);
    QCOMPARE(show(helium.symbol), QStringLiteral("1320, 360, 735, 615"));
    QCOMPARE(show(helium.weight), QStringLiteral("1200, 1080, 1095, 375"));
    QCOMPARE(helium.symbolAlignment, Alignment::Left);
    QCOMPARE(show(helium.discoverer), QStringLiteral("1320, 1560, 2175, 375"));
    QCOMPARE(show(helium.country), QStringLiteral("1320, 1920, 2175, 255"));

    // Lithium is checked only for alignment: it is the first number where symbol and weight switch
    // to centred.
    const SheetLayout lithium = sheetLayout(3, false);
    QCOMPARE(lithium.symbolAlignment, Alignment::Centre);
    QCOMPARE(lithium.weightAlignment, Alignment::Centre);
}

void SheetLayoutTest::fillsTheTinSheetFromItsRecord() {
    // The whole description of one sheet, traced field by field from the catalogue record for
    // number 50: name, title, placement, empty icon, fonts, badge colours, captions and the one
    // button binding.
    const WindowDescription tin = describeElementSheet(*ElementCatalogue::byNumber(50));
    QCOMPARE(tin.name, std::string("Tin"));
    QCOMPARE(tin.title, std::string("Tin - Sn"));
    QVERIFY(std::holds_alternative<CentredOnScreen>(tin.placement));
    QVERIFY(tin.icon.empty());
    QCOMPARE(frameOf(tin).caption, std::string("Tin"));
    QVERIFY(frameOf(tin).font == (FontSpec{"MS Serif", 13.5}));
    QCOMPARE(frameLabel(tin, "ElemSymbol").caption, std::string("Sn"));
    QVERIFY(frameLabel(tin, "ElemSymbol").font == (FontSpec{"Lucida Sans Unicode", 26.25}));
    const Label &badge = frameLabel(tin, "AtomicNumber");
    QCOMPARE(badge.caption, std::string("50"));
    QCOMPARE(badge.fill, std::optional<Rgb>(Rgb{0, 192, 0}));
    QCOMPARE(badge.textColour, std::optional<Rgb>(Rgb{0, 0, 0}));
    QCOMPARE(show(badge.rect), QStringLiteral("3120, 240, 375, 375"));
    QVERIFY(badge.font == (FontSpec{"MS Sans Serif", 13.5}));
    QCOMPARE(badge.alignment, Alignment::Centre);
    QCOMPARE(frameLabel(tin, "AtomicWeight").caption, std::string("118.71"));
    QCOMPARE(frameLabel(tin, "Label7").caption, std::string("Unknown"));
    QCOMPARE(frameLabel(tin, "Label8").caption, std::string("Unknown"));
    QCOMPARE(frameLabel(tin, "Label9").caption, std::string("Ancient"));
    QCOMPARE(frameLabel(tin, "Label1").caption, std::string("Discovered By"));
    QCOMPARE(frameLabel(tin, "Label3").caption, std::string("Country"));
    QCOMPARE(frameLabel(tin, "Label6").caption, std::string("Year"));
    QCOMPARE(std::get<PushButton>(control(tin.controls, "Command1").kind).caption, std::string("Back to Table"));
    // The sheet's only behaviour is bound to Command1, which unloads its own window.
    QCOMPARE(tin.bindings.size(), std::size_t{1});
    QCOMPARE(tin.bindings[0].control, std::string("Command1"));
    QVERIFY(std::holds_alternative<UnloadOwnWindow>(tin.bindings[0].action));

    // The badge's text colour varies by element: black for tin, white for antimony and 64, 0, 0
    // for francium.
    const WindowDescription antimony = describeElementSheet(*ElementCatalogue::byNumber(51));
    QCOMPARE(frameLabel(antimony, "AtomicNumber").textColour, std::optional<Rgb>(Rgb{255, 255, 255}));
    const WindowDescription francium = describeElementSheet(*ElementCatalogue::byNumber(87));
    QCOMPARE(frameLabel(francium, "AtomicNumber").textColour, std::optional<Rgb>(Rgb{64, 0, 0}));
}

void SheetLayoutTest::titlesSheets_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("frameCaption");
    // Name, title and frame caption are separate fields. For 46 the title is spelled differently
    // from the name, for 104 and 110 the frame caption adds " *", and 112 has no asterisk.
    QTest::newRow("Tin") << 50 << "Tin"
                         << "Tin - Sn"
                         << "Tin";
    QTest::newRow("Palladium keeps its old title") << 46 << "Palladium"
                                                   << "Paladium - Pd"
                                                   << "Palladium";
    QTest::newRow("104 keeps its asterisk on the frame") << 104 << "Unnilquadrium"
                                                         << "Unnilquadrium - Unq"
                                                         << "Unnilquadrium *";
    QTest::newRow("110") << 110 << "Unnunilium"
                         << "Unnunilium - Uun"
                         << "Unnunilium *";
    QTest::newRow("Ununbium") << 112 << "Ununbium"
                              << "Ununbium - Uub"
                              << "Ununbium";
    QTest::newRow("Phosphorous as written") << 15 << "Phosphorous"
                                            << "Phosphorous - P"
                                            << "Phosphorous";
}

void SheetLayoutTest::titlesSheets() {
    QFETCH(int, number);
    QFETCH(QString, windowName);
    QFETCH(QString, title);
    QFETCH(QString, frameCaption);
    const WindowDescription sheet = describeElementSheet(*ElementCatalogue::byNumber(number));
    QCOMPARE(QString::fromStdString(sheet.name), windowName);
    QCOMPARE(QString::fromStdString(sheet.title), title);
    QCOMPARE(QString::fromStdString(frameOf(sheet).caption), frameCaption);
}

void SheetLayoutTest::stacksAndTabsTheTemplate() {
    // Sheet 104 is used because it has a footnote, so all three top-level controls are present.
    const WindowDescription sheet = describeElementSheet(*ElementCatalogue::byNumber(104));
    QCOMPARE(namesOf(sheet.controls), (std::vector<std::string>{"Command1", "ElementName", "Label2"}));
    // Within the frame, the three lines come first and the labels follow in reverse tab order,
    // from Label9 (9) down to ElemSymbol (1).
    QCOMPARE(namesOf(frameOf(sheet).controls),
             (std::vector<std::string>{"Line4", "Line3", "Line1", "Label9", "Label8", "Label7", "Label6", "Label3",
                                       "Label1", "AtomicNumber", "AtomicWeight", "ElemSymbol"}));
    const std::vector<std::pair<std::string, int>> tabs{{"ElemSymbol", 1}, {"AtomicWeight", 2}, {"AtomicNumber", 3},
                                                        {"Label1", 4},     {"Label3", 5},       {"Label6", 6},
                                                        {"Label7", 7},     {"Label8", 8},       {"Label9", 9}};
    for (const auto &[name, index] : tabs)
        QCOMPARE(frameLabel(sheet, name).tabIndex, index);
    // The frame takes tab index 0, its labels 1 to 9, the button 10 and the footnote 11.
    QCOMPARE(frameOf(sheet).tabIndex, 0);
    QCOMPARE(std::get<PushButton>(control(sheet.controls, "Command1").kind).tabIndex, 10);
    QCOMPARE(std::get<Label>(control(sheet.controls, "Label2").kind).tabIndex, 11);
    // Line1 is a vertical rule at x = 1200, just left of the 1320 column where the discoverer and
    // country boxes start, running from the discoverer's top at 1560 down to 2400.
    const auto &rule = std::get<Line>(control(frameOf(sheet).controls, "Line1").kind);
    QCOMPARE(rule.from, (TwipPoint{1200, 1560}));
    QCOMPARE(rule.to, (TwipPoint{1200, 2400}));
}

void SheetLayoutTest::describesTheExampleOverTheTemplate() {
    // The example's client height of 3255 and button top of 2760 match a sheet without a footnote,
    // and it has no "Label2".
    const WindowDescription example = describeExampleSheet();
    QCOMPARE(example.name, std::string("Example"));
    QCOMPARE(example.title, std::string("How to Use"));
    QCOMPARE(example.clientWidthTwips, 3855);
    QCOMPARE(example.clientHeightTwips, 3255);
    QCOMPARE(std::get<PushButton>(control(example.controls, "Command1").kind).rect.top, 2760);
    QCOMPARE(namesOf(example.controls), (std::vector<std::string>{"Command1", "ElementName"}));
    QCOMPARE(frameOf(example).caption, std::string("Oxhimium"));
    const Label &badge = frameLabel(example, "AtomicNumber");
    QCOMPARE(badge.caption, std::string("112"));
    QCOMPARE(badge.fill, std::optional<Rgb>(Rgb{192, 255, 255}));
    QCOMPARE(badge.textColour, std::optional<Rgb>(Rgb{0, 0, 0}));
    QCOMPARE(show(badge.rect), QStringLiteral("3000, 240, 495, 375"));
    QCOMPARE(frameLabel(example, "ElemSymbol").caption, std::string("Oh"));
    QCOMPARE(frameLabel(example, "AtomicWeight").caption, std::string("342.67"));
    QCOMPARE(frameLabel(example, "Label7").caption, std::string("Name(s)"));
    // These rectangles are the wide sizes, 2175 × 375 and 2175 × 255, that element 112 also gets
    // from sizesBoxesByNumber.
    QCOMPARE(show(frameLabel(example, "Label7").rect), QStringLiteral("1320, 1560, 2175, 375"));
    QCOMPARE(frameLabel(example, "Label8").caption, std::string("Country"));
    QCOMPARE(show(frameLabel(example, "Label8").rect), QStringLiteral("1320, 1920, 2175, 255"));
    QCOMPARE(frameLabel(example, "Label9").caption, std::string("Year"));

    // The sample is the sheet of element 112 with callouts laid over its frame: under them, the sheet's own
    // controls keep their order. Where each callout stands and what it says is drawn, and Example.png keeps it.
    const WindowDescription sheet = describeElementSheet(*ElementCatalogue::byNumber(112));
    const std::vector<std::string> own = namesOf(frameOf(sheet).controls);
    const std::vector<std::string> all = namesOf(frameOf(example).controls);
    QVERIFY(all.size() > own.size());
    // The sheet's own controls form the tail of the example frame's list, so this iterator marks
    // where they begin. Everything before it is a callout.
    const auto firstOwn = all.end() - static_cast<std::ptrdiff_t>(own.size());
    QCOMPARE(std::vector<std::string>(firstOwn, all.end()), own);
    // A callout is a line or a label; a label takes the focus in its own turn, after every control of the sheet.
    std::set<int> tabIndices;
    // Records a tab index and fails on any index used twice.
    const auto takeTabIndex = [&tabIndices](const Control &taking, int index) {
        QVERIFY2(
            tabIndices.insert(index).second,
            qPrintable(
                QStringLiteral("%1 takes tab index %2 again").arg(QString::fromStdString(taking.name)).arg(index)));
    };
    // Collects the top-level button's and labels' indices first. The frame's own GroupFrame index
    // is not recorded.
    for (const Control &taking : example.controls)
        if (const auto *button = std::get_if<PushButton>(&taking.kind))
            takeTabIndex(taking, button->tabIndex);
        else if (const auto *label = std::get_if<Label>(&taking.kind))
            takeTabIndex(taking, label->tabIndex);
    // Then adds the indices of the sheet's own labels inside the frame, so the set holds every
    // focusable control of the underlying sheet.
    for (auto name = firstOwn; name != all.end(); ++name) {
        const Control &taking = control(frameOf(example).controls, *name);
        if (const auto *label = std::get_if<Label>(&taking.kind))
            takeTabIndex(taking, label->tabIndex);
    }
    // std::set is sorted, so rbegin gives the highest tab index the sheet's controls use.
    const int lastOfTheSheet = *tabIndices.rbegin();
    int calloutLabels = 0;
    for (auto callout = all.begin(); callout != firstOwn; ++callout) {
        const Control &drawn = control(frameOf(example).controls, *callout);
        QVERIFY2(std::holds_alternative<Line>(drawn.kind) || std::holds_alternative<Label>(drawn.kind),
                 callout->c_str());
        if (const auto *label = std::get_if<Label>(&drawn.kind)) {
            ++calloutLabels;
            // Each callout label must come after every sheet control in tab order and must not
            // reuse an index.
            QVERIFY2(label->tabIndex > lastOfTheSheet, callout->c_str());
            takeTabIndex(drawn, label->tabIndex);
        }
    }
    // Requires at least one label among the callouts, so a frame with only added lines would fail.
    QVERIFY(calloutLabels > 0);
}

// Generates main without creating an application object. The moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(SheetLayoutTest)
#include "sheet_layout_test.moc"
