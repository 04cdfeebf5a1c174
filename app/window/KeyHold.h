// SPDX-License-Identifier: MIT
// TKeyHold: which key events are a person pressing and letting go, and which the X server's
// repeats of a held key.
#pragma once

#include <cstdint>
#include <map>
#include <set>

// Follows each key from its press to its release, whatever the server says of its repeats. An X
// server repeats a held key as a release and a press of the same time, which the toolkit does
// not always tell apart from letting go and pressing again (isAutoRepeat false): a release while
// the server still holds the key down is put off, and the next press of the key decides it, a
// press of the same time being its repeat. A release with the key up on the server is the
// person's at once.
class TKeyHold {
public:
    struct TPress {
        // A repeat of the held key: a toggle acts once per press and leaves it.
        bool Repeat = false;
        // A release put off before turned out to be the person's: acted on before this press.
        bool ReleasedBefore = false;
    };

    // AutoRepeat: the toolkit's own word that this is a repeat.
    TPress Press(int Key, uint64_t Time, bool AutoRepeat);
    // True when the person let go of the key; false for a repeat's release or one put off.
    // StillDown: whether the server holds the key down now.
    bool Release(int Key, uint64_t Time, bool AutoRepeat, bool StillDown);
    // The keys held go to another window from here on, and their releases with them.
    void Forget();

private:
    std::set<int> m_held;
    // The keys whose release was put off, with its time.
    std::map<int, uint64_t> m_putOff;
};
