// SPDX-License-Identifier: MIT
// The row rules of one burning step.
#pragma once

#include <cstdint>

// The three row rules of one burning step. Each writes cells x0 + 1 .. x1 - 1 of a target row and
// zeroes the walls x0 and x1. All inputs are heat values (0 .. 1024), so the sums are never
// negative and a shift or an unsigned division is the truncating division the rules ask for.
namespace FlameRows {

// The seed row: the mean of three neighbouring seeds and the cell's own old value.
inline void Seed(const int32_t* seed, int32_t* row, int32_t x0, int32_t x1) {
    row[x0] = 0;
    row[x1] = 0;
    for (int32_t i = x0 + 1; i < x1; ++i) {
        row[i] = (seed[i - 1] + seed[i] + seed[i + 1] + row[i]) >> 2;
    }
}

// A rising row: the mean of three cells below and its own old value, cooled by the decay. A mean
// below the decay is left as it is rather than dropped to 0.
inline void Rise(const int32_t* below, int32_t* target, int32_t x0, int32_t x1, int32_t decay) {
    target[x0] = 0;
    target[x1] = 0;
    for (int32_t i = x0 + 1; i < x1; ++i) {
        const int32_t v = (below[i - 1] + below[i] + below[i + 1] + target[i]) >> 2;
        target[i] = v >= decay ? v - decay : v;
    }
}

// A glow row: about eight ninths of the mean of its four inputs, rounded down to a multiple of 10.
inline void Glow(const int32_t* above, int32_t* target, int32_t x0, int32_t x1) {
    target[x0] = 0;
    target[x1] = 0;
    for (int32_t i = x0 + 1; i < x1; ++i) {
        const auto sum = static_cast<uint32_t>(above[i - 1] + above[i] + above[i + 1] + target[i]);
        target[i] = static_cast<int32_t>(sum / 45u * 10u);
    }
}

} // namespace FlameRows
