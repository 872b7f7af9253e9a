/*
 * Finds, on X11, the frame a window manager will draw round a top-level window before that window
 * is mapped. frameBeforeShowing makes sure the window exists on the server and calls askManager.
 * askManager opens a second connection to the display and checks that a live manager is there. It
 * then either reads _NET_FRAME_EXTENTS already set on the window, or sends
 * _NET_REQUEST_FRAME_EXTENTS and waits in requestFrame for that property to change. Failing both,
 * it reads the owner window's extents, and the device-pixel result is divided by the window's
 * device pixel ratio.
 */
#include "platform/window_frame.h"

#include "platform/x11_atom.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vantric {
namespace {

// Only a window manager that claims to answer and does not is waited for this long, once per window.
constexpr std::chrono::milliseconds kAnswerTimeout{1000};

// Replies and events from xcb are allocated with malloc and must be released with free; this
// deleter does so on every return path.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// Reads up to count 32-bit values of property, asking the server for them only if the property has
// the given type. A missing property, another type or format, or a failed request, such as one on
// a window that no longer exists, gives an empty vector.
std::vector<std::uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, std::uint32_t count) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so four frame extents arrive as 16 bytes and become 4 values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Whether a window manager runs: its own window names itself, where a stale one left by a manager that has
// gone does not exist.
bool managerRuns(xcb_connection_t *connection, xcb_window_t root) {
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> manager = cardinals(connection, root, check, XCB_ATOM_WINDOW, 1);
    // The window named on the root must name itself in the same property; if that window has gone,
    // the second read comes back empty and cannot equal the one-element list.
    return manager.size() == 1 && cardinals(connection, manager[0], check, XCB_ATOM_WINDOW, 1) == manager;
}

// Whether the manager, by its own account, tells a window's frame before the window is mapped.
bool managerTellsFrames(xcb_connection_t *connection, xcb_window_t root) {
    const std::vector<std::uint32_t> supported =
        cardinals(connection, root, internAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

// _NET_FRAME_EXTENTS is stored as left, right, top, bottom, while QMargins takes left, top, right,
// bottom, so the middle two values trade places.
std::optional<QMargins> extents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property) {
    const std::vector<std::uint32_t> values = cardinals(connection, window, property, XCB_ATOM_CARDINAL, 4);
    if (values.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                    static_cast<int>(values[3]));
}

bool isChangeOf(const xcb_generic_event_t &event, xcb_window_t window, xcb_atom_t property) {
    // The high bit of response_type marks an event delivered by SendEvent; masking it off lets
    // such an event match too.
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
    return change.window == window && change.atom == property;
}

// Asks for the frame and waits for the answer, at most a second.
std::optional<QMargins> requestFrame(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                                     xcb_atom_t property) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // Sent to the root with the substructure masks, the message reaches the manager. It answers by
    // changing the property on the window, and askManager has already asked to be told of that
    // change.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);

    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    for (;;) {
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)})
            if (isChangeOf(*event, window, property))
                return extents(connection, window, property);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Truncation to milliseconds counts under one millisecond left as none, so poll is never
        // called with a zero timeout and the loop cannot spin.
        if (xcb_connection_has_error(connection) || left.count() <= 0)
            return std::nullopt;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }
}

// Asks on a connection of its own, so that the answer is awaited here and Qt's queue of events is left alone.
std::optional<QMargins> askManager(xcb_window_t window, xcb_window_t owner) {
    const std::unique_ptr<xcb_connection_t, Disconnect> owned(xcb_connect(nullptr, nullptr));
    xcb_connection_t *connection = owned.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (!managerRuns(connection, root))
        return std::nullopt;
    const xcb_atom_t property = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (managerTellsFrames(connection, root)) {
        const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Event masks are kept per client, so this selection leaves Qt's own mask untouched. It is
        // made before the first read so that a change landing between that read and the request
        // still arrives as an event.
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &propertyChanges);
        if (std::optional<QMargins> known = extents(connection, window, property))
            return known;
        if (std::optional<QMargins> answered = requestFrame(connection, root, window, property))
            return answered;
    }
    // Reached when the manager does not offer the request or did not answer in time; without an
    // owner there is nothing to fall back on.
    if (owner == XCB_WINDOW_NONE)
        return std::nullopt;
    return extents(connection, owner, property);
}

} // namespace

std::optional<QMargins> frameBeforeShowing(QWidget &window, const QWidget *owner) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The window must exist on the server before another connection can ask about it.
    xcb_connection_t *own = x11->connection();
    // A reply comes only after the server has handled every earlier request on this connection, so
    // this round trip makes the window created by winId() visible to the second connection.
    const Reply<xcb_get_input_focus_reply_t> synced(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    const auto ownerId = owner && owner->internalWinId() ? static_cast<xcb_window_t>(owner->internalWinId())
                                                         : xcb_window_t{XCB_WINDOW_NONE};
    std::optional<QMargins> frame = askManager(id, ownerId);
    if (!frame)
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    // Device pixels to logical ones, rounded half away from zero: a 5-pixel border at ratio 2
    // gives 2.5 and then 3, and 30 pixels at ratio 1.5 give 20.
    const auto logical = [ratio](int pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
    return QMargins(logical(frame->left()), logical(frame->top()), logical(frame->right()), logical(frame->bottom()));
}

} // namespace vantric
