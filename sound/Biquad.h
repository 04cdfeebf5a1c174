// SPDX-License-Identifier: MIT
// A second-order filter for the live fire's layers.
#pragma once

#include <cmath>
#include <numbers>

// A second-order low-pass or high-pass filter (the audio cookbook's), in float, one sample at a
// time. Butterworth at q = 0.7071; two in a row with q 0.5412 and 1.3066 make a fourth order one.
class TBiquad final {
public:
    TBiquad() = default;

    static TBiquad LowPass(double hz, double q, double rate) { return Make(hz, q, rate, false); }
    static TBiquad HighPass(double hz, double q, double rate) { return Make(hz, q, rate, true); }

    float Step(float x) {
        const float y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

    void Reset() { m_x1 = m_x2 = m_y1 = m_y2 = 0.0f; }

private:
    static TBiquad Make(double hz, double q, double rate, bool high) {
        const double w = 2.0 * std::numbers::pi * hz / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cw = std::cos(w);
        const double a0 = 1.0 + alpha;
        TBiquad f;
        const double side = high ? (1.0 + cw) / 2.0 : (1.0 - cw) / 2.0;
        f.m_b0 = static_cast<float>(side / a0);
        f.m_b1 = static_cast<float>((high ? -2.0 * side : 2.0 * side) / a0);
        f.m_b2 = f.m_b0;
        f.m_a1 = static_cast<float>(-2.0 * cw / a0);
        f.m_a2 = static_cast<float>((1.0 - alpha) / a0);
        return f;
    }

    float m_b0 = 1.0f, m_b1 = 0.0f, m_b2 = 0.0f, m_a1 = 0.0f, m_a2 = 0.0f;
    float m_x1 = 0.0f, m_x2 = 0.0f, m_y1 = 0.0f, m_y2 = 0.0f;
};
