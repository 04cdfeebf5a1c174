// SPDX-License-Identifier: MIT
// The X window manager: whether one runs (_NET_SUPPORTING_WM_CHECK on the root window), and a
// window's _NET_WM_STATE asked of it.
#include "X11WindowManager.h"

#include "X11Connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Waits for the server's answer, so each call costs a round trip. The 0 passed for only_if_exists
// makes the server create an atom it does not know yet, so XCB_ATOM_NONE comes back only when the
// request itself fails.
xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The window that Window's property Check names, or none.
xcb_window_t CheckWindow(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t Check) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Window, Check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = XCB_NONE;
    // A missing property answers with format 0, and one of another type with no value bytes, so
    // both end as none. Exactly one 32-bit window id, 4 bytes, is accepted.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
        named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    // The value lies inside the reply's own memory, so it has to be copied out before this.
    std::free(reply);
    return named;
}

// A window's geometry reply also names its root. For a window that no longer exists the reply is
// null and the result is XCB_NONE.
xcb_window_t Root(xcb_connection_t* Connection, WId Window) {
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
        Connection, xcb_get_geometry(Connection, static_cast<xcb_window_t>(Window)), nullptr);
    const xcb_window_t root = geometry != nullptr ? geometry->root : xcb_window_t{XCB_NONE};
    std::free(geometry);
    return root;
}

} // namespace

// A manager puts the property on the root and on a window of its own, naming that window in both;
// one that ended leaves the root's behind, naming a window that is gone.
TX11WindowManager X11WindowManager(WId Window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return TX11WindowManager::NotX11;
    }
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t root = Root(connection, Window);
    if (check == XCB_ATOM_NONE || root == XCB_NONE) {
        return TX11WindowManager::Missing;
    }
    const xcb_window_t manager = CheckWindow(connection, root, check);
    // If the root names 0x400001, that window's own property must also name 0x400001; a destroyed
    // window gives no reply, hence none, and counts as Missing.
    return manager != XCB_NONE && CheckWindow(connection, manager, check) == manager
               ? TX11WindowManager::Running
               : TX11WindowManager::Missing;
}

bool X11WindowHidden(WId Window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || Window == 0) {
        return false;
    }
    const xcb_atom_t hidden = Atom(connection, "_NET_WM_STATE_HIDDEN");
    // The length 64 counts 32-bit units, so at most 64 states are read.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(Window),
                         Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr);
    bool found = false;
    if (reply != nullptr && reply->format == 32) {
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes are 3 atoms. Without the property it is 0 and nothing
        // is found.
        const int count = xcb_get_property_value_length(reply) / 4;
        found = std::find(states, states + count, hidden) != states + count;
    }
    std::free(reply);
    return found;
}

void X11AskWindowState(WId Window, bool Add, const char* State, const char* OtherState) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    constexpr uint32_t kRemove = 0;
    constexpr uint32_t kAdd = 1;
    constexpr uint32_t kFromApplication = 1;
    // Zeroed first, so the fields not set below, such as data32[4], go out as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(Window);
    event.type = Atom(connection, "_NET_WM_STATE");
    event.data.data32[0] = Add ? kAdd : kRemove;
    event.data.data32[1] = Atom(connection, State);
    event.data.data32[2] = OtherState != nullptr ? Atom(connection, OtherState) : 0;
    event.data.data32[3] = kFromApplication;
    // Sent to the root, not to the window: the substructure masks deliver it to the client
    // managing the root's children.
    xcb_send_event(connection, 0, Root(connection, Window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // The replies awaited above flushed only earlier requests; this one could otherwise stay in
    // the output buffer.
    xcb_flush(connection);
}
