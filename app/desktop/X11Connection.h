// SPDX-License-Identifier: MIT
// The program's connection to the X server, for the X11 code that Qt has no interface for.
#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

// None without a GUI application or off X11.
inline xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}
