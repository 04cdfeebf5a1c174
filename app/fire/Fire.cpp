// SPDX-License-Identifier: MIT
// The fire's settings applied in table order, the colour and the volume shown, and the fire's
// strength as the burn-out timer lowers it. The rows' effects themselves are in Fire.h.
#include "Fire.h"

#include <FireSettingTable.h>
#include <FlameSchemes.h>

#include <iterator>

TFire::TFire(bool SoundWanted) : m_soundWanted(SoundWanted) {
    m_flame.SetTransparent(true);
    m_silenceTimer.setSingleShot(true);
    m_silenceTimer.setInterval(kSilenceBeforeClosing);
    QObject::connect(&m_silenceTimer, &QTimer::timeout, [this] { CloseSound(); });
}

// An effect that several rows share (the colours, the volume and the mute) may run once for each
// of them: it sets what the settings say, so a second run changes nothing.
void TFire::Apply(const TFireSettings& Settings) {
    const TFireSettings previous = m_settings;
    m_settings = Settings;
    for (const TSettingRow& row : FireSettingRows) {
        if (SettingValue(row, previous) != SettingValue(row, m_settings)) {
            (this->*row.Effect.Apply)(m_settings);
        }
    }
}

// Every colour is one of the flame's own schemes, none its fallback.
static_assert(
    [] {
        for (const TSettingRow& row : FireSettingTable) {
            if (row.Kind == TSettingKind::Colour &&
                (row.Scheme < 0 || row.Scheme >= static_cast<int32_t>(std::size(FlameSchemes)))) {
                return false;
            }
        }
        return true;
    }(),
    "a colour row names a scheme that flame/FlameSchemes.h does not have");

void TFire::Show() {
    FlameColour(m_settings);
    UpdateSoundVolume();
}

// Color counts the colour rows; each names the flame's scheme.
void TFire::ChangeFlameColor(int32_t Color) {
    m_flame.SelectFlameColor(ColourRow(Color).Scheme);
}

int32_t FlameWidthCells(int32_t Position) {
    const TSettingRow& row = FireSettingRows[FlameWidthRow];
    return (Position - row.Min) * (kWidestFlame - kNarrowestFlame) / (row.Max - row.Min) +
           kNarrowestFlame;
}

void TFire::SetStrength(float Strength, bool Heard) {
    if (Strength == m_strength) {
        return;
    }
    m_strength = Strength;
    m_flame.SetStrength(Strength);
    m_stream.SetStrength(Strength);
    if (Heard) {
        UpdateSoundVolume();
    }
}
