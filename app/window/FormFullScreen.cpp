// SPDX-License-Identifier: MIT
// The main window's side of full screen (TFullScreen): its keys and double click, the pointer's
// movements, and what the window's own parts do as full screen comes or goes.
#include "FSettings.h"

#include "FullScreen.h"
#include "KeyPreview.h"

#include <QMenuBar>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>

// The window sees the pointer moving over its own area, not only while a button is held. Its
// client area is a widget of its own, which has to pass such movements on to the window.
void TFormSettings::BindFullScreenInput() {
    setMouseTracking(true);
    centralWidget()->setMouseTracking(true);
    FKeyPreview = new TKeyPreview(
        this,
        [this](QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift) {
            FormKeyUp(Sender, Key, Shift);
        },
        [this] { return MenuHasKeys(); });
}

// The state comes from this request or from the window manager's own; TFullScreen::Follow applies
// it once it does.
void TFormSettings::SetFullScreen(bool Value) {
    FFullScreenMode->Set(Value);
}

// Hiding the menu bar gives its height to the fire.
void TFormSettings::FollowFullScreen(bool FullScreen) {
    if (FullScreen) {
        HideTrackBars();
        MainMenu->hide();
    } else {
        MainMenu->show();
    }
}

// The state changes when the program asks and when the window manager decides (its own keys, a
// pager, another program). A window restored from the task bar is exposed before it stops being
// minimized, so the screen's keep-awake is decided here too.
void TFormSettings::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::WindowStateChange) {
        FFullScreenMode->Follow(static_cast<QWindowStateChangeEvent*>(Event)->oldState());
        UpdateKeepAwake();
    }
    QMainWindow::changeEvent(Event);
}

void TFormSettings::OnFullScreenClick(QObject*) {
    FFullScreenMode->Toggle();
}

void TFormSettings::FormKeyUp(QObject*, uint16_t& Key, Qt::KeyboardModifiers) {
    if (Key == VK_ESCAPE || Key == VK_F11) {
        FFullScreenMode->Toggle();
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

// Runs on every frame (Tick set in full screen) and on every pointer movement.
void TFormSettings::HideCursor(bool Tick, float Seconds) {
    FFullScreenMode->HideCursor(Tick, Seconds);
}
