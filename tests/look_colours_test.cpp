// The windows as built, in every look: each widget draws its text in a colour readable on what is right behind
// it, and a window already open when the look changes is drawn exactly as one opened in the new look.

#include "look_rows.h"

#include "looks/contrast.h"
#include "looks/control_colours.h"
#include "program/program_windows.h"
#include "shell/caption_label.h"
#include "shell/classic_push_button.h"
#include "shell/frame_box.h"
#include "shell/line_control.h"
#include "shell/program_look.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"
#include "shell/window_host.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

using namespace vantric;

namespace vantric {

// QTest finds this by argument-dependent lookup when a QCOMPARE of two Rgb values fails, and
// prints them as "red,green,blue"; QTest deletes the qstrdup'd copy itself.
char *toString(const Rgb &rgb) {
    return qstrdup(QByteArray::number(rgb.red) + QByteArrayLiteral(",") + QByteArray::number(rgb.green) +
                   QByteArrayLiteral(",") + QByteArray::number(rgb.blue));
}

} // namespace vantric

namespace {

// Alpha is dropped; every channel lies in 0–255 and so fits the uint8 fields.
Rgb rgbOf(const QColor &colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// A text as a widget draws it: its colour and the colour it fills its box with.
struct WidgetText {
    QString where;
    QString text;
    Rgb colour;
    Rgb behind;
    // True when the fill equals the look's window face or button face, which selects the stricter
    // threshold in everyWidgetDrawsItsTextReadably.
    bool onFace = false;
};

// Reads the colours from each widget's palette rather than its pixels. Buttons pair ButtonText
// with Button; captions, frame boxes and status bar panels pair WindowText with Window.
QList<WidgetText> textsOf(const QWidget &window, const LookColours &colours) {
    QList<WidgetText> texts;
    const auto add = [&](const QWidget &widget, const QString &text, QPalette::ColorRole ink,
                         QPalette::ColorRole fill) {
        const Rgb behind = rgbOf(widget.palette().color(fill));
        // A widget with no text has nothing to read, so it adds no entry.
        if (!text.isEmpty())
            texts.append({widget.objectName(), text, rgbOf(widget.palette().color(ink)), behind,
                          behind == colours.face || behind == colours.buttonFace});
    };
    for (const auto *label : window.findChildren<CaptionLabel *>())
        add(*label, label->caption(), QPalette::WindowText, QPalette::Window);
    for (const auto *button : window.findChildren<ClassicPushButton *>())
        add(*button, button->text(), QPalette::ButtonText, QPalette::Button);
    for (const auto *frame : window.findChildren<FrameBox *>())
        add(*frame, frame->caption(), QPalette::WindowText, QPalette::Window);
    for (const auto *bar : window.findChildren<QStatusBar *>())
        for (const auto *panel : bar->findChildren<QLabel *>())
            add(*panel, panel->text(), QPalette::WindowText, QPalette::Window);
    return texts;
}

} // namespace

class LookColoursTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    // Runs after each test row, so the next row and the next test start in the classic look.
    void cleanup() { showLook(ownColours(Look::Classic)); }
    void everyWidgetDrawsItsTextReadably_data();
    void everyWidgetDrawsItsTextReadably();
    void anOpenWindowTakesANewLookWhole_data();
    void anOpenWindowTakesANewLookWhole();
};

void LookColoursTest::everyWidgetDrawsItsTextReadably_data() {
    addRowForEachLookButClassic();
}

void LookColoursTest::everyWidgetDrawsItsTextReadably() {
    QFETCH(Look, look);
    const LookColours colours = ownColours(look);
    showLook(colours);
    // Text on a face needs kTextContrast in the dark look and kHighContrastText in the others;
    // text elsewhere needs kTextContrast in every look.
    const double onFace = look == Look::Dark ? kTextContrast : kHighContrastText;
    const WindowRegistry registry = programWindows();
    int checked = 0;
    int lines = 0;
    for (const std::string &name : programWindowNames()) {
        // Built without being shown; the unique_ptr destroys each window before the next one is
        // built.
        const std::unique_ptr<TopLevelWindow> window = buildWindow(*registry.describe(name), {});
        QCOMPARE(rgbOf(window->palette().color(QPalette::Window)), colours.face);
        for (const WidgetText &text : textsOf(*window, colours)) {
            const double ratio = contrastRatio(text.colour, text.behind);
            QVERIFY2(ratio >= (text.onFace ? onFace : kTextContrast),
                     qPrintable(QStringLiteral("%1.%2 draws \"%3\" at %4:1")
                                    .arg(QString::fromStdString(name), text.where, text.text)
                                    .arg(ratio, 0, 'f', 2)));
            ++checked;
        }
        // Each line is drawn in the ink the rule gives it for what lies behind it in its own window.
        for (const ShownLine &shown : shownLines(*registry.describe(name), colours)) {
            const auto *line = window->findChild<LineControl *>(QString::fromStdString(shown.control));
            QVERIFY(line);
            QCOMPARE(rgbOf(line->colour()), shown.ink.colour);
            QCOMPARE(line->edge().has_value(), shown.ink.edge.has_value());
            ++lines;
        }
    }
    // Fixed floors on the counts make the test fail, rather than pass with nothing checked, when
    // the searches above find fewer widgets than the program's windows hold.
    QVERIFY2(checked > 150 + 113 * 10, qPrintable(QString::number(checked)));
    QVERIFY(lines > 113 * 3);
}

void LookColoursTest::anOpenWindowTakesANewLookWhole_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<Look>("look");
    for (const Look look : kLooks)
        if (look != Look::Classic)
            for (const char *window : {"Vantric", "Tin"})
                QTest::addRow("%s in %s", window, lookName(look).data()) << QString::fromLatin1(window) << look;
}

// The same window drawn twice: opened in the classic look and then switched, and opened in the new look.
void LookColoursTest::anOpenWindowTakesANewLookWhole() {
    QFETCH(QString, window);
    QFETCH(Look, look);
    const WindowRegistry registry = programWindows();
    // Each call builds a fresh host and window, so every grab comes from a newly opened window. It
    // fails with qFatal because QVERIFY's bare return cannot compile in a lambda that returns an
    // image. sendPostedEvents applies whatever beforeGrab posted before the grab.
    const auto drawn = [&](const std::function<void()> &beforeGrab) {
        WindowHost host(registry);
        WindowInstance &instance = host.WindowFor(window.toStdString());
        if (!host.Show(instance, Modality::Modeless, nullptr))
            qFatal("the window did not show");
        if (!QTest::qWaitForWindowExposed(instance.window()))
            qFatal("the window was not exposed");
        beforeGrab();
        QCoreApplication::sendPostedEvents();
        return instance.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    showLook(ownColours(look));
    const QImage openedInTheLook = drawn([] {});
    // The classic look is set before the classic grab, so the next window opens classic and is
    // switched only inside beforeGrab.
    showLook(ownColours(Look::Classic));
    const QImage classic = drawn([] {});
    const QImage switched = drawn([look] { showLook(ownColours(look)); });
    // If the two looks drew alike, matching below would prove nothing about switching.
    QVERIFY(classic != openedInTheLook);
    QCOMPARE(switched.size(), openedInTheLook.size());
    if (switched != openedInTheLook) {
        // Grows to the bounding box of every pixel that differs, reported in the failure message.
        QRect changed;
        for (int y = 0; y < switched.height(); ++y)
            for (int x = 0; x < switched.width(); ++x)
                if (switched.pixel(x, y) != openedInTheLook.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QFAIL(qPrintable(QStringLiteral("a window switched to the look is drawn unlike one opened in it, within "
                                        "%1,%2 %3x%4")
                             .arg(changed.x())
                             .arg(changed.y())
                             .arg(changed.width())
                             .arg(changed.height())));
    }
    // Switched away and straight back, the window must match one opened in the classic look pixel
    // for pixel.
    const QImage back = drawn([look] {
        showLook(ownColours(look));
        showLook(ownColours(Look::Classic));
    });
    QVERIFY2(back == classic, "a window switched back to the classic look is drawn unlike one opened in it");
}

QTEST_MAIN(LookColoursTest)
#include "look_colours_test.moc"
