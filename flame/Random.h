// SPDX-License-Identifier: MIT
// The flame's one random number generator.
#pragma once

#include <cstdint>

// The one process-wide uniform integer generator of the flame. It starts from a fixed seed and is
// never reseeded, so every run of the program draws the same sequence.

// A uniform integer from 0 to n - 1; 0 when n is not positive.
int32_t Random(int32_t n);

// A uniform integer from -n to +n.
int32_t Rand(int32_t n);

// Restarts the sequence from the fixed seed, so that tests can repeat a run exactly.
void ResetRandom();
