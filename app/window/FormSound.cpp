// SPDX-License-Identifier: MIT
// The fire's sound: the loop's and the live fire's gain (the volume slider and the Mute mark set
// it, and it falls silent while the window or the whole application is inactive), and OpenAL
// opened on the first frame, closed after a long silence and opened again when the fire is to be
// heard once more.
#include "FSettings.h"
#include "Log.h"

#include <QAction>
#include <QEvent>

#include <cmath>
#include <random>

// The fire fades with its strength, squared so that its loudness falls evenly to the ear.
void TFormSettings::UpdateSoundVolume() {
    GainAllSound(SoundGain(FFire.Mute, FFire.Volume) * FFireStrength * FFireStrength);
}

// Every change of the gain passes here: a silent crackle starts the count towards closing OpenAL,
// and a crackle to be heard again stops it, or opens OpenAL again where it was closed.
void TFormSettings::GainAllSound(float Gain) {
    FSoundGain = Gain;
    if (Gain > 0.0f) {
        FSilenceTimer.stop();
        if (FSoundClosed) {
            OpenSound();
        }
    } else if (FSoundStarted && !FSoundClosed && !FSilenceTimer.isActive()) {
        FSilenceTimer.start();
    }
    GainSound(FSound, Gain);
    FStream.SetGain(Gain);
}

// The loop starts where it would be had it played on all the while, and the live fire fades in
// from nothing: the sound comes back without a click or a jump. Without a device nothing opens.
void TFormSettings::OpenSound() {
    FSoundClosed = false;
    if (!InitOpenAL()) {
        qCWarning(CindrovaLog, "no sound device could be opened: the fire burns in silence");
    }
    LoadSound(FSound);
    if (FSound.Source == 0) {
        FreeOpenAL();
        return;
    }
    // The first time, the loop starts at its beginning, and its clock with it.
    const auto now = std::chrono::steady_clock::now();
    if (FSoundEpoch == std::chrono::steady_clock::time_point{}) {
        FSoundEpoch = now;
    }
    const double loopSeconds = double(WavSampleBytes / 4) / 22050.0;
    const std::chrono::duration<double> played = now - FSoundEpoch;
    SeekSound(FSound, static_cast<float>(std::fmod(played.count(), loopSeconds)));
    GainSound(FSound, FSoundGain);
    PlaySound(FSound);
    FStream.Start(std::random_device{}(), FSoundGain, BurningShare());
    if (FSoundGain <= 0.0f) {
        FSilenceTimer.start();
    }
}

void TFormSettings::CloseSound() {
    FStream.Stop();
    StopSound(FSound);
    FreeSound(FSound);
    FreeOpenAL();
    FSoundClosed = true;
}

double TFormSettings::BurningShare() const {
    const TSettingRow& rate = SettingRow("TrackBarBurningRate");
    return double(FFire.Rate - rate.Min) / double(rate.Max - rate.Min);
}

void TFormSettings::FormActivate(QObject*) {
    UpdateSoundVolume();
}

// The loop keeps running while silent, so it comes back at a later point of the recording.
void TFormSettings::FormDeactivate(QObject*) {
    GainAllSound(0.0f);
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
