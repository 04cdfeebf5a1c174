// SPDX-License-Identifier: MIT
// A second-order filter: the live fire's layers and the loop's.
#pragma once

#include <cmath>
#include <numbers>

// A second-order low-pass or high-pass filter (the audio cookbook's), one sample at a time, in
// the sample type given: float for the live fire, double for the loop made at build time.
// Butterworth at q = 0.7071; two in a row with q 0.5412 and 1.3066 make a fourth order one.
template <typename T> class TBiquadOf final {
public:
    TBiquadOf() = default;

    static TBiquadOf LowPass(double hz, double q, double rate) { return Make(hz, q, rate, false); }
    static TBiquadOf HighPass(double hz, double q, double rate) { return Make(hz, q, rate, true); }

    T Step(T x) {
        const T y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    static TBiquadOf Make(double hz, double q, double rate, bool high) {
        const double w = 2.0 * std::numbers::pi * hz / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cw = std::cos(w);
        const double a0 = 1.0 + alpha;
        TBiquadOf f;
        const double side = high ? (1.0 + cw) / 2.0 : (1.0 - cw) / 2.0;
        f.m_b0 = static_cast<T>(side / a0);
        f.m_b1 = static_cast<T>((high ? -2.0 * side : 2.0 * side) / a0);
        f.m_b2 = f.m_b0;
        f.m_a1 = static_cast<T>(-2.0 * cw / a0);
        f.m_a2 = static_cast<T>((1.0 - alpha) / a0);
        return f;
    }

    T m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    T m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

using TBiquad = TBiquadOf<float>;
