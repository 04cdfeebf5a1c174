// SPDX-License-Identifier: MIT
// The main window's full-screen mode and the pointer that hides itself in it.
#include "FullScreen.h"

#include "X11WindowBackground.h"
#include "X11WindowManager.h"

#include <QBackingStore>
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace {

// The pointer is hidden for the whole application at once, over every window and control.
bool ScreenCursorHidden() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
}

void SetScreenCursorHidden(bool Hidden) {
    if (Hidden) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace

TFullScreen::TFullScreen(QMainWindow& Window) : m_window(Window) {}

// Without a window manager nobody answers the request, so the window covers the screen and goes
// back itself.
void TFullScreen::Set(bool Value) {
    FSwitchesWaiting = 0;
    Ask(Value);
}

// A window manager that never answers must not hold the switches back for good.
void TFullScreen::Toggle() {
    constexpr auto answerWithin = std::chrono::seconds(2);
    if (FAsked && std::chrono::steady_clock::now() - *FAsked < answerWithin) {
        ++FSwitchesWaiting;
        return;
    }
    FSwitchesWaiting = 0;
    Ask(!FFullScreen);
}

void TFullScreen::Ask(bool Value) {
    const Qt::WindowStates state = m_window.windowState();
    const TX11WindowManager manager = X11WindowManager(m_window.winId());
    // Without a window manager nobody keeps the window's state but the window: whether it covers
    // the screen is read from it, as Qt's own state loses full screen to a geometry set.
    const bool missing = manager == TX11WindowManager::Missing;
    const bool now = missing ? m_window.geometry() == m_window.screen()->geometry()
                             : state.testFlag(Qt::WindowFullScreen);
    if (Value == now) {
        return;
    }
    FAsked = std::chrono::steady_clock::now();
    if (manager == TX11WindowManager::Running && m_window.isVisible()) {
        // Qt would take maximized off and put it back on the way into full screen, and the window
        // would pass through those states; asked alone, full screen comes in one step, and the
        // manager keeps what the window was for its return.
        X11AskWindowState(m_window.winId(), Value, "_NET_WM_STATE_FULLSCREEN");
        if (!Value && FStateBeforeFullScreen.testFlag(Qt::WindowMaximized)) {
            X11AskWindowState(m_window.winId(), true, "_NET_WM_STATE_MAXIMIZED_HORZ",
                              "_NET_WM_STATE_MAXIMIZED_VERT");
        }
        return;
    }
    if (Value) {
        FGeometryBeforeFullScreen = m_window.geometry();
        if (missing) {
            m_window.setGeometry(m_window.screen()->geometry());
        }
        // Kept maximized underneath, the window is maximized again when it leaves full screen.
        m_window.setWindowState((state & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    } else {
        m_window.setWindowState(FStateBeforeFullScreen);
        if (missing) {
            m_window.setGeometry(FGeometryBeforeFullScreen);
        }
    }
    // A state Qt already had reported lost sends no change: the window follows what it did.
    if (missing) {
        Follow(state);
    }
}

// A window manager activates a new window; without one the keyboard follows the pointer, the
// window never becomes the active one, and its shortcuts (Ctrl+Q) never fire. The window takes
// the keyboard itself once it is mapped (Qt defers the request until then).
void TFullScreen::TakeKeyboardWithoutWindowManager() {
    if (X11WindowManager(m_window.winId()) == TX11WindowManager::Missing) {
        m_window.activateWindow();
    }
}

// The window manager takes the frame off a full-screen window and puts it back afterwards, so
// the border follows the window state. A minimized window keeps its full screen.
void TFullScreen::Follow(Qt::WindowStates OldState) {
    const bool fullScreen = m_window.windowState().testFlag(Qt::WindowFullScreen);
    if (fullScreen == FFullScreen) {
        return;
    }
    FFullScreen = fullScreen;
    FAsked.reset();
    if (FSwitchesWaiting > 0) {
        // Asked once this change has been taken in, outside the window's state change; on its
        // way meanwhile, so a switch that comes first waits too.
        --FSwitchesWaiting;
        FAsked = std::chrono::steady_clock::now();
        QMetaObject::invokeMethod(
            &m_window, [this] { Ask(!FFullScreen); }, Qt::QueuedConnection);
    }
    if (FFullScreen) {
        FStateBeforeFullScreen = OldState & Qt::WindowMaximized;
        if (OnChange) {
            OnChange(true);
        }
        QPalette black = m_window.palette();
        black.setColor(QPalette::Window, Qt::black);
        m_window.setPalette(black);
        PaintEdgeOnServer(true);
    } else {
        PaintEdgeOnServer(false);
        m_window.setPalette(QPalette());
        if (OnChange) {
            OnChange(false);
        }
    }
}

// In full screen all the window shows of its own is its black one-pixel edge around the fire.
// The X server paints that as the window's background, so the window itself paints nothing there
// and lets its picture of the whole screen go (the backing store, a full screen of pixels); back
// in a window it paints everything again into a backing store of the window's size. Elsewhere the
// toolkit paints the edge.
void TFullScreen::PaintEdgeOnServer(bool Value) {
    if (!X11PaintBackground(m_window.winId(), Value)) {
        return;
    }
    m_window.setUpdatesEnabled(!Value);
    if (QBackingStore* store = m_window.backingStore(); Value && store != nullptr) {
        store->resize(QSize(0, 0));
    }
}

// Each rule looks at the pointer before it changes it, so steady frames leave the pointer alone.
void TFullScreen::HideCursor(bool Tick, float Seconds) {
    const bool hidden = ScreenCursorHidden();
    if (!FFullScreen) {
        if (hidden) {
            SetScreenCursorHidden(false);
        }
        return;
    }
    if (Tick && !hidden && FCursorCountdown == 0.0f) {
        FCursorCountdown = CursorHideSeconds;
    } else if (!Tick && hidden) {
        SetScreenCursorHidden(false);
        FCursorCountdown = CursorHideSeconds;
    } else if (FCursorCountdown > 0.0f) {
        FCursorCountdown -= Seconds;
    } else if (!hidden) {
        SetScreenCursorHidden(true);
        FCursorCountdown = 0.0f;
    }
}
