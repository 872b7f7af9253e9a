#include "catalogue/element_catalogue.h"
#include "catalogue/element_search.h"
#include "chart/chart_window.h"
#include "description/window_names.h"
#include "event_wait.h"
#include "key_chord.h"
#include "looks/desktop_signals.h"
#include "looks/kde_globals.h"
#include "program/program_windows.h"
#include "sheets/example_sheet.h"
#include "shell/caption_label.h"
#include "shell/frame_box.h"
#include "shell/line_control.h"
#include "shell/picture_box.h"
#include "shell/program_look.h"
#include "shell/program_setup.h"
#include "shell/top_level_window.h"
#include "shell/window_builder.h"
#include "shell/window_host.h"

#include "chart_geometry.h"
#include "warning_recorder.h"
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <variant>

using namespace vantric;

namespace {

constexpr quint64 kDefaultSeed = 1994;
constexpr int kDefaultActions = 100000;
// Loop passes without anything pending before the state counts as settled after an action.
constexpr int kQuietPasses = 3;
// How long a broken invariant may take to mend itself (an activation travels through the event queue).
constexpr int kSettleMs = vantric::waitLimit(500);
// An action that opens no sheet returns at once; one that is still under way after this is stuck.
constexpr int kActionMs = vantric::waitLimit(5000);
constexpr int kRecentActionsShown = 12;

// Every warning Qt prints while the program runs is a fault.
quint64 monkeySeed() {
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("VANTRIC_MONKEY_SEED").toULongLong(&ok);
    return ok ? seed : kDefaultSeed;
}

// The quick round of the suite asks for fewer actions; the long round takes the default.
int monkeyActions() {
    bool ok = false;
    const int actions = qEnvironmentVariableIntValue("VANTRIC_MONKEY_ACTIONS", &ok);
    return ok && actions > 0 ? actions : kDefaultActions;
}

// What a window shows, field by field: each control's kind, name, place, state, font, colours and text, in
// stacking order, then the tab order. Fed to a hash for the check after every action and to text for a report.
template <class Sink> class WindowReader {
public:
    explicit WindowReader(Sink &sink) : m_sink(sink) {}

    void read(const TopLevelWindow &window) {
        m_sink.begin(QStringLiteral("window"));
        m_sink.field(window.objectName());
        m_sink.field(window.windowTitle());
        m_sink.field(window.size());
        m_sink.field(static_cast<int>(window.windowFlags()));
        m_sink.field(window.windowIcon().isNull());
        readLook(window);
        for (const QObject *child : window.children())
            if (child->isWidgetType())
                readControl(*static_cast<const QWidget *>(child), 1);
        m_sink.begin(QStringLiteral("tab order"));
        readTabOrder(window);
    }

private:
    void readLook(const QWidget &widget) {
        m_sink.field(widget.font());
        const QPalette &colours = widget.palette();
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText, QPalette::Base,
              QPalette::Text, QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::Shadow})
            m_sink.field(static_cast<int>(colours.color(QPalette::Active, role).rgba()));
    }

    void readControl(const QWidget &control, int depth) {
        m_sink.begin(QString(depth, QLatin1Char(' ')) + QLatin1String(control.metaObject()->className()));
        m_sink.field(control.objectName());
        m_sink.field(control.geometry());
        m_sink.field(control.isHidden());
        m_sink.field(control.isEnabled());
        m_sink.field(static_cast<int>(control.focusPolicy()));
        m_sink.field(control.autoFillBackground());
        m_sink.field(control.testAttribute(Qt::WA_TransparentForMouseEvents));
        readLook(control);
        if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
            m_sink.field(button->text());
            m_sink.field(button->isDown());
            m_sink.field(button->isChecked());
        }
        if (const auto *push = qobject_cast<const QPushButton *>(&control)) {
            m_sink.field(push->isDefault());
            m_sink.field(push->autoDefault());
            m_sink.field(push->isFlat());
        }
        if (const auto *label = qobject_cast<const QLabel *>(&control))
            m_sink.field(label->text());
        if (const auto *bar = qobject_cast<const QStatusBar *>(&control))
            m_sink.field(bar->currentMessage());
        if (const auto *caption = dynamic_cast<const CaptionLabel *>(&control)) {
            m_sink.field(caption->caption());
            m_sink.field(static_cast<int>(caption->alignment()));
        }
        if (const auto *frame = dynamic_cast<const FrameBox *>(&control))
            m_sink.field(frame->caption());
        if (const auto *line = dynamic_cast<const LineControl *>(&control)) {
            m_sink.field(QRect(line->from(), line->to()));
            m_sink.field(line->lineWidth());
        }
        if (const auto *picture = dynamic_cast<const PictureBoxWidget *>(&control))
            m_sink.field(picture->hasPicture());
        for (const QObject *child : control.children())
            if (child->isWidgetType())
                readControl(*static_cast<const QWidget *>(child), depth + 1);
    }

    // The window's focusable controls in the order Tab visits them, from the one that takes the focus first.
    void readTabOrder(const TopLevelWindow &window) {
        const QWidget *first = window.firstFocus();
        if (!first)
            return;
        const QWidget *widget = first;
        do {
            if (widget->window() == &window && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
                !widget->isHidden())
                m_sink.field(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget && widget != first);
    }

    Sink &m_sink;
};

class HashSink {
public:
    std::uint64_t value() const { return m_value; }
    void begin(const QString &kind) { mix(qHash(kind)); }
    void field(const QString &text) { mix(qHash(text)); }
    void field(int number) { mix(qHash(number)); }
    void field(bool flag) { mix(qHash(flag)); }
    void field(QSize size) { mix(qHash(size.width()) ^ (qHash(size.height()) << 1)); }
    void field(const QRect &rect) {
        mix(qHash(rect.x()));
        mix(qHash(rect.y()));
        mix(qHash(rect.width()));
        mix(qHash(rect.height()));
    }
    void field(const QFont &font) { mix(qHash(font)); }

private:
    // 64 bits on every processor: size_t, which qHash gives, has 32 on armhf and i386.
    void mix(std::uint64_t value) { m_value = (m_value ^ value) * 1099511628211u + 0x9e3779b9u; }
    std::uint64_t m_value = 14695981039346656037u;
};

class TextSink {
public:
    const QStringList &lines() const { return m_lines; }
    void begin(const QString &kind) { m_lines.append(kind); }
    void field(const QString &text) { add(QLatin1Char('"') + text + QLatin1Char('"')); }
    void field(int number) { add(QString::number(number)); }
    void field(bool flag) { add(flag ? QStringLiteral("yes") : QStringLiteral("no")); }
    void field(QSize size) { add(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())); }
    void field(const QRect &rect) {
        add(QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
    }
    void field(const QFont &font) { add(font.toString()); }

private:
    void add(const QString &text) { m_lines.last() += QLatin1Char(' ') + text; }
    QStringList m_lines;
};

std::uint64_t fingerprintOf(const TopLevelWindow &window) {
    HashSink sink;
    WindowReader(sink).read(window);
    return sink.value();
}

QStringList contentOf(const TopLevelWindow &window) {
    TextSink sink;
    WindowReader(sink).read(window);
    return sink.lines();
}

std::unique_ptr<TopLevelWindow> freshBuild(const std::string &name) {
    std::unique_ptr<TopLevelWindow> window = buildWindow(*programWindows().describe(name), {});
    // Showing polishes every control and lays out the status bar; shown where no screen sees it, it takes
    // neither the activation nor the focus from the program's windows.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    return window;
}

// The colours of a look as a key: two KDE schemes may ask for one look in colours of their own.
std::string lookKey(const LookColours &colours) {
    std::string key(lookName(colours.look));
    for (const Rgb role :
         {colours.face, colours.text, colours.buttonFace, colours.buttonText, colours.light, colours.mid, colours.dark,
          colours.shadow, colours.base, colours.focus, colours.focusText, colours.buttonEdge})
        key += {' ', static_cast<char>(role.red), static_cast<char>(role.green), static_cast<char>(role.blue)};
    return key;
}

// What each window shows when freshly built in the look shown now, computed once per name and look.
std::uint64_t freshFingerprint(const std::string &name) {
    static std::map<std::pair<std::string, std::string>, std::uint64_t> cache;
    const std::pair key{name, lookKey(shownLook())};
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    return cache[key] = fingerprintOf(*freshBuild(name));
}

QString firstDifference(const TopLevelWindow &shown, const std::string &name) {
    const QStringList seen = contentOf(shown);
    const QStringList fresh = contentOf(*freshBuild(name));
    for (qsizetype line = 0; line < std::max(seen.size(), fresh.size()); ++line) {
        const QString left = line < seen.size() ? seen[line] : QStringLiteral("(nothing)");
        const QString right = line < fresh.size() ? fresh[line] : QStringLiteral("(nothing)");
        if (left != right)
            return QStringLiteral("shows\n    %1\n  where a fresh build shows\n    %2").arg(left, right);
    }
    return QStringLiteral("differs from a fresh build in a field its text does not show");
}

enum class Gesture { Click, Drag, Tab, BackTab, Space, Enter, Escape, AltLetter, CloseRequest, Type, Copy, Look };

struct GestureWeight {
    Gesture gesture;
    int weight;
    const char *name;
};

constexpr std::array kGestures{
    GestureWeight{Gesture::Click, 40, "click"},       GestureWeight{Gesture::Drag, 5, "press and release"},
    GestureWeight{Gesture::Tab, 12, "Tab"},           GestureWeight{Gesture::BackTab, 8, "Shift+Tab"},
    GestureWeight{Gesture::Space, 8, "Space"},        GestureWeight{Gesture::Enter, 8, "Enter"},
    GestureWeight{Gesture::Escape, 6, "Escape"},      GestureWeight{Gesture::AltLetter, 5, "Alt+"},
    GestureWeight{Gesture::CloseRequest, 8, "close"}, GestureWeight{Gesture::Type, 12, "type"},
    GestureWeight{Gesture::Copy, 4, "Ctrl+C"},        GestureWeight{Gesture::Look, 8, "the desktop's look"},
};
// What the monkey types to find an element: every letter and digit.
constexpr std::string_view kTypable = "abcdefghijklmnopqrstuvwxyz0123456789";
// A share of the typed keys come after a pause longer than the keyboard input interval.
constexpr double kPauseChance = 0.3;
// What the clipboard holds before each copy: a copy that should put nothing there leaves it.
const QString kClipboardBefore = QStringLiteral("on the clipboard before the copy key");
// Below this share, the action is aimed at the chart under an open sheet instead of at the active window.
constexpr double kAsideChance = 0.1;

// What the desktop's three sources say as its look changes: the XSETTINGS theme, the portal's color-scheme and
// contrast, and a KDE scheme in kdeglobals, each also saying nothing; read through the program's own readers and
// shown as the program shows a change.
constexpr std::array<std::string_view, 6> kThemeNames{
    "", "Adwaita", "Adwaita-dark", "Breeze:dark", "HighContrast", "HighContrastInverse"};
constexpr std::array<std::optional<std::uint32_t>, 5> kColorSchemes{std::nullopt, 0, 1, 2, 7};
constexpr std::array<std::optional<std::uint32_t>, 3> kContrasts{std::nullopt, 0, 1};
constexpr std::array<std::string_view, 5> kKdeglobals{
    "",
    "[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n"
    "[Colors:Button]\nBackgroundNormal=252,252,252\nForegroundNormal=35,38,41\n"
    "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=255,255,255\n"
    "[Colors:View]\nBackgroundNormal=255,255,255\n",
    "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n"
    "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
    "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=252,252,252\n"
    "[Colors:View]\nBackgroundNormal=27,30,32\n",
    "[Colors:Window]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n"
    "[Colors:Button]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n"
    "[Colors:Selection]\nBackgroundNormal=255,255,0\nForegroundNormal=0,0,0\n"
    "[Colors:View]\nBackgroundNormal=0,0,0\n",
    "[Colors:Window]\nBackgroundNormal=dark\n", // written half-way, as an editor saves
};

// One user action as drawn from the random sequence: always the same count of numbers, whatever the state,
// so that a prefix of the sequence replays the same actions.
struct Action {
    int gesture = 0;
    double x = 0, y = 0;   // where, as shares of the target window's width and height
    double x2 = 0, y2 = 0; // where a press and release lets go
    double aside = 0;
    int letter = 0;
    int typable = 0; // which of kTypable a typed key is, and whether it comes in capitals
    double pause = 0;
};

// What an action should lead to, foreseen from the window's descriptions before it is delivered.
struct Expectation {
    enum Kind { Nothing, Open, Close, End } kind = Nothing;
    std::string window; // the window that opens
};

// The control with the lowest tab index that can take the focus: where the focus starts when the window opens.
class FirstTabStops {
public:
    FirstTabStops() {
        const WindowRegistry registry = programWindows();
        for (const std::string &name : programWindowNames()) {
            int lowest = std::numeric_limits<int>::max();
            findLowest(registry.describe(name)->controls, lowest, m_first[name]);
        }
    }

    QString of(const QString &window) const { return QString::fromStdString(m_first.at(window.toStdString())); }

private:
    static void findLowest(const std::vector<Control> &controls, int &lowest, std::string &name) {
        for (const Control &control : controls) {
            std::optional<int> tabIndex;
            if (const auto *button = std::get_if<PushButton>(&control.kind))
                tabIndex = button->tabIndex;
            if (const auto *picture = std::get_if<PictureBox>(&control.kind))
                tabIndex = picture->tabIndex;
            if (const auto *frame = std::get_if<GroupFrame>(&control.kind))
                findLowest(frame->controls, lowest, name);
            if (tabIndex && *tabIndex < lowest) {
                lowest = *tabIndex;
                name = control.name;
            }
        }
    }

    std::map<std::string, std::string> m_first;
};

// The click bindings of every window, by window name and control name.
class Bindings {
public:
    Bindings() {
        const WindowRegistry registry = programWindows();
        for (const std::string &name : programWindowNames()) {
            const std::optional<WindowDescription> description = registry.describe(name);
            for (const ClickBinding &binding : description->bindings)
                m_actions[name][binding.control] = binding.action;
            m_copyTexts[name] = QString::fromStdString(description->copyText);
        }
    }

    // What the copy key puts on the clipboard in a window, by its description; empty for nothing.
    QString copyText(const QWidget &window) const { return m_copyTexts.at(window.objectName().toStdString()); }

    // What a press of the button would do, by its window's description.
    Expectation pressing(const QWidget *control) const {
        const auto *button = qobject_cast<const QAbstractButton *>(control);
        if (!button)
            return {};
        const auto window = m_actions.find(button->window()->objectName().toStdString());
        if (window == m_actions.end())
            return {};
        const auto found = window->second.find(button->objectName().toStdString());
        if (found == window->second.end())
            return {};
        if (const auto *open = std::get_if<OpenWindow>(&found->second))
            return {Expectation::Open, open->target};
        return {button->window()->objectName() == QLatin1String(kChartWindowName) ? Expectation::End
                                                                                  : Expectation::Close,
                {}};
    }

private:
    std::map<std::string, std::map<std::string, std::variant<OpenWindow, UnloadOwnWindow>>> m_actions;
    std::map<std::string, QString> m_copyTexts;
};

class ActionSource {
public:
    explicit ActionSource(quint64 seed) : m_random(seed) {}

    Action next() {
        Action action;
        int pick = std::uniform_int_distribution<int>(0, totalWeight() - 1)(m_random);
        while (pick >= kGestures[action.gesture].weight)
            pick -= kGestures[action.gesture++].weight;
        std::uniform_real_distribution<double> share(0.0, 1.0);
        action.x = share(m_random);
        action.y = share(m_random);
        action.x2 = share(m_random);
        action.y2 = share(m_random);
        action.aside = share(m_random);
        action.letter = std::uniform_int_distribution<int>(0, 25)(m_random);
        action.typable = std::uniform_int_distribution<int>(0, 2 * static_cast<int>(kTypable.size()) - 1)(m_random);
        action.pause = share(m_random);
        return action;
    }

private:
    static int totalWeight() {
        int total = 0;
        for (const GestureWeight &entry : kGestures)
            total += entry.weight;
        return total;
    }

    std::mt19937_64 m_random;
};

// A point inside a window; the origin is avoided because QTest takes it for "the centre".
QPoint pointIn(const QWidget &window, double x, double y) {
    return {1 + static_cast<int>(x * (window.width() - 1)), 1 + static_cast<int>(y * (window.height() - 1))};
}

struct MonkeyOutcome {
    int actionsDone = 0;
    int sessions = 0;
    int openings = 0;
    std::set<std::string> opened;
    std::map<int, int> gestures;
    int lookSwitches = 0;             // changes of the desktop's signals that changed the look shown
    std::set<std::string> looksShown; // by name
    int accessKeyWaits = 0;           // actions whose button press came a moment later
    QString failure;                  // empty when every check passed
    QStringList recentActions;
};

// Replays a prefix of the seeded action sequence against the program, starting it afresh whenever it ends,
// and checks the program's invariants once each action has settled.
class Monkey {
public:
    Monkey(quint64 seed, int actions) : m_source(seed), m_total(actions), m_names(programWindowNames()) {}

    MonkeyOutcome run() {
        while (m_outcome.actionsDone < m_total && m_outcome.failure.isEmpty())
            runSession();
        return m_outcome;
    }

private:
    struct Session {
        WindowHost host{programWindows()};
        std::vector<Failure> reports;
        QObject context;
        QTimer heartbeat;
    };

    void runSession() {
        Session session;
        m_session = &session;
        ++m_outcome.sessions;
        session.host.setFailureReporter([&session](const Failure &failure) { session.reports.push_back(failure); });
        // A timer that is not on the stack keeps firing inside the modal loop an action opens.
        session.heartbeat.setInterval(0);
        QObject::connect(&session.heartbeat, &QTimer::timeout, &session.context, [this] { heartbeat(); });
        session.heartbeat.start();
        m_stopping = false;
        m_actionQueued = false;
        m_inFlight.clear();
        m_lastSheet = nullptr;
        m_chartFocus = nullptr;
        m_settling = false;
        m_quietPasses = 0;
        m_expected = {};
        m_checkExpectation = false;
        m_typed.clear();
        m_sessionStart = m_outcome.actionsDone;
        const int status = session.host.Run();
        session.heartbeat.stop();
        if (m_outcome.failure.isEmpty() && !m_stopping)
            checkEnded(status);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_session = nullptr;
        // The next run of the program starts, as a fresh program does, in the classic look.
        showLook(ownColours(Look::Classic));
    }

    // After an action has ended the program: it ended well and left nothing behind.
    void checkEnded(int status) {
        const WindowHost &host = m_session->host;
        if (m_expected.kind != Expectation::End)
            fail(QStringLiteral("the program ended, though the last action should not have ended it"));
        if (status != 0 || !host.hasEnded() || host.loadedCount() != 0 || !m_session->reports.empty() ||
            !recordedWarnings().isEmpty())
            fail(QStringLiteral("the program ended with status %1 (ended: %2, loaded: %3, reports: %4, warnings: %5)")
                     .arg(status)
                     .arg(host.hasEnded())
                     .arg(host.loadedCount())
                     .arg(m_session->reports.size())
                     .arg(recordedWarnings().join(QLatin1Char('|'))));
    }

    void heartbeat() {
        WindowHost &host = m_session->host;
        if (m_stopping || m_actionQueued || host.hasEnded())
            return;
        TopLevelWindow *sheet = loadedSheet();
        // Inside an action, unless that action opened a sheet whose modal loop now runs.
        if (!m_inFlight.empty() && (!sheet || sheet == m_inFlight.back())) {
            if (m_actionClock.elapsed() > kActionMs)
                fail(QStringLiteral("the action has not returned after %1 ms").arg(kActionMs));
            return;
        }
        const auto state = std::make_tuple(m_outcome.actionsDone, m_inFlight.size(), sheet);
        if (state != m_lastState) {
            m_lastState = state;
            m_quietPasses = 0;
            m_settling = false;
        }
        // An access key presses its button a moment later; that press belongs to this action.
        if (anyButtonDown()) {
            if (!m_sawButtonDown) {
                m_sawButtonDown = true;
                ++m_outcome.accessKeyWaits;
            }
            m_quietPasses = 0;
            return;
        }
        if (++m_quietPasses < kQuietPasses)
            return;
        if (!m_settling) {
            m_settling = true;
            m_settleClock.start();
        }
        const QString broken = brokenInvariant();
        if (!broken.isEmpty()) {
            if (m_settleClock.elapsed() > kSettleMs)
                fail(broken);
            return;
        }
        m_checkExpectation = false;
        if (m_outcome.actionsDone >= m_total) {
            stop();
            return;
        }
        const Action action = m_source.next();
        m_actionQueued = true;
        QMetaObject::invokeMethod(
            &m_session->context, [this, action] { perform(action); }, Qt::QueuedConnection);
    }

    // The sheet or sample sheet that is loaded over the chart, if any.
    TopLevelWindow *loadedSheet() const {
        for (const std::string &name : m_names)
            if (name != kChartWindowName)
                if (const WindowInstance *instance = m_session->host.find(name); instance && instance->isLoaded())
                    return instance->window();
        return nullptr;
    }

    bool anyButtonDown() const {
        for (const std::string &name : m_names)
            if (const WindowInstance *instance = m_session->host.find(name); instance && instance->isLoaded())
                for (const QAbstractButton *button : instance->window()->findChildren<QAbstractButton *>())
                    if (button->isDown())
                        return true;
        return false;
    }

    QString brokenInvariant() {
        const WindowHost &host = m_session->host;
        if (!recordedWarnings().isEmpty())
            return QStringLiteral("Qt warned: ") + recordedWarnings().join(QStringLiteral(" | "));
        if (!m_session->reports.empty())
            return QStringLiteral("a failure was reported: ") +
                   QString::fromStdString(m_session->reports.front().description);
        const WindowInstance *chartInstance = host.find(kChartWindowName);
        if (!chartInstance || !chartInstance->isLoaded())
            return QStringLiteral("the chart window is not loaded");
        TopLevelWindow *chart = chartInstance->window();
        std::vector<const WindowInstance *> loaded;
        for (const std::string &name : m_names)
            if (const WindowInstance *instance = host.find(name); instance && instance->isLoaded())
                loaded.push_back(instance);
        if (host.loadedCount() != static_cast<int>(loaded.size()) || loaded.size() > 2)
            return QStringLiteral("%1 windows are loaded").arg(host.loadedCount());
        if (!chart->isVisible() || chart->geometry() != kChartClientArea)
            return QStringLiteral("the chart window is hidden or moved");

        int visibleWindows = 0;
        for (const QWidget *window : QApplication::topLevelWidgets())
            visibleWindows += window->isVisible() ? 1 : 0;
        if (visibleWindows != static_cast<int>(loaded.size()))
            return QStringLiteral("%1 windows are visible for %2 loaded").arg(visibleWindows).arg(loaded.size());

        TopLevelWindow *sheet = nullptr;
        for (const WindowInstance *instance : loaded)
            if (instance->window() != chart)
                sheet = instance->window();
        TopLevelWindow *top = sheet ? sheet : chart;
        if (m_checkExpectation && top->objectName() != m_expectedTop)
            return QStringLiteral("the last action should have left %1 on top, not %2")
                .arg(m_expectedTop, top->objectName());
        if (QApplication::activeWindow() != top)
            return QStringLiteral("the active window is %1, not %2")
                .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("none"),
                     top->objectName());

        if (sheet) {
            if (sheet != m_lastSheet) {
                if (!QApplication::focusWidget() ||
                    QApplication::focusWidget()->objectName() != m_firstTabStops.of(sheet->objectName()))
                    return QStringLiteral("the focus did not start on the first control of %1")
                        .arg(sheet->objectName());
                m_lastSheet = sheet;
                m_chartFocus = chart->focusWidget();
                // The chart forgets what was typed on it once a sheet opens over it.
                m_typed.clear();
                ++m_outcome.openings;
                m_outcome.opened.insert(sheet->objectName().toStdString());
            }
            const QWindow *owner = sheet->windowHandle() ? sheet->windowHandle()->transientParent() : nullptr;
            if (sheet->windowModality() != Qt::ApplicationModal || owner != chart->windowHandle() ||
                !sheet->isVisible())
                return QStringLiteral("the sheet %1 is not modal over the chart (modality %2, owned: %3, visible: %4)")
                    .arg(sheet->objectName())
                    .arg(sheet->windowModality())
                    .arg(owner == chart->windowHandle())
                    .arg(sheet->isVisible());
            if (QApplication::activeModalWidget() != sheet)
                return QStringLiteral("the modal window is not the sheet");
            // Input to a blocked chart would move its focus.
            if (chart->focusWidget() != m_chartFocus)
                return QStringLiteral("the chart took input while %1 was open").arg(sheet->objectName());
            const QRect screen = sheet->screen()->geometry();
            const QPoint centred((screen.width() - sheet->width()) / 2, (screen.height() - sheet->height()) / 2);
            if (sheet->geometry().topLeft() != centred)
                return QStringLiteral("the sheet is not centred on the screen");
        } else {
            if (m_outcome.actionsDone == m_sessionStart &&
                (!QApplication::focusWidget() ||
                 QApplication::focusWidget()->objectName() != m_firstTabStops.of(chart->objectName())))
                return QStringLiteral("the focus did not start on the first control of the chart");
            if (QApplication::activeModalWidget())
                return QStringLiteral("a modal window is left without a sheet");
            if (m_lastSheet) {
                // Back on the chart: the focus is where it was when the sheet opened.
                if (QApplication::focusWidget() != m_chartFocus)
                    return QStringLiteral("the focus did not go back to %1 after the sheet closed")
                        .arg(m_chartFocus ? m_chartFocus->objectName() : QStringLiteral("nothing"));
                m_lastSheet = nullptr;
            }
        }

        for (const WindowInstance *instance : loaded)
            if (fingerprintOf(*instance->window()) != freshFingerprint(instance->name()))
                return QStringLiteral("the window %1 %2")
                    .arg(QString::fromStdString(instance->name()),
                         firstDifference(*instance->window(), instance->name()));

        const QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return QStringLiteral("no control has the focus");
        if (focus->window() != top || focus == top || !(focus->focusPolicy() & Qt::TabFocus) || !focus->isVisible() ||
            !focus->isEnabled())
            return QStringLiteral("the focus is on %1 in %2").arg(focus->objectName(), focus->window()->objectName());
        return {};
    }

    void perform(const Action &action) {
        m_actionQueued = false;
        ++m_outcome.actionsDone;
        ++m_outcome.gestures[action.gesture];
        m_inFlight.emplace_back(loadedSheet());
        m_actionClock.start();
        m_sawButtonDown = false;
        deliver(action);
        m_inFlight.pop_back();
    }

    void deliver(const Action &action) {
        WindowHost &host = m_session->host;
        TopLevelWindow *chart = host.find(kChartWindowName)->window();
        TopLevelWindow *sheet = loadedSheet();
        const Gesture gesture = kGestures[action.gesture].gesture;
        // A close request goes to the sheet; anything else may miss it and reach the chart beneath.
        const bool aside = sheet && action.aside < kAsideChance && gesture != Gesture::CloseRequest;
        QWidget *target = aside || !sheet ? chart : sheet;
        QWindow *window = target->windowHandle();
        const QPoint at = pointIn(*target, action.x, action.y);
        remember(QStringLiteral("%1 %2 on %3")
                     .arg(QLatin1String(kGestures[action.gesture].name), describe(gesture, action, at),
                          target->objectName()));
        // Nothing that reaches the chart beneath a sheet has any effect.
        m_expected = aside ? Expectation{} : foresee(gesture, action, *target, at);
        m_expectedTop = m_expected.kind == Expectation::Open    ? QString::fromStdString(m_expected.window)
                        : m_expected.kind == Expectation::Close ? QString::fromLatin1(kChartWindowName)
                                                                : (sheet ? sheet : chart)->objectName();
        m_checkExpectation = true;
        switch (gesture) {
        case Gesture::Click:
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            break;
        case Gesture::Drag:
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            QTest::mouseRelease(window, Qt::LeftButton, {}, pointIn(*target, action.x2, action.y2));
            break;
        case Gesture::Tab:
            QTest::keyClick(window, Qt::Key_Tab);
            break;
        case Gesture::BackTab:
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Gesture::Space:
            QTest::keyClick(window, Qt::Key_Space);
            break;
        case Gesture::Enter:
            if (action.letter % 2 == 0)
                QTest::keyClick(window, Qt::Key_Return);
            else
                QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Gesture::Escape:
            QTest::keyClick(window, Qt::Key_Escape);
            break;
        case Gesture::AltLetter:
            strikeChord(window, static_cast<Qt::Key>(Qt::Key_A + action.letter), Qt::AltModifier);
            break;
        case Gesture::CloseRequest:
            // The title bar's close button; the chart's own close ends the program and has a test of its own.
            if (sheet)
                sheet->close();
            else
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
            break;
        case Gesture::Type:
            type(action, *target, aside);
            break;
        case Gesture::Look:
            changeLook(action);
            break;
        case Gesture::Copy: {
            QGuiApplication::clipboard()->setText(kClipboardBefore);
            QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
            const QString copied = aside ? QString() : m_bindings.copyText(*target);
            const QString expected = copied.isEmpty() ? kClipboardBefore : copied;
            if (QGuiApplication::clipboard()->text() != expected)
                fail(QStringLiteral("the copy key on %1 left \"%2\" on the clipboard, not \"%3\"")
                         .arg(target->objectName(), QGuiApplication::clipboard()->text(), expected));
            break;
        }
        }
    }

    // A letter or digit typed on the window, stamped by a clock of the monkey's own: what the chart finds
    // with it is foreseen exactly, however long the machine takes between the keys. Typed on the chart beneath a
    // sheet, it reaches the chart's own focused button, as a key sent to it straight would; the chart takes none.
    void type(const Action &action, QWidget &target, bool aside) {
        const char typed = kTypable[static_cast<std::size_t>(action.typable) % kTypable.size()];
        const bool capital = action.typable >= static_cast<int>(kTypable.size()) && typed >= 'a' && typed <= 'z';
        const char shown = capital ? static_cast<char>(typed - 'a' + 'A') : typed;
        const auto interval = static_cast<quint64>(QApplication::keyboardInputInterval());
        const bool pause = action.pause < kPauseChance;
        m_typeClock += pause ? interval + 1 : 1 + static_cast<quint64>(action.x2 * static_cast<double>(interval - 1));
        QWidget *focus = target.focusWidget();
        if (!focus)
            return;
        QWidget *before = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, QTest::asciiToKey(shown), capital ? Qt::ShiftModifier : Qt::NoModifier,
                        QString(QLatin1Char(shown)));
        press.setTimestamp(m_typeClock);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), press.modifiers(), press.text());
        release.setTimestamp(m_typeClock);
        QApplication::sendEvent(focus, &release);
        const bool onTheChart = !aside && target.objectName() == QLatin1String(kChartWindowName);
        if (!onTheChart) {
            if (QApplication::focusWidget() != before)
                fail(
                    QStringLiteral("typing %1 on %2 moved the focus").arg(QLatin1Char(shown)).arg(target.objectName()));
            return;
        }
        if (pause)
            m_typed.clear();
        if (m_typed.size() <= longestElementName())
            m_typed += shown;
        const std::optional<int> number = findElement(m_typed);
        const QString expected =
            number ? QString::fromLatin1(elementButtonName(*number)) : (before ? before->objectName() : QString());
        const QString now = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        if (now != expected)
            fail(QStringLiteral("after typing \"%1\" the focus is on %2, not %3")
                     .arg(QString::fromStdString(m_typed), now, expected));
    }

    // The desktop says something new of its colours, between two actions of the person: whatever is open, half-way
    // through a typed name, just after a copy. The look changes, and nothing else: the focus stays, the text typed so
    // far still counts, the clipboard keeps what was copied.
    void changeLook(const Action &action) {
        DesktopSignals said;
        said.gtkThemeName = kThemeNames[static_cast<std::size_t>(action.letter) % kThemeNames.size()];
        said.colorScheme = kColorSchemes[static_cast<std::size_t>(action.typable) % kColorSchemes.size()];
        said.contrast = kContrasts[static_cast<std::size_t>(action.x2 * kContrasts.size()) % kContrasts.size()];
        said.kdeScheme =
            kdeSchemeOf(kKdeglobals[static_cast<std::size_t>(action.y2 * kKdeglobals.size()) % kKdeglobals.size()]);
        const LookColours colours = chooseLook(said);
        const QWidget *focus = QApplication::focusWidget();
        const QString clipboard = QGuiApplication::clipboard()->text();
        if (!(colours == shownLook())) {
            ++m_outcome.lookSwitches;
            m_outcome.looksShown.insert(std::string(lookName(colours.look)));
        }
        showLook(colours);
        if (QApplication::focusWidget() != focus)
            fail(
                QStringLiteral("the change to the %1 look moved the focus").arg(QLatin1String(lookName(colours.look))));
        if (QGuiApplication::clipboard()->text() != clipboard)
            fail(QStringLiteral("the change to the %1 look changed the clipboard")
                     .arg(QLatin1String(lookName(colours.look))));
    }

    // The button under a point of a window, as the mouse finds it.
    static QWidget *controlAt(QWidget &window, QPoint at) { return window.childAt(at); }

    Expectation foresee(Gesture gesture, const Action &action, QWidget &window, QPoint at) const {
        switch (gesture) {
        case Gesture::Click:
            return m_bindings.pressing(controlAt(window, at));
        case Gesture::Drag: {
            // A button is pressed only when the mouse goes up over the button it went down on.
            QWidget *down = controlAt(window, at);
            return down == controlAt(window, pointIn(window, action.x2, action.y2)) ? m_bindings.pressing(down)
                                                                                    : Expectation{};
        }
        case Gesture::Space:
        case Gesture::Enter:
            return m_bindings.pressing(QApplication::focusWidget());
        case Gesture::AltLetter:
            for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
                const qsizetype amp = button->text().indexOf(QLatin1Char('&'));
                if (amp >= 0 && amp + 1 < button->text().size() &&
                    button->text().at(amp + 1).toUpper() == QLatin1Char(static_cast<char>('A' + action.letter)))
                    return m_bindings.pressing(button);
            }
            return {};
        case Gesture::CloseRequest:
            if (loadedSheet())
                return {Expectation::Close, {}};
            return m_bindings.pressing(controlAt(window, at));
        default:
            return {};
        }
    }

    static QString describe(Gesture gesture, const Action &action, QPoint at) {
        switch (gesture) {
        case Gesture::Click:
        case Gesture::Drag:
        case Gesture::CloseRequest:
            return QStringLiteral("at %1,%2").arg(at.x()).arg(at.y());
        case Gesture::AltLetter:
            return QString(QLatin1Char(static_cast<char>('A' + action.letter)));
        case Gesture::Type:
            return QStringLiteral("%1%2%3")
                .arg(action.pause < kPauseChance ? QStringLiteral("after a pause, ") : QString())
                .arg(action.typable >= static_cast<int>(kTypable.size()) ? QStringLiteral("capital ") : QString())
                .arg(QLatin1Char(kTypable[static_cast<std::size_t>(action.typable) % kTypable.size()]));
        case Gesture::Enter:
            return action.letter % 2 == 0 ? QStringLiteral("(Return)") : QStringLiteral("(keypad)");
        case Gesture::Look:
            return QStringLiteral("theme \"%1\"")
                .arg(QLatin1String(kThemeNames[static_cast<std::size_t>(action.letter) % kThemeNames.size()]));
        default:
            return {};
        }
    }

    void remember(const QString &description) {
        m_outcome.recentActions.append(QStringLiteral("%1: %2").arg(m_outcome.actionsDone).arg(description));
        if (m_outcome.recentActions.size() > kRecentActionsShown)
            m_outcome.recentActions.removeFirst();
    }

    void fail(const QString &why) {
        if (m_outcome.failure.isEmpty())
            m_outcome.failure = QStringLiteral("after action %1: %2").arg(m_outcome.actionsDone).arg(why);
        stop();
    }

    void stop() {
        m_stopping = true;
        // Ends the modal loop, if one runs, and the program's main loop.
        QCoreApplication::exit(0);
    }

    ActionSource m_source;
    int m_total;
    std::vector<std::string> m_names;
    MonkeyOutcome m_outcome;
    Session *m_session = nullptr;
    bool m_stopping = false;
    bool m_actionQueued = false;
    std::vector<QPointer<TopLevelWindow>> m_inFlight; // the open sheet at the start of each action under way
    QElapsedTimer m_actionClock;
    std::tuple<int, size_t, TopLevelWindow *> m_lastState{-1, 0, nullptr};
    int m_quietPasses = 0;
    bool m_settling = false;
    QElapsedTimer m_settleClock;
    QPointer<TopLevelWindow> m_lastSheet;
    QPointer<QWidget> m_chartFocus;
    Bindings m_bindings;
    FirstTabStops m_firstTabStops;
    int m_sessionStart = 0;
    Expectation m_expected;
    QString m_expectedTop;
    bool m_checkExpectation = false;
    bool m_sawButtonDown = false;
    std::string m_typed;     // what the chart has been typed since its last pause, as the monkey foresees it
    quint64 m_typeClock = 0; // the monkey's own clock for typed keys, in milliseconds
};

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { recordedWarnings().clear(); }

    void randomUserActionsBreakNothing();
    void theProgramEndsThroughItsChart_data();
    void theProgramEndsThroughItsChart();
};

void MonkeyTest::initTestCase() {
    setUpProgram();
    startRecordingWarnings();
}

void MonkeyTest::cleanupTestCase() {
    stopRecordingWarnings();
}

void MonkeyTest::randomUserActionsBreakNothing() {
    const quint64 seed = monkeySeed();
    QElapsedTimer clock;
    clock.start();
    const int actions = monkeyActions();
    const MonkeyOutcome outcome = Monkey(seed, actions).run();
    qInfo("seed %llu: %d actions in %lld ms, %d starts of the program, %d sheets opened, %d waits for an access "
          "key's press, %d switches of the look",
          seed, outcome.actionsDone, clock.elapsed(), outcome.sessions, outcome.openings, outcome.accessKeyWaits,
          outcome.lookSwitches);
    if (!outcome.failure.isEmpty()) {
        // The shortest failing prefix, each candidate replayed on a fresh program.
        int passes = 0;
        int fails = outcome.actionsDone;
        MonkeyOutcome shortest = outcome;
        while (fails - passes > 1) {
            const int middle = passes + (fails - passes) / 2;
            recordedWarnings().clear();
            MonkeyOutcome replay = Monkey(seed, middle).run();
            if (replay.failure.isEmpty()) {
                passes = middle;
            } else {
                fails = middle;
                shortest = replay;
            }
        }
        QFAIL(qPrintable(QStringLiteral("seed %1 (VANTRIC_MONKEY_SEED), shortest failing prefix %2 actions: %3\n"
                                        "last actions:\n  %4")
                             .arg(seed)
                             .arg(fails)
                             .arg(shortest.failure, shortest.recentActions.join(QStringLiteral("\n  ")))));
    }
    QCOMPARE(outcome.actionsDone, actions);
    // Every sheet and the sample sheet was opened and compared with a fresh build at least once.
    QCOMPARE(outcome.opened.size(), ElementCatalogue::all().size() + 1);
    for (const GestureWeight &entry : kGestures)
        QVERIFY2(outcome.gestures.count(static_cast<int>(&entry - kGestures.data())) == 1, entry.name);
    // The windows were shown in every look.
    QCOMPARE(outcome.looksShown.size(), kLooks.size());
}

void MonkeyTest::theProgramEndsThroughItsChart_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("afterASheet");
    for (const bool afterASheet : {false, true}) {
        const char *when = afterASheet ? " after a sheet" : "";
        QTest::addRow("Alt+X%s", when) << "Alt+X" << afterASheet;
        QTest::addRow("click on Exit%s", when) << "click" << afterASheet;
        QTest::addRow("close of the chart%s", when) << "close" << afterASheet;
    }
}

void MonkeyTest::theProgramEndsThroughItsChart() {
    QFETCH(QString, how);
    QFETCH(bool, afterASheet);
    const int widgetsBefore = static_cast<int>(QApplication::allWidgets().size());
    std::vector<Failure> reports;
    int status = -1;
    {
        WindowHost host(programWindows());
        host.setFailureReporter([&](const Failure &failure) { reports.push_back(failure); });
        const auto chart = [&] { return host.find(kChartWindowName)->window(); };
        const auto clickOn = [](QWidget *control) {
            QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                              control->mapTo(control->window(), control->rect().center()));
        };
        const auto end = [&] {
            VANTRIC_TRY_COMPARE(QApplication::activeWindow(), chart());
            if (how == QLatin1String("Alt+X"))
                strikeChord(chart()->windowHandle(), Qt::Key_X, Qt::AltModifier);
            else if (how == QLatin1String("click"))
                clickOn(chart()->findChild<QWidget *>(QStringLiteral("Command112")));
            else
                chart()->close();
        };
        QTimer::singleShot(0, [&] {
            if (!afterASheet) {
                end();
                return;
            }
            // Tin's sheet opens; inside its loop, "Back to Table" closes it; then the chart ends the program.
            QTimer::singleShot(0, [&] {
                VANTRIC_TRY_VERIFY(QApplication::activeModalWidget());
                clickOn(QApplication::activeModalWidget()->findChild<QWidget *>(QStringLiteral("Command1")));
            });
            clickOn(chart()->findChild<QWidget *>(QStringLiteral("ElemTin")));
            QTimer::singleShot(0, end);
        });
        status = host.Run();
        QVERIFY(host.hasEnded());
        QCOMPARE(host.loadedCount(), 0);
        QCOMPARE(host.instanceCount(), afterASheet ? 2 : 1);
    }
    QCOMPARE(status, 0);
    QVERIFY(reports.empty());
    QCOMPARE(recordedWarnings(), QStringList());
    QCOMPARE(static_cast<int>(QApplication::allWidgets().size()), widgetsBefore);
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
