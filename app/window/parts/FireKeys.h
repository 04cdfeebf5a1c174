// SPDX-License-Identifier: MIT
// TFireKeys: the keys that change the fire where it burns, each through its control.
#pragma once

#include <QString>

#include <functional>

class QActionGroup;
class QKeyEvent;
class TSettingControls;

// Up/Down and the volume keys, M and the mute key, Left/Right, C: each does what its slider or
// menu item does, through that control, so the controls show the change, the fire follows it and
// Quit saves it; Say puts what changed over the fire.
class TFireKeys final {
public:
    TFireKeys(const TSettingControls& Controls, const QActionGroup& Colours,
              std::function<void(const QString&)> Say);

    // The key given only what the focused control leaves; true when it was one of these. Key is
    // what the key means (a letter by its Latin meaning under another layout); Repeat whether it
    // repeats a held key.
    bool KeyDown(QKeyEvent* Event, int Key, bool Repeat) const;

    // What Mute says over the fire.
    static QString MuteText(bool Muted);

private:
    const TSettingControls& m_controls;
    const QActionGroup& m_colours;
    std::function<void(const QString&)> m_say;
};
