// The real program in a private X server, under what real desktops send: the XSETTINGS daemon's theme name, a
// desktop portal on a private session bus (the real one with its GTK backend, and a stand-in that can say what the
// real one does not), and a KDE session's kdeglobals. Each time the chart, and Tin's sheet where it is open, show
// the look the desktop asks for, to the pixel; a change while the program runs repaints both; the keyboard's focus
// shows in each look; what the program cannot read leaves the classic look; and no desktop has it load a platform
// theme.

#include "chart/chart_window.h"
#include "looks/contrast.h"
#include "looks/desktop_signals.h"
#include "looks/kde_globals.h"
#include "looks/look.h"
#include "platform/x11_atom.h"
#include "shell/program_look.h"
#include "shell/program_setup.h"
#include "shell/qt_geometry.h"

#include "chart_geometry.h"
#include "end_process.h"
#include "event_wait.h"
#include "focus_mark_pixels.h"
#include "session_bus.h"
#include "window_snapshot.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace vantric;

namespace {

// Of waiting alone: a QTRY loop also spends the time its polls take.
constexpr int kTimeoutMs = vantric::waitLimit(5000);
// Tall enough for Tin's sheet, centred, to open below the chart and leave all of it to be seen.
constexpr QSize kScreen(1280, 1400);
// The screen point openTin clicks to press Tin's button on the chart; it must stay inside that
// button if the chart's placement or layout changes.
constexpr QPoint kTinButton(4 + 832 + 32, 30 + 216 + 16);
// The sheet window's title, by which visibleWindowTitled finds the sheet and endProgram sees it
// close.
const QString kTinTitle = QStringLiteral("Tin - Sn");

// kdeglobals text in the form kdeSchemeOf reads: a scheme name under [General], then a background
// and a foreground for the Window, Button, Selection and View groups. This scheme's window
// background and text colour come back as pixel checks in theKdeSchemeChoosesTheLook.
const char *const kBreezeDark = "[General]\nColorScheme=BreezeDark\n"
                                "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n"
                                "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
                                "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=252,252,252\n"
                                "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=252,252,252\n";
// White on black, with a yellow selection: the program's own colours for its light-on-dark high contrast.
const char *const kWhiteOnBlack = "[General]\nColorScheme=WhiteOnBlack\n"
                                  "[Colors:Window]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n"
                                  "[Colors:Button]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n"
                                  "[Colors:Selection]\nBackgroundNormal=255,255,0\nForegroundNormal=0,0,0\n"
                                  "[Colors:View]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n";
// A light scheme, which the data rows that use it expect to give the classic look.
const char *const kBreezeLight = "[General]\nColorScheme=BreezeLight\n"
                                 "[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n"
                                 "[Colors:Button]\nBackgroundNormal=252,252,252\nForegroundNormal=35,38,41\n"
                                 "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=255,255,255\n"
                                 "[Colors:View]\nBackgroundNormal=255,255,255\nForegroundNormal=35,38,41\n";

// How the XSETTINGS daemon's own property is spoilt before the program reads it.
enum class Spoilt { No, CutShort, ByteOrder, NotSettings };

// Each run of characters other than letters, digits, underscore, dot and hyphen becomes a single
// hyphen, so the data tag "two backends, the first prefers dark" is saved as
// two-backends-the-first-prefers-dark.png.
QString screenshotPath(const QString &name) {
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("-"));
    return QStringLiteral(VANTRIC_SCREENSHOT_DIR "/desktop-looks/") + file + QStringLiteral(".png");
}

// Maps a data row's look name back to its Look by comparing it with lookName of each entry in
// kLooks; an unknown name ends the whole run with qFatal, so a misspelt row cannot be compared
// against a wrong look.
Look lookNamed(const QString &name) {
    for (const Look look : kLooks)
        if (QLatin1String(lookName(look)) == name)
            return look;
    qFatal("no look %s", qPrintable(name));
}

// Only the KDE scheme is set in the signals, so chooseLook decides from the parsed kdeglobals
// alone, through the same parsing and choosing code the program uses.
LookColours kdeLook(const char *kdeglobals) {
    DesktopSignals said;
    said.kdeScheme = kdeSchemeOf(kdeglobals);
    return chooseLook(said);
}

// The picture of the chart ("Vantric") or of Tin's sheet ("Tin") in `colours`, with the focus put there as the window
// opened or moved by the keyboard: the reference picture where the colours are a look's own, else drawn here as the
// snapshot tool draws the references.
QImage expectedPicture(const QString &window, const LookColours &colours, FocusMoved focus = FocusMoved::ByProgram) {
    // A look's own colours have reference files named by the window, then "-" and the look's name
    // unless the look is classic, then "-keyboard-focus" when the focus came from the keyboard;
    // for example, Tin in a look named dark after Space is Tin-dark-keyboard-focus.png.
    if (colours == ownColours(colours.look)) {
        QString suffix =
            colours.look == Look::Classic ? QString() : QLatin1Char('-') + QLatin1String(lookName(colours.look));
        if (focus == FocusMoved::ByKeyboard)
            suffix += QStringLiteral("-keyboard-focus");
        return QImage(QStringLiteral(VANTRIC_REFERENCE_DIR "/") + window + suffix + QStringLiteral(".png"))
            .convertToFormat(QImage::Format_RGB32);
    }
    // Colours that are no look's own, such as a parsed KDE scheme's, are drawn in this process:
    // the look is set, the window is snapshotted at scale 1.0, and the classic look is put back so
    // later snapshots start from it.
    showLook(colours);
    const WindowSnapshot snapshot = snapshotWindow(window.toStdString(), 1.0, {}, focus);
    showLook(ownColours(Look::Classic));
    return snapshot.image;
}

// Where a button of the chart stands in its client area.
QRect chartButton(const QString &name) {
    for (const Control &control : describeChartWindow().controls)
        if (QString::fromStdString(control.name) == name)
            if (const auto *button = std::get_if<PushButton>(&control.kind))
                return toPixels(button->rect);
    qFatal("the chart has no button %s", qPrintable(name));
}

// The X display's own view of a window's property or a selection, through a connection of the test's.
class XConnection {
public:
    // Opens a connection of the test's own to the named display; the destructor closes it, and
    // copying is deleted so the connection is closed exactly once.
    explicit XConnection(const QString &display) : m_x(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~XConnection() { xcb_disconnect(m_x); }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    // A null reply gives XCB_WINDOW_NONE; std::free of null does nothing, so the reply is freed on
    // both paths.
    xcb_window_t selectionOwner(const char *selection) const {
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(m_x, xcb_get_selection_owner(m_x, internAtom(m_x, selection)), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return owner;
    }

    // Asks for up to 16384 32-bit units, 64 KiB, of any type from offset 0; a failed request gives
    // an empty array, which startXSettings reads as not yet published.
    QByteArray property(xcb_window_t window, const char *name) const {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_x, xcb_get_property(m_x, 0, window, internAtom(m_x, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 16384), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    // Replaces the whole property, using the property's own atom as its type, in 8-bit format;
    // sync then makes sure the server has applied the change before the test reads it back or
    // starts the program.
    void setProperty(xcb_window_t window, const char *name, const QByteArray &value) const {
        const xcb_atom_t atom = internAtom(m_x, name);
        xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, window, atom, atom, 8, static_cast<std::uint32_t>(value.size()),
                            value.constData());
        sync();
    }

private:
    // Waits until the server has done what was sent.
    void sync() const { std::free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr)); }

    xcb_connection_t *m_x;
};

} // namespace

// Lets Spoilt be a data column of whatCannotBeReadLeavesTheClassicLook.
Q_DECLARE_METATYPE(Spoilt)

class DesktopLooksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // init starts a fresh X server and folder for every test function and data row, and cleanup
    // tears them down, so no case sees another case's daemon, bus or files.
    void init();
    void cleanup();

    void theXSettingsThemeChoosesTheLook_data();
    void theXSettingsThemeChoosesTheLook();
    void aNewXSettingsThemeRepaintsTheChartAndAnOpenSheet();

    void thePortalChoosesTheLook_data();
    void thePortalChoosesTheLook();
    void aPortalChangeRepaintsTheChartAndAnOpenSheet();
    void theRealPortalChoosesAndFollowsTheLook();
    void theProgramStartsNoServiceOnTheBus();
    void aPortalValueOfAnotherShapeKeepsTheLook_data();
    void aPortalValueOfAnotherShapeKeepsTheLook();

    void theKdeSchemeChoosesTheLook_data();
    void theKdeSchemeChoosesTheLook();
    void aNewKdeSchemeRepaintsTheChartAndAnOpenSheet();

    void theKeyboardFocusShowsInEveryLook_data();
    void theKeyboardFocusShowsInEveryLook();

    void whatCannotBeReadLeavesTheClassicLook_data();
    void whatCannotBeReadLeavesTheClassicLook();

    void noDesktopHasAPlatformThemeLoaded_data();
    void noDesktopHasAPlatformThemeLoaded();

private:
    // The private display, and a folder for the desktop's files: the program's XDG_CONFIG_HOME and runtime folder.
    bool startDesktop();
    // The XSETTINGS daemon with `settings` as its configuration, once it has published them.
    bool startXSettings(const QString &settings);
    // Writes the new configuration and signals the running daemon; it does not wait for the new
    // settings to be published, so callers wait on the screen instead.
    void rewriteXSettings(const QString &settings);
    // A session bus, with the stand-in portal started on it with `arguments` unless they are empty.
    bool startBus(const QStringList &standInArguments);
    // The real portal on a fresh bus, with keyfile as GLib's settings file, once the portal
    // answers a Read of the colour scheme.
    bool startRealPortal(const QString &keyfile);
    // replaceWhole chooses between a new file renamed over the old one and writing into the old
    // file in place.
    void writeFile(const QString &relativePath, const QByteArray &text, bool replaceWhole = true);
    // What a program is started with here: nothing of the test's own desktop, and this one's folders and bus.
    QStringList desktopEnvironment() const;
    // The program, with `environment` (NAME=VALUE) added to the desktop's, once its chart shows.
    bool startProgram(const QStringList &environment = {});
    // Clicks Tin's button and returns the sheet's window, or an empty string when the chart never
    // had the focus or the sheet never showed.
    QString openTin();
    // Waits until `area` shows `expected`; keeps what it showed in the screenshot folder.
    void expectShown(const QRect &area, const QImage &expected, const QString &what);
    // Closes what is open over the chart and ends the program with Alt+X: status 0 and nothing printed.
    void endProgram();

    // The private X server; cleanup resets it after the daemon and the bus.
    std::unique_ptr<XSession> m_x;
    // Holds xsettingsd.conf and the config and runtime folders the desktop's processes are given.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QProcess> m_xsettings;
    std::unique_ptr<SessionBus> m_bus;
    // Returned by the bus's startService and not deleted here; cleanup only clears the pointer
    // before resetting the bus.
    QProcess *m_portal = nullptr;
    // Stays empty until a bus starts, so a program started without one is given an empty
    // DBUS_SESSION_BUS_ADDRESS.
    QString m_busAddress;
    // Returned by launch and, like m_portal, not deleted here.
    QProcess *m_program = nullptr;
    // The chart's window as waitForWindowsOf names it; openTin and endProgram compare the focused
    // window with it.
    QString m_chart;
    // Why the last start failed, shown by QVERIFY2 and cleared in cleanup.
    QString m_problem;
};

void DesktopLooksTest::initTestCase() {
    // Every case starts the built program, so a missing binary stops the run here rather than in
    // each case.
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_PROGRAM)), VANTRIC_PROGRAM);
    // The expected pictures of a KDE scheme's own colours are drawn here, as the references are.
    setUpProgram();
    // Empties the folder left by earlier runs, so what is in it afterwards comes from this run
    // alone.
    QDir screenshots(QStringLiteral(VANTRIC_SCREENSHOT_DIR "/desktop-looks"));
    QVERIFY(screenshots.removeRecursively());
    QVERIFY(screenshots.mkpath(QStringLiteral(".")));
}

void DesktopLooksTest::init() {
    QVERIFY2(startDesktop(), qPrintable(m_problem));
}

void DesktopLooksTest::cleanup() {
    // Only on failure: the whole screen and whatever xsettingsd wrote to stderr are kept before
    // anything is stopped.
    if (QTest::currentTestFailed() && m_x && m_x->isRunning()) {
        QString name = QStringLiteral("failed-%1-%2")
                           .arg(QLatin1String(QTest::currentTestFunction()), QLatin1String(QTest::currentDataTag()));
        if (m_x->saveScreenshot(screenshotPath(name)))
            qInfo("the screen: %s", qPrintable(screenshotPath(name)));
        if (m_xsettings)
            qInfo("xsettingsd said: %s", m_xsettings->readAllStandardError().constData());
    }
    // Stops the daemon and waits for it to end while the X server it uses is still running.
    if (m_xsettings && m_xsettings->state() != QProcess::NotRunning) {
        m_xsettings->terminate();
        m_xsettings->waitForFinished(kTimeoutMs);
    }
    // The daemon's process object goes first, then the bus, then the X server, and the folder
    // last, after every process that was given its paths.
    m_xsettings.reset();
    m_portal = nullptr;
    m_bus.reset();
    m_busAddress.clear();
    m_program = nullptr;
    m_chart.clear();
    m_x.reset();
    m_home.reset();
    m_problem.clear();
}

bool DesktopLooksTest::startDesktop() {
    m_home = std::make_unique<QTemporaryDir>();
    m_x = std::make_unique<XSession>(XSession::WindowManager::None, kScreen);
    if (!m_home->isValid() || !QDir(m_home->path()).mkpath(QStringLiteral("config")) ||
        !QDir(m_home->path()).mkpath(QStringLiteral("runtime"))) {
        m_problem = QStringLiteral("no private folder for the desktop's files");
        return false;
    }
    // Owner-only access, which the XDG base directory rules require of XDG_RUNTIME_DIR.
    QFile::setPermissions(m_home->filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!m_x->isRunning()) {
        m_problem = QStringLiteral("the X server did not start: ") + m_x->diagnostics();
        return false;
    }
    return true;
}

bool DesktopLooksTest::startXSettings(const QString &settings) {
    // The configuration is written before the daemon starts, as its --config argument names this
    // file.
    writeFile(QStringLiteral("xsettingsd.conf"), settings.toUtf8());
    m_xsettings = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_x->display());
    m_xsettings->setProcessEnvironment(environment);
    endWithTest(*m_xsettings);
    m_xsettings->start(QStringLiteral("xsettingsd"),
                       {QStringLiteral("--config"), m_home->filePath(QStringLiteral("xsettingsd.conf"))});
    if (!m_xsettings->waitForStarted(kTimeoutMs)) {
        m_problem = QStringLiteral("xsettingsd did not start: ") + m_xsettings->errorString();
        return false;
    }
    const XConnection x(m_x->display());
    // The program is started only after the daemon owns the _XSETTINGS_S0 selection and has filled
    // its _XSETTINGS_SETTINGS property; without this wait the program could read the settings
    // before any theme is published and show the classic look.
    if (!QTest::qWaitFor(
            [&] {
                const xcb_window_t owner = x.selectionOwner("_XSETTINGS_S0");
                return owner != XCB_WINDOW_NONE && !x.property(owner, "_XSETTINGS_SETTINGS").isEmpty();
            },
            kTimeoutMs)) {
        m_problem = QStringLiteral("xsettingsd never published its settings: ") +
                    QString::fromLocal8Bit(m_xsettings->readAllStandardError());
        return false;
    }
    return true;
}

void DesktopLooksTest::rewriteXSettings(const QString &settings) {
    writeFile(QStringLiteral("xsettingsd.conf"), settings.toUtf8());
    // xsettingsd reads its configuration again on a hang-up, and publishes what changed.
    ::kill(static_cast<pid_t>(m_xsettings->processId()), SIGHUP);
}

bool DesktopLooksTest::startBus(const QStringList &standInArguments) {
    // This environment goes to the services the bus starts, not to the program, which gets
    // desktopEnvironment instead.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_x->display());
    environment.insert(QStringLiteral("HOME"), m_home->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->filePath(QStringLiteral("runtime")));
    // As a GNOME session starts the services on its bus: the portal asks the GNOME desktop's backend first.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    environment.insert(QStringLiteral("XDG_SESSION_DESKTOP"), QStringLiteral("gnome"));
    environment.insert(QStringLiteral("DESKTOP_SESSION"), QStringLiteral("gnome"));
    // GLib's settings in a file of the test's, which the real portal's GTK backend reads and follows.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    // The test's own choice of Qt platform is not passed on to the services.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_bus = std::make_unique<SessionBus>(environment);
    if (!m_bus->isRunning()) {
        m_problem = m_bus->problem();
        return false;
    }
    m_busAddress = m_bus->address();
    if (standInArguments.isEmpty())
        return true;
    // The scripted portal is started with python from VANTRIC_PYTHON and given each setting as an
    // argument; its stdout is read until a newline arrives or a read times out.
    m_portal = m_bus->startService(QStringLiteral(VANTRIC_PYTHON),
                                   QStringList{QStringLiteral(VANTRIC_PORTAL_STANDIN)} + standInArguments,
                                   QProcess::SeparateChannels);
    QByteArray said;
    while (!said.contains('\n') && m_portal->waitForReadyRead(kTimeoutMs))
        said += m_portal->readAllStandardOutput();
    // Anything other than "ready", including nothing at all, fails the start with what the script
    // wrote to stderr.
    if (said.trimmed() != "ready") {
        m_problem = QStringLiteral("the stand-in portal did not start: ") +
                    QString::fromLocal8Bit(m_portal->readAllStandardError());
        return false;
    }
    return true;
}

bool DesktopLooksTest::startRealPortal(const QString &keyfile) {
    // KDE's backend comes with any KDE program: the portal asks it too, and answers with its settings after the GTK
    // backend's.
    for (const char *backend : {"gtk", "kde"}) {
        const QString file =
            QStringLiteral("/usr/share/xdg-desktop-portal/portals/%1.portal").arg(QLatin1String(backend));
        if (!QFileInfo::exists(file)) {
            m_problem = file + QStringLiteral(" is missing: scripts/install-deps test installs the portal's backends");
            return false;
        }
    }
    // Written before the bus starts, so the GTK backend finds these settings when it is first
    // asked.
    writeFile(QStringLiteral("config/glib-2.0/settings/keyfile"), keyfile.toUtf8());
    if (!startBus({}))
        return false;
    // It asks the bus for its GTK backend, which the bus starts with the desktop's environment.
    m_portal = m_bus->startService(QStringLiteral("/usr/libexec/xdg-desktop-portal"), {QStringLiteral("--replace")},
                                   QProcess::SeparateChannels);
    QString answer;
    // Polls Read until the portal answers, since the call fails while the portal and its backend
    // are still starting.
    if (!QTest::qWaitFor(
            [&] {
                return m_bus->call(
                    QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                    QStringLiteral("org.freedesktop.portal.Settings.Read"),
                    {QStringLiteral("string:org.freedesktop.appearance"), QStringLiteral("string:color-scheme")},
                    &answer);
            },
            kTimeoutMs)) {
        m_problem = QStringLiteral("xdg-desktop-portal never answered Read: ") +
                    QString::fromLocal8Bit(m_portal->readAllStandardError());
        return false;
    }
    // As every portal does, a variant in a variant.
    if (!answer.contains(QRegularExpression(QStringLiteral("variant\\s+variant\\s+uint32")))) {
        m_problem = QStringLiteral("xdg-desktop-portal answered Read with ") + answer;
        return false;
    }
    return true;
}

void DesktopLooksTest::writeFile(const QString &relativePath, const QByteArray &text, bool replaceWhole) {
    const QString path = m_home->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it over the path on commit; the other
    // branch truncates and rewrites the same file, so a watcher has to handle both kinds of
    // change.
    if (replaceWhole) {
        // A new file put in the old one's place, as the desktops save their settings.
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size());
    }
}

// The empty assignments clear what the test's own session would pass on: XDG_CURRENT_DESKTOP,
// KDE_SESSION_VERSION, QT_QPA_PLATFORMTHEME and GTK_THEME. A case names its desktop in the entries
// startProgram appends after these.
QStringList DesktopLooksTest::desktopEnvironment() const {
    // Each case says what its desktop says.
    return {QStringLiteral("XDG_CONFIG_HOME=") + m_home->filePath(QStringLiteral("config")),
            QStringLiteral("XDG_RUNTIME_DIR=") + m_home->filePath(QStringLiteral("runtime")),
            QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + m_busAddress,
            QStringLiteral("XDG_CURRENT_DESKTOP="),
            QStringLiteral("KDE_SESSION_VERSION="),
            QStringLiteral("QT_QPA_PLATFORMTHEME="),
            QStringLiteral("GTK_THEME=")};
}

bool DesktopLooksTest::startProgram(const QStringList &environment) {
    m_program = m_x->launch(QStringLiteral(VANTRIC_PROGRAM), {}, desktopEnvironment() + environment,
                            QProcess::SeparateChannels);
    // Exactly one window must appear; the program's stderr goes into m_problem, so a failure at
    // start shows what it said.
    const QStringList windows = m_x->waitForWindowsOf(m_program->processId(), 1, kTimeoutMs);
    if (windows.size() != 1) {
        m_problem = QStringLiteral("the program shows %1 windows instead of its chart; it said: %2")
                        .arg(windows.size())
                        .arg(QString::fromLocal8Bit(m_program->readAllStandardError()));
        return false;
    }
    m_chart = windows.first();
    // With no window manager, nothing moves the chart, so its client area must be exactly
    // kChartClientArea, the rectangle every chart check uses.
    if (m_x->clientGeometry(m_chart) != kChartClientArea) {
        m_problem = QStringLiteral("the chart is not where it belongs");
        return false;
    }
    return true;
}

QString DesktopLooksTest::openTin() {
    // The click waits until the chart has the focus, since a click sent earlier could be lost.
    if (!QTest::qWaitFor([&] { return m_x->focusedWindow() == m_chart; }, kTimeoutMs))
        return {};
    m_x->click(kTinButton);
    std::optional<QString> sheet;
    (void)QTest::qWaitFor([&] { return (sheet = m_x->visibleWindowTitled(kTinTitle)).has_value(); }, kTimeoutMs);
    return sheet.value_or(QString());
}

void DesktopLooksTest::expectShown(const QRect &area, const QImage &expected, const QString &what) {
    // Checked before waiting, so a missing reference file or a picture of the wrong size fails at
    // once, naming the area.
    QVERIFY2(!expected.isNull() && expected.size() == area.size(), qPrintable(what + QStringLiteral(": no picture")));
    const XSession::PictureWait seen = m_x->waitForPicture(area, expected, kTimeoutMs);
    // Named by test function, data tag and area; "thePortalChoosesTheLook", "prefers dark" and
    // "chart" become thePortalChoosesTheLook-prefers-dark-chart.png through screenshotPath.
    QString name = QLatin1String(QTest::currentTestFunction()) + QLatin1Char('-');
    if (QTest::currentDataTag())
        name += QLatin1String(QTest::currentDataTag()) + QLatin1Char('-');
    name += what;
    // What was seen is always kept; the expected picture only when the two differ.
    seen.area.save(screenshotPath(name));
    if (seen.differing != 0)
        expected.save(screenshotPath(name + QStringLiteral("-expected")));
    QVERIFY2(seen.differing == 0, qPrintable(QStringLiteral("%1: %2 of %3 pixels differ from the expected picture; "
                                                            "see %4 and -expected beside it")
                                                 .arg(what)
                                                 .arg(seen.differing)
                                                 .arg(area.width() * area.height())
                                                 .arg(screenshotPath(name))));
}

void DesktopLooksTest::endProgram() {
    if (const std::optional<QString> sheet = m_x->visibleWindowTitled(kTinTitle)) {
        // "Back to Table" has the focus.
        m_x->keyTo(*sheet, QStringLiteral("Return"));
        VANTRIC_TRY_VERIFY_WITH_TIMEOUT(!m_x->visibleWindowTitled(kTinTitle).has_value(), kTimeoutMs);
    }
    // Alt+X goes to whichever window has the focus, so the chart must have it back first.
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), m_chart, kTimeoutMs);
    m_x->key(QStringLiteral("alt+x"));
    QVERIFY2(m_program->waitForFinished(kTimeoutMs), "the program did not end on Alt+X");
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
    // Anything the program wrote to stderr, warnings included, fails the case.
    QCOMPARE(QString::fromLocal8Bit(m_program->readAllStandardError()), QString());
}

// --- XSETTINGS --------------------------------------------------------------------------------------------------

void DesktopLooksTest::theXSettingsThemeChoosesTheLook_data() {
    QTest::addColumn<QString>("themeName");
    QTest::addColumn<QString>("look");
    // The two high-contrast theme names map to the two high-contrast looks, the dark variant to
    // dark, and the plain theme to classic.
    QTest::newRow("HighContrast") << "HighContrast"
                                  << "high-contrast";
    QTest::newRow("HighContrastInverse") << "HighContrastInverse"
                                         << "high-contrast-inverse";
    QTest::newRow("Adwaita-dark") << "Adwaita-dark"
                                  << "dark";
    QTest::newRow("Adwaita") << "Adwaita"
                             << "classic";
}

void DesktopLooksTest::theXSettingsThemeChoosesTheLook() {
    QFETCH(QString, themeName);
    QFETCH(QString, look);
    QVERIFY2(startXSettings(QStringLiteral("Net/ThemeName \"%1\"\nXft/DPI 98304\n").arg(themeName)),
             qPrintable(m_problem));
    QVERIFY2(startProgram(), qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(lookNamed(look))),
                QStringLiteral("chart"));
    endProgram();
}

void DesktopLooksTest::aNewXSettingsThemeRepaintsTheChartAndAnOpenSheet() {
    QVERIFY2(startXSettings(QStringLiteral("Net/ThemeName \"Adwaita\"\n")), qPrintable(m_problem));
    QVERIFY2(startProgram(), qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::Classic)),
                QStringLiteral("chart-classic"));
    const QString tin = openTin();
    QVERIFY2(!tin.isEmpty(), "Tin's sheet did not open");
    const QRect tinArea = m_x->clientGeometry(tin);
    // The tall screen lets the centred sheet open below the chart; if they overlapped, part of one
    // window would show in the other's expected picture.
    QVERIFY(!tinArea.intersects(kChartClientArea));
    expectShown(tinArea, expectedPicture(QStringLiteral("Tin"), ownColours(Look::Classic)), QStringLiteral("tin"));
    // Each step keeps the sheet open and checks the sheet first, then the chart, so one change of
    // theme name must repaint both.
    for (const auto &[themeName, look] :
         {std::pair{"HighContrast", Look::HighContrastLight}, std::pair{"Adwaita-dark", Look::Dark},
          std::pair{"HighContrastInverse", Look::HighContrastDark}}) {
        rewriteXSettings(QStringLiteral("Net/ThemeName \"%1\"\n").arg(QLatin1String(themeName)));
        const QString suffix = QLatin1Char('-') + QLatin1String(lookName(look));
        expectShown(tinArea, expectedPicture(QStringLiteral("Tin"), ownColours(look)), QStringLiteral("tin") + suffix);
        expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(look)),
                    QStringLiteral("chart") + suffix);
        // The whole screen, with chart and sheet together, is kept for each look.
        QVERIFY(m_x->saveScreenshot(screenshotPath(QStringLiteral("screen-xsettings") + suffix)));
    }
    endProgram();
}

// --- The portal -------------------------------------------------------------------------------------------------

void DesktopLooksTest::thePortalChoosesTheLook_data() {
    QTest::addColumn<QStringList>("portal");
    QTest::addColumn<QString>("look");
    // The scripted portal takes each setting as namespace/key=TYPE:VALUE, with the type in D-Bus
    // signature letters: u for an unsigned 32-bit number, b for a boolean.
    const QString scheme = QStringLiteral("org.freedesktop.appearance/color-scheme=");
    const QString contrast = QStringLiteral("org.freedesktop.appearance/contrast=");
    const QString gnome = QStringLiteral("org.gnome.desktop.a11y.interface/high-contrast=");
    // color-scheme 1 is a dark preference, 2 a light one and 0 none; light and none both give the
    // classic look.
    QTest::newRow("prefers dark") << QStringList{scheme + "u:1"} << "dark";
    QTest::newRow("prefers light") << QStringList{scheme + "u:2"} << "classic";
    QTest::newRow("no preference") << QStringList{scheme + "u:0"} << "classic";
    QTest::newRow("high contrast") << QStringList{contrast + "u:1"} << "high-contrast";
    QTest::newRow("GNOME's high-contrast switch") << QStringList{gnome + "b:true"} << "high-contrast";
    // High contrast together with a dark preference gives high-contrast-inverse, the light-on-dark
    // high contrast.
    QTest::newRow("high contrast, prefers dark")
        << QStringList{scheme + "u:1", contrast + "u:1"} << "high-contrast-inverse";
    QTest::newRow("GNOME's switch off, prefers dark") << QStringList{scheme + "u:1", gnome + "b:false"} << "dark";
    // Debian 12's portal has no ReadOne, and no contrast.
    QTest::newRow("without ReadOne") << QStringList{"--no-read-one", scheme + "u:1"} << "dark";
    // An answer after the first paint is taken when it comes.
    QTest::newRow("a late answer") << QStringList{"--answer", "late:500", scheme + "u:1"} << "dark";
    // With several backends the portal answers with each one's groups, the running desktop's backend first: its
    // value of a key holds, whichever way the others differ, and a key only another backend has is taken from it.
    QTest::newRow("two backends, the first prefers dark")
        << QStringList{"--second-backend", scheme + "u:2", scheme + "u:1"} << "dark";
    // Here the second backend says dark and the first says light, and the first one's light
    // preference gives the classic look.
    QTest::newRow("two backends, the first prefers light")
        << QStringList{"--second-backend", scheme + "u:1", scheme + "u:2"} << "classic";
    // The second backend holds a light scheme and contrast 1, the first a dark scheme: the first's
    // dark preference holds and the contrast is taken from the second, giving
    // high-contrast-inverse.
    QTest::newRow("two backends, the contrast only from the second")
        << QStringList{"--second-backend", scheme + "u:2", "--second-backend", contrast + "u:1", scheme + "u:1"}
        << "high-contrast-inverse";
}

void DesktopLooksTest::thePortalChoosesTheLook() {
    QFETCH(QStringList, portal);
    QFETCH(QString, look);
    QVERIFY2(startBus(portal), qPrintable(m_problem));
    // The case's XDG_CURRENT_DESKTOP=GNOME comes after the empty value set in desktopEnvironment.
    QVERIFY2(startProgram({QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}), qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(lookNamed(look))),
                QStringLiteral("chart"));
    endProgram();
}

void DesktopLooksTest::aPortalChangeRepaintsTheChartAndAnOpenSheet() {
    QVERIFY2(startBus({QStringLiteral("org.freedesktop.appearance/color-scheme=u:0")}), qPrintable(m_problem));
    QVERIFY2(startProgram({QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}), qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::Classic)),
                QStringLiteral("chart-classic"));
    const QString tin = openTin();
    QVERIFY2(!tin.isEmpty(), "Tin's sheet did not open");
    const QRect tinArea = m_x->clientGeometry(tin);
    for (const auto &[setting, look] :
         {std::pair{"org.freedesktop.appearance/color-scheme=u:1", Look::Dark},
          std::pair{"org.freedesktop.appearance/contrast=u:1", Look::HighContrastDark},
          std::pair{"org.freedesktop.appearance/color-scheme=u:2", Look::HighContrastLight},
          std::pair{"org.freedesktop.appearance/contrast=u:0", Look::Classic}}) {
        // Each line on the script's stdin announces one change, and settings not named keep their
        // values: dark, then contrast 1 gives high-contrast-inverse, a light scheme keeps the high
        // contrast, and contrast 0 leaves only the light scheme, the classic look.
        m_portal->write(QByteArray(setting) + '\n');
        const QString suffix = QLatin1Char('-') + QLatin1String(lookName(look));
        expectShown(tinArea, expectedPicture(QStringLiteral("Tin"), ownColours(look)), QStringLiteral("tin") + suffix);
        expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(look)),
                    QStringLiteral("chart") + suffix);
    }
    endProgram();
}

void DesktopLooksTest::aPortalValueOfAnotherShapeKeepsTheLook_data() {
    // What the stand-in says for the two numbers (color-scheme and contrast) and for GNOME's switch, in its
    // TYPE:VALUE; and the look once the valid settings have said high contrast, then dark, then no high contrast.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("onOff");
    QTest::addColumn<QString>("lastLook");
    QTest::newRow("a word") << "s:1"
                            << "s:true"
                            << "dark";
    QTest::newRow("a signed number") << "i:1"
                                     << "i:1"
                                     << "dark";
    QTest::newRow("a double") << "d:1"
                              << "d:1"
                              << "dark";
    QTest::newRow("a switch for a number, a number for a switch") << "b:true"
                                                                  << "u:1"
                                                                  << "dark";
    // v wraps the value in one more variant, a makes an array, a{sv} a dictionary and parentheses
    // a structure, all in D-Bus signature letters.
    QTest::newRow("a variant in the variant") << "vu:1"
                                              << "vb:true"
                                              << "dark";
    QTest::newRow("an array") << "au:1"
                              << "ab:true"
                              << "dark";
    QTest::newRow("an empty array") << "au:"
                                    << "ab:"
                                    << "dark";
    QTest::newRow("a dictionary") << "a{sv}:color-scheme=1"
                                  << "a{sv}:high-contrast=1"
                                  << "dark";
    QTest::newRow("an empty dictionary") << "a{sv}:"
                                         << "a{sv}:"
                                         << "dark";
    QTest::newRow("a structure") << "(u):1"
                                 << "(b):true"
                                 << "dark";
    // The portal's own rule: a number it does not document means no preference.
    QTest::newRow("numbers out of range") << "u:4294967295"
                                          << "b:false"
                                          << "classic";
}

void DesktopLooksTest::aPortalValueOfAnotherShapeKeepsTheLook() {
    QFETCH(QString, number);
    QFETCH(QString, onOff);
    QFETCH(QString, lastLook);
    const QString scheme = QStringLiteral("org.freedesktop.appearance/color-scheme=");
    const QString contrast = QStringLiteral("org.freedesktop.appearance/contrast=");
    const QString gnome = QStringLiteral("org.gnome.desktop.a11y.interface/high-contrast=");
    // In the first answer, beside a valid high contrast: the valid part is taken.
    QVERIFY2(startBus({scheme + number, contrast + QStringLiteral("u:1"), gnome + onOff}), qPrintable(m_problem));
    QVERIFY2(startProgram({QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}), qPrintable(m_problem));
    // Only the contrast is valid in the first answer, so the light high contrast shows whatever
    // shape the other two values have.
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::HighContrastLight)),
                QStringLiteral("chart-first-answer"));
    const auto say = [this](const QString &setting) { m_portal->write(setting.toUtf8() + '\n'); };
    // A valid dark preference now joins the high contrast, giving high-contrast-inverse.
    say(scheme + QStringLiteral("u:1"));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::HighContrastDark)),
                QStringLiteral("chart-dark"));
    // Announced as changes, every setting at once; Tin's sheet is open, as a change may come at any time.
    const QString tin = openTin();
    QVERIFY2(!tin.isEmpty(), "Tin's sheet did not open");
    // These three carry the row's values; in every row but the last they are expected to change
    // nothing.
    say(scheme + number);
    say(contrast + number);
    say(gnome + onOff);
    // A valid change after them, whose look shows what they left: the portal's signals come in the order sent.
    say(contrast + QStringLiteral("u:0"));
    const LookColours last = ownColours(lookNamed(lastLook));
    expectShown(m_x->clientGeometry(tin), expectedPicture(QStringLiteral("Tin"), last), QStringLiteral("tin-last"));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), last), QStringLiteral("chart-last"));
    endProgram();
}

void DesktopLooksTest::theRealPortalChoosesAndFollowsTheLook() {
    // GNOME's settings as its control centre writes them; the portal's GTK backend reads and follows them.
    const auto settings = [](const char *colorScheme, bool highContrast) {
        return QStringLiteral("[org/gnome/desktop/interface]\ncolor-scheme='%1'\n\n"
                              "[org/gnome/desktop/a11y/interface]\nhigh-contrast=%2\n")
            .arg(QLatin1String(colorScheme), highContrast ? QStringLiteral("true") : QStringLiteral("false"));
    };
    QVERIFY2(startRealPortal(settings("prefer-dark", false)), qPrintable(m_problem));
    QVERIFY2(startProgram({QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}), qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::Dark)),
                QStringLiteral("chart-dark"));
    const QString tin = openTin();
    QVERIFY2(!tin.isEmpty(), "Tin's sheet did not open");
    const QRect tinArea = m_x->clientGeometry(tin);
    expectShown(tinArea, expectedPicture(QStringLiteral("Tin"), ownColours(Look::Dark)), QStringLiteral("tin-dark"));
    // Each rewrite of the keyfile goes through writeFile's rename, and the backend passes the
    // change on: prefer-dark with high contrast gives high-contrast-inverse, default with it the
    // light high contrast, and default without it classic.
    for (const auto &[colorScheme, highContrast, look] :
         {std::tuple{"prefer-dark", true, Look::HighContrastDark}, std::tuple{"default", true, Look::HighContrastLight},
          std::tuple{"default", false, Look::Classic}}) {
        writeFile(QStringLiteral("config/glib-2.0/settings/keyfile"), settings(colorScheme, highContrast).toUtf8());
        const QString suffix = QLatin1Char('-') + QLatin1String(lookName(look));
        expectShown(tinArea, expectedPicture(QStringLiteral("Tin"), ownColours(look)), QStringLiteral("tin") + suffix);
        expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(look)),
                    QStringLiteral("chart") + suffix);
    }
    endProgram();
}

void DesktopLooksTest::theProgramStartsNoServiceOnTheBus() {
    // The real portal is installed, and the bus would start it for whoever asked for it by name.
    QVERIFY2(startBus({}), qPrintable(m_problem));
    QString activatable;
    // The reply comes back as text, and the portal's name must be among those the bus would start
    // on request.
    QVERIFY(m_bus->call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus.ListActivatableNames"), {}, &activatable));
    QVERIFY2(activatable.contains(QStringLiteral("\"org.freedesktop.portal.Desktop\"")), qPrintable(activatable));
    QVERIFY2(startProgram({QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}), qPrintable(m_problem));
    QVERIFY2(!openTin().isEmpty(), "Tin's sheet did not open");
    endProgram();
    QStringList started;
    // startedOnRequest lists the processes the bus started on request; after the program's whole
    // run the list must be empty.
    for (const qint64 process : m_bus->startedOnRequest()) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(process));
        // /proc/<pid>/cmdline separates arguments with NUL bytes, shown here as spaces; a process
        // that has already ended is named by its pid.
        started << (command.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(command.readAll().replace('\0', ' '))
                                                      : QString::number(process));
    }
    QVERIFY2(started.isEmpty(), qPrintable(QStringLiteral("the bus started: ") + started.join(QStringLiteral(", "))));
}

// --- KDE --------------------------------------------------------------------------------------------------------

void DesktopLooksTest::theKdeSchemeChoosesTheLook_data() {
    QTest::addColumn<QStringList>("session");
    QTest::addColumn<QByteArray>("kdeglobals");
    QTest::addColumn<QString>("look");
    const QStringList plasma5{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5"};
    const QStringList plasma6{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=6"};
    QTest::newRow("Breeze Dark, Plasma 5") << plasma5 << QByteArray(kBreezeDark) << "dark";
    QTest::newRow("Breeze Dark, Plasma 6") << plasma6 << QByteArray(kBreezeDark) << "dark";
    QTest::newRow("white on black") << plasma5 << QByteArray(kWhiteOnBlack) << "high-contrast-inverse";
    QTest::newRow("Breeze") << plasma6 << QByteArray(kBreezeLight) << "classic";
    // The same dark kdeglobals without a KDE session is expected to give the classic look.
    QTest::newRow("Breeze Dark, no KDE session") << QStringList{} << QByteArray(kBreezeDark) << "classic";
}

void DesktopLooksTest::theKdeSchemeChoosesTheLook() {
    QFETCH(QStringList, session);
    QFETCH(QByteArray, kdeglobals);
    QFETCH(QString, look);
    writeFile(QStringLiteral("config/kdeglobals"), kdeglobals);
    QVERIFY2(startProgram(session), qPrintable(m_problem));
    // With no session the expected colours are the classic look's own; otherwise they come from
    // parsing the same kdeglobals in this process.
    const LookColours colours = session.isEmpty() ? ownColours(Look::Classic) : kdeLook(kdeglobals.constData());
    QCOMPARE(QLatin1String(lookName(colours.look)), look);
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), colours), QStringLiteral("chart"));
    // Compares the bytes with the constant's text, so only the dark-scheme rows that have a
    // session reach these pixel checks.
    if (kdeglobals == kBreezeDark && !session.isEmpty()) {
        // The scheme's own colours, as Breeze Dark gives them: its window behind the chart, its text in the captions.
        const QImage chart = m_x->screenshot().copy(kChartClientArea);
        // Pixel (2, 2) of the client area must be the window background from kBreezeDark's Window
        // group.
        QCOMPARE(QColor(chart.pixel(2, 2)), QColor(42, 46, 50));
        bool captionInk = false;
        // At least one pixel must have exactly the scheme's foreground colour, 252, 252, 252.
        for (int y = 0; y < chart.height() && !captionInk; ++y)
            for (int x = 0; x < chart.width() && !captionInk; ++x)
                captionInk = QColor(chart.pixel(x, y)) == QColor(252, 252, 252);
        QVERIFY2(captionInk, "no caption is drawn in the scheme's text colour");
    }
    endProgram();
}

void DesktopLooksTest::aNewKdeSchemeRepaintsTheChartAndAnOpenSheet() {
    writeFile(QStringLiteral("config/kdeglobals"), kBreezeLight);
    QVERIFY2(startProgram({QStringLiteral("XDG_CURRENT_DESKTOP=KDE"), QStringLiteral("KDE_SESSION_VERSION=5")}),
             qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::Classic)),
                QStringLiteral("chart-classic"));
    const QString tin = openTin();
    QVERIFY2(!tin.isEmpty(), "Tin's sheet did not open");
    const QRect tinArea = m_x->clientGeometry(tin);
    // Saved as a new file in the old one's place, as KDE does; then written over in place.
    for (const auto &[kdeglobals, replaceWhole, name] :
         {std::tuple{kBreezeDark, true, "breeze-dark"}, std::tuple{kWhiteOnBlack, false, "white-on-black"},
          std::tuple{kBreezeLight, true, "breeze"}}) {
        // The dark scheme is renamed into place, white on black is written over the file in place,
        // then the light scheme is renamed into place, so the program must follow both ways a file
        // can change.
        writeFile(QStringLiteral("config/kdeglobals"), kdeglobals, replaceWhole);
        const LookColours colours = kdeLook(kdeglobals);
        const QString suffix = QLatin1Char('-') + QLatin1String(name);
        expectShown(tinArea, expectedPicture(QStringLiteral("Tin"), colours), QStringLiteral("tin") + suffix);
        expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), colours),
                    QStringLiteral("chart") + suffix);
        QVERIFY(m_x->saveScreenshot(screenshotPath(QStringLiteral("screen-kde") + suffix)));
    }
    endProgram();
}

// --- The keyboard's focus -----------------------------------------------------------------------------------------

void DesktopLooksTest::theKeyboardFocusShowsInEveryLook_data() {
    QTest::addColumn<QString>("xsettings");
    QTest::addColumn<QStringList>("portal");
    QTest::addColumn<QByteArray>("kdeglobals");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("look");
    const QString scheme = QStringLiteral("org.freedesktop.appearance/color-scheme=");
    const QString contrast = QStringLiteral("org.freedesktop.appearance/contrast=");
    const QStringList gnome{"XDG_CURRENT_DESKTOP=GNOME"};
    const QStringList kde{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5"};
    const QStringList none;
    // Each row sets up one desktop: an xsettings theme name, portal settings with GNOME named, or
    // a kdeglobals with a KDE session; the empty values start nothing.
    QTest::newRow("xsettings Adwaita") << "Adwaita" << none << QByteArray() << none << "classic";
    QTest::newRow("xsettings Adwaita-dark") << "Adwaita-dark" << none << QByteArray() << none << "dark";
    QTest::newRow("xsettings HighContrast") << "HighContrast" << none << QByteArray() << none << "high-contrast";
    QTest::newRow("xsettings HighContrastInverse")
        << "HighContrastInverse" << none << QByteArray() << none << "high-contrast-inverse";
    QTest::newRow("portal: prefers dark")
        << QString() << QStringList{scheme + "u:1"} << QByteArray() << gnome << "dark";
    QTest::newRow("portal: high contrast")
        << QString() << QStringList{contrast + "u:1"} << QByteArray() << gnome << "high-contrast";
    QTest::newRow("portal: high contrast, prefers dark") << QString() << QStringList{scheme + "u:1", contrast + "u:1"}
                                                         << QByteArray() << gnome << "high-contrast-inverse";
    QTest::newRow("KDE: Breeze Dark") << QString() << none << QByteArray(kBreezeDark) << kde << "dark";
    QTest::newRow("KDE: white on black") << QString() << none << QByteArray(kWhiteOnBlack) << kde
                                         << "high-contrast-inverse";
}

// Tab, Shift+Tab, the arrows and typing each bring the mark to the button they move the focus to, and take it from
// the one they leave: nothing else on the chart changes, and outside the classic look each pixel the mark changes
// has 3:1 or more against what it replaced. A sheet opened with Space shows it on "Back to Table", and the chart
// shows it again on its button once the sheet is closed.
void DesktopLooksTest::theKeyboardFocusShowsInEveryLook() {
    QFETCH(QString, xsettings);
    QFETCH(QStringList, portal);
    QFETCH(QByteArray, kdeglobals);
    QFETCH(QStringList, environment);
    QFETCH(QString, look);
    if (!xsettings.isEmpty())
        QVERIFY2(startXSettings(QStringLiteral("Net/ThemeName \"%1\"\n").arg(xsettings)), qPrintable(m_problem));
    if (!portal.isEmpty())
        QVERIFY2(startBus(portal), qPrintable(m_problem));
    if (!kdeglobals.isEmpty())
        writeFile(QStringLiteral("config/kdeglobals"), kdeglobals);
    QVERIFY2(startProgram(environment), qPrintable(m_problem));
    // Rows with a kdeglobals expect the parsed scheme's colours, the others a look's own colours.
    const LookColours colours = kdeglobals.isEmpty() ? ownColours(lookNamed(look)) : kdeLook(kdeglobals.constData());
    QCOMPARE(QLatin1String(lookName(colours.look)), look);
    const QImage unmarked = expectedPicture(QStringLiteral("Vantric"), colours);
    expectShown(kChartClientArea, unmarked, QStringLiteral("chart"));
    // Keys go to whichever window has the focus, so the chart must have it before the first step.
    QVERIFY(QTest::qWaitFor([&] { return m_x->focusedWindow() == m_chart; }, kTimeoutMs));

    // Each step's keys, split at spaces, become separate arguments to xdotool key, and to names
    // the button that should have the focus afterwards: Tab goes from Hydrogen to Lithium as in
    // the chart's tab order, Down and Right move by place, and typing s then n reaches Tin.
    const struct {
        const char *keys;
        const char *to;
    } steps[] = {
        {"Tab", "ElemLith"}, {"shift+Tab", "ElemHyd"}, {"Down", "ElemLith"}, {"Right", "ElemBery"}, {"s n", "ElemTin"}};
    QImage chart;
    for (const auto &step : steps) {
        m_x->run(QStringLiteral("xdotool"),
                 QStringList{QStringLiteral("key")} + QString::fromLatin1(step.keys).split(QLatin1Char(' ')));
        // The chart as it was at the start but for the button the focus came to.
        const QRect button = chartButton(QString::fromLatin1(step.to));
        // Every pixel that differs from the unmarked chart must lie inside the target button, and
        // at least one must differ; the last screenshot stays in chart, both for the failure file
        // and for the check after Tin's sheet closes.
        const auto markedAlone = [&] {
            chart = m_x->screenshot().copy(kChartClientArea).convertToFormat(QImage::Format_RGB32);
            bool marked = false;
            for (int y = 0; y < chart.height(); ++y)
                for (int x = 0; x < chart.width(); ++x)
                    if (chart.pixel(x, y) != unmarked.pixel(x, y)) {
                        if (!button.contains(x, y))
                            return false;
                        marked = true;
                    }
            return marked;
        };
        const QString what = QStringLiteral("%1 to %2").arg(QLatin1String(step.keys), QLatin1String(step.to));
        if (!QTest::qWaitFor(markedAlone, kTimeoutMs)) {
            chart.save(screenshotPath(QLatin1String(QTest::currentDataTag()) + QLatin1Char('-') + what));
            QFAIL(qPrintable(
                QStringLiteral("after %1 the chart does not show the mark on that button alone: see %2")
                    .arg(what, screenshotPath(QLatin1String(QTest::currentDataTag()) + QLatin1Char('-') + what))));
        }
        // Compares the button's pixels before and after, passing the unmarked colour two pixels in
        // from its top-left corner as the third argument.
        const FocusMarkPixels mark =
            focusMarkPixels(unmarked.copy(button), chart.copy(button), unmarked.pixel(button.topLeft() + QPoint(2, 2)));
        qInfo("%s, %s: %d pixels changed, the lowest contrast %.2f:1 against what they replaced", qPrintable(look),
              qPrintable(what), mark.changed, mark.lowestAgainstWas);
        // Only looks other than classic must reach kNonTextContrast against the pixels the mark
        // replaced.
        if (colours.look != Look::Classic)
            QVERIFY2(
                mark.lowestAgainstWas >= kNonTextContrast,
                qPrintable(
                    QStringLiteral("%1: %2:1 against what the mark replaced").arg(what).arg(mark.lowestAgainstWas)));
    }

    // Space opens Tin's sheet with the mark on "Back to Table"; Return closes it, and the mark is on Tin again.
    m_x->key(QStringLiteral("space"));
    std::optional<QString> sheet;
    QVERIFY(QTest::qWaitFor([&] { return (sheet = m_x->visibleWindowTitled(kTinTitle)).has_value(); }, kTimeoutMs));
    expectShown(m_x->clientGeometry(*sheet), expectedPicture(QStringLiteral("Tin"), colours, FocusMoved::ByKeyboard),
                QStringLiteral("tin"));
    // From the keyboard, as a person presses it: a key sent to the sheet's window alone may, now and then, reach
    // the program after the chart has the keyboard again.
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(m_x->focusedWindow(), *sheet, kTimeoutMs);
    m_x->key(QStringLiteral("Return"));
    VANTRIC_TRY_VERIFY_WITH_TIMEOUT(!m_x->visibleWindowTitled(kTinTitle).has_value(), kTimeoutMs);
    // chart still holds the screenshot taken when the mark showed on Tin, so once the sheet closes
    // the chart must look exactly as it did then.
    expectShown(kChartClientArea, chart, QStringLiteral("chart-after-tin"));
    endProgram();
}

// --- What the program cannot read ---------------------------------------------------------------------------------

void DesktopLooksTest::whatCannotBeReadLeavesTheClassicLook_data() {
    QTest::addColumn<QString>("xsettings");
    QTest::addColumn<Spoilt>("spoilt");
    QTest::addColumn<QStringList>("portal");
    QTest::addColumn<QByteArray>("kdeglobals");
    QTest::addColumn<QStringList>("environment");
    const QString highContrast = QStringLiteral("Net/ThemeName \"HighContrast\"\nXft/DPI 98304\n");
    const QString scheme = QStringLiteral("org.freedesktop.appearance/color-scheme=");
    const QStringList kde{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5"};
    const QStringList none;

    QTest::newRow("xsettings: a theme it does not know") << "Net/ThemeName \"HighContrastish\"\n"
                                                         << Spoilt::No << none << QByteArray() << none;
    QTest::newRow("xsettings: an empty theme name") << "Net/ThemeName \"\"\n"
                                                    << Spoilt::No << none << QByteArray() << none;
    QTest::newRow("xsettings: the theme name as a number") << "Net/ThemeName 1\n"
                                                           << Spoilt::No << none << QByteArray() << none;
    // 4000 x's followed by -dar: a very long name that is no theme.
    QTest::newRow("xsettings: a name of 4,000 characters")
        << QStringLiteral("Net/ThemeName \"%1-dar\"\n").arg(QString(4000, QLatin1Char('x'))) << Spoilt::No << none
        << QByteArray() << none;
    QTest::newRow("xsettings: cut short") << highContrast << Spoilt::CutShort << none << QByteArray() << none;
    QTest::newRow("xsettings: a byte order that is neither")
        << highContrast << Spoilt::ByteOrder << none << QByteArray() << none;
    QTest::newRow("xsettings: not settings at all")
        << highContrast << Spoilt::NotSettings << none << QByteArray() << none;

    QTest::newRow("portal: the scheme as a signed number")
        << QString() << Spoilt::No << QStringList{scheme + "i:1"} << QByteArray() << none;
    QTest::newRow("portal: the scheme as a word")
        << QString() << Spoilt::No << QStringList{scheme + "s:dark"} << QByteArray() << none;
    QTest::newRow("portal: a scheme it does not know")
        << QString() << Spoilt::No << QStringList{scheme + "u:7"} << QByteArray() << none;
    QTest::newRow("portal: the contrast as a word")
        << QString() << Spoilt::No << QStringList{"org.freedesktop.appearance/contrast=s:high"} << QByteArray() << none;
    QTest::newRow("portal: a contrast it does not know")
        << QString() << Spoilt::No << QStringList{"org.freedesktop.appearance/contrast=u:5"} << QByteArray() << none;
    QTest::newRow("portal: GNOME's switch as a number")
        << QString() << Spoilt::No << QStringList{"org.gnome.desktop.a11y.interface/high-contrast=u:1"} << QByteArray()
        << none;
    QTest::newRow("portal: a word for all the settings")
        << QString() << Spoilt::No << QStringList{"--answer", "wrong-shape", scheme + "u:1"} << QByteArray() << none;
    QTest::newRow("portal: an error for an answer")
        << QString() << Spoilt::No << QStringList{"--answer", "error", scheme + "u:1"} << QByteArray() << none;
    // The window shows at once, in the classic look; no answer is waited for.
    QTest::newRow("portal: never an answer")
        << QString() << Spoilt::No << QStringList{"--answer", "never", scheme + "u:1"} << QByteArray() << none;
    QTest::newRow("a bus that is not there")
        << QString() << Spoilt::No << none << QByteArray()
        << QStringList{"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vantric-bus"};

    QTest::newRow("kdeglobals: no colours")
        << QString() << Spoilt::No << none << QByteArray("[General]\nColorScheme=BreezeDark\n") << kde;
    QByteArray garbled(kBreezeDark);
    // The window background "42,46,50" is replaced by a word.
    garbled.replace("42,46,50", "dark");
    QTest::newRow("kdeglobals: a word for a colour") << QString() << Spoilt::No << none << garbled << kde;
    QByteArray outOfRange(kBreezeDark);
    outOfRange.replace("252,252,252", "999,-1,252");
    QTest::newRow("kdeglobals: channels out of range") << QString() << Spoilt::No << none << outOfRange << kde;
    QByteArray binary;
    // 4096 bytes computed from the index alone, so every run writes the same file.
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 7919) % 256));
    QTest::newRow("kdeglobals: binary") << QString() << Spoilt::No << none << binary << kde;
    // QByteArray("") is empty but not null, so the test writes an empty kdeglobals here, while
    // rows with QByteArray() write no file at all.
    QTest::newRow("kdeglobals: empty") << QString() << Spoilt::No << none << QByteArray("") << kde;
}

void DesktopLooksTest::whatCannotBeReadLeavesTheClassicLook() {
    QFETCH(QString, xsettings);
    QFETCH(Spoilt, spoilt);
    QFETCH(QStringList, portal);
    QFETCH(QByteArray, kdeglobals);
    QFETCH(QStringList, environment);
    if (!xsettings.isEmpty()) {
        QVERIFY2(startXSettings(xsettings), qPrintable(m_problem));
        const XConnection x(m_x->display());
        const xcb_window_t owner = x.selectionOwner("_XSETTINGS_S0");
        QByteArray property = x.property(owner, "_XSETTINGS_SETTINGS");
        switch (spoilt) {
        case Spoilt::No:
            break;
        case Spoilt::CutShort:
            QVERIFY(property.contains("HighContrast"));
            // Keeps the bytes up to four past the start of "HighContrast", so the property now
            // ends in the middle of the theme name, after "High".
            property.chop(property.size() - property.indexOf("HighContrast") - 4);
            break;
        case Spoilt::ByteOrder:
            // The first byte of an XSETTINGS property gives its byte order.
            property[0] = 2;
            break;
        case Spoilt::NotSettings:
            // Plain text in place of the binary settings format.
            property = QByteArray("Net/ThemeName HighContrast\n").repeated(3);
            break;
        }
        if (spoilt != Spoilt::No)
            x.setProperty(owner, "_XSETTINGS_SETTINGS", property);
        // Reading the property back makes sure the server holds the bytes the case meant to give,
        // spoilt or not, before the program starts.
        QCOMPARE(x.property(owner, "_XSETTINGS_SETTINGS"), property);
    }
    if (!portal.isEmpty())
        QVERIFY2(startBus(portal), qPrintable(m_problem));
    // isNull rather than isEmpty, so the empty row still writes a file.
    if (!kdeglobals.isNull())
        writeFile(QStringLiteral("config/kdeglobals"), kdeglobals);
    QVERIFY2(startProgram(environment), qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::Classic)),
                QStringLiteral("chart"));
    const QString tin = openTin();
    QVERIFY2(!tin.isEmpty(), "Tin's sheet did not open");
    expectShown(m_x->clientGeometry(tin), expectedPicture(QStringLiteral("Tin"), ownColours(Look::Classic)),
                QStringLiteral("tin"));
    endProgram();
}

// --- Platform themes ----------------------------------------------------------------------------------------------

void DesktopLooksTest::noDesktopHasAPlatformThemeLoaded_data() {
    QTest::addColumn<QStringList>("environment");
    // Whether a plain Qt program loads a platform theme there: the proof that the check below would see one.
    QTest::addColumn<bool>("plainQtLoadsOne");
    QTest::newRow("GNOME") << QStringList{"XDG_CURRENT_DESKTOP=GNOME"} << true;
    QTest::newRow("XFCE") << QStringList{"XDG_CURRENT_DESKTOP=XFCE"} << true;
    QTest::newRow("KDE") << QStringList{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5"} << false;
    QTest::newRow("QT_QPA_PLATFORMTHEME=gtk3") << QStringList{"QT_QPA_PLATFORMTHEME=gtk3"} << true;
    QTest::newRow("GNOME, QT_QPA_PLATFORMTHEME=gtk3")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "QT_QPA_PLATFORMTHEME=gtk3"} << true;
}

void DesktopLooksTest::noDesktopHasAPlatformThemeLoaded() {
    QFETCH(QStringList, environment);
    QFETCH(bool, plainQtLoadsOne);
    // The GTK theme of the Qt the program runs on, for its own processor.
    const QString gtkTheme =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes/libqgtk3.so");
    QVERIFY2(QFileInfo::exists(gtkTheme),
             qPrintable(gtkTheme + QStringLiteral(" is not installed (scripts/install-deps test)")));
    // Reads the process's memory map and keeps the path at the end of each line that names a
    // platform theme plugin or a GTK library; an unreadable map counts as a find, so the check
    // cannot pass without having read the map.
    const auto themesMapped = [](qint64 pid) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        QStringList found;
        if (!maps.open(QIODevice::ReadOnly))
            return QStringList{QStringLiteral("no maps")};
        for (const QByteArray &line : maps.readAll().split('\n'))
            if (line.contains("platformthemes") || line.contains("libgtk"))
                found << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
        found.removeDuplicates();
        return found;
    };

    // The plain Qt window runs first under the same environment: where plainQtLoadsOne is true it
    // must map a theme, which shows the check can see one.
    QProcess *plain = m_x->launch(QStringLiteral(VANTRIC_PLAIN_QT_WINDOW), {}, desktopEnvironment() + environment,
                                  QProcess::SeparateChannels);
    QCOMPARE(m_x->waitForWindowsOf(plain->processId(), 1, kTimeoutMs).size(), 1);
    QCOMPARE(!themesMapped(plain->processId()).isEmpty(), plainQtLoadsOne);
    plain->terminate();
    QVERIFY(plain->waitForFinished(kTimeoutMs));

    QVERIFY2(startProgram(environment), qPrintable(m_problem));
    expectShown(kChartClientArea, expectedPicture(QStringLiteral("Vantric"), ownColours(Look::Classic)),
                QStringLiteral("chart"));
    // Read once the chart shows in the classic look, then the program is ended as usual.
    const QStringList mapped = themesMapped(m_program->processId());
    QVERIFY2(mapped.isEmpty(),
             qPrintable(QStringLiteral("the program has mapped ") + mapped.join(QStringLiteral(", "))));
    endProgram();
}

QTEST_MAIN(DesktopLooksTest)
#include "desktop_looks_test.moc"
