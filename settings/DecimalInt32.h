// SPDX-License-Identifier: MIT
// The strict reading of a stored value as a 32-bit whole number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a whole decimal number: an optional "+" or "-" followed by one or more digits 0-9 and
// nothing else, within the range of a 32-bit signed integer. Anything else (blanks included,
// hexadecimal, a fraction, a value out of range) gives no number.
std::optional<int32_t> parseDecimalInt32(std::string_view text);
