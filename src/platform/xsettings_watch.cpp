/*
 * Keeps the X settings manager's Net/ThemeName current, on a connection separate from Qt's. The
 * constructor finds the screen's root and atoms, listens on the root for new managers, reads once,
 * then hands the socket to a QSocketNotifier. takeEvents drains everything queued and decides
 * whether any of it touches the settings. Only then does readSettings look up the selection owner
 * again, select events on it and parse its property, emitting changed() when the name differs. If
 * the display or its screen cannot be reached, m_connection stays null, no notifier is made, and
 * the name stays empty.
 */
#include "platform/xsettings_watch.h"

#include "looks/xsettings.h"
#include "platform/x11_atom.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <span>
#include <string>

namespace vantric {
namespace {

// More than any settings manager writes; a longer property is read only this far, and then not understood.
constexpr std::uint32_t kMostWords = 16384;

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

// Copying and moving are deleted, so only one object ever disconnects a given connection.
struct XSettingsWatch::Connection {
    xcb_connection_t *x = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE; // _XSETTINGS_Sn, owned by the screen's settings manager
    xcb_atom_t settings = XCB_ATOM_NONE;  // _XSETTINGS_SETTINGS, on the manager's window
    xcb_atom_t manager = XCB_ATOM_NONE;   // MANAGER, announced on the root window by a new manager
    xcb_window_t owner = XCB_WINDOW_NONE;

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection(Connection &&) = delete;
    Connection &operator=(Connection &&) = delete;
    ~Connection() { xcb_disconnect(x); }
};

XSettingsWatch::XSettingsWatch(QObject *parent) : QObject(parent) {
    int screenNumber = 0;
    auto connection = std::make_unique<Connection>();
    // screenNumber receives the screen named by DISPLAY. An early return below destroys
    // connection, which disconnects it.
    connection->x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection->x))
        return;
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection->x));
    for (int i = 0; i < screenNumber && screen.rem; ++i)
        xcb_screen_next(&screen);
    if (!screen.rem)
        return;
    connection->root = screen.data->root;
    const std::string selection = "_XSETTINGS_S" + std::to_string(screenNumber);
    connection->selection = internAtom(connection->x, selection.c_str());
    connection->settings = internAtom(connection->x, "_XSETTINGS_SETTINGS");
    connection->manager = internAtom(connection->x, "MANAGER");
    // A new manager says so to the root window's structure listeners.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection->x, connection->root, XCB_CW_EVENT_MASK, &rootEvents);
    m_connection = std::move(connection);
    // This first read runs inside the constructor, before anyone can have connected to changed(),
    // so in effect it only records the name.
    readSettings();
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection->x), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &XSettingsWatch::takeEvents);
}

XSettingsWatch::~XSettingsWatch() = default;

void XSettingsWatch::readSettings() {
    Connection &c = *m_connection;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c.x, xcb_get_selection_owner(c.x, c.selection), nullptr));
    // No owner means no manager: the name becomes empty, and changed() fires if a name was known
    // before.
    c.owner = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::string themeName;
    if (c.owner != XCB_WINDOW_NONE) {
        // Told of each change of the settings, and of the manager's end.
        const std::uint32_t ownerEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Events are selected before the property is read, so a change made after the read still
        // arrives as an event.
        xcb_change_window_attributes(c.x, c.owner, XCB_CW_EVENT_MASK, &ownerEvents);
        const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
            c.x, xcb_get_property(c.x, 0, c.owner, c.settings, XCB_GET_PROPERTY_TYPE_ANY, 0, kMostWords), nullptr));
        if (property && property->format == 8) {
            const auto *bytes = static_cast<const std::uint8_t *>(xcb_get_property_value(property.get()));
            const auto length = static_cast<std::size_t>(xcb_get_property_value_length(property.get()));
            // A property of another format, or one without Net/ThemeName, leaves the name empty.
            themeName = xsettingsText(std::span(bytes, length), "Net/ThemeName").value_or(std::string());
        }
    }
    xcb_flush(c.x);
    if (themeName != m_themeName) {
        m_themeName = std::move(themeName);
        Q_EMIT changed();
    }
}

void XSettingsWatch::takeEvents() {
    Connection &c = *m_connection;
    bool reread = false;
    // Every queued event is drained and freed first, so a burst of them leads to at most one
    // reread.
    while (xcb_generic_event_t *event = xcb_poll_for_event(c.x)) {
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY:
            reread |= reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == c.settings;
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            // A MANAGER announcement carries the claimed selection in its second word; only the
            // one for this screen matters.
            reread |= message->type == c.manager && message->format == 32 && message->data.data32[1] == c.selection;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // The owner's destruction means its manager has gone; the reread finds a successor or
            // none.
            reread |= reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == c.owner;
            break;
        default:
            break;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(c.x)) {
        // The display has gone: the program ends with it, and reads nothing more from here.
        m_notifier->setEnabled(false);
        return;
    }
    if (reread)
        readSettings();
}

} // namespace vantric
