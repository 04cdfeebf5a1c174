// SPDX-License-Identifier: MIT
// The crackle's random numbers, the same with every compiler.
#pragma once

#include <cstdint>

// A small generator with its own distributions, so that the recording comes out bit for bit the
// same with every compiler and standard library (the std:: distributions differ between them).
class LoopRandom final {
public:
    explicit LoopRandom(uint64_t seed) : m_state(seed) {}

    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

    // Uniform on a logarithmic scale, for sizes and durations that span decades.
    double logUniform(double lo, double hi);

    // Exponentially distributed waiting time for events that come at the given rate.
    double waitingTime(double ratePerSecond);

    // Standard normal.
    double gauss();

private:
    uint64_t m_state;
    bool m_hasSpare = false;
    double m_spare = 0.0;
};
