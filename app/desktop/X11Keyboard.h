// SPDX-License-Identifier: MIT
// The X server's view of the keyboard, for what Qt does not say: whether a key is down, and the
// Latin letter a key carries in another layout.
#pragma once

#include <cstdint>

// Whether the X server holds the key of this keycode (QKeyEvent::nativeScanCode) down now; false
// off X11.
bool X11KeyDown(uint32_t KeyCode);

// The Latin letter (Qt::Key_A to Qt::Key_Z) that the key of this keycode carries in any of the
// keyboard's layouts, as shortcuts match it under a Russian or Greek layout; 0 for none or off X11.
int X11LatinLetter(uint32_t KeyCode);
