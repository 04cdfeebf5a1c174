// SPDX-License-Identifier: MIT
// The loop filter's coefficients, and a run that starts from the state the loop's end leaves.
#include "LoopFilter.h"

#include <cmath>
#include <numbers>

namespace {

// The two values that the three filter shapes are built from.
struct Design {
    double cosW, alpha;
};

Design design(double hz, double q, double rate) {
    const double w = 2.0 * std::numbers::pi * hz / rate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

} // namespace

// Dividing by a0 here leaves step without a division. A steady input passes with gain 1.
LoopFilter LoopFilter::lowPass(double hz, double q, double rate) {
    const auto [c, alpha] = design(hz, q, rate);
    const double a0 = 1.0 + alpha;
    return {(1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0,
            (1.0 - alpha) / a0};
}

// The three input coefficients sum to zero, so a constant offset dies away.
LoopFilter LoopFilter::highPass(double hz, double q, double rate) {
    const auto [c, alpha] = design(hz, q, rate);
    const double a0 = 1.0 + alpha;
    return {(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0,
            (1.0 - alpha) / a0};
}

LoopFilter LoopFilter::bandPass(double hz, double q, double rate) {
    const auto [c, alpha] = design(hz, q, rate);
    const double a0 = 1.0 + alpha;
    return {alpha / a0, 0.0, -alpha / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

double LoopFilter::step(double x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older values shift first, or they would be overwritten.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

void LoopFilter::runLooped(std::vector<double>& buffer) {
    // This pass discards its output and keeps only the state, so the second starts as if the loop
    // had just come round.
    for (const double x : buffer) {
        step(x);
    }
    for (double& x : buffer) {
        x = step(x);
    }
}
