// SPDX-License-Identifier: MIT
// Running the fire's filter around the loop.
#pragma once

#include <Biquad.h>

#include <vector>

// Filters the buffer in place as one turn of an endless loop: its state at the end of the loop
// carries into the start, so a filtered loop has no seam. The first pass only warms the state;
// every filter used here forgets its start within far less than a loop, so after it the state is
// the one the end of the loop leaves, and the second pass wraps without a seam.
inline void RunLooped(TBiquadOf<double> filter, std::vector<double>& buffer) {
    for (const double x : buffer) {
        filter.Step(x);
    }
    for (double& x : buffer) {
        x = filter.Step(x);
    }
}
