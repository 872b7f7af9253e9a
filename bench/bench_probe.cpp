// Starts a program in an X server and times it from the server's own events: the map of its first top-level
// window, and the drawing the DAMAGE extension reports on it. With "sheets", it then clicks the chart's element
// buttons through XTEST and times each data sheet to its map and its first paint. It links no Qt: a library
// mapped here too would count as shared in the program's memory.
//
//   vantric-bench-probe launch PROGRAM [ARGUMENT...]
//   vantric-bench-probe sheets OPENINGS CENTRES PROGRAM [ARGUMENT...]
//
// It prints one "key value" line per figure, in milliseconds from the exec (or from the click) and KiB, and how many
// platform-theme plugins and GTK libraries the settled program has mapped.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// How long the first window must go without drawing before launch takes it as settled; the
// VANTRIC_BENCH_QUIET_MS environment variable replaces it.
constexpr int kSettledQuietMs = 400;
constexpr int kSheetQuietMs = 40;
// The deadline for each wait: the first map, a sheet's paint, a sheet's close. It also caps how
// long settle keeps waiting on a window that never stops drawing.
constexpr int kGiveUpMs = 20000;
// The X keysym for Return. keycodeOf turns it into a keycode through the server's keyboard
// mapping, because XTEST key events take keycodes.
constexpr xcb_keysym_t kReturnKeysym = 0xff0d;

// Every time the probe compares comes from this monotonic clock, so a change to the wall clock
// during a run cannot shift any figure.
double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

[[noreturn]] void die(const std::string &why) {
    std::fprintf(stderr, "vantric-bench-probe: %s\n", why.c_str());
    std::exit(2);
}

struct Memory {
    long rssKib = 0;
    long ussKib = 0;
    long dirtyKib = 0;
};

// Rss is taken as given, USS is the sum of both private lines, and dirty is Private_Dirty alone.
// For example, Private_Clean 1200 and Private_Dirty 3400 give uss 4600 and dirty 3400. If the file
// cannot be opened, for instance because the process has gone, all three stay 0.
Memory readMemory(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory memory;
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        fields >> key >> value;
        if (key == "Rss:")
            memory.rssKib = value;
        else if (key == "Private_Clean:" || key == "Private_Dirty:")
            memory.ussKib += value;
        // This is a separate if rather than an else, so the Private_Dirty line both adds to USS
        // above and sets dirtyKib here.
        if (key == "Private_Dirty:")
            memory.dirtyKib = value;
    }
    return memory;
}

// What a desktop's environment can make a Qt program load besides what it asks for: the files of Qt's platform-theme
// plugins, and GTK's libraries, which the GTK theme plugin brings in.
struct DesktopLibraries {
    int platformThemes = 0;
    int gtk = 0;
};

// Each distinct path is counted once, although a library is mapped in several segments. Lines with
// no '/' (anonymous memory, [heap], [stack]) have no path and are skipped.
DesktopLibraries readDesktopLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        // address, permissions, offset, device, inode, then the path of a mapped file.
        const auto path = line.find('/');
        if (path != std::string::npos)
            files.insert(line.substr(path));
    }
    DesktopLibraries found;
    for (const std::string &file : files) {
        // A file under a platformthemes folder counts only as a theme, never also as GTK. For
        // example, /usr/lib/libgtk-3.so.0 counts as GTK because its file name begins with libgtk-.
        if (file.find("/platformthemes/") != std::string::npos)
            ++found.platformThemes;
        else if (file.substr(file.rfind('/') + 1).starts_with("libgtk-"))
            ++found.gtk;
    }
    return found;
}

// What the server said about one top-level window.
struct TopLevel {
    xcb_damage_damage_t damage = XCB_NONE;
    // Each time is in nowMs milliseconds, and -1 means the event has not been seen yet.
    double mappedAt = -1;
    double unmappedAt = -1;
    double firstDamageAt = -1;
    double lastDamageAt = -1;
    // Set at creation and again at each map, so menus and tooltips can be told apart from real
    // top-level windows.
    bool overrideRedirect = false;
};

class Observer {
public:
    // The constructor connects to the display, finds DAMAGE and XTEST, and asks for structure
    // events on the root. It dies with exit code 2 if any step fails.
    Observer() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection))
            die("cannot connect to the X server named in DISPLAY");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            die("the X server has no DAMAGE extension");
        // The extension's notify event number is found at run time, so handle compares against
        // this stored value rather than against a constant.
        m_damageEvent = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        // The reply is awaited and freed, because the DAMAGE protocol expects a version query
        // before its other requests.
        free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        const xcb_query_extension_reply_t *test = xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!test || !test->present)
            die("the X server has no XTEST extension");
        // Substructure notification on the root reports the creation, map, unmap and destruction
        // of every top-level window.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }

    ~Observer() { xcb_disconnect(m_connection); }

    Observer(const Observer &) = delete;
    Observer &operator=(const Observer &) = delete;

    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    std::map<xcb_window_t, TopLevel> &windows() { return m_windows; }

    // Reads events until the condition holds or the deadline passes; false on the deadline.
    bool waitUntil(const std::function<bool()> &done, double deadline) {
        // The condition is tested before any wait, so a condition that already holds returns true
        // at once without reading anything.
        while (!done()) {
            const double left = deadline - nowMs();
            if (left <= 0)
                return false;
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            // The extra millisecond makes up for the truncation to int, so poll does not wake just
            // before the deadline and spin. Whether poll woke for data or for the timeout, drain
            // reads what is there.
            poll(&readable, 1, static_cast<int>(left) + 1);
            drain();
        }
        return true;
    }

    // Waits until the window has gone quietMs without drawing, and returns the time of its last drawing.
    double settle(xcb_window_t window, int quietMs) {
        // The 20 s cap is counted from this call, not from the launch.
        const double giveUp = nowMs() + kGiveUpMs;
        for (;;) {
            const TopLevel &top = m_windows[window];
            // Quiet is measured from the later of the window's last drawing and its map. For
            // example, with a map at 100, the last damage at 350 and a quiet period of 400, the
            // window settles at 750 unless it draws again before then.
            const double since = std::max(top.lastDamageAt, top.mappedAt);
            const double quietUntil = since + quietMs;
            if (nowMs() >= quietUntil || nowMs() >= giveUp)
                return top.lastDamageAt;
            const double lastBefore = top.lastDamageAt;
            // Waking on a new drawing restarts the loop, so the quiet period is counted again from
            // that drawing.
            waitUntil([&] { return m_windows[window].lastDamageAt != lastBefore; }, quietUntil);
        }
    }

    void drain() {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Each event is stamped when the probe reads it, not when the server produced it, so
            // the figures include any delay in reading.
            handle(event, nowMs());
            free(event);
        }
        if (xcb_connection_has_error(m_connection))
            die("the X server closed the connection");
    }

private:
    void handle(const xcb_generic_event_t *event, double at) {
        // The mask clears the bit that marks events sent by clients, so those count like the
        // server's own.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            // Only children of the root are top-level windows; any others are ignored.
            if (created->parent != m_root)
                return;
            TopLevel &top = m_windows[created->window];
            top.overrideRedirect = created->override_redirect != 0;
            // Watched from its creation, so that no drawing before its map escapes; an input-only window
            // refuses and the error is dropped below.
            top.damage = xcb_generate_id(m_connection);
            // With the non-empty report level, the server sends one notify when the window's
            // damage goes from empty to non-empty. That is why the damage is subtracted at 219.
            xcb_damage_create(m_connection, top.damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            m_damages[top.damage] = created->window;
            xcb_flush(m_connection);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *mapped = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (mapped->event != m_root)
                return;
            TopLevel &top = m_windows[mapped->window];
            top.overrideRedirect = mapped->override_redirect != 0;
            // Only the first map is kept, so a window that is hidden and shown again keeps its
            // first time.
            if (top.mappedAt < 0)
                top.mappedAt = at;
        } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
            // An unmap or a destroy, whichever comes first, marks the window as gone, and later
            // ones are ignored. Windows the probe never recorded are not added.
            const xcb_window_t window = type == XCB_UNMAP_NOTIFY
                                            ? reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window
                                            : reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window;
            const auto found = m_windows.find(window);
            if (found != m_windows.end() && found->second.unmappedAt < 0)
                found->second.unmappedAt = at;
        } else if (type == m_damageEvent) {
            const auto *damaged = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            const auto found = m_damages.find(damaged->damage);
            // This skips notifies for damage objects the probe did not create here.
            if (found == m_damages.end())
                return;
            TopLevel &top = m_windows[found->second];
            if (top.firstDamageAt < 0)
                top.firstDamageAt = at;
            top.lastDamageAt = at;
            // Emptied, so that the next drawing is reported again.
            xcb_damage_subtract(m_connection, damaged->damage, XCB_NONE, XCB_NONE);
            xcb_flush(m_connection);
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
    std::map<xcb_window_t, TopLevel> m_windows;
    // Maps each damage object back to the window it watches, because a damage notify names only
    // the damage.
    std::map<xcb_damage_damage_t, xcb_window_t> m_damages;
};

// The child runs argv[0], looked up through PATH. If exec fails, the child prints the reason and
// exits with 127, and the parent only sees this through later timeouts.
pid_t spawn(char **argv) {
    const pid_t child = fork();
    if (child < 0)
        die("cannot fork");
    if (child == 0) {
        execvp(argv[0], argv);
        std::fprintf(stderr, "vantric-bench-probe: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return child;
}

// Sends SIGTERM and blocks until the child has exited, so no zombie process is left behind.
void stop(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

void print(const char *key, double value) {
    std::printf("%s %.3f\n", key, value);
}

// The first top-level window the program maps, its figures printed; the program is left running.
xcb_window_t launch(Observer &observer, char **argv, pid_t &child) {
    // The clock starts before the fork, so every printed time includes the fork and the exec.
    const double start = nowMs();
    child = spawn(argv);
    xcb_window_t shown = XCB_NONE;
    // This picks the lowest window id in the map that is mapped and not override-redirect. The
    // choice goes by id order, not by which window was mapped first.
    const auto isShown = [&] {
        for (const auto &[window, top] : observer.windows())
            if (top.mappedAt >= 0 && !top.overrideRedirect) {
                shown = window;
                return true;
            }
        return false;
    };
    if (!observer.waitUntil(isShown, start + kGiveUpMs)) {
        stop(child);
        die(std::string("no window of ") + argv[0] + " was mapped");
    }
    // Longer under a profiler, which slows the program tenfold or more.
    const char *quiet = std::getenv("VANTRIC_BENCH_QUIET_MS");
    // A non-numeric value from the environment gives 0, which means the window settles as soon as
    // its map or last drawing has passed.
    const double settled = observer.settle(shown, quiet ? std::atoi(quiet) : kSettledQuietMs);
    const TopLevel &top = observer.windows()[shown];
    print("window", top.mappedAt - start);
    // Prints -1 when the window was mapped but never drew.
    print("first_paint", top.firstDamageAt < 0 ? -1 : top.firstDamageAt - start);
    print("settled", settled < 0 ? -1 : settled - start);
    const Memory memory = readMemory(child);
    print("rss_kib", static_cast<double>(memory.rssKib));
    print("uss_kib", static_cast<double>(memory.ussKib));
    print("dirty_kib", static_cast<double>(memory.dirtyKib));
    const DesktopLibraries libraries = readDesktopLibraries(child);
    print("platform_themes", libraries.platformThemes);
    print("gtk_libraries", libraries.gtk);
    return shown;
}

// Only the first keysym column of each keycode is compared, that is, the key without modifiers.
// For example, with 4 keysyms per keycode, the keycode at index 3 is checked at keysyms[12].
xcb_keycode_t keycodeOf(xcb_connection_t *connection, xcb_keysym_t keysym) {
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> mapping(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count),
                                       nullptr),
        &free);
    if (!mapping)
        die("cannot read the keyboard mapping");
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const std::size_t perKeycode = mapping->keysyms_per_keycode;
    for (std::size_t code = 0; code < count; ++code)
        if (keysyms[code * perKeycode] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + static_cast<int>(code));
    die("no key gives Return");
}

struct Point {
    int16_t x = 0;
    int16_t y = 0;
};

// The centre of each element's button in the chart's client area, in order of atomic number, as
// vantric-bench-buttons prints them.
std::vector<Point> readButtonCentres(const char *path) {
    std::ifstream file(path);
    std::vector<Point> centres;
    int x = 0;
    int y = 0;
    // Reading stops at the end of the file or at the first thing that is not a number, so an
    // unpaired last number is dropped.
    while (file >> x >> y)
        centres.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    if (centres.empty())
        die(std::string("no button centres in ") + path);
    return centres;
}

// The function launches the chart and places its client origin on the screen. For each opening it
// clicks a button, waits for a new painted window, prints its times, closes it with Return, and
// lets the chart redraw before the next click.
int sheets(Observer &observer, int openings, const char *centresPath, char **argv) {
    pid_t child = 0;
    const xcb_window_t chart = launch(observer, argv, child);
    xcb_connection_t *connection = observer.connection();
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, chart, observer.root(), 0, 0),
                                        nullptr),
        &free);
    if (!origin)
        die("cannot find the chart on the screen");
    const xcb_keycode_t returnKey = keycodeOf(connection, kReturnKeysym);
    const std::vector<Point> centres = readButtonCentres(centresPath);

    for (int opening = 0; opening < openings; ++opening) {
        // The openings cycle through the centres. For example, 3 centres and 7 openings click
        // buttons 1, 2, 3, 1, 2, 3, 1.
        const Point centre = centres[static_cast<std::size_t>(opening) % centres.size()];
        // The screen position is the chart's client origin, translated to root coordinates at 327,
        // plus the centre read from the file.
        const auto x = static_cast<int16_t>(origin->dst_x + centre.x);
        const auto y = static_cast<int16_t>(origin->dst_y + centre.y);
        // The pointer is moved to absolute root coordinates first, because the press and release
        // act wherever the pointer is.
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, observer.root(), x, y, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
        // Taken after the flush. A sheet counts only if it was mapped at or after this moment, so
        // a window from an earlier opening cannot be mistaken for it.
        const double clicked = nowMs();

        xcb_window_t sheet = XCB_NONE;
        const auto sheetPainted = [&] {
            for (const auto &[window, top] : observer.windows())
                if (window != chart && top.mappedAt >= clicked && top.unmappedAt < 0 && !top.overrideRedirect &&
                    top.firstDamageAt >= 0) {
                    sheet = window;
                    return true;
                }
            return false;
        };
        if (!observer.waitUntil(sheetPainted, clicked + kGiveUpMs)) {
            stop(child);
            die("no sheet was painted after click " + std::to_string(opening + 1));
        }
        const TopLevel &top = observer.windows()[sheet];
        // The printed number is the button's 1-based place in the centres file. For example, the
        // fifth opening with 3 centres prints 2.
        std::printf("sheet %d %.3f %.3f\n", opening % static_cast<int>(centres.size()) + 1, top.mappedAt - clicked,
                    top.firstDamageAt - clicked);
        observer.settle(sheet, kSheetQuietMs);

        // Return must close the sheet. The probe dies if the sheet is not unmapped or destroyed in
        // time.
        xcb_test_fake_input(connection, XCB_KEY_PRESS, returnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, returnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
        if (!observer.waitUntil([&] { return observer.windows()[sheet].unmappedAt >= 0; }, nowMs() + kGiveUpMs)) {
            stop(child);
            die("the sheet after click " + std::to_string(opening + 1) + " did not close on Return");
        }
        // The chart draws again where the sheet was before the next click.
        observer.settle(chart, kSheetQuietMs);
        // The closed sheet is forgotten, so a later search cannot match it, and a window id the
        // server reuses starts with fresh times.
        observer.windows().erase(sheet);
        // Memory is printed after each full round of buttons and after the last opening. For
        // example, 118 centres and 200 openings print it at 118 and at 200.
        if ((opening + 1) % static_cast<int>(centres.size()) == 0 || opening + 1 == openings) {
            const Memory memory = readMemory(child);
            std::printf("memory_after %d %ld %ld %ld\n", opening + 1, memory.rssKib, memory.ussKib, memory.dirtyKib);
        }
        // Flushed after every opening, so a reader of a pipe sees each line when it is done.
        std::fflush(stdout);
    }
    stop(child);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // launch needs at least a program name, and sheets needs the number of openings, the centres
    // file and a program. Anything else prints the usage and returns 2.
    if (argc >= 3 && std::strcmp(argv[1], "launch") == 0) {
        Observer observer;
        pid_t child = 0;
        launch(observer, argv + 2, child);
        stop(child);
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "sheets") == 0) {
        Observer observer;
        // atoi turns a non-numeric count into 0, in which case the chart is only launched,
        // measured and stopped.
        return sheets(observer, std::atoi(argv[2]), argv[3], argv + 4);
    }
    std::fprintf(stderr, "usage: vantric-bench-probe launch PROGRAM [ARGUMENT...]\n"
                         "       vantric-bench-probe sheets OPENINGS CENTRES PROGRAM [ARGUMENT...]\n");
    return 2;
}
