// SPDX-License-Identifier: MIT
// The flame's palettes for each colour scheme, for telling which scheme a fire shows.
#pragma once

#include <FlameClasses.h>

#include <array>
#include <cstdint>
#include <cstring>

using TPalette = std::array<TGLBGRA, TFlame2D::PaletteSize>;

// The palette a fresh flame has with the given colour scheme; -1 for the one it is created with.
inline TPalette schemePalette(int32_t scheme) {
    TFlame2D flame;
    flame.SetTransparent(true);
    if (scheme >= 0) {
        flame.SelectFlameColor(scheme);
    }
    return flame.FPalette;
}

inline bool samePalette(const TPalette& a, const TPalette& b) {
    return std::memcmp(a.data(), b.data(), sizeof(TPalette)) == 0;
}
