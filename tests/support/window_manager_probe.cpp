/*
 * Waits, over a connection of its own, until an X window manager both announces itself and
 * actually takes a window, then until it lets that window go again. waitUntilWindowsAreManaged
 * connects and hands the connection to a Probe, whose run selects property changes on the root,
 * waits for the supporting-check property, then maps a small window in rounds of growing patience
 * until it is reparented or listed in _NET_CLIENT_LIST, and finally destroys it and waits until it
 * leaves the list. Every wait goes through waitFor, which feeds queued events to take and sleeps
 * in poll until the one shared deadline.
 */
#include "window_manager_probe.h"

#include "platform/x11_atom.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using vantric::internAtom;

namespace {

using Clock = std::chrono::steady_clock;

// xcb hands out replies and events with malloc, so they are released with free.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

class Probe {
public:
    explicit Probe(xcb_connection_t *connection)
        : m_connection(connection), m_screen(xcb_setup_roots_iterator(xcb_get_setup(connection)).data),
          m_clientList(internAtom(connection, "_NET_CLIENT_LIST")),
          m_supportingCheck(internAtom(connection, "_NET_SUPPORTING_WM_CHECK")) {}

    QString run(Clock::time_point deadline) {
        // With property changes on the root selected, each change the manager makes there wakes
        // the poll in waitFor, so the property checks rerun at once instead of at the deadline.
        const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, m_screen->root, XCB_CW_EVENT_MASK, &rootEvents);
        // A window mapped before the manager has taken over the screen is one it may never look at.
        if (!waitFor(deadline, [this] { return hasProperty(m_screen->root, m_supportingCheck); }))
            return QStringLiteral("no window manager took over the screen");
        // A manager still setting up may drop a window mapped meanwhile for good: a window it has not taken
        // after a while is withdrawn, and a new one mapped, each given twice as long as the last.
        auto patience = std::chrono::milliseconds(100);
        for (;;) {
            mapProbe();
            // Each round ends at the earlier of the overall deadline and now plus patience: 100
            // ms, then 200, 400, 800 and so on.
            const auto attemptEnds = std::min(deadline, Clock::now() + patience);
            if (waitFor(attemptEnds, [this] { return m_reparented || listed(); }))
                break;
            if (Clock::now() >= deadline)
                return QStringLiteral("the window manager neither framed nor listed a window mapped on its screen");
            // The old window goes before mapProbe creates a new one under a fresh id, so there is
            // one probe window at a time.
            xcb_destroy_window(m_connection, m_window);
            patience *= 2;
        }

        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
        // Its own window left in the list would stand among the program's in every stacking the tests read.
        if (!waitFor(deadline, [this] { return !listed(); }))
            return QStringLiteral("the window manager kept listing a window that is gone");
        return {};
    }

private:
    void mapProbe() {
        m_window = xcb_generate_id(m_connection);
        m_reparented = false;
        const std::uint32_t windowEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 0, 0, 16, 16, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, XCB_CW_EVENT_MASK, &windowEvents);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

    // Reads a WINDOW-typed property of 32-bit items; the length argument counts 4-byte units. The
    // value length comes in bytes, so 12 bytes give 3 windows. An unknown atom, a failed request
    // or a format other than 32 give an empty list.
    std::vector<xcb_window_t> windowsIn(xcb_window_t window, xcb_atom_t property) const {
        if (property == XCB_ATOM_NONE)
            return {};
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_WINDOW, 0, 65536), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
        return {windows, windows + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool hasProperty(xcb_window_t window, xcb_atom_t property) const { return !windowsIn(window, property).empty(); }

    // Whether the manager lists the probe among the windows it manages.
    bool listed() const {
        const std::vector<xcb_window_t> clients = windowsIn(m_screen->root, m_clientList);
        return std::find(clients.begin(), clients.end(), m_window) != clients.end();
    }

    void take(const xcb_generic_event_t &event) {
        // The mask drops the bit the server sets on events sent with SendEvent, so a synthetic
        // reparent notification counts as well.
        if ((event.response_type & 0x7f) == XCB_REPARENT_NOTIFY) {
            const auto &reparent = reinterpret_cast<const xcb_reparent_notify_event_t &>(event);
            // Only a parent other than the root counts as framed; a later reparent back to the
            // root clears the flag again.
            if (reparent.window == m_window)
                m_reparented = reparent.parent != m_screen->root;
        }
    }

    // Reads the server's events until `done` holds after one of them, or the deadline passes.
    template <class Done> bool waitFor(Clock::time_point deadline, Done done) {
        // done is tested before and after draining the queue, so a condition that already holds
        // returns without blocking. The result of poll is not needed, because the loop tests
        // again.
        for (;;) {
            if (done())
                return true;
            while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)})
                take(*event);
            if (done())
                return true;
            // The time left is rounded down to whole milliseconds, so under 1 ms counts as passed.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (xcb_connection_has_error(m_connection) || left.count() <= 0)
                return false;
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(left.count()));
        }
    }

    xcb_connection_t *m_connection;
    xcb_screen_t *m_screen;
    xcb_atom_t m_clientList;
    xcb_atom_t m_supportingCheck;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    bool m_reparented = false;
};

} // namespace

// The deadline is taken before connecting, so the connection time counts against timeoutMs.
// xcb_connect gives a connection object even on failure, which xcb_connection_has_error reports;
// the unique_ptr disconnects it on every return.
QString waitUntilWindowsAreManaged(const QString &display, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(display.toLocal8Bit().constData(), nullptr));
    if (xcb_connection_has_error(connection.get()))
        return QStringLiteral("no connection to the X server at ") + display;
    return Probe(connection.get()).run(deadline);
}
