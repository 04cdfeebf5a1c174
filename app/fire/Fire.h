// SPDX-License-Identifier: MIT
// The fire: the flame and its sound, burning with the settings it is given. The window and the
// fire in another program's window both hand it their settings through Apply.
#pragma once

#include <FireSettings.h>
#include <FlameClasses.h>
#include <OALSound.h>
#include <OALStream.h>

#include <QTimer>

#include <chrono>
#include <cstdint>

// The flame's width in cells at the narrowest and at the widest position of the width slider.
inline constexpr int32_t kNarrowestFlame = 120;
inline constexpr int32_t kWidestFlame = 220;
// The flame's width in cells at a position of the width slider.
int32_t FlameWidthCells(int32_t Position);

class TFire final : private TFireEffects {
public:
    // SoundWanted: whether this fire plays sound at all (in another program's window only when
    // asked). OpenAL opens only with the first frame.
    explicit TFire(bool SoundWanted);
    ~TFire();
    TFire(const TFire&) = delete;
    TFire& operator=(const TFire&) = delete;

    // The one way a setting reaches the flame or the sound: every row whose value differs from
    // the settings in force runs its effect, in table order, and Settings are then in force.
    void Apply(const TFireSettings& Settings);
    // The row's effect run once more with the settings in force, as a colour chosen again takes
    // its scheme afresh.
    void ApplyAgain(const TSettingRow& Row) { (this->*Row.Effect.Apply)(m_settings); }
    const TFireSettings& Settings() const { return m_settings; }

    TFlame2D& Flame() { return m_flame; }

    // The fire as it is shown: the chosen colour (none leaves the flame's own) and the volume.
    void Show();
    // The sound's gain from the volume and the mute mark, faded with the fire's strength.
    void UpdateSoundVolume();
    // Every change of the gain passes here (the window's deactivation silences the fire with 0).
    void GainAllSound(float Gain);
    // On the first frame: OpenAL opens when the fire is to be heard at all.
    void FirstFrame();

    // How much of the fire is left, 1 to 0 (the burn-out timer): the flame and the sound follow,
    // never the settings. Heard: whether the gain follows at once (an inactive window's sound
    // stays silent until its activation applies it).
    void SetStrength(float Strength, bool Heard);

private:
    friend class FormSettingsProbe;

    // The rows' effects, each beside the others so that a new setting's effect is one line here.
    // Positions 50 to 100 give widths 120 to 220 cells; a new width also clears the flame field.
    void FlameWidth(const TFireSettings& Settings) override {
        m_flame.SetFlameWidth(FlameWidthCells(Settings.Width));
    }
    void FlameDecay(const TFireSettings& Settings) override { m_flame.FDecay = Settings.Decay; }
    void BurningRate(const TFireSettings& Settings) override {
        m_flame.SetBurningRate(Settings.Rate);
        m_stream.SetBurning(BurningShare());
    }
    // With no colour chosen the flame keeps the colours it has.
    void FlameColour(const TFireSettings& Settings) override {
        if (Settings.Color >= 0) {
            ChangeFlameColor(Settings.Color);
        }
    }
    void SoundVolume(const TFireSettings&) override { UpdateSoundVolume(); }

    // The colour choice (counting the colour rows) applied to the flame.
    void ChangeFlameColor(int32_t Color);

    void OpenSound();
    void CloseSound();
    double BurningShare() const;

    // The settings in force: what the window's controls show, or what the settings file and the
    // command line gave the fire in another program's window.
    TFireSettings m_settings = FirstRunFireSettings();
    TFlame2D m_flame;
    float m_strength = 1.0f;

    // The device the sound plays on, open from the first frame while the fire is heard.
    TOALDevice m_device;
    TOALSound m_sound;
    // The roar, snaps and pops made live over the loop, on their own thread.
    TOALStream m_stream;
    bool m_soundWanted;
    bool m_soundStarted = false;
    // Whether OpenAL was closed after a long silence, to be opened again when the fire is to be
    // heard once more.
    bool m_soundClosed = false;
    // A fire that cannot start its live sound says so the first time only.
    bool m_saidNoStreamThread = false;
    // The gain last asked for.
    float m_soundGain = 1.0f;
    // Runs while the crackle is silent; when it fires, OpenAL is closed until the sound returns.
    static constexpr std::chrono::milliseconds kSilenceBeforeClosing{60000};
    QTimer m_silenceTimer;
    // When the loop started (none yet: the clock's zero): it plays on by this clock also while
    // OpenAL is closed.
    std::chrono::steady_clock::time_point m_soundEpoch;
};
