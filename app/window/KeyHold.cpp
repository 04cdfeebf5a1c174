// SPDX-License-Identifier: MIT
// A key's presses and releases told from the X server's repeats.
#include "KeyHold.h"

// A release put off stays in m_putOff, its key still in m_held, until that key's next press or
// release settles it.
TKeyHold::TPress TKeyHold::Press(int Key, uint64_t Time, bool AutoRepeat) {
    TPress press;
    if (const auto putOff = m_putOff.find(Key); putOff != m_putOff.end()) {
        const bool sameTime = putOff->second == Time;
        m_putOff.erase(putOff);
        if (sameTime || AutoRepeat) {
            press.Repeat = true;
            return press;
        }
        press.ReleasedBefore = true;
        // Without this the insert below would fail and report a new press, say at 640 after a
        // release put off at 600, as a repeat.
        m_held.erase(Key);
    }
    press.Repeat = AutoRepeat || !m_held.insert(Key).second;
    return press;
}

bool TKeyHold::Release(int Key, uint64_t Time, bool AutoRepeat, bool StillDown) {
    if (AutoRepeat) {
        return false;
    }
    if (StillDown && m_held.count(Key) != 0) {
        m_putOff[Key] = Time;
        return false;
    }
    m_putOff.erase(Key);
    // False for a key not held, as when its release arrives after Forget.
    return m_held.erase(Key) != 0;
}

void TKeyHold::Forget() {
    m_held.clear();
    m_putOff.clear();
}
