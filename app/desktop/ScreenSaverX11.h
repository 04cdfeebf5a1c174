// SPDX-License-Identifier: MIT
// The X server's own screen saver, suspended while the fire is watched.
#pragma once

// Suspends the X server's screen saver and its display power saving for as long as this client
// asks, or until it disconnects; a saver already running is ended as input ends it. Nothing off
// X11 or without the MIT-SCREEN-SAVER extension, which is what false says.
bool SuspendX11ScreenSaver(bool Suspend);
