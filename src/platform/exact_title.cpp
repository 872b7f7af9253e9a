/*
 * On X11, shows a window with an empty title after emptying the title properties Qt filled with
 * the application's name: both UTF-8 names and the older WM_NAME get zero-length values, flushed
 * before show() maps the window.
 */
#include "platform/exact_title.h"

#include "platform/x11_atom.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>

namespace vantric {
namespace {

void clearX11Title(QWidget &window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without an X connection nothing is cleared, and the window is still shown.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::array names{internAtom(connection, "_NET_WM_NAME"), internAtom(connection, "_NET_WM_ICON_NAME")};
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    // Each UTF-8 name is written only where both its atom and UTF8_STRING were interned; WM_NAME,
    // a predefined atom, needs no lookup.
    for (xcb_atom_t name : names)
        if (name != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, name, utf8, 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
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
