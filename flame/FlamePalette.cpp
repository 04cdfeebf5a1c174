// SPDX-License-Identifier: MIT
// The flame's palette: a scheme's key colours chosen (FlameSchemes.h) and interpolated between.
#include "FlameClasses.h"
#include "FlameSchemes.h"

#include <iterator>

// Turns five key colours into the 1025-entry table that gives each heat value its pixel. Selecting
// a scheme sets the key positions, stores its keys in FColors and rebuilds FPalette; switching
// transparency rebuilds from the same stored keys. The key positions must be set before a rebuild,
// since they bound the interpolated spans.
constinit const int32_t TFlame2D::SchemeCount = static_cast<int32_t>(std::size(FlameSchemes));

namespace {

// The scheme of an index out of range.
constexpr uint8_t kFallbackScheme[5][4] = {{25, 10, 0, 210},
                                           {64, 16, 0, 180},
                                           {255, 140, 0, 255},
                                           {255, 255, 140, 255},
                                           {255, 255, 255, 255}};

// Multiplies before dividing, and the division truncates towards A: 210 to 180 at step 100 of 256
// gives 210 - 11 = 199. Len must not be 0.
constexpr int32_t Lerp(int32_t A, int32_t B, int32_t T, int32_t Len) {
    return A + (B - A) * T / Len;
}

constexpr uint8_t AdjustColor(int32_t Value) {
    return static_cast<uint8_t>(Value & 0xFF);
}

} // namespace

void TFlame2D::SelectFlameColor(int32_t Index) {
    // Must come first: with positions still all 0, every span would be empty and only the MaxHeat
    // entry written.
    UpdateColorPos();
    const bool known = Index >= 0 && Index < SchemeCount;
    SetAllColor(known ? FlameSchemes[Index] : kFallbackScheme);
}

void TFlame2D::SetAllColor(const uint8_t (&Keys)[5][4]) {
    for (size_t k = 0; k < FColors.size(); ++k) {
        FColors[k] = GLBGRA(Keys[k][0], Keys[k][1], Keys[k][2], Keys[k][3]);
    }
    MakePalette();
}

void TFlame2D::DefaultPalette() {
    SelectFlameColor(0);
}

void TFlame2D::UpdateColorPos() {
    FColorPos = {0, 256, 400, 500, MaxHeat};
}

void TFlame2D::SetTransparent(bool On) {
    FTransparent = On;
    MakePalette();
}

void TFlame2D::MakePalette() {
    CalcPalette();
}

// Between each pair of neighbouring keys every channel runs in a straight line, in whole numbers.
void TFlame2D::CalcPalette() {
    for (int32_t k = 0; k < 4; ++k) {
        const TGLBGRA from = FColors[k];
        const TGLBGRA to = FColors[k + 1];
        const int32_t n = FColorPos[k + 1] - FColorPos[k];
        for (int32_t i = FColorPos[k]; i < FColorPos[k + 1]; ++i) {
            const int32_t t = i - FColorPos[k];
            SetColor(i, Lerp(from.Red, to.Red, t, n), Lerp(from.Green, to.Green, t, n),
                     Lerp(from.Blue, to.Blue, t, n), Lerp(from.Alpha, to.Alpha, t, n));
        }
    }
    // The spans exclude their upper end, so the last key needs its own write.
    const TGLBGRA last = FColors[4];
    SetColor(MaxHeat, last.Red, last.Green, last.Blue, last.Alpha);
}

void TFlame2D::SetColor(int32_t Index, int32_t R, int32_t G, int32_t B, int32_t A) {
    TGLBGRA& entry = FPalette[static_cast<size_t>(Index)];
    entry.Blue = AdjustColor(B);
    entry.Green = AdjustColor(G);
    entry.Red = AdjustColor(R);
    // FColors keeps the scheme's alpha, so turning transparency back on restores it.
    entry.Alpha = FTransparent ? AdjustColor(A) : 255;
}
