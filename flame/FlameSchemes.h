// SPDX-License-Identifier: MIT
// The key colours of the flame's built-in colour schemes.
#pragma once

#include <cstdint>

// Key colours of the built-in schemes as red, green, blue, alpha, coldest first, five keys each.
// Schemes 3, 4 and 5 are the red, orange and yellow of the colour menu (a colour row of the
// settings table names its scheme); a new colour's scheme is a new entry at the end, and
// TFlame2D::SchemeCount follows. Any index out of range gets the flame's fallback.
inline constexpr uint8_t FlameSchemes[][5][4] = {
    {{0, 0, 64, 0}, {0, 0, 128, 0}, {255, 100, 0, 150}, {255, 255, 150, 200}, {255, 255, 255, 255}},
    {{0, 0, 64, 0}, {0, 0, 128, 0}, {255, 128, 0, 150}, {255, 255, 160, 200}, {255, 255, 255, 255}},
    {{0, 0, 64, 0}, {0, 0, 128, 0}, {255, 140, 0, 150}, {255, 255, 160, 200}, {255, 255, 255, 255}},
    {{0, 0, 0, 0},
     {100, 0, 0, 100},
     {255, 100, 0, 200},
     {255, 255, 200, 255},
     {255, 255, 255, 255}},
    {{0, 0, 0, 0},
     {100, 50, 0, 100},
     {255, 128, 0, 200},
     {255, 255, 200, 255},
     {255, 255, 255, 255}},
    {{0, 0, 0, 0},
     {100, 70, 0, 100},
     {255, 160, 0, 200},
     {255, 255, 200, 255},
     {255, 255, 255, 255}},
};
