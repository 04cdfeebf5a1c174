// SPDX-License-Identifier: MIT
// A second-order filter that runs around a loop.
#pragma once

#include <vector>

// A second-order filter (low-pass, high-pass or band-pass) that can run over a loop: its state at
// the end of the loop carries into the start, so a filtered loop has no seam.
class LoopFilter final {
public:
    static LoopFilter lowPass(double hz, double q, double rate);
    static LoopFilter highPass(double hz, double q, double rate);
    static LoopFilter bandPass(double hz, double q, double rate);

    double step(double x);

    // Filters the buffer in place as one turn of an endless loop. The first pass only warms the
    // state; every filter used here forgets its start within far less than a loop, so after it
    // the state is the one the end of the loop leaves, and the second pass wraps without a seam.
    void runLooped(std::vector<double>& buffer);

private:
    LoopFilter(double b0, double b1, double b2, double a1, double a2)
        : m_b0(b0), m_b1(b1), m_b2(b2), m_a1(a1), m_a2(a2) {}

    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};
