// SPDX-License-Identifier: MIT
// The crackle's random numbers and their distributions.
#include "LoopRandom.h"

#include <cmath>
#include <numbers>

// Both bounds must be positive. From 6 to 12, a draw of 0.5 gives about 8.49.
double LoopRandom::logUniform(double lo, double hi) {
    return lo * std::exp(std::log(hi / lo) * uniform());
}

double LoopRandom::waitingTime(double ratePerSecond) {
    // The draw can be 0 but not 1, so the logarithm stays finite.
    return -std::log(1.0 - uniform()) / ratePerSecond;
}

double LoopRandom::gauss() {
    // Two uniform draws give two normals; the second waits for the next call.
    if (m_hasSpare) {
        m_hasSpare = false;
        return m_spare;
    }
    const double u = 1.0 - uniform();
    const double v = uniform();
    const double r = std::sqrt(-2.0 * std::log(u));
    m_spare = r * std::sin(2.0 * std::numbers::pi * v);
    m_hasSpare = true;
    return r * std::cos(2.0 * std::numbers::pi * v);
}
