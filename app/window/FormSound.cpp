// SPDX-License-Identifier: MIT
// The window's activation and the fire's sound: it falls silent while the window or the whole
// application is inactive, and is heard again at the volume set when either becomes active.
#include "FSettings.h"

#include "Fire.h"

#include <QEvent>

void TFormSettings::FormActivate(QObject*) {
    FFire->UpdateSoundVolume();
}

// The loop keeps running while silent, so it comes back at a later point of the recording.
void TFormSettings::FormDeactivate(QObject*) {
    FFire->GainAllSound(0.0f);
}

// The window's side of the two activation paths; FormCreate binds the application's side.
bool TFormSettings::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate) {
        FormActivate(this);
    } else if (Event->type() == QEvent::WindowDeactivate) {
        FormDeactivate(this);
    }
    return QMainWindow::event(Event);
}
