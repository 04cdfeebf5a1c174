// SPDX-License-Identifier: MIT
// The X server's visibility events, asked for on one window, and the window manager's hidden state
// of its top-level, passed on as they change.
#include "X11Visibility.h"

#include "X11Connection.h"
#include "X11WindowManager.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Tells a callback whether the watched window is out of sight, either fully covered or with its
// top-level hidden. Watch selects the X events and reads the starting state; nativeEventFilter
// then keeps the two flags current from Qt's event stream, and Report passes on their combination.
// Off X11 no filter is installed and the callback never runs.
TX11Visibility::TX11Visibility(TChangeEvent OnChange) : m_onChange(std::move(OnChange)) {
    if (X11Connection() != nullptr) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_installed = true;
    }
}

TX11Visibility::~TX11Visibility() {
    // The application may already be gone when this object is destroyed.
    if (m_installed && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

namespace {

// Adds Mask to the events this client receives from Window.
void SelectEvents(xcb_connection_t* Connection, uint32_t Window, uint32_t Mask) {
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, Window),
                                        nullptr),
        &std::free);
    if (!attributes) {
        return;
    }
    // Setting a mask replaces this client's whole mask on the window, and Qt shares the
    // connection, so the current bits are kept: 0x1 with 0x10000 added gives 0x10001.
    const uint32_t mask = attributes->your_event_mask | Mask;
    xcb_change_window_attributes(Connection, Window, XCB_CW_EVENT_MASK, &mask);
}

} // namespace

void TX11Visibility::Watch(WId Window, WId TopLevel) {
    m_window = static_cast<uint32_t>(Window);
    m_topLevel = static_cast<uint32_t>(TopLevel);
    // Flags from a previously watched window must not leak into this one.
    m_covered = false;
    m_hidden = false;
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || m_window == 0) {
        return;
    }
    SelectEvents(connection, m_window, XCB_EVENT_MASK_VISIBILITY_CHANGE);
    if (m_topLevel != 0) {
        // Selected before the state is read below, so a change in between still arrives as an
        // event.
        SelectEvents(connection, m_topLevel, XCB_EVENT_MASK_PROPERTY_CHANGE);
        const char name[] = "_NET_WM_STATE";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        m_stateAtom = atom ? atom->atom : 0;
        m_hidden = X11WindowHidden(m_topLevel);
    }
    xcb_flush(connection);
    // Only a hidden start is reported from here; a visible one stays silent.
    if (m_hidden) {
        Report();
    }
}

void TX11Visibility::Report() {
    // Either flag is enough: a window uncovered while its top-level is still hidden gives false ||
    // true, so true. Visibility events report without comparing, so the callback can get the same
    // value twice.
    m_onChange(m_covered || m_hidden);
}

bool TX11Visibility::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (m_window == 0 || EventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    // The top bit marks events sent by another client: 0x9c becomes 0x1c, a property notify.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_VISIBILITY_NOTIFY) {
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(Message);
        if (visibility->window == m_window) {
            m_covered = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
            Report();
        }
    } else if (type == XCB_PROPERTY_NOTIFY && m_topLevel != 0) {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(Message);
        if (property->window == m_topLevel && property->atom == m_stateAtom) {
            const bool hidden = X11WindowHidden(m_topLevel);
            if (hidden != m_hidden) {
                m_hidden = hidden;
                Report();
            }
        }
    }
    // False lets Qt go on to handle the event itself.
    return false;
}
