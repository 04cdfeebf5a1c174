// SPDX-License-Identifier: MIT
// TKeepAwake: asks the desktop not to blank the screen or start its screen saver.
#pragma once

#include "ScreenSaverDBus.h"
#include "WaylandIdleInhibit.h"

#include <QString>

class QWindow;

// Holds off screen blanking and the screen saver through every mechanism the session has: the
// desktop portal first, org.freedesktop.ScreenSaver on the session bus beside it (on KDE the
// portal keeps the screen lit, while only the screen locker's own service keeps it unlocked), the
// idle-inhibit protocol on Wayland, and on X11 the X server's own screen saver (which also covers
// its power saving). Each one missing is skipped; which ones hold is said once in the log, at info
// level, when it changes. What is held is let go on Release, on destruction, and, should the
// program die, by the display server and the bus themselves, which drop what a client held when
// it goes.
class TKeepAwake final {
public:
    TKeepAwake();
    ~TKeepAwake();
    TKeepAwake(const TKeepAwake&) = delete;
    TKeepAwake& operator=(const TKeepAwake&) = delete;

    // Window: the window being watched; on Wayland the request is tied to its surface.
    void Hold(QWindow* Window);
    void Release();

private:
    // Logs which mechanisms hold once the bus's services have all answered.
    void Report();

    bool m_holding = false;
    bool m_x11 = false;
    bool m_compositor = false;
    QString m_reported;
    TDBusScreenSaver m_portal{DesktopPortal};
    TDBusScreenSaver m_bus{FreedesktopScreenSaver};
    TWaylandIdleInhibit m_wayland;
};
