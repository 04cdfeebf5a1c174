// SPDX-License-Identifier: MIT
// The window's controls of the fire's settings, one per row, and the settings shown on them.
#include "SettingControls.h"

#include <QAction>
#include <QSlider>

TSettingControls::TSettingControls()
    : m_sliders(FireSettingCount, nullptr), m_items(FireSettingCount, nullptr) {}

void TSettingControls::Add(const TSettingRow& Row, QSlider* Slider) {
    m_sliders[Index(Row)] = Slider;
}

void TSettingControls::Add(const TSettingRow& Row, QAction* Item) {
    m_items[Index(Row)] = Item;
}

// A colour being checked unchecks the one before it, so the chosen colour is checked last.
void TSettingControls::Show(const TFireSettings& Settings) const {
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind == TSettingKind::Slider) {
            Slider(row)->setValue(Settings.*row.Value);
        } else if (SettingValue(row, Settings) == 0) {
            Item(row)->setChecked(false);
        }
    }
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind != TSettingKind::Slider && SettingValue(row, Settings) != 0) {
            Item(row)->setChecked(true);
        }
    }
}
