// SPDX-License-Identifier: MIT
// TFullScreen: the main window's full screen, followed whoever changes it, and the pointer that
// hides itself in it.
#pragma once

#include <QRect>
#include <Qt>

#include <chrono>
#include <functional>
#include <optional>

class QMainWindow;

// Seconds without a move of the pointer before it hides in full screen.
inline constexpr float CursorHideSeconds = 5.0f;

// Full screen for one window: asked of the window manager (or, without one, done by the window
// itself), and followed once the window's state says so, from this request or from the window
// manager's own keys. In full screen the X server paints the window's black edge.
class TFullScreen final {
public:
    explicit TFullScreen(QMainWindow& Window);
    TFullScreen(const TFullScreen&) = delete;
    TFullScreen& operator=(const TFullScreen&) = delete;

    // Whether the window is in full screen, as its state last said.
    bool On() const { return FFullScreen; }
    // Asks for full screen, or for the state the window had before it; Follow applies the state
    // once it comes.
    void Set(bool Value);
    // Asks for the other state. While a change asked for is still on its way, the switch waits for
    // it, so that each of quick presses counts.
    void Toggle();
    // The window's state, changed by the program or by the window manager, applied to the window:
    // its edge and, through OnChange, the window's own parts (the menu bar, the panels).
    void Follow(Qt::WindowStates OldState);
    // Without a window manager nobody makes the window the active one: it takes the keyboard.
    void TakeKeyboardWithoutWindowManager();
    // Every frame (Tick set in full screen) and every pointer movement: the pointer hides after
    // CursorHideSeconds of stillness in full screen and shows again when it moves.
    void HideCursor(bool Tick, float Seconds);

    // Once full screen has come (true) or gone (false).
    std::function<void(bool FullScreen)> OnChange;

private:
    friend class FormSettingsProbe;

    void PaintEdgeOnServer(bool Value);
    void Ask(bool Value);

    QMainWindow& m_window;
    bool FFullScreen = false;
    // What leaving full screen returns to: the state before it (maximized or not) and, where no
    // window manager keeps it, the place and size.
    Qt::WindowStates FStateBeforeFullScreen = Qt::WindowNoState;
    QRect FGeometryBeforeFullScreen;
    // When the change last asked for was asked, while it has not come; and the switches waiting
    // for it.
    std::optional<std::chrono::steady_clock::time_point> FAsked;
    int FSwitchesWaiting = 0;
    // Seconds left until the pointer hides in full screen; 0 while no countdown runs.
    float FCursorCountdown = 0.0f;
};
