// SPDX-License-Identifier: MIT
// A window's background painted black by the X server, or left to the toolkit.
#include "X11WindowBackground.h"

#include "X11Connection.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The black pixel of the screen whose root holds Window.
uint32_t BlackPixel(xcb_connection_t* Connection, xcb_window_t Window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr);
    const xcb_window_t root = geometry != nullptr ? geometry->root : XCB_NONE;
    std::free(geometry);
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(Connection)); it.rem > 0;
         xcb_screen_next(&it)) {
        if (it.data->root == root) {
            return it.data->black_pixel;
        }
    }
    return 0;
}

} // namespace

bool X11PaintBackground(WId Window, bool Black) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    const auto window = static_cast<xcb_window_t>(Window);
    if (Black) {
        const uint32_t black = BlackPixel(connection, window);
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &black);
        xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
    } else {
        const uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &none);
    }
    xcb_flush(connection);
    return true;
}
