// SPDX-License-Identifier: MIT
// The main window's full-screen mode and the pointer that hides itself in it.
#include "FSettings.h"

#include "KeyPreview.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>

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

// The window sees the pointer moving over its own area, not only while a button is held. Its
// client area is a widget of its own, which has to pass such movements on to the window.
void TFormSettings::BindFullScreenInput() {
    setMouseTracking(true);
    centralWidget()->setMouseTracking(true);
    new TKeyPreview(this, [this](QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift) {
        FormKeyUp(Sender, Key, Shift);
    });
}

// The window manager takes the frame off a full-screen window and puts it back afterwards, so
// the border follows the window state. Hiding the menu bar gives its height to the fire.
void TFormSettings::SetFullScreen(bool Value) {
    if (Value == FFullScreen) {
        return;
    }
    FFullScreen = Value;
    if (FFullScreen) {
        HideTrackBars();
        MainMenu->hide();
        setWindowState(Qt::WindowFullScreen);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
    } else {
        setPalette(QPalette());
        setWindowState(Qt::WindowNoState);
        MainMenu->show();
    }
    UpdateKeepAwake();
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
