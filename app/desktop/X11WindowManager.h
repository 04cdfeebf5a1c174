// SPDX-License-Identifier: MIT
// The X window manager: whether one runs, and a window's state asked of it.
#pragma once

#include <QWindow>

enum class TX11WindowManager {
    NotX11,
    // No window manager names itself the EWMH way (a kiosk, a session of the program alone):
    // nobody answers a window's requests for full screen or maximized.
    Missing,
    Running,
};

// The window manager of the X screen that Window is on.
TX11WindowManager X11WindowManager(WId Window);

// Whether the window manager says the top-level Window is hidden (_NET_WM_STATE_HIDDEN): minimized
// or otherwise off the screen, though a compositing manager may keep it mapped and viewable.
bool X11WindowHidden(WId Window);

// Asks the window manager to add or remove the _NET_WM_STATE properties States (one or two, such
// as "_NET_WM_STATE_FULLSCREEN") of the mapped Window, in one request; the window's state follows
// once the manager has done it.
void X11AskWindowState(WId Window, bool Add, const char* State, const char* OtherState = nullptr);
