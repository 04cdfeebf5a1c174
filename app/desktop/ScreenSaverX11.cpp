// SPDX-License-Identifier: MIT
// Suspending the X server's screen saver through its MIT-SCREEN-SAVER extension.
#include "ScreenSaverX11.h"

#include "X11Connection.h"

#include <xcb/screensaver.h>

bool SuspendX11ScreenSaver(bool Suspend) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_screensaver_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    xcb_screensaver_suspend(connection, Suspend ? 1 : 0);
    // A saver already running when the fire comes into view (a window restored from the task bar
    // without a key or a move of the pointer) is ended as a key press would.
    if (Suspend) {
        xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
    }
    xcb_flush(connection);
    return true;
}
