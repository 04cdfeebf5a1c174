// SPDX-License-Identifier: MIT
// Qt's helper windows found among the root window's children and destroyed.
#include "X11HelperWindows.h"

#include "X11Connection.h"
#include "X11HostWindow.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

// Whether Window is the native window of one of the program's QWindows.
bool IsQWindow(xcb_window_t Window) {
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [Window](const QWindow* window) {
        return window->handle() != nullptr && window->winId() == Window;
    });
}

} // namespace

void DestroyHelperWindows() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    // Errors are taken here, where they mean only that there is nothing to destroy.
    xcb_generic_error_t* error = nullptr;
    const TReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, TX11HostWindow::RootWindow()),
                             &error),
        &std::free);
    std::free(error);
    if (!tree) {
        return;
    }
    // Every resource a connection makes has an id within the range the X server gave it.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        if ((window & ~setup->resource_id_mask) != setup->resource_id_base || IsQWindow(window)) {
            continue;
        }
        const TReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection,
                                            xcb_get_window_attributes(connection, window), &error),
            &std::free);
        std::free(error);
        error = nullptr;
        if (attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
            xcb_destroy_window(connection, window);
        }
    }
    xcb_flush(connection);
}
