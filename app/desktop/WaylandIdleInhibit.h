// SPDX-License-Identifier: MIT
// TWaylandIdleInhibit: the Wayland compositor asked not to go idle while a surface is shown.
#pragma once

class QWindow;
struct wl_display;
struct wl_event_queue;
struct zwp_idle_inhibit_manager_v1;
struct zwp_idle_inhibitor_v1;

// Asks the compositor, through its idle-inhibit protocol, not to blank the screen or lock it
// while a window's surface is visible. Off Wayland, or with a compositor without the protocol,
// nothing happens. The protocol's objects live on an event queue of their own, apart from Qt's.
class TWaylandIdleInhibit final {
public:
    TWaylandIdleInhibit() = default;
    ~TWaylandIdleInhibit();
    TWaylandIdleInhibit(const TWaylandIdleInhibit&) = delete;
    TWaylandIdleInhibit& operator=(const TWaylandIdleInhibit&) = delete;

    // Whether the compositor was asked (it has the protocol and the window a surface).
    bool Inhibit(QWindow* Window);
    void UnInhibit();

private:
    // Binds the compositor's manager the first time; false when there is none.
    bool FindManager();

    bool m_looked = false;
    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    zwp_idle_inhibit_manager_v1* m_manager = nullptr;
    zwp_idle_inhibitor_v1* m_inhibitor = nullptr;
};
