// Every text the program can draw is in the face it is drawn with. The build cuts each carried face down to the
// characters the program's texts are written in, and no face is merged in for a missing character, so a
// character outside the cut would be drawn as an empty box.

#include "platform/carried_faces.h"
#include "platform/platform_fonts.h"
#include "program/program_windows.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"

#include <QRawFont>
#include <QTest>

#include <algorithm>

using namespace vantric;

namespace {

bool isCarried(const QString &family) {
    return std::ranges::any_of(kCarriedFaces,
                               [&](const CarriedFace &face) { return family == QLatin1String(face.family); });
}

// What is wrong with drawing a text in a font: a face that the program does not carry, or the characters its face
// lacks. Empty when nothing is.
QString faultDrawing(const QString &text, const QFont &font) {
    const QRawFont face = QRawFont::fromFont(font);
    if (!isCarried(face.familyName()))
        return QStringLiteral("drawn in %1, which the program does not carry").arg(face.familyName());
    QStringList missing;
    for (const char32_t character : text.toUcs4())
        if (!face.supportsCharacter(character))
            missing << QStringLiteral("U+%1 %2").arg(
                QString::number(uint(character), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                QString::fromUcs4(&character, 1));
    if (missing.isEmpty())
        return {};
    return QStringLiteral("%1 lacks %2").arg(face.familyName(), missing.join(QStringLiteral(", ")));
}

struct DrawnText {
    QString text;
    const QWidget *drawnBy; // whose font it is drawn in
};

QString textOf(const std::string &text) {
    return QString::fromStdString(text);
}

// Every text the window's controls draw, each with the widget that draws it: the captions, the frames' titles and
// the status bar's panel. Lines and pictures draw no text.
void collectTexts(const std::vector<Control> &controls, const QWidget &window, QList<DrawnText> &texts) {
    for (const Control &control : controls) {
        const auto *widget = window.findChild<QWidget *>(textOf(control.name));
        if (!widget)
            qFatal("no widget named %s", control.name.c_str());
        const auto add = [&](const std::string &text) { texts.append({textOf(text), widget}); };
        std::visit(
            [&](const auto &kind) {
                using Kind = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<Kind, PushButton> || std::is_same_v<Kind, Label>) {
                    add(kind.caption);
                } else if constexpr (std::is_same_v<Kind, GroupFrame>) {
                    add(kind.caption);
                    collectTexts(kind.controls, window, texts);
                } else if constexpr (std::is_same_v<Kind, StatusBar>) {
                    add(kind.panelText);
                } else {
                    static_assert(std::is_same_v<Kind, Line> || std::is_same_v<Kind, PictureBox>,
                                  "a new kind of control: collect the texts it draws");
                }
            },
            control.kind);
    }
}

} // namespace

class DrawnCharactersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    void everyTextIsInItsFace_data();
    void everyTextIsInItsFace();
    void findsCharactersOutsideTheCut_data();
    void findsCharactersOutsideTheCut();
};

void DrawnCharactersTest::everyTextIsInItsFace_data() {
    QTest::addColumn<QString>("window");
    const std::vector<std::string> names = programWindowNames();
    for (const std::string &name : names)
        QTest::newRow(name.c_str()) << textOf(name);
    QCOMPARE(names.size(), std::size_t{114});
}

void DrawnCharactersTest::everyTextIsInItsFace() {
    QFETCH(QString, window);
    const std::optional<WindowDescription> description = programWindows().describe(window.toStdString());
    QVERIFY(description);
    const std::unique_ptr<TopLevelWindow> built = buildWindow(*description, {});
    // The window manager draws the title bar, but the title is the program's text too, held to the window's face.
    QList<DrawnText> texts{{textOf(description->title), built.get()}};
    collectTexts(description->controls, *built, texts);
    QVERIFY2(texts.size() > 1, "the window has no control that draws a text");
    int characters = 0;
    for (const DrawnText &drawn : texts) {
        const QString fault = faultDrawing(drawn.text, drawn.drawnBy->font());
        const QString where = QStringLiteral("\"%1\" in %2: ").arg(drawn.text, drawn.drawnBy->objectName());
        QVERIFY2(fault.isEmpty(), qPrintable(where + fault +
                                             QStringLiteral(": add the characters to VANTRIC_FONT_CHARACTERS in "
                                                            "CMakeLists.txt, or write the text without them")));
        characters += int(drawn.text.size());
    }
    QVERIFY(characters > 0);
}

// The check reads the faces as the program carries them, cut: each character reported here is in the whole face
// the build cuts from, but outside the cut.
void DrawnCharactersTest::findsCharactersOutsideTheCut_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");
    QTest::newRow("omega in the bitmap face") << QStringLiteral("MS Sans Serif") << 8.25 << QStringLiteral("Ohm: Ω")
                                              << QStringLiteral("MS Sans Serif lacks U+03A9 Ω");
    QTest::newRow("euro sign in the large sans")
        << QStringLiteral("MS Sans Serif") << 13.5 << QStringLiteral("Price: 5 €")
        << QStringLiteral("Liberation Sans lacks U+20AC €");
    QTest::newRow("sigma in the serif") << QStringLiteral("MS Serif") << 8.25 << QStringLiteral("Σ and ‰")
                                        << QStringLiteral("Liberation Serif lacks U+03A3 Σ, U+2030 ‰");
    QTest::newRow("arrow in the symbol face")
        << QStringLiteral("Lucida Sans Unicode") << 26.25 << QStringLiteral("Sn → Sb")
        << QStringLiteral("DejaVu Sans lacks U+2192 →");
    QTest::newRow("what the cut keeps") << QStringLiteral("Lucida Sans Unicode") << 26.25
                                        << QStringLiteral("Ångström, µ, ½ – “quoted” …") << QString();
}

void DrawnCharactersTest::findsCharactersOutsideTheCut() {
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(QString, text);
    QFETCH(QString, fault);
    QCOMPARE(faultDrawing(text, platformFont({face.toStdString(), points})), fault);
}

QTEST_MAIN(DrawnCharactersTest)

#include "drawn_characters_test.moc"
