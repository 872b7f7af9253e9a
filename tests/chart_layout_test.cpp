/*
 * Checks the chart window's description against the element catalogue. ChartLayout::buttonRect
 * places each element's button, in twips, from its chart row and column. describeChartWindow lists
 * every control with its kind, rectangle, caption and tab index, and its bindings tie buttons to
 * click actions. The tests read the description as plain data: a control's index in the controls
 * vector is its stacking place, and its tab index decides keyboard order. At 15 twips a pixel, the
 * usual 975-by-495 button is 65 by 33 pixels.
 */
#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"
#include "chart/chart_window.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <set>

using namespace vantric;

Q_DECLARE_METATYPE(vantric::TwipRect)

namespace {

// Linear search by name that returns null when no control has the name; the element loop checks
// the result with QVERIFY2 before using it.
const Control *findControl(const WindowDescription &window, std::string_view name) {
    const auto found = std::find_if(window.controls.begin(), window.controls.end(),
                                    [name](const Control &control) { return control.name == name; });
    return found == window.controls.end() ? nullptr : &*found;
}

// A control's index in the controls vector, so a smaller index means listed earlier and drawn on
// top; -1 when the name is absent.
int stackingIndex(const WindowDescription &window, std::string_view name) {
    const Control *control = findControl(window, name);
    return control ? static_cast<int>(control - window.controls.data()) : -1;
}

} // namespace

class ChartLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void placesButtons_data();
    void placesButtons();
    void neighboursOverlapByOnePixel();
    void describesOneButtonPerElement();
    void stacksCommandsOverButtonsOverBackdrop();
    void tabOrderRunsThroughEveryFocusableControl();
    void bindsEveryButtonToItsAction();
};

void ChartLayoutTest::placesButtons_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<TwipRect>("rect");
    // TwipRect holds left, top, width and height, in the order placesButtons compares them;
    // Helium's row starts 600 twips above Hydrogen's, and its button is narrower, 855 twips
    // against 975.
    QTest::newRow("Hydrogen") << 1 << TwipRect{0, 1440, 975, 495};
    QTest::newRow("Helium, above Hydrogen") << 2 << TwipRect{16320, 840, 855, 495};
    QTest::newRow("Boron") << 5 << TwipRect{11520, 1440, 975, 495};
    QTest::newRow("Zinc") << 30 << TwipRect{10560, 2880, 975, 495};
    QTest::newRow("Ununbium") << 112 << TwipRect{10560, 4320, 975, 495};
    QTest::newRow("Lanthanum") << 57 << TwipRect{2640, 5280, 975, 495};
    // Praseodymium at 4560 plus its 1095 twips ends at 5655, so Neodymium, shifted to 5640, still
    // overlaps it by 15 twips, one pixel.
    QTest::newRow("Praseodymium, wide") << 59 << TwipRect{4560, 5280, 1095, 495};
    QTest::newRow("Neodymium, shifted") << 60 << TwipRect{5640, 5280, 975, 495};
    QTest::newRow("Protactinium, wide") << 91 << TwipRect{4560, 5760, 1095, 495};
    QTest::newRow("Uranium, shifted") << 92 << TwipRect{5640, 5760, 975, 495};
    QTest::newRow("Lawrencium") << 103 << TwipRect{16200, 5760, 975, 495};
    QTest::newRow("Radon, where both pitches meet") << 86 << TwipRect{16320, 3840, 855, 495};
    QTest::newRow("Francium") << 87 << TwipRect{0, 4320, 975, 495};
}

void ChartLayoutTest::placesButtons() {
    QFETCH(int, number);
    QFETCH(TwipRect, rect);
    const Element *element = ElementCatalogue::byNumber(number);
    QVERIFY(element);
    // Only the catalogue's chart row and column feed buttonRect, so these rows also pin where the
    // catalogue places each element.
    const TwipRect placed = ChartLayout::buttonRect(element->chartRow, element->chartColumn);
    QCOMPARE(placed.left, rect.left);
    QCOMPARE(placed.top, rect.top);
    QCOMPARE(placed.width, rect.width);
    QCOMPARE(placed.height, rect.height);
}

void ChartLayoutTest::neighboursOverlapByOnePixel() {
    // Beside and below each other, buttons share one pixel (15 twips), except on the taller right-hand pitch.
    int compared = 0;
    for (const Element &element : ElementCatalogue::all()) {
        const TwipRect here = ChartLayout::buttonRect(element.chartRow, element.chartColumn);
        // byPlace gives null where no element stands, so gaps in the chart are skipped rather than
        // compared.
        if (const Element *right = ElementCatalogue::byPlace(element.chartRow, element.chartColumn + 1)) {
            const TwipRect next = ChartLayout::buttonRect(right->chartRow, right->chartColumn);
            // The right edge minus the neighbour's left edge is how far the two overlap; 15 twips
            // is one pixel.
            QCOMPARE(here.left + here.width - next.left, 15);
            ++compared;
        }
        if (const Element *below = ElementCatalogue::byPlace(element.chartRow + 1, element.chartColumn);
            below && element.chartRow != 7) {
            const TwipRect next = ChartLayout::buttonRect(below->chartRow, below->chartColumn);
            const int overlap = here.top + here.height - next.top;
            // On columns 13 and up, in rows up to 7, a button and the one below it leave a
            // 105-twip gap, 7 pixels, instead of sharing a pixel.
            QCOMPARE(overlap, element.chartColumn >= 13 && element.chartRow <= 7 ? -105 : 15);
            ++compared;
        }
    }
    // Guards against a pass in which byPlace found no neighbours and nothing was compared.
    QVERIFY2(compared > 150, "too few neighbours compared: is byPlace returning nothing?");
}

void ChartLayoutTest::describesOneButtonPerElement() {
    const WindowDescription chart = describeChartWindow();
    QCOMPARE(chart.name, std::string("Vantric"));
    QCOMPARE(chart.title, std::string());
    // 17160 by 6795 twips is 1144 by 453 pixels.
    QCOMPARE(chart.clientWidthTwips, 17160);
    QCOMPARE(chart.clientHeightTwips, 6795);
    // get_if gives null when the placement holds any other alternative, and QVERIFY then fails.
    const auto *at = std::get_if<ClientAreaAt>(&chart.placement);
    QVERIFY(at);
    QCOMPARE(at->leftTwips, 60);
    QCOMPARE(at->topTwips, 450);

    // One button for each atomic number, each named apart, is checked when the chart is compiled.
    int elementButtons = 0;
    for (const Element &element : ElementCatalogue::all()) {
        const std::string name(elementButtonName(element.number));
        const Control *control = findControl(chart, name);
        QVERIFY2(control, name.c_str());
        // std::get throws if the control is not a PushButton, which fails the test rather than
        // reading another kind of control.
        const auto &button = std::get<PushButton>(control->kind);
        QCOMPARE(button.caption, ElementCatalogue::buttonCaption(element));
        QVERIFY(button.rect == ChartLayout::buttonRect(element.chartRow, element.chartColumn));
        QVERIFY(button.font == (FontSpec{"MS Serif", 8.25}));
        // Only Helium's button, number 2, has a back colour; every other element leaves it unset.
        QCOMPARE(button.backColour.has_value(), element.number == 2);
        ++elementButtons;
    }
    QCOMPARE(elementButtons, 112);
    QCOMPARE(std::get<PushButton>(findControl(chart, "ElemHeli")->kind).backColour, (Rgb{128, 64, 0}));
    // Element 100's button name has no Elem prefix, and the binding test looks it up under the
    // same name.
    QCOMPARE(std::string(elementButtonName(100)), std::string("Ferm"));
    QCOMPARE(std::get<PushButton>(findControl(chart, "ElemUnnilq")->kind).caption, std::string("Unnilquadium"));

    const auto &help = std::get<PushButton>(findControl(chart, "Command1")->kind);
    QCOMPARE(help.caption, std::string("How to &Use"));
    // In pixels this is 968, 424, 81 by 25; Command112 below is 1056, 424, 73 by 25, the geometry
    // the render test expects to stay put after a resize.
    QVERIFY(help.rect == (TwipRect{14520, 6360, 1215, 375}));
    const auto &exit = std::get<PushButton>(findControl(chart, "Command112")->kind);
    QCOMPARE(exit.caption, std::string("E&xit"));
    QVERIFY(exit.rect == (TwipRect{15840, 6360, 1095, 375}));
}

void ChartLayoutTest::stacksCommandsOverButtonsOverBackdrop() {
    const WindowDescription chart = describeChartWindow();
    const std::vector<std::string> top{"Command112", "Command1", "StatusBar1", "Picture1", "ElemUnbi", "ElemLaw"};
    for (std::size_t i = 0; i < top.size(); ++i)
        QCOMPARE(chart.controls.at(i).name, top[i]);
    // Where neighbours overlap, the listed order decides which edge shows.
    QVERIFY(stackingIndex(chart, "ElemUnbi") < stackingIndex(chart, "ElemUnun"));
    QVERIFY(stackingIndex(chart, "ElemLute") < stackingIndex(chart, "ElemYtter"));
    // Index 115 is the last of the 116 controls that are not backdrop: 112 element buttons, two
    // commands, the status bar and Picture1.
    QCOMPARE(chart.controls.at(115).name, std::string("ElemHyd"));
    // Every label and line lies below every button.
    int backdrop = 0;
    for (std::size_t i = 0; i < chart.controls.size(); ++i) {
        const bool isButton = std::holds_alternative<PushButton>(chart.controls[i].kind);
        if (std::holds_alternative<Label>(chart.controls[i].kind) ||
            std::holds_alternative<Line>(chart.controls[i].kind)) {
            QVERIFY2(i >= 116, chart.controls[i].name.c_str());
            ++backdrop;
        }
        if (isButton)
            QVERIFY2(i < 116, chart.controls[i].name.c_str());
    }
    // 116 plus 37 accounts for the whole list, so no control of any other kind is in it.
    QCOMPARE(backdrop, 37);
    QCOMPARE(chart.controls.size(), std::size_t{116 + 37});
}

void ChartLayoutTest::tabOrderRunsThroughEveryFocusableControl() {
    const WindowDescription chart = describeChartWindow();
    std::map<int, std::string> focusable;
    std::set<int> indices;
    for (const Control &control : chart.controls) {
        // Lines carry no tab index and take the else branch; labels and the status bar take an
        // index but stay out of the focusable map.
        int index = -1;
        if (const auto *button = std::get_if<PushButton>(&control.kind)) {
            index = button->tabIndex;
            focusable[index] = control.name;
        } else if (const auto *label = std::get_if<Label>(&control.kind)) {
            index = label->tabIndex;
        } else if (const auto *box = std::get_if<PictureBox>(&control.kind)) {
            index = box->tabIndex;
            focusable[index] = control.name;
        } else if (const auto *bar = std::get_if<StatusBar>(&control.kind)) {
            index = bar->tabIndex;
        } else {
            continue;
        }
        QVERIFY2(indices.insert(index).second, ("tab index used twice: " + std::to_string(index)).c_str());
    }
    // Tab indices 0 to 142 are all taken: buttons, labels, commands, banner box and status bar.
    QCOMPARE(indices.size(), std::size_t{143});
    QCOMPARE(*indices.rbegin(), 142);

    std::vector<std::string> order;
    order.reserve(focusable.size());
    // std::map iterates in key order, so order lists the focusable names by ascending tab index.
    for (const auto &[index, name] : focusable)
        order.push_back(name);
    // 112 element buttons, the two commands and Picture1, the only PictureBox.
    QCOMPARE(order.size(), std::size_t{115});
    const std::vector<std::string> firstColumns{"ElemHyd",  "ElemLith", "ElemSod",   "ElemPota",
                                                "ElemRubi", "ElemCaes", "ElemFranc", "ElemBery"};
    // Tabbing starts down the first column from Hydrogen, then moves to Beryllium's column.
    QVERIFY(std::equal(firstColumns.begin(), firstColumns.end(), order.begin()));
    const std::vector<std::string> last{"ElemLaw", "Command112", "Command1", "ElemUnbi", "Picture1"};
    QVERIFY(std::equal(last.begin(), last.end(), order.end() - 5));
}

void ChartLayoutTest::bindsEveryButtonToItsAction() {
    const WindowDescription chart = describeChartWindow();
    // 112 element buttons and the two commands, each bound once, as the set insertion below
    // checks.
    QCOMPARE(chart.bindings.size(), std::size_t{114});
    std::set<std::string> bound;
    for (const ClickBinding &binding : chart.bindings) {
        QVERIFY2(findControl(chart, binding.control), binding.control.c_str());
        QVERIFY(bound.insert(binding.control).second);
    }
    // Returns the OpenWindow target of the control's first binding, or an empty string when the
    // control has no binding or its action opens no window.
    const auto target = [&](const std::string &control) -> std::string {
        for (const ClickBinding &binding : chart.bindings)
            if (binding.control == control)
                if (const auto *open = std::get_if<OpenWindow>(&binding.action))
                    return open->target;
        return {};
    };
    QCOMPARE(target("ElemTin"), std::string("Tin"));
    QCOMPARE(target("ElemUnnilq"), std::string("Unnilquadrium"));
    QCOMPARE(target("ElemGado"), std::string("Gadolinium"));
    QCOMPARE(target("Ferm"), std::string("Fermium"));
    QCOMPARE(target("Command1"), std::string("Example"));
    for (const ClickBinding &binding : chart.bindings)
        if (binding.control == "Command112")
            QVERIFY(std::holds_alternative<UnloadOwnWindow>(binding.action));
}

QTEST_APPLESS_MAIN(ChartLayoutTest)
#include "chart_layout_test.moc"
