// SPDX-License-Identifier: MIT
// The fire's random numbers, the same with every compiler: the live fire's and the loop's.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

// A small generator with its own distributions, so that a seed gives the same fire, and the loop
// the same bytes, with every compiler and standard library (the std:: distributions differ between
// them). It never allocates.
class TFireRandom final {
public:
    explicit TFireRandom(uint64_t seed) : m_state(seed) {}

    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double LogUniform(double lo, double hi) { return lo * std::exp(std::log(hi / lo) * Uniform()); }

    // Uniform in [-1, 1): the cheap noise the sounds are made of.
    float Noise() {
        return static_cast<float>(static_cast<int32_t>(Next() >> 32)) * (1.0f / 2147483648.0f);
    }

    // Exponentially distributed waiting time for events that come at the given rate.
    double WaitingTime(double ratePerSecond) { return -std::log(1.0 - Uniform()) / ratePerSecond; }

    // Standard normal, made two at a time (the second kept for the next call).
    double Gauss() {
        if (m_hasSpare) {
            m_hasSpare = false;
            return m_spare;
        }
        const double u = 1.0 - Uniform();
        const double v = Uniform();
        const double r = std::sqrt(-2.0 * std::log(u));
        m_spare = r * std::sin(2.0 * std::numbers::pi * v);
        m_hasSpare = true;
        return r * std::cos(2.0 * std::numbers::pi * v);
    }

    // Gamma distributed with the given shape (at least 1) and mean 1 (Marsaglia and Tsang).
    double Gamma(double shape) {
        const double d = shape - 1.0 / 3.0;
        const double c = 1.0 / std::sqrt(9.0 * d);
        for (;;) {
            double x = 0.0, v = 0.0;
            do {
                x = Gauss();
                v = 1.0 + c * x;
            } while (v <= 0.0);
            v = v * v * v;
            const double u = Uniform();
            if (std::log(u) < 0.5 * x * x + d - d * v + d * std::log(v)) {
                return d * v / shape;
            }
        }
    }

private:
    uint64_t m_state;
    bool m_hasSpare = false;
    double m_spare = 0.0;
};
