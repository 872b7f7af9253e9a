// A window manager reduced to what some desktops' managers do about frames: it says on each window it maps how
// wide a frame it puts round it (_NET_FRAME_EXTENTS), yet never answers a program that asks before mapping
// (_NET_REQUEST_FRAME_EXTENTS is not among what it supports). It draws no frame and leaves every window
// where its program puts it, so that a test can read the placement as the program chose it.
//
// Usage: frames_only_window_manager [LEFT RIGHT TOP BOTTOM]   (the frame it claims; 0 0 41 0 by default)
// It runs on $DISPLAY until it is ended.

#include "platform/x11_atom.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using vantric::internAtom;

namespace {

// Deleter for the xcb replies, errors and events held below: xcb hands them over allocated with
// malloc, and the caller must free them with free().
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};

// Holds one connection, the root of its first screen, the frame it claims and the windows it has
// mapped. takeOver() must return true before run(), because only then are the root's substructure
// events delivered to it.
class Manager {
public:
    Manager(xcb_connection_t *connection, std::array<std::uint32_t, 4> frame)
        : m_connection(connection), m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
          m_frame(frame), m_frameExtents(internAtom(connection, "_NET_FRAME_EXTENTS")),
          m_clientList(internAtom(connection, "_NET_CLIENT_LIST")) {}

    // The server grants SubstructureRedirect on the root to one client at a time, so the checked
    // request fails when another manager holds it. This instance then exits rather than sharing
    // the root's events.
    bool takeOver() {
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // xcb_request_check waits for the server and returns the error, if any; the caller owns
        // it, so FreeReply frees it.
        const std::unique_ptr<xcb_generic_error_t, FreeReply> refused(xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &events)));
        if (refused) {
            std::fputs("frames_only_window_manager: another window manager runs\n", stderr);
            return false;
        }
        // A 1x1 input-only window at -1,-1. Its id goes on both the root and itself under
        // _NET_SUPPORTING_WM_CHECK, which is the pairing a program reads to find a conforming
        // manager running.
        const xcb_window_t check = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, check, m_root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t supportingCheck = internAtom(m_connection, "_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t window : {m_root, check})
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, supportingCheck, XCB_ATOM_WINDOW, 32, 1,
                                &check);
        // Sent as format 8 with the byte count of the string, so no terminator is included.
        const std::string name = "frames only";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, check, internAtom(m_connection, "_NET_WM_NAME"),
                            internAtom(m_connection, "UTF8_STRING"), 8, static_cast<std::uint32_t>(name.size()),
                            name.data());
        // Exactly these three atoms are announced. Because _NET_REQUEST_FRAME_EXTENTS is not among
        // them, a program that checks the list learns the frame only from the property set on
        // mapping.
        const std::array supported{supportingCheck, m_frameExtents, m_clientList};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, internAtom(m_connection, "_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(supported.size()), supported.data());
        // The list is still empty here, so the root starts with a _NET_CLIENT_LIST of zero
        // windows.
        publishClients();
        xcb_flush(m_connection);
        return true;
    }

    // Blocks for each event in turn and returns once xcb_wait_for_event gives null, as it does
    // when the connection closes.
    void run() {
        while (const std::unique_ptr<xcb_generic_event_t, FreeReply> event{xcb_wait_for_event(m_connection)}) {
            // The top bit marks events sent with SendEvent; clearing it handles those like the
            // server's own.
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                manage(reinterpret_cast<const xcb_map_request_event_t &>(*event).window);
                break;
            case XCB_CONFIGURE_REQUEST:
                configure(reinterpret_cast<const xcb_configure_request_event_t &>(*event));
                break;
            case XCB_UNMAP_NOTIFY:
                forget(reinterpret_cast<const xcb_unmap_notify_event_t &>(*event).window);
                break;
            case XCB_DESTROY_NOTIFY:
                forget(reinterpret_cast<const xcb_destroy_notify_event_t &>(*event).window);
                break;
            default:
                break; // a request for the frame before mapping among them: never answered
            }
            // Flushes after every event, so the replies to a map or configure request reach the
            // server before the next wait. The program blocked on them is not left stalled.
            xcb_flush(m_connection);
        }
    }

private:
    // The frame property is written before the window is mapped, so a program that reads
    // _NET_FRAME_EXTENTS as soon as its window appears already finds it.
    void manage(xcb_window_t window) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_frameExtents, XCB_ATOM_CARDINAL, 32, 4,
                            m_frame.data());
        // A window asking to be mapped while already listed is kept once.
        if (std::find(m_clients.begin(), m_clients.end(), window) == m_clients.end())
            m_clients.push_back(window);
        publishClients();
        xcb_map_window(m_connection, window);
        // Each newly mapped window takes the input focus; POINTER_ROOT is where the focus reverts
        // if that window goes.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    }

    // Passes the requested geometry and stacking to the server unchanged, with no offset for the
    // claimed frame, so each window lands exactly where its program asked.
    void configure(const xcb_configure_request_event_t &request) {
        std::vector<std::uint32_t> values;
        std::uint16_t mask = 0;
        // Keeps only the fields the request names. For example, a request with X and WIDTH set
        // gives mask 0x1|0x4 and values {x, width}.
        const auto add = [&](std::uint16_t bit, std::uint32_t value) {
            if (request.value_mask & bit) {
                mask |= bit;
                values.push_back(value);
            }
        };
        // In the order of the bits, as the protocol lists the values.
        add(XCB_CONFIG_WINDOW_X, static_cast<std::uint32_t>(request.x));
        // A negative coordinate such as -5 becomes 0xFFFFFFFB, which the server reads back as -5.
        add(XCB_CONFIG_WINDOW_Y, static_cast<std::uint32_t>(request.y));
        add(XCB_CONFIG_WINDOW_WIDTH, request.width);
        add(XCB_CONFIG_WINDOW_HEIGHT, request.height);
        add(XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width);
        add(XCB_CONFIG_WINDOW_SIBLING, request.sibling);
        add(XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode);
        xcb_configure_window(m_connection, request.window, mask, values.data());
    }

    // Runs for both unmap and destroy. A window already dropped on its unmap, or one never mapped
    // through manage(), such as the check window, is ignored without republishing the list.
    void forget(xcb_window_t window) {
        const auto found = std::find(m_clients.begin(), m_clients.end(), window);
        if (found == m_clients.end())
            return;
        m_clients.erase(found);
        publishClients();
    }

    // Replaces the whole root property with the windows in the order they were first mapped.
    void publishClients() {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_clientList, XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(m_clients.size()), m_clients.data());
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    std::array<std::uint32_t, 4> m_frame; // left, right, top, bottom
    xcb_atom_t m_frameExtents;
    xcb_atom_t m_clientList;
    // Windows currently mapped, without duplicates, mirrored to the root's _NET_CLIENT_LIST.
    std::vector<xcb_window_t> m_clients;
};

} // namespace

// The frame is read only when exactly four numbers follow the program name; any other count keeps
// 0 0 41 0, and text that is not a number gives 0 for that side.
int main(int argc, char **argv) {
    std::array<std::uint32_t, 4> frame{0, 0, 41, 0};
    if (argc == 5)
        for (std::size_t side = 0; side < frame.size(); ++side)
            frame[side] = static_cast<std::uint32_t>(std::strtoul(argv[side + 1], nullptr, 10));
    // xcb_connect with null uses $DISPLAY. It reports failure through xcb_connection_has_error
    // rather than by returning null, and the deleter disconnects on every return.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                  &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fputs("frames_only_window_manager: no X server at $DISPLAY\n", stderr);
        return 1;
    }
    Manager manager(connection.get(), frame);
    if (!manager.takeOver())
        return 1;
    manager.run();
    return 0;
}
