// The crackle's gain: the volume slider and the Mute mark set it, and it falls silent while the
// window or the whole application is inactive.
#include "FSettings.h"

#include <QAction>
#include <QEvent>
#include <QSlider>

void TFormSettings::UpdateSoundVolume() {
    GainSound(FSound, SoundGain(MenuMute->isChecked(), TrackBarSoundVolume->value()));
}

void TFormSettings::FormActivate(QObject*) {
    UpdateSoundVolume();
}

// The loop keeps running while silent, so it comes back at a later point of the recording.
void TFormSettings::FormDeactivate(QObject*) {
    GainSound(FSound, 0.0f);
}

void TFormSettings::TrackBarSoundVolumeChange(QObject*) {
    UpdateSoundVolume();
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
