// SPDX-License-Identifier: MIT
// The idle-inhibit protocol's manager found in the compositor's registry, and its inhibitors.
#include "WaylandIdleInhibit.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstring>
#include <wayland-client.h>

namespace {

// Keeps the screen from idling by creating an inhibitor on a window's surface, and ends that by
// destroying it. The first Inhibit given a window looks the manager up through a short-lived
// registry, and Global stores it straight into m_manager through the listener's data pointer.
// Later calls reuse that result, found or not.
void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t) {
    auto** manager = static_cast<zwp_idle_inhibit_manager_v1**>(Data);
    if (*manager == nullptr &&
        std::strcmp(Interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
        *manager = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(Registry, Name, &zwp_idle_inhibit_manager_v1_interface, 1));
    }
}

// Does nothing but must exist: libwayland aborts on an event whose listener entry is null.
void GlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

} // namespace

TWaylandIdleInhibit::~TWaylandIdleInhibit() {
    // Inhibitor first, then manager; the queue goes last because the manager's proxy is attached
    // to it.
    UnInhibit();
    if (m_manager != nullptr) {
        zwp_idle_inhibit_manager_v1_destroy(m_manager);
        wl_display_flush(m_display);
    }
    if (m_queue != nullptr) {
        wl_event_queue_destroy(m_queue);
    }
}

bool TWaylandIdleInhibit::FindManager() {
    if (m_looked) {
        return m_manager != nullptr;
    }
    // Set before the checks, so a failed search is remembered too and not repeated.
    m_looked = true;
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        return false;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    m_display = native != nullptr
                    ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                    : nullptr;
    if (m_display == nullptr) {
        return false;
    }
    // The registry is read on a queue of this object's own, so Qt's queue never sees its events.
    m_queue = wl_display_create_queue(m_display);
    // The queue is set on a wrapper, not on the display Qt shares. The registry inherits it at
    // creation, which leaves no moment when its events could land on another queue.
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), m_queue);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    wl_registry_add_listener(registry, &kRegistryListener, &m_manager);
    // Blocks until the compositor has announced its globals, so Global has run and m_manager is
    // settled on return.
    wl_display_roundtrip_queue(m_display, m_queue);
    wl_registry_destroy(registry);
    return m_manager != nullptr;
}

bool TWaylandIdleInhibit::Inhibit(QWindow* Window) {
    // A request already standing is kept, whatever Window is passed.
    if (m_inhibitor != nullptr) {
        return true;
    }
    if (Window == nullptr || !FindManager()) {
        return false;
    }
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", Window));
    if (surface == nullptr) {
        return false;
    }
    m_inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(m_manager, surface);
    wl_display_flush(m_display);
    return true;
}

void TWaylandIdleInhibit::UnInhibit() {
    if (m_inhibitor == nullptr) {
        return;
    }
    zwp_idle_inhibitor_v1_destroy(m_inhibitor);
    // Null makes a second UnInhibit harmless and lets the next Inhibit create a new inhibitor.
    m_inhibitor = nullptr;
    wl_display_flush(m_display);
}
