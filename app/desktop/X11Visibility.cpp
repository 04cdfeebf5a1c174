// SPDX-License-Identifier: MIT
// The X server's visibility events, asked for on one window and passed on as they arrive.
#include "X11Visibility.h"

#include "X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Reports whether one X11 window is fully covered: Watch adds visibility changes to the events the
// server sends for it, and the native event filter picks them out of Qt's event stream and calls
// m_onChange. Without an X11 connection no filter is installed, and Watch only records the window.
TX11Visibility::TX11Visibility(TChangeEvent OnChange) : m_onChange(std::move(OnChange)) {
    if (X11Connection() != nullptr) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_installed = true;
    }
}

TX11Visibility::~TX11Visibility() {
    if (m_installed && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void TX11Visibility::Watch(WId Window) {
    m_window = static_cast<uint32_t>(Window);
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || m_window == 0) {
        return;
    }
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_window),
                                        nullptr),
        &std::free);
    if (!attributes) {
        return;
    }
    // The server replaces this client's whole mask, so sending the visibility bit alone would cut
    // off the events Qt had selected on the window.
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(connection, m_window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

bool TX11Visibility::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (m_window == 0 || EventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    // The top bit marks an event sent by another client: 0x8f & 0x7f gives 15, the same
    // VisibilityNotify type.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) {
        return false;
    }
    const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(Message);
    if (visibility->window == m_window) {
        m_onChange(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
    }
    // False even for a match, so Qt still handles the event itself.
    return false;
}
