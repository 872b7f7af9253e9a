// The looks as plain data: the contrast ratio, the look each desktop signal asks for, the readers of what the
// desktop writes, and every text and line of every window readable in every look.

#include "looks/contrast.h"
#include "looks/control_colours.h"
#include "looks/desktop_signals.h"
#include "looks/kde_globals.h"
#include "looks/windows_values.h"
#include "looks/xsettings.h"
#include "program/program_windows.h"

#include <QTest>

#include <cstdint>
#include <vector>

namespace vantric {

// "r,g,b", for the messages the checks build whether they fail or not.
QString rgbText(const Rgb &rgb) {
    // Channels are printed as plain decimal numbers, so {42,46,50} reads "42,46,50".
    return QStringLiteral("%1,%2,%3").arg(rgb.red).arg(rgb.green).arg(rgb.blue);
}

// For QCOMPARE, which frees what it is given.
char *toString(const Rgb &rgb) {
    // qstrdup allocates with new[], and QTest releases it with delete[] after printing. The
    // function is declared inside namespace vantric so that argument-dependent lookup finds it for
    // a vantric::Rgb.
    return qstrdup(rgbText(rgb).toLatin1().constData());
}

// Does the same for a look, printed by its name when two chosen looks differ.
char *toString(const Look &look) {
    return qstrdup(lookName(look).data());
}

} // namespace vantric

// Registering these types lets QTest::addColumn and QFETCH carry them in data rows; the optional
// integer is the expected result of registryNumber.
Q_DECLARE_METATYPE(vantric::Rgb)
Q_DECLARE_METATYPE(vantric::Look)
Q_DECLARE_METATYPE(vantric::DesktopSignals)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)

using namespace vantric;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One setting of an XSETTINGS property: an integer, a text or a colour (red, green, blue, alpha), by its type's number.
struct Setting {
    // Picks the branch in xsettingsOf: 1 writes text, 2 writes a fixed colour, and any other value
    // writes integer; whichever of integer and text is unused is ignored.
    std::uint8_t type = 0;
    std::string name;
    std::uint32_t integer = 0;
    std::string text;
};

// The settings as a manager writes them, least significant byte first unless told otherwise.
Bytes xsettingsOf(const std::vector<Setting> &settings, bool mostSignificantFirst = false) {
    // The header is the byte-order byte padded to four bytes, then a serial and the count. Each
    // setting is then its type, a pad byte, a two-byte name length, the name padded to four, a
    // four-byte serial and the value, so the first setting's type sits at byte 12.
    Bytes bytes;
    // Writes value in size bytes: 0x0102 in two bytes comes out as 02 01 least significant first
    // and as 01 02 most significant first; bits above size bytes are dropped.
    const auto number = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = mostSignificantFirst ? size - 1 - i : i;
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * shift)));
        }
    };
    // Pads to a multiple of four: a 7-letter name gets one zero byte, and the outer % 4 keeps a
    // 4-letter name at no padding instead of four.
    const auto text = [&](const std::string &value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        bytes.resize(bytes.size() + (4 - value.size() % 4) % 4, 0);
    };
    // A nonzero first byte marks most significant byte first; resize fills bytes 1 to 3 with
    // zeros.
    bytes.push_back(mostSignificantFirst ? 1 : 0);
    bytes.resize(4, 0);
    number(42, 4); // the serial
    // The count matches the settings written; rows that need a wrong count overwrite bytes 8 to 11
    // afterwards.
    number(static_cast<std::uint32_t>(settings.size()), 4);
    for (const Setting &setting : settings) {
        bytes.push_back(setting.type);
        bytes.push_back(0);
        number(static_cast<std::uint32_t>(setting.name.size()), 2);
        text(setting.name);
        number(7, 4); // when it last changed
        if (setting.type == 1) {
            number(static_cast<std::uint32_t>(setting.text.size()), 4);
            text(setting.text);
        } else if (setting.type == 2) {
            // A colour is four two-byte channels; a reader only has to step over these fixed
            // values.
            number(0xffff, 2), number(0, 2), number(0, 2), number(0xffff, 2);
        } else {
            number(setting.integer, 4);
        }
    }
    return bytes;
}

// An integer, a colour and then the theme's name, as a real manager interleaves them.
Bytes xsettingsProperty(const std::string &themeName, bool mostSignificantFirst = false) {
    // The theme's name comes last, so a reader must walk past an integer and a colour whose names
    // of 7 and 9 letters are padded to 8 and 12. With HighContrast, the property ends in the
    // name's 12 bytes, preceded by its four-byte length.
    return xsettingsOf({{0, "Xft/DPI", 98304, {}}, {2, "Gtk/Color", 0, {}}, {1, "Net/ThemeName", 0, themeName}},
                       mostSignificantFirst);
}

// Each of the four groups gives a background and a foreground. 42,46,50 appears only once, as the
// window background, so kdeSchemeRead_data can replace just that value.
const char *const kBreezeDark = "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n"
                                "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
                                "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=252,252,252\n"
                                "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=252,252,252\n";

// Fills a scheme from one background and one text colour, repeated across its fields, with a fixed
// selection pair whose blue matches the one in kBreezeDark.
KdeScheme schemeOf(Rgb window, Rgb text) {
    return {window, text, window, text, {61, 174, 233}, {255, 255, 255}, window};
}

// Any argument left out stays an empty optional, so a row states only what it names.
DesktopSignals portal(std::optional<std::uint32_t> colorScheme, std::optional<std::uint32_t> contrast = {},
                      std::optional<bool> gnomeHighContrast = {}) {
    DesktopSignals said;
    said.colorScheme = colorScheme;
    said.contrast = contrast;
    said.gnomeHighContrast = gnomeHighContrast;
    return said;
}

// Only the GTK theme name is set; every other signal stays unsaid.
DesktopSignals theme(const std::string &name) {
    DesktopSignals said;
    said.gtkThemeName = name;
    return said;
}

// Only the KDE scheme is set, so its colours alone decide the look.
DesktopSignals kde(KdeScheme scheme) {
    DesktopSignals said;
    said.kdeScheme = scheme;
    return said;
}

// Windows' system colours: its classic scheme, its default one, and its high-contrast black and white schemes.
constexpr WindowsColours kWindowsClassic{{192, 192, 192}, {0, 0, 0},       {0, 0, 0},
                                         {255, 255, 255}, {128, 128, 128}, {0, 0, 0},
                                         {255, 255, 255}, {0, 0, 128},     {255, 255, 255}};
constexpr WindowsColours kWindowsDefault{{240, 240, 240}, {0, 0, 0},       {0, 0, 0},
                                         {255, 255, 255}, {160, 160, 160}, {105, 105, 105},
                                         {255, 255, 255}, {0, 120, 215},   {255, 255, 255}};
constexpr WindowsColours kHighContrastBlack{{0, 0, 0},       {255, 255, 255}, {255, 255, 255},
                                            {255, 255, 255}, {128, 128, 128}, {255, 255, 255},
                                            {0, 0, 0},       {26, 235, 255},  {0, 0, 0}};
constexpr WindowsColours kHighContrastWhite{{255, 255, 255}, {0, 0, 0},       {0, 0, 0},
                                            {0, 0, 0},       {128, 128, 128}, {0, 0, 0},
                                            {255, 255, 255}, {55, 0, 110},    {255, 255, 255}};

// Both optionals default to empty, so a row given colours alone says nothing of high contrast or
// app mode.
DesktopSignals windows(const WindowsColours &colours, std::optional<bool> highContrast = {},
                       std::optional<std::uint32_t> appsUseLightTheme = {}) {
    DesktopSignals said;
    said.windowsColours = colours;
    said.windowsHighContrast = highContrast;
    said.appsUseLightTheme = appsUseLightTheme;
    return said;
}

// The three looks that must keep the ratios; the classic one stays as it always was.
std::vector<LookColours> readableLooks() {
    // The scheme is dereferenced without a check; kdeSchemeRead confirms the same text parses. The
    // list holds the program's three own non-classic looks and five looks chosen from KDE and
    // Windows signals, and the text and line tests run over each entry.
    const KdeScheme breezeDark = *kdeSchemeOf(kBreezeDark);
    return {ownColours(Look::Dark), ownColours(Look::HighContrastLight), ownColours(Look::HighContrastDark),
            chooseLook(kde(breezeDark)), chooseLook(kde(schemeOf({0, 0, 0}, {255, 255, 255}))),
            // A dark scheme whose text is too dim to read: the program brightens it as much as it must.
            chooseLook(kde(schemeOf({40, 40, 40}, {110, 110, 110}))), chooseLook(windows(kHighContrastBlack, true)),
            chooseLook(windows(kHighContrastWhite, true))};
}

// Labels a set of colours by look name and face colour, since two entries can share a look yet
// differ in face.
QString named(const LookColours &colours) {
    return QStringLiteral("%1 on %2").arg(QLatin1String(lookName(colours.look)), rgbText(colours.face));
}

} // namespace

// Each slot with a _data twin runs once per row the twin adds, and QFETCH takes the columns by
// name and type.
class LooksTest : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data();
    void contrastRatio();
    void lookChosen_data();
    void lookChosen();
    void aKdeSchemeGivesItsOwnColoursMadeReadable();
    void windowsSystemColoursDrawTheClassicAndHighContrastLooks();
    void registryNumber_data();
    void registryNumber();
    void colourOfColorRef();
    void themeNameOfXSettings_data();
    void themeNameOfXSettings();
    void xsettingsCutShortAnywhereSayNothing();
    void kdeSchemeRead_data();
    void kdeSchemeRead();
    void everyTextIsReadableInEveryLook();
    void everyLineShowsInEveryLook();
    void theClassicLookKeepsEveryColourAsDescribed();
    void theOwnColoursKeepTheirRatios();
};

void LooksTest::contrastRatio_data() {
    QTest::addColumn<Rgb>("first");
    QTest::addColumn<Rgb>("second");
    QTest::addColumn<double>("ratio");
    // The ratio is symmetric and spans 1, a colour on itself, to 21, black on white; the rows in
    // between pin the formula at values away from those ends.
    QTest::newRow("black on white") << Rgb{0, 0, 0} << Rgb{255, 255, 255} << 21.0;
    QTest::newRow("white on black, the same") << Rgb{255, 255, 255} << Rgb{0, 0, 0} << 21.0;
    QTest::newRow("a colour on itself") << Rgb{128, 0, 0} << Rgb{128, 0, 0} << 1.0;
    QTest::newRow("dark red lines on a dark face") << Rgb{128, 0, 0} << Rgb{50, 50, 50} << 1.17;
    QTest::newRow("light grey on the transition metals") << Rgb{232, 232, 232} << Rgb{192, 255, 255} << 1.11;
    QTest::newRow("mid grey on white") << Rgb{118, 118, 118} << Rgb{255, 255, 255} << 4.54;
}

void LooksTest::contrastRatio() {
    QFETCH(Rgb, first);
    QFETCH(Rgb, second);
    QFETCH(double, ratio);
    // Expected ratios are rounded to two places, so a difference under 0.01 passes; the message
    // shows the ratio actually computed.
    QVERIFY2(std::abs(vantric::contrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(vantric::contrastRatio(first, second))));
}

void LooksTest::lookChosen_data() {
    QTest::addColumn<DesktopSignals>("said");
    QTest::addColumn<Look>("look");
    const KdeScheme breezeDark = *kdeSchemeOf(kBreezeDark);
    // Classic is the fallback: nothing said, no preference, a light preference or an unknown
    // scheme number all keep it.
    QTest::newRow("nothing said") << DesktopSignals{} << Look::Classic;
    QTest::newRow("portal: no preference") << portal(0) << Look::Classic;
    QTest::newRow("portal: prefers dark") << portal(1) << Look::Dark;
    QTest::newRow("portal: prefers light") << portal(2) << Look::Classic;
    QTest::newRow("portal: a scheme it does not know") << portal(7) << Look::Classic;
    // contrast 1 alone gives the light high-contrast look; paired with colorScheme 1 it gives the
    // dark one.
    QTest::newRow("portal: high contrast") << portal({}, 1) << Look::HighContrastLight;
    QTest::newRow("portal: normal contrast") << portal({}, 0) << Look::Classic;
    QTest::newRow("portal: high contrast, dark") << portal(1, 1) << Look::HighContrastDark;
    QTest::newRow("portal: high contrast, light") << portal(2, 1) << Look::HighContrastLight;
    QTest::newRow("GNOME's high-contrast switch") << portal({}, {}, true) << Look::HighContrastLight;
    QTest::newRow("GNOME's switch off") << portal({}, {}, false) << Look::Classic;
    // Names ending in Inverse give the dark high-contrast look, and both -dark and :dark give
    // Dark, while Darkness, lacking either suffix, stays Classic.
    QTest::newRow("theme HighContrast") << theme("HighContrast") << Look::HighContrastLight;
    QTest::newRow("theme HighContrastInverse") << theme("HighContrastInverse") << Look::HighContrastDark;
    QTest::newRow("theme ContrastHigh") << theme("ContrastHigh") << Look::HighContrastLight;
    QTest::newRow("theme ContrastHighInverse") << theme("ContrastHighInverse") << Look::HighContrastDark;
    QTest::newRow("theme Adwaita-dark") << theme("Adwaita-dark") << Look::Dark;
    QTest::newRow("theme Adwaita:dark") << theme("Adwaita:dark") << Look::Dark;
    QTest::newRow("theme Adwaita") << theme("Adwaita") << Look::Classic;
    QTest::newRow("theme Darkness (no -dark)") << theme("Darkness") << Look::Classic;
    QTest::newRow("theme empty") << theme("") << Look::Classic;
    QTest::newRow("KDE Breeze Dark") << kde(breezeDark) << Look::Dark;
    QTest::newRow("KDE Breeze") << kde(schemeOf({239, 240, 241}, {35, 38, 41})) << Look::Classic;
    QTest::newRow("KDE white on black") << kde(schemeOf({0, 0, 0}, {255, 255, 255})) << Look::HighContrastDark;
    QTest::newRow("KDE black on white") << kde(schemeOf({255, 255, 255}, {0, 0, 0})) << Look::HighContrastLight;
    // Signals from different sources combine: portal high contrast plus a dark theme name gives
    // the dark high-contrast look, and a dark theme outweighs a light portal preference.
    DesktopSignals darkThemeHighPortal = portal({}, 1);
    darkThemeHighPortal.gtkThemeName = "Adwaita-dark";
    QTest::newRow("high contrast wins over dark") << darkThemeHighPortal << Look::HighContrastDark;
    DesktopSignals lightPortalDarkTheme = portal(2);
    lightPortalDarkTheme.gtkThemeName = "Adwaita-dark";
    QTest::newRow("dark wins over light") << lightPortalDarkTheme << Look::Dark;
    DesktopSignals kdeDarkHighPortal = kde(breezeDark);
    kdeDarkHighPortal.contrast = 1;
    QTest::newRow("KDE dark with high contrast") << kdeDarkHighPortal << Look::HighContrastDark;
    QTest::newRow("Windows' classic colours") << windows(kWindowsClassic) << Look::Classic;
    // appsUseLightTheme 1 means light and 0 means dark; any other value, 7 here, counts as not
    // said.
    QTest::newRow("Windows' app mode light") << windows(kWindowsDefault, false, 1) << Look::Classic;
    QTest::newRow("Windows' app mode dark") << windows(kWindowsDefault, false, 0) << Look::Dark;
    QTest::newRow("Windows' app mode of no known value") << windows(kWindowsDefault, false, 7) << Look::Classic;
    QTest::newRow("Windows' High Contrast Black") << windows(kHighContrastBlack, true) << Look::HighContrastDark;
    QTest::newRow("Windows' High Contrast White") << windows(kHighContrastWhite, true) << Look::HighContrastLight;
    // A high-contrast scheme is light or dark in itself: the app mode's dark does not turn a white one black.
    QTest::newRow("Windows' High Contrast White, app mode dark")
        << windows(kHighContrastWhite, true, 0) << Look::HighContrastLight;
    // High contrast with no colours read falls back to the light high-contrast look.
    DesktopSignals highWithoutColours;
    highWithoutColours.windowsHighContrast = true;
    QTest::newRow("Windows' high contrast, no colours read") << highWithoutColours << Look::HighContrastLight;
}

void LooksTest::lookChosen() {
    QFETCH(DesktopSignals, said);
    QFETCH(Look, look);
    // Only the look is compared here; the colours of each look are checked by the tests below.
    QCOMPARE(chooseLook(said).look, look);
}

void LooksTest::aKdeSchemeGivesItsOwnColoursMadeReadable() {
    // A readable KDE scheme without a high-contrast request passes its window, text and button
    // colours through unchanged.
    const LookColours breeze = chooseLook(kde(*kdeSchemeOf(kBreezeDark)));
    QCOMPARE(breeze.face, (Rgb{42, 46, 50}));
    QCOMPARE(breeze.text, (Rgb{252, 252, 252}));
    QCOMPARE(breeze.buttonFace, (Rgb{49, 54, 59}));
    // With high contrast asked for besides, the scheme's dark is not what is asked: the program's own colours.
    DesktopSignals alsoHigh = kde(*kdeSchemeOf(kBreezeDark));
    alsoHigh.contrast = 1;
    // Comparing whole LookColours relies on operator== and on the toString overloads above for the
    // failure message.
    QCOMPARE(chooseLook(alsoHigh), ownColours(Look::HighContrastDark));
    const LookColours dim = chooseLook(kde(schemeOf({40, 40, 40}, {110, 110, 110})));
    QCOMPARE(dim.face, (Rgb{40, 40, 40}));
    // Bounded on both sides, at least kTextContrast yet under 6, so text starting at 110,110,110
    // is lifted only part way.
    QVERIFY(vantric::contrastRatio(dim.text, dim.face) >= kTextContrast);
    QVERIFY2(vantric::contrastRatio(dim.text, dim.face) < 6.0, "the dim text is brightened only as far as it must");
}

void LooksTest::windowsSystemColoursDrawTheClassicAndHighContrastLooks() {
    // Windows' classic scheme is the classic look to the last colour: the same pixels as on every desktop.
    QCOMPARE(chooseLook(windows(kWindowsClassic)), ownColours(Look::Classic));
    // Any other scheme is drawn as Windows draws its own dialogs in it, exactly, readable or not.
    const LookColours plain = chooseLook(windows(kWindowsDefault));
    QCOMPARE(plain.face, (Rgb{240, 240, 240}));
    QCOMPARE(plain.buttonFace, (Rgb{240, 240, 240}));
    QCOMPARE(plain.dark, (Rgb{160, 160, 160}));
    QCOMPARE(plain.shadow, (Rgb{105, 105, 105}));
    QCOMPARE(plain.focus, (Rgb{0, 120, 215}));
    // The app mode's dark has no system colours of its own: the program's dark look.
    QCOMPARE(chooseLook(windows(kWindowsDefault, false, 0)), ownColours(Look::Dark));
    // A high-contrast scheme keeps its own colours where they are readable...
    const LookColours black = chooseLook(windows(kHighContrastBlack, true));
    QCOMPARE(black.face, (Rgb{0, 0, 0}));
    QCOMPARE(black.text, (Rgb{255, 255, 255}));
    QCOMPARE(black.focus, (Rgb{26, 235, 255}));
    QCOMPARE(black.focusText, (Rgb{0, 0, 0}));
    // ...and a text that falls short of the bar is moved as little as it takes to reach it.
    WindowsColours dim = kHighContrastBlack;
    // Only the window text is dimmed; 90,90,90 on black is about 3:1, and the bounds require it
    // raised to kHighContrastText but not past 8:1.
    dim.windowText = {90, 90, 90};
    const LookColours dimmed = chooseLook(windows(dim, true));
    QCOMPARE(dimmed.look, Look::HighContrastDark);
    QVERIFY(vantric::contrastRatio(dimmed.text, dimmed.face) >= kHighContrastText);
    QVERIFY2(vantric::contrastRatio(dimmed.text, dimmed.face) < 8.0, "the dim text is brightened only as it must");
}

void LooksTest::registryNumber_data() {
    QTest::addColumn<std::uint32_t>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<std::uint32_t>>("number");
    const std::optional<std::uint32_t> none;
    // Only kRegistryDword with exactly four bytes gives a number, read least significant byte
    // first: 78 56 34 12 becomes 0x12345678.
    QTest::newRow("0") << kRegistryDword << QByteArray("\x00\x00\x00\x00", 4) << std::optional<std::uint32_t>(0);
    QTest::newRow("1") << kRegistryDword << QByteArray("\x01\x00\x00\x00", 4) << std::optional<std::uint32_t>(1);
    QTest::newRow("least significant byte first")
        << kRegistryDword << QByteArray("\x78\x56\x34\x12", 4) << std::optional<std::uint32_t>(0x12345678);
    // Every other type gives nothing, whatever its bytes, even when it has four of them.
    QTest::newRow("missing: no type, no bytes") << std::uint32_t{0} << QByteArray() << none;
    QTest::newRow("a text") << std::uint32_t{1} << QByteArray("0\0", 2) << none;
    QTest::newRow("a number written most significant byte first")
        << std::uint32_t{5} << QByteArray("\x00\x00\x00\x01", 4) << none;
    QTest::newRow("a 64-bit number") << std::uint32_t{11} << QByteArray(8, '\0') << none;
    QTest::newRow("binary bytes") << std::uint32_t{3} << QByteArray(4, '\0') << none;
    // A kRegistryDword of two, eight or no bytes gives nothing rather than a partial or truncated
    // number.
    QTest::newRow("a 32-bit number cut short") << kRegistryDword << QByteArray(2, '\0') << none;
    QTest::newRow("a 32-bit number too long") << kRegistryDword << QByteArray(8, '\0') << none;
    QTest::newRow("a 32-bit number of no bytes") << kRegistryDword << QByteArray() << none;
}

void LooksTest::registryNumber() {
    QFETCH(std::uint32_t, type);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<std::uint32_t>, number);
    // The QByteArray is viewed in place as unsigned bytes, and the span lives only for the call.
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    QCOMPARE(vantric::registryNumber(type, std::span(data, static_cast<std::size_t>(bytes.size()))), number);
}

void LooksTest::colourOfColorRef() {
    // A COLORREF holds red in its lowest byte, then green, then blue, so 0x00800000 is blue 128;
    // the top byte is ignored, as 0xff0000ff gives pure red.
    QCOMPARE(vantric::colourOfColorRef(0x00c0c0c0), (Rgb{192, 192, 192}));
    QCOMPARE(vantric::colourOfColorRef(0x00800000), (Rgb{0, 0, 128}));
    QCOMPARE(vantric::colourOfColorRef(0x00d77800), (Rgb{0, 120, 215}));
    QCOMPARE(vantric::colourOfColorRef(0xff0000ff), (Rgb{255, 0, 0}));
}

void LooksTest::themeNameOfXSettings_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("themeName");
    // Copies the built bytes into a QByteArray for a data row.
    const auto bytes = [](const Bytes &b) {
        return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
    };
    QTest::newRow("least significant first") << bytes(xsettingsProperty("HighContrast")) << "HighContrast";
    QTest::newRow("most significant first") << bytes(xsettingsProperty("Adwaita-dark", true)) << "Adwaita-dark";
    QTest::newRow("a name of four letters, no padding") << bytes(xsettingsProperty("Mint")) << "Mint";
    QTest::newRow("an empty name") << bytes(xsettingsProperty("")) << "";
    // A null QString means no result is expected, while an empty one means an empty name;
    // themeNameOfXSettings tells the two apart with isNull.
    QTest::newRow("nothing at all") << QByteArray() << QString();
    Bytes badOrder = xsettingsProperty("HighContrast");
    // Byte 0 must be 0 or 1 to name one of the two orders; 2 makes the whole property unreadable.
    badOrder[0] = 2;
    QTest::newRow("a byte order that is neither") << bytes(badOrder) << QString();
    Bytes unknownType = xsettingsProperty("HighContrast");
    // Retyping the first setting to 9 gives no result, even though the theme's name still follows
    // intact.
    unknownType[12] = 9; // the first setting's type
    QTest::newRow("a type that is none of the three") << bytes(unknownType) << QString();
    Bytes longName = xsettingsProperty("HighContrast");
    // A name length of 0xffff at bytes 14 and 15 runs past the end of the property and must give
    // nothing.
    longName[14] = 0xff, longName[15] = 0xff; // the first name's length
    QTest::newRow("a name longer than the property") << bytes(longName) << QString();
    Bytes hugeCount = xsettingsProperty("HighContrast");
    // A count of 0xffffffff still yields the name, because the reader returns the first match
    // before it reaches the settings that are not there.
    hugeCount[8] = 0xff, hugeCount[9] = 0xff, hugeCount[10] = 0xff, hugeCount[11] = 0xff;
    QTest::newRow("more settings than there are") << bytes(hugeCount) << "HighContrast";
    Bytes hugeText = xsettingsProperty("HighContrast");
    // The text is the last 12 bytes and its four-byte length precedes them; the row checks that
    // the largest length gives nothing.
    const std::size_t lengthAt = hugeText.size() - 12 - 4;
    hugeText[lengthAt] = 0xff, hugeText[lengthAt + 1] = 0xff, hugeText[lengthAt + 2] = 0xff,
    hugeText[lengthAt + 3] = 0xff;
    QTest::newRow("a text as long as a length can say") << bytes(hugeText) << QString();
    QTest::newRow("no settings") << bytes(xsettingsOf({})) << QString();
    // The name must carry a text type; the same name as an integer or as a colour gives nothing.
    QTest::newRow("the theme's name as an integer") << bytes(xsettingsOf({{0, "Net/ThemeName", 1, {}}})) << QString();
    QTest::newRow("the theme's name as a colour") << bytes(xsettingsOf({{2, "Net/ThemeName", 0, {}}})) << QString();
    // Setting names must match letter for letter, so a lower-case name is not found.
    QTest::newRow("the setting's name in other letters")
        << bytes(xsettingsOf({{1, "net/themename", 0, "HighContrast"}})) << QString();
    // When a name repeats, the first one wins, and a different text setting earlier in the list is
    // stepped over.
    QTest::newRow("the setting named twice: the first")
        << bytes(xsettingsOf({{1, "Net/ThemeName", 0, "Adwaita"}, {1, "Net/ThemeName", 0, "HighContrast"}}))
        << "Adwaita";
    QTest::newRow("another text before it")
        << bytes(xsettingsOf({{1, "Net/IconThemeName", 0, "HighContrast"}, {1, "Net/ThemeName", 0, "Adwaita-dark"}}))
        << "Adwaita-dark";
    Bytes trailing = xsettingsProperty("HighContrast");
    // Extra bytes after the counted settings do not spoil the read.
    trailing.insert(trailing.end(), {0xde, 0xad, 0xbe, 0xef, 0x01});
    QTest::newRow("bytes after the last setting") << bytes(trailing) << "HighContrast";
    Bytes nameNotText = xsettingsProperty("HighContrast");
    // Walks back over the text (12), its length (4), the serial (4), the padded name (16) and the
    // setting's four-byte head to land on the type byte, then sets it to 0.
    nameNotText[nameNotText.size() - 12 - 4 - 4 - 16 - 4] = 0; // the theme's setting made an integer
    QTest::newRow("a text setting retyped as an integer") << bytes(nameNotText) << QString();
}

void LooksTest::themeNameOfXSettings() {
    QFETCH(QByteArray, property);
    QFETCH(QString, themeName);
    const std::optional<std::string> read =
        xsettingsText(std::span(reinterpret_cast<const std::uint8_t *>(property.constData()),
                                static_cast<std::size_t>(property.size())),
                      "Net/ThemeName");
    // Both must agree: a value read when themeName is null, or nothing read when a name is
    // expected, fails here before any text is compared.
    QCOMPARE(read.has_value(), !themeName.isNull());
    if (read)
        QCOMPARE(QString::fromStdString(*read), themeName);
}

void LooksTest::xsettingsCutShortAnywhereSayNothing() {
    const Bytes whole = xsettingsProperty("HighContrastInverse");
    // The property is 108 bytes: a 12-byte header, 20 for the integer, 28 for the colour and 48
    // for the theme, whose 19-letter name ends in a single pad byte.
    QVERIFY(whole.size() > 64);
    // Every proper prefix, down to the empty one, must give nothing, including the cut that keeps
    // all 19 letters but drops the final pad byte.
    for (std::size_t length = 0; length < whole.size(); ++length)
        QVERIFY2(!xsettingsText(std::span(whole.data(), length), "Net/ThemeName"),
                 qPrintable(QStringLiteral("cut at %1 of %2 bytes").arg(length).arg(whole.size())));
    // The uncut property still reads, so the empty results in the loop come from the cuts alone.
    QCOMPARE(xsettingsText(whole, "Net/ThemeName"), std::optional<std::string>("HighContrastInverse"));
}

void LooksTest::kdeSchemeRead_data() {
    QTest::addColumn<QString>("kdeglobals");
    QTest::addColumn<bool>("read");
    QTest::addColumn<Rgb>("window");
    const QString breeze = QString::fromLatin1(kBreezeDark);
    QTest::newRow("Breeze Dark") << breeze << true << Rgb{42, 46, 50};
    QString withAlpha = breeze;
    // Spaces around channels and a fourth channel are accepted, and the window colour is still
    // taken from the first three.
    withAlpha.replace(QStringLiteral("42,46,50"), QStringLiteral(" 42 , 46 , 50 , 255 "));
    QTest::newRow("with alpha and spaces") << withAlpha << true << Rgb{42, 46, 50};
    // Other groups, comments and blank lines before and after the scheme are ignored.
    QTest::newRow("among other groups and comments")
        << QStringLiteral("# a comment\n[General]\nColorScheme=BreezeDark\n\n") + breeze +
               QStringLiteral("[KDE]\nx=1\n")
        << true << Rgb{42, 46, 50};
    QString crlf = breeze;
    // Each \n becomes \r\n, and the scheme must still read.
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QTest::newRow("with Windows line ends") << crlf << true << Rgb{42, 46, 50};
    // Each bad value replaces only the window background, yet the whole scheme fails: one
    // unreadable colour is enough.
    for (const auto &[name, bad] : std::initializer_list<std::pair<const char *, const char *>>{
             {"a channel over 255", "300,46,50"},
             {"a negative channel", "-1,46,50"},
             {"two channels", "42,46"},
             {"five channels", "1,2,3,4,5"},
             {"a word", "dark"},
             {"an empty value", ""},
             {"a trailing comma", "42,46,50,"},
             {"a hexadecimal colour", "#2a2e32"},
             {"a number too large for any type", "99999999999999999999,0,0"}}) {
        QString garbled = breeze;
        garbled.replace(QStringLiteral("42,46,50"), QString::fromLatin1(bad));
        QTest::newRow(name) << garbled << false << Rgb{};
    }
    QString noSelection = breeze;
    // Renaming one of the four groups leaves it missing, and the scheme fails.
    noSelection.replace(QStringLiteral("[Colors:Selection]"), QStringLiteral("[Colors:Tooltip]"));
    QTest::newRow("a group missing") << noSelection << false << Rgb{};
    QTest::newRow("an empty file") << QString() << false << Rgb{};
    QTest::newRow("binary") << QString::fromLatin1("\x01\x02[\xff=\n=\n[", 10) << false << Rgb{};
}

void LooksTest::kdeSchemeRead() {
    QFETCH(QString, kdeglobals);
    QFETCH(bool, read);
    QFETCH(Rgb, window);
    const QByteArray text = kdeglobals.toUtf8();
    // kdeSchemeOf receives UTF-8 bytes as a string_view over text, which outlives the call.
    const std::optional<KdeScheme> scheme = kdeSchemeOf(std::string_view(text.constData(), text.size()));
    QCOMPARE(scheme.has_value(), read);
    if (scheme)
        QCOMPARE(scheme->window, window);
}

void LooksTest::everyTextIsReadableInEveryLook() {
    const WindowRegistry registry = programWindows();
    int checked = 0;
    for (const LookColours &colours : readableLooks()) {
        // Texts on the face need kTextContrast in the Dark look and kHighContrastText in every
        // other look in the list; texts off the face need kTextContrast in all of them.
        const double onFace = colours.look == Look::Dark ? kTextContrast : kHighContrastText;
        for (const std::string &name : programWindowNames()) {
            // Each text comes with its colour and the colour behind it, both resolved for this set
            // of colours.
            for (const ShownText &text : shownTexts(*registry.describe(name), colours)) {
                const double ratio = vantric::contrastRatio(text.colour, text.behind);
                const double wanted = text.onFace ? onFace : kTextContrast;
                QVERIFY2(ratio >= wanted,
                         qPrintable(QStringLiteral("%1: %2's \"%3\" is %4:1 (%5 on %6), below %7:1")
                                        .arg(named(colours), QString::fromStdString(name + "." + text.control),
                                             QString::fromStdString(text.text))
                                        .arg(ratio, 0, 'f', 2)
                                        .arg(rgbText(text.colour), rgbText(text.behind))
                                        .arg(wanted)));
                ++checked;
            }
        }
    }
    // Some 150 texts on the chart and over ten on each of 113 sheets, in each of six sets of colours.
    QVERIFY2(checked > 6 * (150 + 113 * 10), qPrintable(QString::number(checked)));
}

void LooksTest::everyLineShowsInEveryLook() {
    const WindowRegistry registry = programWindows();
    int checked = 0;
    int edged = 0;
    for (const LookColours &colours : readableLooks()) {
        for (const std::string &name : programWindowNames()) {
            for (const ShownLine &line : shownLines(*registry.describe(name), colours)) {
                // lineShows judges a line's ink, including any edge, against everything behind it;
                // the message names the window, the control and the ink colour.
                QVERIFY2(lineShows(line.ink, line.behind),
                         qPrintable(QStringLiteral("%1: %2's line %3 in %4 does not show on all behind it")
                                        .arg(named(colours), QString::fromStdString(name),
                                             QString::fromStdString(line.control), rgbText(line.ink.colour))));
                // Counts the lines that needed an edge to show.
                edged += line.ink.edge ? 1 : 0;
                ++checked;
            }
        }
    }
    // At least three lines per sheet per set of colours, 2034 in all, so the loop cannot pass on
    // too few lines.
    QVERIFY2(checked > 6 * 113 * 3, qPrintable(QString::number(checked)));
    // The connectors run over the dark face and the red series bands at once: no one colour shows on both.
    QVERIFY(edged > 0);
}

void LooksTest::theClassicLookKeepsEveryColourAsDescribed() {
    const LookColours classic = ownColours(Look::Classic);
    const WindowRegistry registry = programWindows();
    // The chart window is looked up by name, and its lines and texts are shown in the classic
    // colours.
    const WindowDescription chart = *registry.describe("Vantric");
    int connectors = 0;
    for (const ShownLine &line : shownLines(chart, classic)) {
        QVERIFY(!line.ink.edge);
        // No classic line is edged, and exactly six are drawn in 128,0,0.
        connectors += line.ink.colour == Rgb{128, 0, 0} ? 1 : 0;
    }
    QCOMPARE(connectors, 6);
    const std::vector<ShownText> texts = shownTexts(chart, classic);
    // Looks the text up by control name through a projection on ShownText::control; each label
    // must be found before its colour is read.
    const auto alkalineEarth = std::ranges::find(texts, std::string("Label2"), &ShownText::control);
    QVERIFY(alkalineEarth != texts.end());
    QCOMPARE(alkalineEarth->colour, (Rgb{255, 255, 255}));
    const auto transition = std::ranges::find(texts, std::string("Label17"), &ShownText::control);
    QVERIFY(transition != texts.end());
    QCOMPARE(transition->colour, (Rgb{0, 0, 0}));
}

void LooksTest::theOwnColoursKeepTheirRatios() {
    // Classic is skipped: it keeps its colours as described and is not held to the ratios.
    for (const Look look : kLooks) {
        if (look == Look::Classic)
            continue;
        const LookColours colours = ownColours(look);
        const double text = look == Look::Dark ? kTextContrast : kHighContrastText;
        QVERIFY(vantric::contrastRatio(colours.text, colours.face) >= text);
        QVERIFY(vantric::contrastRatio(colours.buttonText, colours.buttonFace) >= text);
        QVERIFY(vantric::contrastRatio(colours.focusText, colours.focus) >= kTextContrast);
        // Each of the four edge colours is checked against both faces, eight pairs per look, each
        // needing kNonTextContrast.
        for (const Rgb edge : {colours.light, colours.dark, colours.buttonEdge, colours.focus})
            for (const Rgb face : {colours.face, colours.buttonFace})
                QVERIFY2(vantric::contrastRatio(edge, face) >= kNonTextContrast,
                         qPrintable(QStringLiteral("%1: %2 on %3")
                                        .arg(QLatin1String(lookName(look)), rgbText(edge), rgbText(face))));
    }
}

// Runs every private slot without creating a QApplication; the moc include supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_APPLESS_MAIN(LooksTest)
#include "looks_test.moc"
