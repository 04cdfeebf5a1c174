// The kinds of live event sound, and where one sound lies in the bank.
#pragma once

#include <cstdint>

// The kinds of sound that burning wood makes on top of the steady bed.
enum class TEventKind : uint8_t {
    Snap,     // one sharp crack, now and then with a small echo
    Burst,    // a quick run of crackles
    Pop,      // a loud pop with its thump and the splinters it throws
    Splinter, // a twig catching: a fizz of tiny ticks
    Hiss,     // steam escaping the wood
};

// Where one event sound lies in the bank: a canonical mono WAVE file of Size bytes at Offset.
struct TEventSound {
    TEventKind Kind;
    int32_t Offset;
    int32_t Size;
};
