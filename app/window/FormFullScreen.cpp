// SPDX-License-Identifier: MIT
// The main window's full-screen mode and the pointer that hides itself in it.
#include "FSettings.h"

#include "KeyPreview.h"
#include "X11Connection.h"
#include "X11WindowManager.h"

#include <QBackingStore>
#include <QCursor>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindowStateChangeEvent>

#include <cstdlib>

namespace {

// The pointer is hidden for the whole application at once, over every window and control.
bool ScreenCursorHidden() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
}

// The black pixel of the screen whose root holds Window.
uint32_t BlackPixel(xcb_connection_t* Connection, xcb_window_t Window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr);
    const xcb_window_t root = geometry != nullptr ? geometry->root : XCB_NONE;
    std::free(geometry);
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(Connection)); it.rem > 0;
         xcb_screen_next(&it)) {
        if (it.data->root == root) {
            return it.data->black_pixel;
        }
    }
    return 0;
}

void SetScreenCursorHidden(bool Hidden) {
    if (Hidden) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace

// The window sees the pointer moving over its own area, not only while a button is held. Its
// client area is a widget of its own, which has to pass such movements on to the window.
void TFormSettings::BindFullScreenInput() {
    setMouseTracking(true);
    centralWidget()->setMouseTracking(true);
    new TKeyPreview(this, [this](QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift) {
        FormKeyUp(Sender, Key, Shift);
    });
}

// Asks for full screen, or for the state the window had before it; FollowWindowState applies the
// state once it comes, from this request or from the window manager's own. Without a window
// manager nobody answers such a request, so the window covers the screen and goes back itself.
void TFormSettings::SetFullScreen(bool Value) {
    const Qt::WindowStates state = windowState();
    if (Value == state.testFlag(Qt::WindowFullScreen)) {
        return;
    }
    const TX11WindowManager manager = X11WindowManager(winId());
    if (manager == TX11WindowManager::Running && isVisible()) {
        // Qt would take maximized off and put it back on the way into full screen, and the window
        // would pass through those states; asked alone, full screen comes in one step, and the
        // manager keeps what the window was for its return.
        X11AskWindowState(winId(), Value, "_NET_WM_STATE_FULLSCREEN");
        if (!Value && FStateBeforeFullScreen.testFlag(Qt::WindowMaximized)) {
            X11AskWindowState(winId(), true, "_NET_WM_STATE_MAXIMIZED_HORZ",
                              "_NET_WM_STATE_MAXIMIZED_VERT");
        }
        return;
    }
    if (Value) {
        FGeometryBeforeFullScreen = geometry();
        // Kept maximized underneath, the window is maximized again when it leaves full screen.
        setWindowState((state & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    } else {
        setWindowState(FStateBeforeFullScreen);
    }
    if (manager == TX11WindowManager::Missing) {
        setGeometry(Value ? screen()->geometry() : FGeometryBeforeFullScreen);
    }
}

// A window manager activates a new window; without one the keyboard follows the pointer, the
// window never becomes the active one, and its shortcuts (Ctrl+Q) never fire. The window takes
// the keyboard itself once it is mapped (Qt defers the request until then).
void TFormSettings::TakeKeyboardWithoutWindowManager() {
    if (X11WindowManager(winId()) == TX11WindowManager::Missing) {
        activateWindow();
    }
}

// The window manager takes the frame off a full-screen window and puts it back afterwards, so
// the border follows the window state. Hiding the menu bar gives its height to the fire. A
// minimized window keeps its full screen.
void TFormSettings::FollowWindowState(Qt::WindowStates OldState) {
    const bool fullScreen = windowState().testFlag(Qt::WindowFullScreen);
    if (fullScreen == FFullScreen) {
        return;
    }
    FFullScreen = fullScreen;
    if (FFullScreen) {
        FStateBeforeFullScreen = OldState & Qt::WindowMaximized;
        HideTrackBars();
        MainMenu->hide();
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        PaintEdgeOnServer(true);
    } else {
        PaintEdgeOnServer(false);
        setPalette(QPalette());
        MainMenu->show();
    }
}

// The state changes when the program asks and when the window manager decides (its own keys, a
// pager, another program). A window restored from the task bar is exposed before it stops being
// minimized, so the screen's keep-awake is decided here too.
void TFormSettings::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::WindowStateChange) {
        FollowWindowState(static_cast<QWindowStateChangeEvent*>(Event)->oldState());
        UpdateKeepAwake();
    }
    QMainWindow::changeEvent(Event);
}

// In full screen all the window shows of its own is its black one-pixel edge around the fire.
// The X server paints that as the window's background, so the window itself paints nothing there
// and lets its picture of the whole screen go (the backing store, a full screen of pixels); back
// in a window it paints everything again into a backing store of the window's size. Elsewhere the
// toolkit paints the edge.
void TFormSettings::PaintEdgeOnServer(bool Value) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(winId());
    if (Value) {
        const uint32_t black = BlackPixel(connection, window);
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &black);
        xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
        setUpdatesEnabled(false);
        if (QBackingStore* store = backingStore()) {
            store->resize(QSize(0, 0));
        }
    } else {
        // The toolkit paints the whole window, the server nothing before it.
        const uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &none);
        setUpdatesEnabled(true);
    }
    xcb_flush(connection);
}

void TFormSettings::OnFullScreenClick(QObject*) {
    SetFullScreen(!FFullScreen);
}

void TFormSettings::FormKeyUp(QObject*, uint16_t& Key, Qt::KeyboardModifiers) {
    if (Key == VK_ESCAPE || Key == VK_F11) {
        SetFullScreen(!FFullScreen);
    }
}

void TFormSettings::FormMouseMove(QObject*, Qt::KeyboardModifiers, int32_t, int32_t) {
    HideCursor(false, 0.0f);
}

void TFormSettings::mouseMoveEvent(QMouseEvent* Event) {
    const QPointF at = Event->position();
    FormMouseMove(this, Event->modifiers(), static_cast<int32_t>(at.x()),
                  static_cast<int32_t>(at.y()));
}

// Runs on every frame (Tick set in full screen) and on every pointer movement. Each rule looks at
// the pointer before it changes it, so steady frames leave the pointer alone.
void TFormSettings::HideCursor(bool Tick, float Seconds) {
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
