// SPDX-License-Identifier: MIT
// The embedded crackle as one channel, what the sound tests compare their captures with.
#pragma once

#include <vector>

// The embedded crackle as one channel, in full-scale units, at its own rate; empty when it cannot
// be read.
std::vector<double> crackleMono();
