// SPDX-License-Identifier: MIT
// Qt's hidden helper windows on the root window, which a fire inside another program's window
// does not need.
#pragma once

// Destroys the windows this program's X connection keeps unmapped on the root window of its
// screen that are no QWindow's: the client leader Qt makes for the window manager to group the
// program's top-level windows by, and the window Qt owns selections (the clipboard) and hears of
// the compositing manager through. Inside another program's window the fire has no top-level
// window of its own for a window manager to group, no clipboard and no use for compositing, so
// they would only lie about on the root window for as long as it burns. Qt keeps their ids and
// writes the leader's into the properties of any window it makes later, which names a window no
// more and so asks nothing of the X server.
void DestroyHelperWindows();
