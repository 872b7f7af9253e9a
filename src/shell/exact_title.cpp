/*
 * Shows a top-level window so that its title on screen is exactly the one it was given. The
 * platform window is created first. On X11, when the given title is empty, the title properties
 * already on that window are overwritten with empty values before it is shown. Each atom costs one
 * blocking round trip to the server.
 */
#include "shell/exact_title.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstring>

namespace vantric {
namespace {

// Interns with only_if_exists set to 0, so the server creates the atom if absent; a failed reply
// yields XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

void clearX11Title(QWidget &window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Both modern title properties are replaced with zero-length UTF8_STRING values, skipped if
    // any atom failed.
    const std::array names{atom(connection, "_NET_WM_NAME"), atom(connection, "_NET_WM_ICON_NAME")};
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    for (xcb_atom_t name : names)
        if (name != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, name, utf8, 8, 0, nullptr);
    // The legacy WM_NAME uses predefined atoms, so it is cleared even when interning failed.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    // Sends the queued requests before show() maps the window.
    xcb_flush(connection);
}

} // namespace

void showExactTitle(QWidget &window) {
    window.winId(); // the platform window exists from here on, with the title Qt made of ours
    if (window.windowTitle().isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
        clearX11Title(window);
    window.show();
}

} // namespace vantric
