#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "program/program_windows.h"
#include "shell/caption_label.h"
#include "shell/line_control.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"
#include "shell/window_host.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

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
    const char *name = "";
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
    {"ElementName", QAccessible::Grouping, "Tin"},
    {"ElemSymbol", QAccessible::StaticText, "Sn"},
    {"AtomicNumber", QAccessible::StaticText, "50"},
    {"AtomicWeight", QAccessible::StaticText, "118.71"},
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
    {"ElementName", QAccessible::Grouping, "Unnilquadrium *"},
    {"ElemSymbol", QAccessible::StaticText, "Unq"},
    {"AtomicNumber", QAccessible::StaticText, "104"},
    {"AtomicWeight", QAccessible::StaticText, "261"},
    {"Label7", QAccessible::StaticText, "Georgy Flerov, Albert Ghiorso"},
    {"Label8", QAccessible::StaticText, "Russia, USA"},
    {"Label9", QAccessible::StaticText, "1969/70"},
    {"Label2", QAccessible::StaticText, "* Also known as: -Dubnium (Db)"},
    {"Command1", QAccessible::Button, "Back to Table"},
};

constexpr Expected kExample[] = {
    {"", QAccessible::Dialog, "How to Use"},
    {"ElementName", QAccessible::Grouping, "Oxhimium"},
    {"ElemSymbol", QAccessible::StaticText, "Oh"},
    {"AtomicNumber", QAccessible::StaticText, "112"},
    {"AtomicWeight", QAccessible::StaticText, "342.67"},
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
            << QString::fromUtf8(row.name) << QString::fromUtf8(row.description);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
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
};

void AccessibilityTest::rolesAndNames_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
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
    const std::unique_ptr<TopLevelWindow> host = built(window);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(host.get());
    QAccessibleInterface *node = control.isEmpty() ? root : nodeNamed(walk(root), control);
    QVERIFY2(node, "the control is not in the window's tree");
    QCOMPARE(roleName(node->role()), roleName(role));
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->text(QAccessible::Description), description);
}

void AccessibilityTest::everyControlIsNamed_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("nodes");
    // The chart: 2 commands, 112 elements, the 21 labels with a caption, the banner, the status bar and its panel.
    QTest::newRow("chart") << QStringLiteral("Vantric") << 138;
    // A sheet: the frame and its 9 labels, "Back to Table", and the footnote if there is one.
    QTest::newRow("Tin") << QStringLiteral("Tin") << 11;
    QTest::newRow("Unnilquadrium") << QStringLiteral("Unnilquadrium") << 12;
    // Example: a sheet and its 4 callouts.
    QTest::newRow("Example") << QStringLiteral("Example") << 15;
}

// Each node of a window is a control, and says what it is; only the status bar speaks through its panel.
void AccessibilityTest::everyControlIsNamed() {
    QFETCH(QString, window);
    QFETCH(int, nodes);
    const std::unique_ptr<TopLevelWindow> host = built(window);
    const QList<QAccessibleInterface *> tree = walk(QAccessible::queryAccessibleInterface(host.get()));
    QCOMPARE(tree.size(), nodes);
    for (QAccessibleInterface *node : tree) {
        const QWidget *widget = qobject_cast<QWidget *>(node->object());
        QVERIFY2(widget, "a node of the tree is not a control");
        if (node->role() != QAccessible::StatusBar)
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(),
                     qPrintable(widget->objectName() + QStringLiteral(" has no name for a reader")));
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
                         << QStringList{"Tin",     "Sn",      "50",   "118.71",  "Discovered By", "Unknown",
                                        "Country", "Unknown", "Year", "Ancient", "Back to Table"};
    QTest::newRow("Unnilquadrium") << QStringLiteral("Unnilquadrium")
                                   << QStringList{"Unnilquadrium *",
                                                  "Unq",
                                                  "104",
                                                  "261",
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
    QStringList read;
    for (QAccessibleInterface *node : walk(QAccessible::queryAccessibleInterface(sheet.get())))
        read << node->text(QAccessible::Name);
    QCOMPARE(read, names);
}

void AccessibilityTest::valuesAreLabelledByTheirCaptions_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    for (const char *window : {"Tin", "Unnilquadrium", "Example"}) {
        QTest::addRow("%s discoverer", window) << QString::fromLatin1(window) << "Label7"
                                               << "Label1";
        QTest::addRow("%s country", window) << QString::fromLatin1(window) << "Label8"
                                            << "Label3";
        QTest::addRow("%s year", window) << QString::fromLatin1(window) << "Label9"
                                         << "Label6";
    }
}

void AccessibilityTest::valuesAreLabelledByTheirCaptions() {
    QFETCH(QString, window);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    const std::unique_ptr<TopLevelWindow> sheet = built(window);
    const QList<QAccessibleInterface *> tree = walk(QAccessible::queryAccessibleInterface(sheet.get()));
    QAccessibleInterface *valueNode = nodeNamed(tree, value);
    QAccessibleInterface *captionNode = nodeNamed(tree, caption);
    QVERIFY(valueNode && captionNode);

    const auto labels = valueNode->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), captionNode->object());
    QCOMPARE(labels.first().second, QAccessible::Label);

    const auto labelled = captionNode->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), valueNode->object());
    QCOMPARE(labelled.first().second, QAccessible::Labelled);

    // A caption labels no one else, and a value labels nothing.
    QVERIFY(captionNode->relations(QAccessible::Label).isEmpty());
    QVERIFY(valueNode->relations(QAccessible::Labelled).isEmpty());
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
    QTRY_COMPARE(QApplication::focusWidget(), back);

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

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
