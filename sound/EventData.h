// The bank of live event sounds made at build time and assembled into the program.
#pragma once

#include "EventKind.h"

#include <CrackleFiles.h>

#include <cstdint>
#include <span>

// The bank of the fire's live events made by tools/cracklegen at build time: canonical mono
// 16-bit WAVE files back to back, each found through EventSounds.
extern "C" const unsigned char EventData[EventBankBytes];

inline std::span<const TEventSound> EventBank() {
    return EventSounds;
}
