// SPDX-License-Identifier: MIT
// The burn-out timer's choices in the Flame menu, declared once: the menu, the manual page, the
// end-to-end tests' settings file and the tests all read them from here.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

struct TBurnOutChoice {
    // The item's caption, translated in the main window's context (BurnOutTextContext).
    std::string_view Caption;
    // The timer's length; 0 is Off, the item checked at first.
    int32_t Minutes;
};

// In menu order, Off first, then the timers from the shortest. A new choice's caption is a new
// text for the translators (docs/HACKING.md).
inline constexpr TBurnOutChoice BurnOutChoices[] = {
    {"Off", 0}, {"15 min", 15}, {"30 min", 30}, {"1 hour", 60}, {"2 hours", 120},
};

inline constexpr std::string_view BurnOutTextContext = "TFormSettings";

// Off first, the timers each longer than the one before and within what --burn-out takes.
static_assert(
    [] {
        if (BurnOutChoices[0].Minutes != 0) {
            return false;
        }
        for (size_t i = 1; i < std::size(BurnOutChoices); ++i) {
            if (BurnOutChoices[i].Minutes <= BurnOutChoices[i - 1].Minutes ||
                BurnOutChoices[i].Minutes > 600) {
                return false;
            }
        }
        return true;
    }(),
    "the burn-out choices are Off, then timers of 1 to 600 minutes, shortest first");
