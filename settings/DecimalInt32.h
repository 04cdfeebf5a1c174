// SPDX-License-Identifier: MIT
// The strict reading of a stored value as a 32-bit whole number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a whole decimal number: an optional "+" or "-" followed by one or more digits 0-9 and
// nothing else. A number beyond the range of a 32-bit signed integer, however many digits it
// has, gives the nearer end of that range, so that a slider clamps it as it clamps any other
// number out of its range. Anything else (blanks included, hexadecimal, a fraction) gives no
// number.
std::optional<int32_t> parseDecimalInt32(std::string_view text);
