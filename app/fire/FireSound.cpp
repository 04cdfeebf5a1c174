// SPDX-License-Identifier: MIT
// The fire's sound: the loop's and the live fire's gain, and OpenAL opened on the first frame,
// closed after a long silence and opened again when the fire is to be heard once more.
#include "Fire.h"
#include "Log.h"

#include <cmath>
#include <random>
#include <utility>

TFire::~TFire() {
    m_silenceTimer.stop();
    m_stream.Stop();
    StopSound(m_sound);
    FreeSound(m_sound);
    FreeOpenAL(m_device);
}

void TFire::FirstFrame() {
    if (!m_soundStarted) {
        m_soundStarted = true;
        if (m_soundWanted) {
            OpenSound();
        }
    }
}

// The fire fades with its strength, squared so that its loudness falls evenly to the ear.
void TFire::UpdateSoundVolume() {
    GainAllSound(SoundGain(m_settings.Mute, m_settings.Volume) * m_strength * m_strength);
}

// A silent crackle starts the count towards closing OpenAL, and a crackle to be heard again stops
// it, or opens OpenAL again where it was closed.
void TFire::GainAllSound(float Gain) {
    m_soundGain = Gain;
    if (Gain > 0.0f) {
        m_silenceTimer.stop();
        if (m_soundClosed) {
            OpenSound();
        }
    } else if (m_soundStarted && !m_soundClosed && !m_silenceTimer.isActive()) {
        m_silenceTimer.start();
    }
    GainSound(m_sound, Gain);
    m_stream.SetGain(Gain);
}

// The loop starts where it would be had it played on all the while, and the live fire fades in
// from nothing: the sound comes back without a click or a jump. Without a device nothing opens.
void TFire::OpenSound() {
    m_soundClosed = false;
    if (!InitOpenAL(m_device)) {
        qCWarning(CindrovaLog, "no sound device could be opened: the fire burns in silence");
    }
    LoadSound(m_sound);
    if (m_sound.Source == 0) {
        FreeOpenAL(m_device);
        return;
    }
    // The first time, the loop starts at its beginning, and its clock with it.
    const auto now = std::chrono::steady_clock::now();
    if (m_soundEpoch == std::chrono::steady_clock::time_point{}) {
        m_soundEpoch = now;
    }
    const double loopSeconds = SoundSeconds(m_sound);
    const std::chrono::duration<double> played = now - m_soundEpoch;
    if (loopSeconds > 0.0) {
        SeekSound(m_sound, static_cast<float>(std::fmod(played.count(), loopSeconds)));
    }
    GainSound(m_sound, m_soundGain);
    PlaySound(m_sound);
    if (!m_stream.Start(std::random_device{}(), m_soundGain, BurningShare())) {
        if (!std::exchange(m_saidNoStreamThread, true)) {
            qCWarning(CindrovaLog, "no thread could be made for the live fire's sound: only the "
                                   "crackle loop plays");
        }
    }
    if (m_soundGain <= 0.0f) {
        m_silenceTimer.start();
    }
}

void TFire::CloseSound() {
    m_stream.Stop();
    StopSound(m_sound);
    FreeSound(m_sound);
    FreeOpenAL(m_device);
    m_soundClosed = true;
}

double TFire::BurningShare() const {
    const TSettingRow& rate = FireSettingRows[BurningRateRow];
    return double(m_settings.Rate - rate.Min) / double(rate.Max - rate.Min);
}
