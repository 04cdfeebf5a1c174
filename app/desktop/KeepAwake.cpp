// SPDX-License-Identifier: MIT
// Holding off the screen saver: each mechanism in turn.
#include "KeepAwake.h"

#include "ScreenSaverX11.h"

TKeepAwake::~TKeepAwake() {
    Release();
}

void TKeepAwake::Hold(QWindow* Window) {
    if (m_holding) {
        return;
    }
    m_holding = true;
    SuspendX11ScreenSaver(true);
    m_bus.Inhibit();
    m_wayland.Inhibit(Window);
}

void TKeepAwake::Release() {
    if (!m_holding) {
        return;
    }
    m_holding = false;
    SuspendX11ScreenSaver(false);
    m_bus.UnInhibit();
    m_wayland.UnInhibit();
}
