// SPDX-License-Identifier: MIT
// Whether a window manager runs on the X server: _NET_SUPPORTING_WM_CHECK on the root window.
#include "X11WindowManager.h"

#include "X11Connection.h"

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 1, std::strlen(Name), Name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The window that Window's property Check names, or none.
xcb_window_t CheckWindow(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t Check) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Window, Check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = XCB_NONE;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
        named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return named;
}

} // namespace

// A manager puts the property on the root and on a window of its own, naming that window in both;
// one that ended leaves the root's behind, naming a window that is gone.
bool X11WithoutWindowManager(WId Window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(Window)), nullptr);
    if (geometry == nullptr) {
        return false;
    }
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) {
        return true;
    }
    const xcb_window_t manager = CheckWindow(connection, root, check);
    return manager == XCB_NONE || CheckWindow(connection, manager, check) != manager;
}
