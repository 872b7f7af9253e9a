/*
 * Checks the table of the program's windows that programWindowNames and programWindows give: the
 * chart first, then one sheet for each element number from 1 to 112, then the example window last.
 * It also checks that every name is described under that same name, and that every button target
 * is in the list. Names that only resemble a window's name must describe nothing. Each test reads
 * the registry through describe, which returns an empty optional for an unknown name.
 */
#include "catalogue/element_catalogue.h"
#include "description/window_names.h"
#include "program/program_windows.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace vantric;

// The one table of the program's windows, as the host finds them by name and as the tools and tests list them.
class ProgramWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheChartEverySheetAndHowToUse();
    void eachNameDescribesTheWindowOfThatName();
    void everyWindowAButtonOpensIsListed();
    void describesNothingByAnyOtherName_data();
    void describesNothingByAnyOtherName();
};

void ProgramWindowsTest::listsTheChartEverySheetAndHowToUse() {
    const std::vector<std::string> names = programWindowNames();
    // 114 names are the chart, the 112 sheets and the example window.
    QCOMPARE(names.size(), std::size_t{114});
    QCOMPARE(names.front(), std::string(kChartWindowName));
    // Index 0 holds the chart, so index n holds the sheet of element number n.
    for (int number = 1; number <= 112; ++number)
        QCOMPARE(names.at(static_cast<std::size_t>(number)), sheetWindowName(*ElementCatalogue::byNumber(number)));
    QCOMPARE(names.back(), std::string(kExampleWindowName));
    // The set is only as large as the vector when no name appears twice.
    QCOMPARE(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    QCOMPARE(programWindows().startupWindow, std::string(kChartWindowName));
    // Element 50's sheet is named "Tin", and element 104's is named "Unnilquadrium", without the
    // footnote mark that the data rows below try.
    QCOMPARE(names.at(50), std::string("Tin"));
    QCOMPARE(names.at(104), std::string("Unnilquadrium"));
}

void ProgramWindowsTest::eachNameDescribesTheWindowOfThatName() {
    const WindowRegistry registry = programWindows();
    for (const std::string &name : programWindowNames()) {
        const std::optional<WindowDescription> window = registry.describe(name);
        QVERIFY2(window, name.c_str());
        QCOMPARE(window->name, name);
    }
}

void ProgramWindowsTest::everyWindowAButtonOpensIsListed() {
    const WindowRegistry registry = programWindows();
    const std::vector<std::string> names = programWindowNames();
    std::set<std::string> opened;
    for (const std::string &name : names) {
        const std::optional<WindowDescription> window = registry.describe(name);
        QVERIFY2(window, name.c_str());
        for (const ClickBinding &binding : window->bindings)
            if (const auto *open = std::get_if<OpenWindow>(&binding.action)) {
                // A target outside the list fails the test and prints that target.
                QVERIFY2(std::find(names.begin(), names.end(), open->target) != names.end(), open->target.c_str());
                opened.insert(open->target);
            }
    }
    // Every window but the chart is opened by some button.
    QCOMPARE(opened.size(), names.size() - 1);
    // Together with the count above, this leaves the chart as the one listed window that no button
    // opens.
    QVERIFY(!opened.contains(kChartWindowName));
}

void ProgramWindowsTest::describesNothingByAnyOtherName_data() {
    QTest::addColumn<QString>("name");
    // The names differ from a window's only by case, by a footnote mark, by a space, or are another thing's name.
    for (const char *name : {"", "tin", "TIN", "Tin ", " Tin", "Unnilquadrium *", "Sn", "ElemTin", "Vantric2",
                             "example", "The Vantric Table", "How to Use", "Tin - Sn"})
        QTest::addRow("\"%s\"", name) << QString::fromUtf8(name);
}

void ProgramWindowsTest::describesNothingByAnyOtherName() {
    QFETCH(QString, name);
    // Every row must give an empty optional.
    QVERIFY(!programWindows().describe(name.toStdString()));
}

// No QApplication is made, so the registry is read without any widgets.
QTEST_APPLESS_MAIN(ProgramWindowsTest)
#include "program_windows_test.moc"
