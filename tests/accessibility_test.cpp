#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "event_wait.h"
#include "program/program_windows.h"
#include "shell/caption_label.h"
#include "shell/frame_box.h"
#include "shell/line_control.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"
#include "shell/window_host.h"

#include "text_order.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

using namespace vantric;

namespace {

// Every window a test reads, built as the program builds it; the chart is "Vantric".
std::unique_ptr<TopLevelWindow> built(const QString &window) {
    const std::optional<WindowDescription> description = programWindows().describe(window.toStdString());
    if (!description)
        qFatal("the program has no window %s", qPrintable(window));
    return buildWindow(*description, {});
}

// The window's tree as a reader walks it, depth first, each node checked against its parent.
QList<QAccessibleInterface *> walk(QAccessibleInterface *node) {
    QList<QAccessibleInterface *> nodes;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || !child->parent() || child->parent()->object() != node->object() || node->indexOfChild(child) != i)
            qFatal("child %d of %s is not where its parent says", i, qPrintable(node->text(QAccessible::Name)));
        nodes << child << walk(child);
    }
    return nodes;
}

QAccessibleInterface *nodeNamed(const QList<QAccessibleInterface *> &tree, const QString &objectName) {
    for (QAccessibleInterface *node : tree)
        if (node->object() && node->object()->objectName() == objectName)
            return node;
    return nullptr;
}

QString roleName(QAccessible::Role role) {
    return QString::number(static_cast<int>(role), 16);
}

struct Expected {
    const char *control = ""; // objectName, or "" for the window itself
    QAccessible::Role role = QAccessible::NoRole;
    const char *name = ""; // nullptr for a sheet's summary, which heardAtOpening checks against the catalogue
    const char *description = "";
};

// The chart's headers, legends and bands as a reader says them.
constexpr Expected kChart[] = {
    {"", QAccessible::Window, "The Vantric Table"},
    {"Command112", QAccessible::Button, "Exit"},
    {"Command1", QAccessible::Button, "How to Use"},
    {"Picture1", QAccessible::Graphic, "Vantric Table"},
    {"StatusBar1", QAccessible::StatusBar, ""},
    {"Label1", QAccessible::StaticText, "1 Alkali Metals Ia"},
    {"Label2", QAccessible::StaticText, "2 Alkaline Earth Metals IIa"},
    {"Label3", QAccessible::StaticText, "3 IIIb"},
    {"Label4", QAccessible::StaticText, "4 IVb"},
    {"Label5", QAccessible::StaticText, "5 Vb"},
    {"Label6", QAccessible::StaticText, "6 VIb"},
    {"Label7", QAccessible::StaticText, "7 VIIb"},
    {"Label8", QAccessible::StaticText, "8 9 10 VIIIb"},
    {"Label9", QAccessible::StaticText, "11 Ib"},
    {"Label10", QAccessible::StaticText, "12 IIb"},
    {"Label13", QAccessible::StaticText, "Lanthanide Series"},
    {"Label14", QAccessible::StaticText, "Actinide Series"},
    {"Label15", QAccessible::StaticText, "Noble Gases 18 O"},
    {"Label16", QAccessible::StaticText, "17 VIIa"},
    {"Label17", QAccessible::StaticText, "Transition Metals"},
    {"Label18", QAccessible::StaticText, "16 VIa"},
    {"Label19", QAccessible::StaticText, "15 Va"},
    {"Label20", QAccessible::StaticText, "14 IVa"},
    {"Label21", QAccessible::StaticText, "13 IIIa"},
    {"Label26", QAccessible::StaticText, "Non-Metals"},
    {"Label27", QAccessible::StaticText, "Other Metals"},
    {"ElemTin", QAccessible::Button, "Tin", "Sn, atomic number 50, Other Metals"},
    {"ElemHyd", QAccessible::Button, "Hydrogen", "H, atomic number 1, Alkali Metals"},
    {"ElemUnnilq", QAccessible::Button, "Unnilquadium", "Unq, atomic number 104, Transition Metals"},
};

constexpr Expected kTin[] = {
    {"", QAccessible::Dialog, "Tin - Sn"},
    {"Summary", QAccessible::StaticText, nullptr},
    {"ElementName", QAccessible::Grouping, "Tin"},
    {"ElemSymbol", QAccessible::StaticText, "Sn"},
    {"AtomicNumber", QAccessible::StaticText, "atomic number 50"},
    {"AtomicWeight", QAccessible::StaticText, "atomic weight 118.71"},
    {"Label1", QAccessible::StaticText, "Discovered By"},
    {"Label7", QAccessible::StaticText, "Unknown"},
    {"Label3", QAccessible::StaticText, "Country"},
    {"Label8", QAccessible::StaticText, "Unknown"},
    {"Label6", QAccessible::StaticText, "Year"},
    {"Label9", QAccessible::StaticText, "Ancient"},
    {"Command1", QAccessible::Button, "Back to Table"},
};

constexpr Expected kUnnilquadrium[] = {
    {"", QAccessible::Dialog, "Unnilquadrium - Unq"},
    {"Summary", QAccessible::StaticText, nullptr},
    {"ElementName", QAccessible::Grouping, "Unnilquadrium *"},
    {"ElemSymbol", QAccessible::StaticText, "Unq"},
    {"AtomicNumber", QAccessible::StaticText, "atomic number 104"},
    {"AtomicWeight", QAccessible::StaticText, "atomic weight 261"},
    {"Label7", QAccessible::StaticText, "Georgy Flerov, Albert Ghiorso"},
    {"Label8", QAccessible::StaticText, "Russia, USA"},
    {"Label9", QAccessible::StaticText, "1969/70"},
    {"Label2", QAccessible::StaticText, "* Also known as: -Dubnium (Db)"},
    {"Command1", QAccessible::Button, "Back to Table"},
};

constexpr Expected kExample[] = {
    {"", QAccessible::Dialog, "How to Use"},
    {"Summary", QAccessible::StaticText, nullptr},
    {"ElementName", QAccessible::Grouping, "Oxhimium"},
    {"ElemSymbol", QAccessible::StaticText, "Oh"},
    {"AtomicNumber", QAccessible::StaticText, "atomic number 112"},
    {"AtomicWeight", QAccessible::StaticText, "atomic weight 342.67"},
    {"Label10", QAccessible::StaticText, "Symbol"},
    {"Label5", QAccessible::StaticText, "Element Name"},
    {"Label4", QAccessible::StaticText, "Atomic Mass"},
    {"Label2", QAccessible::StaticText, "Atomic Number"},
    {"Label7", QAccessible::StaticText, "Name(s)"},
    {"Command1", QAccessible::Button, "Back to Table"},
};

template <std::size_t N> void addRows(const char *window, const Expected (&rows)[N]) {
    for (const Expected &row : rows)
        QTest::addRow("%s %s", window, *row.control ? row.control : "window")
            << QString::fromLatin1(window) << QString::fromLatin1(row.control) << row.role
            << QString::fromUtf8(row.name ? row.name : "") << QString::fromUtf8(row.description)
            << (row.name != nullptr);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    void rolesAndNames_data();
    void rolesAndNames();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void elementButtonsAreDescribed();
    void sheetsReadInOrder_data();
    void sheetsReadInOrder();
    void valuesAreLabelledByTheirCaptions_data();
    void valuesAreLabelledByTheirCaptions();
    void linesAreNotInTheTree_data();
    void linesAreNotInTheTree();
    void openingASheetFocusesBackToTable();
    void heardAtOpening_data();
    void heardAtOpening();
    void exampleIsHeardAsAnExplanation();
};

void AccessibilityTest::rolesAndNames_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("namedHere");
    addRows("Vantric", kChart);
    addRows("Tin", kTin);
    addRows("Unnilquadrium", kUnnilquadrium);
    addRows("Example", kExample);
}

void AccessibilityTest::rolesAndNames() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, namedHere);
    const std::unique_ptr<TopLevelWindow> host = built(window);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(host.get());
    QAccessibleInterface *node = control.isEmpty() ? root : nodeNamed(walk(root), control);
    QVERIFY2(node, "the control is not in the window's tree");
    QCOMPARE(roleName(node->role()), roleName(role));
    if (namedHere)
        QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->text(QAccessible::Description), description);
}

void AccessibilityTest::everyControlIsNamed_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("nodes");
    // The chart: 2 commands, 112 elements, the 21 labels with a caption, the banner, the status bar and its panel.
    QTest::newRow("chart") << QStringLiteral("Vantric") << 138;
    // A sheet: its summary, the frame and its 9 labels, "Back to Table", and the footnote if there is one.
    QTest::newRow("Tin") << QStringLiteral("Tin") << 12;
    QTest::newRow("Unnilquadrium") << QStringLiteral("Unnilquadrium") << 13;
    // Example: a sheet and its 4 callouts.
    QTest::newRow("Example") << QStringLiteral("Example") << 16;
}

// Each node of a window is a control or the window's summary, and says what it is; only the status bar speaks
// through its panel.
void AccessibilityTest::everyControlIsNamed() {
    QFETCH(QString, window);
    QFETCH(int, nodes);
    const std::unique_ptr<TopLevelWindow> host = built(window);
    const QList<QAccessibleInterface *> tree = walk(QAccessible::queryAccessibleInterface(host.get()));
    QCOMPARE(tree.size(), nodes);
    for (QAccessibleInterface *node : tree) {
        QVERIFY2(qobject_cast<QWidget *>(node->object()) || qobject_cast<WindowSummary *>(node->object()),
                 "a node of the tree is neither a control nor the window's summary");
        if (node->role() != QAccessible::StatusBar)
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(),
                     qPrintable(node->object()->objectName() + QStringLiteral(" has no name for a reader")));
    }
}

void AccessibilityTest::elementButtonsAreDescribed() {
    const std::unique_ptr<TopLevelWindow> chart = built(QStringLiteral("Vantric"));
    const QList<QAccessibleInterface *> tree = walk(QAccessible::queryAccessibleInterface(chart.get()));
    int described = 0;
    for (int number = 1; number <= 112; ++number) {
        const Element &element = *ElementCatalogue::byNumber(number);
        QAccessibleInterface *button = nodeNamed(tree, QString::fromLatin1(elementButtonName(number)));
        QVERIFY2(button, qPrintable(QStringLiteral("element %1 has no button in the tree").arg(number)));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QString::fromStdString(ElementCatalogue::buttonCaption(element)));
        const QString description = button->text(QAccessible::Description);
        QVERIFY2(description.startsWith(QString::fromLatin1(element.symbol) + QStringLiteral(", atomic number ") +
                                        QString::number(number) + QStringLiteral(", ")),
                 qPrintable(description));
        QVERIFY2(description.endsWith(QString::fromLatin1(categoryName(element.category))), qPrintable(description));
        ++described;
    }
    QCOMPARE(described, 112);
}

void AccessibilityTest::sheetsReadInOrder_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Tin") << QStringLiteral("Tin")
                         << QStringList{"Tin",           "Sn",      "atomic number 50", "atomic weight 118.71",
                                        "Discovered By", "Unknown", "Country",          "Unknown",
                                        "Year",          "Ancient", "Back to Table"};
    QTest::newRow("Unnilquadrium") << QStringLiteral("Unnilquadrium")
                                   << QStringList{"Unnilquadrium *",
                                                  "Unq",
                                                  "atomic number 104",
                                                  "atomic weight 261",
                                                  "Discovered By",
                                                  "Georgy Flerov, Albert Ghiorso",
                                                  "Country",
                                                  "Russia, USA",
                                                  "Year",
                                                  "1969/70",
                                                  "* Also known as: -Dubnium (Db)",
                                                  "Back to Table"};
}

void AccessibilityTest::sheetsReadInOrder() {
    QFETCH(QString, window);
    QFETCH(QStringList, names);
    const std::unique_ptr<TopLevelWindow> sheet = built(window);
    QList<QAccessibleInterface *> tree = walk(QAccessible::queryAccessibleInterface(sheet.get()));
    // The summary of the whole comes first, then each piece.
    QVERIFY(!tree.isEmpty());
    QVERIFY(sheet->summary());
    QCOMPARE(tree.takeFirst()->object(), sheet->summary());
    QStringList read;
    for (QAccessibleInterface *node : tree)
        read << node->text(QAccessible::Name);
    QCOMPARE(read, names);
}

void AccessibilityTest::valuesAreLabelledByTheirCaptions_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("pairs"); // value, then the control whose caption names it
    // The three discovery values by their captions; the facts with no caption of their own by the frame's, the
    // element's name; and the footnote by the frame too, whose starred name it explains.
    const QStringList sheet{"Label7",     "Label1",      "Label8",       "Label3",      "Label9",       "Label6",
                            "ElemSymbol", "ElementName", "AtomicNumber", "ElementName", "AtomicWeight", "ElementName"};
    QTest::newRow("Tin") << QStringLiteral("Tin") << sheet;
    QTest::newRow("Unnilquadrium") << QStringLiteral("Unnilquadrium")
                                   << (QStringList(sheet) << QStringLiteral("Label2") << QStringLiteral("ElementName"));
    QTest::newRow("Example") << QStringLiteral("Example") << sheet;
}

// Every labelling in the window, both ways, and no other: a value is labelled by its caption alone, and a caption
// labels exactly its values.
void AccessibilityTest::valuesAreLabelledByTheirCaptions() {
    QFETCH(QString, window);
    QFETCH(QStringList, pairs);
    const std::unique_ptr<TopLevelWindow> sheet = built(window);
    const QList<QAccessibleInterface *> tree = walk(QAccessible::queryAccessibleInterface(sheet.get()));
    std::map<QString, QStringList> labelledBy;
    std::map<QString, QStringList> labels;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        QVERIFY2(nodeNamed(tree, pairs[i]) && nodeNamed(tree, pairs[i + 1]), qPrintable(pairs[i] + " or its caption"));
        labelledBy[pairs[i]] << pairs[i + 1];
        labels[pairs[i + 1]] << pairs[i];
    }
    const auto names = [](const auto &related, QAccessible::Relation kind) {
        QStringList found;
        for (const auto &[node, relation] : related)
            found << node->object()->objectName() + (relation == kind ? QString() : QStringLiteral(" the wrong way"));
        found.sort();
        return found;
    };
    int checked = 0;
    for (QAccessibleInterface *node : tree) {
        const QString name = node->object()->objectName();
        QStringList expectedCaptions = labelledBy[name];
        QStringList expectedValues = labels[name];
        expectedValues.sort();
        QCOMPARE(names(node->relations(QAccessible::Label), QAccessible::Label), expectedCaptions);
        QCOMPARE(names(node->relations(QAccessible::Labelled), QAccessible::Labelled), expectedValues);
        checked += static_cast<int>(expectedCaptions.size());
    }
    QCOMPARE(checked, pairs.size() / 2);
}

void AccessibilityTest::linesAreNotInTheTree_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("blankBands");
    QTest::newRow("chart") << QStringLiteral("Vantric") << 10 << 6;
    QTest::newRow("Tin") << QStringLiteral("Tin") << 3 << 0;
    QTest::newRow("Unnilquadrium") << QStringLiteral("Unnilquadrium") << 3 << 0;
    QTest::newRow("Example") << QStringLiteral("Example") << 37 << 0;
}

// Lines, and bands without a caption, only draw: neither is in the tree.
void AccessibilityTest::linesAreNotInTheTree() {
    QFETCH(QString, window);
    QFETCH(int, lines);
    QFETCH(int, blankBands);
    const std::unique_ptr<TopLevelWindow> host = built(window);
    QList<QObject *> drawnOnly;
    for (LineControl *line : host->findChildren<LineControl *>())
        drawnOnly << line;
    QCOMPARE(drawnOnly.size(), lines);
    for (CaptionLabel *label : host->findChildren<CaptionLabel *>())
        if (label->caption().isEmpty())
            drawnOnly << label;
    QCOMPARE(drawnOnly.size(), lines + blankBands);

    for (QAccessibleInterface *node : walk(QAccessible::queryAccessibleInterface(host.get())))
        QVERIFY2(!drawnOnly.contains(node->object()),
                 qPrintable(node->object()->objectName() + QStringLiteral(" only draws, yet is in the tree")));
    for (QObject *drawn : drawnOnly) {
        QAccessibleInterface *parent = QAccessible::queryAccessibleInterface(drawn->parent());
        QCOMPARE(parent->indexOfChild(QAccessible::queryAccessibleInterface(drawn)), -1);
    }
}

// What a reader is told when a sheet opens: the active dialog, and "Back to Table" in it with the focus.
// (The offscreen platform sends no accessibility events; the end-to-end test hears them over AT-SPI.)
void AccessibilityTest::openingASheetFocusesBackToTable() {
    WindowHost host(programWindows());
    QVERIFY(host.Show(host.WindowFor("Tin"), Modality::Modeless, nullptr).ok());
    TopLevelWindow *sheet = host.find("Tin")->window();
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    auto *back = sheet->findChild<QPushButton *>(QStringLiteral("Command1"));
    VANTRIC_TRY_COMPARE(QApplication::focusWidget(), back);

    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(sheet);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QVERIFY(dialog->state().active);
    QAccessibleInterface *focused = dialog->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->object(), back);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("Back to Table"));
    QVERIFY(focused->state().focused);
    QVERIFY(host.Unload(host.WindowFor("Tin")).ok());
}

namespace {

// A sheet shown as the program shows it, and what a reader is told of it as it becomes the active window: its
// name and description, then the control that has the focus.
struct Opened {
    WindowHost host{programWindows()};
    QString name;
    TopLevelWindow *window = nullptr;
    QAccessibleInterface *dialog = nullptr;

    explicit Opened(const QString &sheet) : name(sheet) {
        if (!host.Show(host.WindowFor(sheet.toStdString()), Modality::Modeless, nullptr).ok())
            qFatal("%s did not open", qPrintable(sheet));
        window = host.find(sheet.toStdString())->window();
        dialog = QAccessible::queryAccessibleInterface(window);
    }
    ~Opened() { (void)host.Unload(host.WindowFor(name.toStdString())); }
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;

    QAccessibleInterface *focused() const { return dialog->focusChild(); }
};

// As a dialog opens a reader speaks, after its name, its description or, in its place, the labels in it of three
// words or more that no relation ties to anything; some readers say both. A sheet says its summary that way and no
// other, so that every reader says it once, and no other label besides.
QStringList labelsStandingAlone(QAccessibleInterface *root) {
    QStringList alone;
    for (QAccessibleInterface *node : walk(root))
        if (node->role() == QAccessible::StaticText && node->relations().isEmpty() &&
            node->text(QAccessible::Name).split(QLatin1Char(' '), Qt::SkipEmptyParts).size() >= 3)
            alone << node->text(QAccessible::Name);
    return alone;
}

} // namespace

void AccessibilityTest::heardAtOpening_data() {
    QTest::addColumn<int>("number");
    for (const Element &element : ElementCatalogue::all())
        QTest::addRow("%d %s", element.number, std::string(ElementCatalogue::bareName(element)).c_str())
            << element.number;
}

// Every sheet says its whole record as it opens: the name and symbol, the atomic number and weight, who discovered
// the element, where and when, with their captions, and its footnote; then "Back to Table" has the focus.
void AccessibilityTest::heardAtOpening() {
    QFETCH(int, number);
    const Element &element = *ElementCatalogue::byNumber(number);
    const Opened sheet(QString::fromLatin1(ElementCatalogue::bareName(element)));
    QVERIFY(QTest::qWaitForWindowActive(sheet.window));

    QCOMPARE(sheet.dialog->role(), QAccessible::Dialog);
    QVERIFY(sheet.dialog->state().active);
    QCOMPARE(sheet.dialog->text(QAccessible::Name), QString::fromStdString(ElementCatalogue::sheetTitle(element)));
    QCOMPARE(sheet.dialog->text(QAccessible::Description), QString());
    const QStringList alone = labelsStandingAlone(sheet.dialog);
    QCOMPARE(alone.size(), 1);
    const QString &said = alone.first();
    const auto text = [](std::string_view caption, std::string_view value) {
        return QString::fromLatin1(caption) + QString::fromLatin1(value);
    };
    QStringList parts{QString::fromLatin1(ElementCatalogue::bareName(element)) + QStringLiteral(", "),
                      text("symbol ", element.symbol),
                      text("atomic number ", std::to_string(number)),
                      text("atomic weight ", element.weight),
                      text("discovered by ", element.discoverer),
                      text("country ", element.country),
                      text("year ", element.year)};
    if (!element.alsoKnownAs.empty())
        parts << QString::fromLatin1(element.alsoKnownAs).simplified();
    qsizetype end = 0;
    const QString missing = firstOutOfOrder(said, parts, &end);
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("\"%1\" is not where it belongs in \"%2\"").arg(missing, said)));
    // Nothing before the name, and nothing after the last fact but the full stop.
    QVERIFY2(said.startsWith(parts.first()), qPrintable(said));
    QVERIFY2(said.mid(end).isEmpty() || said.mid(end) == QStringLiteral("."), qPrintable(said));
    // It shows with the sheet, where the sheet is, first in it, and takes no focus.
    QAccessibleInterface *summary = sheet.dialog->child(0);
    QCOMPARE(summary->text(QAccessible::Name), said);
    QCOMPARE(summary->parent()->object(), sheet.window);
    QVERIFY(!summary->state().invisible && !summary->state().offscreen && !summary->state().focusable);
    QCOMPARE(summary->rect(), QRect(sheet.window->mapToGlobal(QPoint(0, 0)), sheet.window->size()));
    // What lies under a point is the control drawn there, never the summary beneath them all.
    const auto *back = sheet.window->findChild<QWidget *>(QStringLiteral("Command1"));
    const QPoint onBack = back->mapToGlobal(back->rect().center());
    QAccessibleInterface *under = sheet.dialog->childAt(onBack.x(), onBack.y());
    QVERIFY(under);
    QCOMPARE(under->object(), back);

    VANTRIC_TRY_VERIFY(sheet.focused());
    QCOMPARE(sheet.focused()->text(QAccessible::Name), QStringLiteral("Back to Table"));
    QVERIFY(sheet.focused()->state().focused);

    // Object by object: the symbol, then the number and the weight, each saying what it is.
    const QList<QAccessibleInterface *> tree = walk(sheet.dialog);
    QAccessibleInterface *symbol = nodeNamed(tree, QStringLiteral("ElemSymbol"));
    QAccessibleInterface *atomicNumber = nodeNamed(tree, QStringLiteral("AtomicNumber"));
    QAccessibleInterface *weight = nodeNamed(tree, QStringLiteral("AtomicWeight"));
    QVERIFY(symbol && atomicNumber && weight);
    QCOMPARE(symbol->text(QAccessible::Name), QString::fromLatin1(element.symbol));
    QCOMPARE(atomicNumber->text(QAccessible::Name), text("atomic number ", std::to_string(number)));
    QCOMPARE(weight->text(QAccessible::Name), text("atomic weight ", element.weight));
    QVERIFY(tree.indexOf(symbol) < tree.indexOf(atomicNumber));
    QVERIFY(tree.indexOf(atomicNumber) < tree.indexOf(weight));
}

// How to Use says what it is, then what each callout points at, each in a sentence of its own, and the three
// discovery rows by their captions.
void AccessibilityTest::exampleIsHeardAsAnExplanation() {
    const Opened example(QStringLiteral("Example"));
    QVERIFY(QTest::qWaitForWindowActive(example.window));
    QCOMPARE(example.dialog->text(QAccessible::Name), QStringLiteral("How to Use"));
    const QStringList alone = labelsStandingAlone(example.dialog);
    QCOMPARE(alone.size(), 1);
    const QStringList sentences = alone.first().split(QStringLiteral(". "));
    QVERIFY2(sentences.first().contains(QStringLiteral("explains")) &&
                 sentences.first().contains(QStringLiteral("data sheet")),
             qPrintable(sentences.first()));

    // Each callout, by the field its box and pointer point at on the screen; the field's value as drawn.
    const QList<QAccessibleInterface *> tree = walk(example.dialog);
    const auto caption = [&](const char *control) {
        QAccessibleInterface *node = nodeNamed(tree, QString::fromLatin1(control));
        return node ? qobject_cast<CaptionLabel *>(node->object())->caption() : QString();
    };
    const auto frame = example.window->findChild<FrameBox *>(QStringLiteral("ElementName"));
    QVERIFY(frame);
    const QList<std::pair<QString, QString>> callouts{{caption("Label5"), frame->caption()},
                                                      {caption("Label10"), caption("ElemSymbol")},
                                                      {caption("Label2"), caption("AtomicNumber")},
                                                      {caption("Label4"), caption("AtomicWeight")}};
    QStringList calloutCaptions;
    for (const auto &[callout, field] : callouts)
        calloutCaptions << callout;
    int pointed = 0;
    for (const auto &[callout, field] : callouts) {
        QVERIFY(!callout.isEmpty() && !field.isEmpty());
        qsizetype saying = 0;
        for (const QString &sentence : sentences) {
            qsizetype captions = 0;
            for (const QString &other : calloutCaptions)
                captions += sentence.contains(other);
            QVERIFY2(captions <= 1, qPrintable(QStringLiteral("two callouts run together in: ") + sentence));
            if (sentence.contains(callout) && sentence.contains(field) &&
                sentence.indexOf(callout) < sentence.lastIndexOf(field))
                ++saying;
        }
        QVERIFY2(saying == 1, qPrintable(callout + QStringLiteral(" is not said once with what it points at")));
        ++pointed;
    }
    QCOMPARE(pointed, 4);
    const QString &rows = sentences.last();
    QVERIFY2(rows.contains(caption("Label1")) && rows.contains(caption("Label3")) && rows.contains(caption("Label6")),
             qPrintable(rows));
    VANTRIC_TRY_VERIFY(example.focused());
    QCOMPARE(example.focused()->text(QAccessible::Name), QStringLiteral("Back to Table"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
