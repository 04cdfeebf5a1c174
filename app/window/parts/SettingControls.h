// SPDX-License-Identifier: MIT
// TSettingControls: the main window's controls of the fire's settings, reached by their rows.
#pragma once

#include <FireSettings.h>

#include <cstddef>
#include <vector>

class QAction;
class QSlider;

// One control per row of the settings table, as the window builds them: a slider for a slider
// row (and the menu item that opens its panel), a menu item for a colour or a check mark. The
// window reaches them by row, never by name, and copies the fire's settings onto them.
class TSettingControls final {
public:
    TSettingControls();

    void Add(const TSettingRow& Row, QSlider* Slider);
    void Add(const TSettingRow& Row, QAction* Item);

    // The control built for the row; a slider row's item is the one that opens its panel.
    QSlider* Slider(const TSettingRow& Row) const { return m_sliders[Index(Row)]; }
    QAction* Item(const TSettingRow& Row) const { return m_items[Index(Row)]; }

    // Settings put on the controls: each slider at its value, each colour and check mark checked
    // as Settings say. A control that changes runs its change handler, as a user's change would.
    void Show(const TFireSettings& Settings) const;

private:
    static size_t Index(const TSettingRow& Row) {
        return static_cast<size_t>(&Row - &FireSettingRows[0]);
    }

    std::vector<QSlider*> m_sliders;
    std::vector<QAction*> m_items;
};
