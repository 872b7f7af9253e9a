/*
 * Builds the program's windows from their descriptions and checks where their text lands: the
 * default font's metrics, the line and pixel span of header words in chart labels, that button and
 * sheet captions fit, and how captions wrap and clip. The helpers build a window, find a
 * CaptionLabel by object name, break a caption into every line it would take, and locate a word
 * among the lines the label shows. initTestCase calls setUpProgram before any test builds a
 * window. Each test builds its own windows and holds them in unique_ptr, so no widget outlives the
 * test that made it.
 */
#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "sheets/element_sheet.h"
#include "sheets/example_sheet.h"
#include "shell/caption_label.h"
#include "shell/caption_layout.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"

#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vantric;

namespace {

std::unique_ptr<TopLevelWindow> build(const WindowDescription &description) {
    return buildWindow(description, {});
}

CaptionLabel *findLabel(const QWidget &window, const char *name) {
    auto *found = window.findChild<CaptionLabel *>(QString::fromLatin1(name));
    // qFatal ends the whole test run, not just the current test, so a renamed label stops every
    // later test as well.
    if (!found)
        qFatal("no label named %s", name);
    return found;
}

// Every line the caption breaks into, whether or not the box is tall enough to show it.
std::vector<QString> allLines(const CaptionLabel &box) {
    const QFontMetrics metrics(box.font());
    const std::u32string text = box.caption().toStdU32String();
    std::vector<QString> lines;
    // Each character is measured on its own through the label's font, and the result includes
    // lines below the box's height, unlike shownLines, which holds only the lines the label shows.
    for (const CaptionLine &line : layoutCaption(text, box.width(), box.alignment(), [&](char32_t c) {
             return metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
         }))
        lines.push_back(QString::fromStdU32String(text.substr(line.start, line.length)));
    return lines;
}

// A line of -1 means the word was not found on any shown line; from and to are then 0.
struct WordPlace {
    int line = -1;
    int from = 0;
    int to = 0;
};

// Where a word stands in a label, in pixels from the label's left edge.
WordPlace placeOf(const CaptionLabel &box, const QString &word) {
    const QFontMetrics metrics(box.font());
    const QList<CaptionLabel::ShownLine> lines = box.shownLines();
    for (int i = 0; i < lines.size(); ++i) {
        // indexOf matches substrings and the first line that holds the word wins, so a word that
        // also sits inside an earlier word is found there.
        const qsizetype at = lines[i].text.indexOf(word);
        if (at >= 0) {
            // For Label1's "1" at x 29: a 6 px digit gives a span of 29 to 35, as the data row
            // expects.
            const int from = lines[i].x + metrics.horizontalAdvance(lines[i].text.left(at));
            return {i, from, from + metrics.horizontalAdvance(word)};
        }
    }
    return {};
}

} // namespace

class ProgramTextTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test, so every window built afterwards gets whatever setUpProgram sets
    // up.
    void initTestCase() { setUpProgram(); }
    void theDefaultFontIsTheBitmapStrike();
    void chartHeadersStandWhereTheyWereWritten_data();
    void chartHeadersStandWhereTheyWereWritten();
    void everyButtonCaptionFitsItsButton();
    void everyDiscovererFitsItsBox();
    void footnotesPutTheOtherNameOnTheSecondLine();
    void aCountryTooWideForItsBoxWrapsAndIsClipped();
    void theSampleSheetsAtomicNumberLabelWraps();
};

void ProgramTextTest::theDefaultFontIsTheBitmapStrike() {
    const auto chart = build(describeChartWindow());
    const QFontMetrics metrics(chart->font());
    // The pixel spans pinned in the header rows rest on these numbers: 13 px lines, a 3 px space
    // and 6 px digits.
    QCOMPARE(QFontInfo(chart->font()).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(metrics.height(), 13);
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char(' ')), 3);
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('8')), 6);
}

void ProgramTextTest::chartHeadersStandWhereTheyWereWritten_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("from"); // -1: not pinned to a pixel
    QTest::addColumn<int>("to");
    // from and to default to -1, leaving that row's pixels unchecked; each row is named by label
    // and word, as in "Label5 Vb".
    const auto row = [](const char *label, const char *word, int line, int from = -1, int to = -1) {
        QTest::addRow("%s %s", label, word) << label << word << line << from << to;
    };
    row("Label1", "1", 0, 29, 35);
    row("Label1", "Alkali", 1);
    row("Label1", "Ia", 2);
    row("Label2", "2", 0);
    row("Label2", "Alkaline", 1);
    row("Label2", "Metals", 2);
    row("Label2", "IIa", 3);
    row("Label3", "3", 0);
    row("Label3", "IIIb", 1);
    row("Label4", "IVb", 1);
    row("Label5", "5", 0);
    // 27 to 40 is 13 px for "Vb".
    row("Label5", "Vb", 1, 27, 40);
    row("Label6", "VIb", 1);
    row("Label7", "VIIb", 1);
    row("Label8", "8", 0);
    row("Label8", "9", 0);
    row("Label8", "10", 0);
    // Between the two halves of the bracket, 80 to 112.
    row("Label8", "VIIIb", 1, 87, 109);
    row("Label9", "Ib", 1);
    row("Label10", "IIb", 1);
    row("Label15", "Noble", 0);
    row("Label15", "Gases", 1);
    row("Label15", "18", 2);
    row("Label15", "O", 3);
    row("Label16", "VIIa", 1);
    row("Label17", "Transition Metals", 0);
    row("Label18", "VIa", 1);
    row("Label19", "Va", 1);
    row("Label20", "IVa", 1);
    row("Label21", "IIIa", 1);
    row("Label26", "Non-Metals", 0);
    row("Label27", "Other Metals", 0);
    row("Label13", "Lanthanide Series", 0);
    row("Label14", "Actinide Series", 0);
}

void ProgramTextTest::chartHeadersStandWhereTheyWereWritten() {
    QFETCH(QString, label);
    QFETCH(QString, word);
    QFETCH(int, line);
    QFETCH(int, from);
    QFETCH(int, to);
    const auto chart = build(describeChartWindow());
    const CaptionLabel *box = findLabel(*chart, label.toLatin1().constData());
    const WordPlace place = placeOf(*box, word);
    QCOMPARE(place.line, line);
    // Every word, pinned or not, must lie within 0 and the label's width, or part of it is cut
    // off.
    QVERIFY2(place.from >= 0 && place.to <= box->width(), "the word is clipped by its label");
    if (from >= 0) {
        QCOMPARE(place.from, from);
        QCOMPARE(place.to, to);
    }
}

void ProgramTextTest::everyButtonCaptionFitsItsButton() {
    const auto chart = build(describeChartWindow());
    int measured = 0;
    for (const Element &element : ElementCatalogue::all()) {
        const auto *button = chart->findChild<QPushButton *>(QString::fromUtf8(elementButtonName(element.number)));
        QVERIFY(button);
        const int caption = QFontMetrics(button->font()).horizontalAdvance(button->text());
        // Two pixels of bevel on each side.
        QVERIFY2(caption <= button->width() - 4, qPrintable(QStringLiteral("%1 is %2 px wide in a %3 px button")
                                                                .arg(button->text())
                                                                .arg(caption)
                                                                .arg(button->width())));
        ++measured;
    }
    // Counting guards against the loop passing over fewer buttons than the 112 elements the
    // catalogue yields.
    QCOMPARE(measured, 112);
}

void ProgramTextTest::everyDiscovererFitsItsBox() {
    int measured = 0;
    for (const Element &element : ElementCatalogue::all()) {
        const auto sheet = build(describeElementSheet(element));
        const CaptionLabel *box = findLabel(*sheet, "Label7");
        const std::vector<QString> lines = allLines(*box);
        const QString what = QStringLiteral("number %1, \"%2\"").arg(element.number).arg(box->caption());
        // Numbers 1 and 11 to 17 get one line; every other element may take two.
        const int allowed = element.number == 1 || (element.number >= 11 && element.number <= 17) ? 1 : 2;
        QVERIFY2(static_cast<int>(lines.size()) <= allowed, qPrintable(what + " takes too many lines"));
        // Equal counts mean no line of the caption is hidden below the box.
        QCOMPARE(box->shownLines().size(), static_cast<qsizetype>(lines.size()));
        const QFontMetrics metrics(box->font());
        // Trimmed so the space left at a break does not count against the width.
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= box->width(),
                     qPrintable(what + " has a word wider than its box"));
        ++measured;
    }
    QCOMPARE(measured, 112);
}

void ProgramTextTest::footnotesPutTheOtherNameOnTheSecondLine() {
    // Sheets 104 to 110, seven in all, each carry the footnote.
    for (int number = 104; number <= 110; ++number) {
        const auto sheet = build(describeElementSheet(*ElementCatalogue::byNumber(number)));
        const CaptionLabel *footnote = findLabel(*sheet, "Label2");
        const QList<CaptionLabel::ShownLine> lines = footnote->shownLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].text.startsWith(QStringLiteral("* Also known as:")), qPrintable(lines[0].text));
        // The other name runs from the first '-' in the caption to its end, the hyphen included.
        const QString otherName = footnote->caption().mid(footnote->caption().indexOf(QLatin1Char('-')));
        QVERIFY2(lines[1].text.trimmed() == otherName, qPrintable(QString::number(number) + ": " + lines[1].text));
        // The name's right edge must stay inside the label, not only on the second line.
        QVERIFY(placeOf(*footnote, otherName).to <= footnote->width());
    }
}

void ProgramTextTest::aCountryTooWideForItsBoxWrapsAndIsClipped() {
    // Two countries in the narrow one-line box of number 35: the second goes to a line that does not show.
    SheetContent content = sheetContentOf(*ElementCatalogue::byNumber(35));
    content.country = "Great Britain, Sweden";
    const auto sheet = build(describeSheet(content));
    const CaptionLabel *country = findLabel(*sheet, "Label8");
    // At 89 px, "Great Britain, " fills the first line and "Sweden" breaks onto a second.
    QCOMPARE(country->width(), 89);
    QCOMPARE(allLines(*country), (std::vector<QString>{QStringLiteral("Great Britain, "), QStringLiteral("Sweden")}));
    // Only the first line shows, so "Sweden" is clipped.
    QCOMPARE(country->shownLines().size(), 1);

    // Every country of the catalogue shows whole.
    for (const Element &element : ElementCatalogue::all()) {
        const auto elementSheet = build(describeElementSheet(element));
        const CaptionLabel *box = findLabel(*elementSheet, "Label8");
        // Counting every line, not just the shown ones, proves no catalogue country wraps.
        QVERIFY2(allLines(*box).size() == 1, qPrintable(box->caption()));
    }
}

void ProgramTextTest::theSampleSheetsAtomicNumberLabelWraps() {
    const auto example = build(describeExampleSheet());
    const QList<CaptionLabel::ShownLine> lines = findLabel(*example, "Label2")->shownLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].text.trimmed(), QStringLiteral("Atomic"));
    // The first line is trimmed for the space left at the break; the last line has none, so it is
    // compared as it stands.
    QCOMPARE(lines[1].text, QStringLiteral("Number"));
}

// QTEST_MAIN, not the guiless form, since these tests build and measure widgets.
QTEST_MAIN(ProgramTextTest)
#include "program_text_test.moc"
