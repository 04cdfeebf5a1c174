// SPDX-License-Identifier: MIT
// TKeepAwake: asks the desktop not to blank the screen or start its screen saver.
#pragma once

#include "ScreenSaverDBus.h"
#include "WaylandIdleInhibit.h"

class QWindow;

// Holds off screen blanking and the screen saver through every mechanism the session has: the
// idle-inhibit protocol on Wayland, org.freedesktop.ScreenSaver on the session bus, and on X11
// the X server's own screen saver (which also covers its power saving). Each one missing is
// skipped without a word; what is held is let go on Release, on destruction, and, should the
// program die, by the display server and the bus themselves, which drop what a client held when
// it goes.
class TKeepAwake final {
public:
    TKeepAwake() = default;
    ~TKeepAwake();
    TKeepAwake(const TKeepAwake&) = delete;
    TKeepAwake& operator=(const TKeepAwake&) = delete;

    // Window: the window being watched; on Wayland the request is tied to its surface.
    void Hold(QWindow* Window);
    void Release();

private:
    bool m_holding = false;
    TDBusScreenSaver m_bus;
    TWaylandIdleInhibit m_wayland;
};
