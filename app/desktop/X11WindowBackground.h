// SPDX-License-Identifier: MIT
// A window's background as the X server paints it, for what the toolkit need not paint itself.
#pragma once

#include <QWindow>

// Black: the X server paints Window's background black (its screen's black pixel), and clears
// the window to it at once; otherwise it paints nothing before the toolkit does. False, with
// nothing done, where the program has no X server.
bool X11PaintBackground(WId Window, bool Black);
