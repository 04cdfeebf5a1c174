// SPDX-License-Identifier: MIT
// Whether a window manager runs on the X server, to do what a window asks of it.
#pragma once

#include <QWindow>

// True when the X screen of Window has no window manager that names itself the EWMH way (a kiosk,
// a session of the program alone): nobody then answers a request for full screen. False off X11,
// where the compositor is the window manager.
bool X11WithoutWindowManager(WId Window);
