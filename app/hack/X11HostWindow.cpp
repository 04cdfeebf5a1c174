// SPDX-License-Identifier: MIT
// The host window's structure events asked for on the X server, and their handling.
#include "X11HostWindow.h"

#include "X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

// A window's attributes, or none where the window is missing: a missing window is an answer, not
// a fault for Qt to report.
TReply<xcb_get_window_attributes_reply_t> Attributes(xcb_connection_t* Connection,
                                                     uint32_t Window) {
    xcb_generic_error_t* missing = nullptr;
    TReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, Window),
                                        &missing),
        &std::free);
    std::free(missing);
    return attributes;
}

// Whether the window still exists. Destroying a mapped window unmaps it first, and the server has
// done both by the time it answers: an unmap after which the window is still there stands alone.
bool Exists(uint32_t Window) {
    return Attributes(X11Connection(), Window) != nullptr;
}

} // namespace

TX11HostWindow::TX11HostWindow(TResizeEvent OnResize, TMapEvent OnMap, TGoneEvent OnGone)
    : m_onResize(std::move(OnResize)), m_onMap(std::move(OnMap)), m_onGone(std::move(OnGone)) {}

TX11HostWindow::~TX11HostWindow() {
    if (m_installed && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

uint32_t TX11HostWindow::RootWindow() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return 0;
    }
    // Qt draws on the screen DISPLAY names (":0.1" is the second), the first when it names none.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem > 1; ++i) {
        xcb_screen_next(&roots);
    }
    return roots.data->root;
}

bool TX11HostWindow::IsChildOf(uint32_t Child, uint32_t Parent) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    xcb_generic_error_t* missing = nullptr;
    const TReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, Child), &missing), &std::free);
    std::free(missing);
    return tree && tree->parent == Parent;
}

// The events are asked for before the size: a window that goes away in between is missing from
// the size's answer or reported by its destroy event.
QSize TX11HostWindow::Follow(uint32_t Window, QString& Error) {
    xcb_connection_t* connection = X11Connection();
    Error = QStringLiteral("there is no window 0x%1 on this X display").arg(Window, 0, 16);
    if (connection == nullptr || Window == 0) {
        return {};
    }
    // This program may already take events of the window (Qt does of the root window): those
    // stay selected.
    const auto attributes = Attributes(connection, Window);
    if (!attributes) {
        return {};
    }
    if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
        Error = QStringLiteral("window 0x%1 takes input only and cannot be drawn into")
                    .arg(Window, 0, 16);
        return {};
    }
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const TReply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_change_window_attributes_checked(
                                          connection, Window, XCB_CW_EVENT_MASK, &mask)),
        &std::free);
    if (error) {
        return {};
    }
    xcb_generic_error_t* missing = nullptr;
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, Window), &missing),
        &std::free);
    std::free(missing);
    if (!geometry) {
        return {};
    }
    // A window cannot hold a child made on another screen.
    if (geometry->root != RootWindow()) {
        Error = QStringLiteral("window 0x%1 is on another screen than this program draws on")
                    .arg(Window, 0, 16);
        return {};
    }
    Error.clear();
    m_window = Window;
    m_size = QSize(geometry->width, geometry->height);
    if (!m_installed) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_installed = true;
    }
    return m_size;
}

bool TX11HostWindow::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (m_window == 0 || EventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(Message);
        const QSize size(configure->width, configure->height);
        if (configure->window == m_window && size != m_size) {
            m_size = size;
            m_onResize(size);
        }
        break;
    }
    case XCB_MAP_NOTIFY:
        if (static_cast<const xcb_map_notify_event_t*>(Message)->window == m_window) {
            m_unmapped = false;
            m_onMap(true);
        }
        break;
    case XCB_UNMAP_NOTIFY:
        if (static_cast<const xcb_unmap_notify_event_t*>(Message)->window == m_window) {
            m_unmapped = Exists(m_window);
            m_onMap(false);
        }
        break;
    case XCB_DESTROY_NOTIFY:
        if (static_cast<const xcb_destroy_notify_event_t*>(Message)->window == m_window) {
            m_window = 0;
            m_onGone(m_unmapped);
        }
        break;
    default:
        break;
    }
    return false;
}
