// SPDX-License-Identifier: MIT
// Compiled, never run: a row of the settings table that names no effect does not compile. With
// ROW_NAMES_ITS_EFFECT the row names one and compiles.
#include <FireSettings.h>

constexpr TSettingRow kRow = {.Kind = TSettingKind::Check,
                              .Control = "MenuExample",
                              .Property = "Checked",
                              .Stored = 0,
                              .Menu = "MenuSound",
                              .Caption = "Example",
                              .Flag = &TFireSettings::Mute,
#ifdef ROW_NAMES_ITS_EFFECT
                              .Effect = &TFireEffects::SoundVolume
#endif
};
